/*
 * Fills a row with a picture, a text and a check mark, for a resource amount, a building level or
 * a ready-made text. Both resource forms end in SetResourceImage, which plays frames where the
 * kind has them and otherwise shows a still picture. The blink is separate: Bling starts or stops
 * a chain of fades on a second copy of the text, and BlingCycle keeps it going while isBling_ is
 * set.
 */
#include "town/ResourceListItem.h"

#include <utility>
#include <vector>

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/motion/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "town/BuildingManager.h"

namespace vosk {

void ResourceListItem::SetTexts(const std::string& text) {
    if (engine::Text* t = numText.get()) t->SetText(text);
    if (engine::Text* t = blingText.get()) t->SetText(text);
}

void ResourceListItem::ShowCheck(bool show) {
    if (engine::GameObject* check = checkObject.get()) check->SetActive(show);
}

void ResourceListItem::SetData(Resource::Type type, int num) {
    SetTexts(TextFormat::Thousands(num));
    // The mark means the stock covers the amount; an equal stock counts.
    ShowCheck(GameManager::Instance()->GetResource(type) >= num);
    SetResourceImage(type);
}

void ResourceListItem::SetData(Building::Type buildingType, int level) {
    if (!checkObject)
        engine::Debug::LogError("ResourceListItem: a building requirement needs a check mark (" +
                                gameObject()->name() + ")");
    // No required building counts as a requirement already met, so the mark is on.
    if (buildingType == Building::Type::NONE) {
        if (engine::Text* t = numText.get()) t->SetText(TextManager::Get("no_require"));
        ShowCheck(true);
        return;
    }
    BuildingManager* buildings = BuildingManager::Instance();
    if (engine::Text* t = numText.get())
        t->SetText(buildings->GetName(buildingType) + " Lv." + std::to_string(level));
    ShowCheck(buildings->IsBuildingLevel(buildingType, level));
}

void ResourceListItem::SetData(Resource::Type type, const std::string& num) {
    SetTexts(num);
    // A ready-made text gives no number to compare with the stock, so the mark stays off.
    ShowCheck(false);
    SetResourceImage(type);
}

void ResourceListItem::SetResourceImage(Resource::Type type) {
    engine::Image* image = resourceImage.get();
    if (!image) return;
    UI2DSpriteAnimation* ani = resourceAni.get();
    std::vector<engine::SpritePtr> frames;
    if (ani && IsAnimated(type)) frames = GameManager::Instance()->GetResourceSprites(type);
    if (!frames.empty()) {
        // The frames play over the icon; the still picture stays as it was.
        ani->frames = std::move(frames);
        ani->Play();
    } else {
        if (ani) {
            // Emptied too, so that no later start plays another kind's frames.
            ani->frames.clear();
            ani->SetEnabled(false);
        }
        // Animated kinds have a still picture too; it stands in where frames are missing.
        image->SetSprite(GameManager::Instance()->GetResourceSprite(type));
        // Without a sprite there is no native size to take, so the image keeps its present one.
        if (image->sprite()) image->SetNativeSize();
    }

    // Starting from 1 and unflipped clears what an earlier kind left on the row. If a type is
    // listed twice, the last entry wins. A flip mirrors the x axis only: scale 0.8 gives (-0.8,
    // 0.8, 1).
    float scale = 1;
    bool flip = false;
    for (const ResourceImageSize& size : resourceSizes)
        if (size.type == type) scale = size.scale, flip = size.flip;
    image->transform().SetLocalScale({flip ? -scale : scale, scale, 1});
}

void ResourceListItem::Bling(bool on) {
    // The running fade is killed first, so that a repeated call does not leave two chains fading
    // the same text.
    blingTween_.Kill();
    isBling_ = on;
    engine::Text* copy = blingText.get();
    if (!copy) return;
    copy->gameObject()->SetActive(on);
    if (on) BlingCycle(true);
}

// One half of the blink; each end starts the opposite half, so a full blink takes twice
// blingDuration. The rising half first sets alpha to 0, which gives the first cycle a defined
// start.
void ResourceListItem::BlingCycle(bool rise) {
    engine::Text* copy = blingText.get();
    if (!copy || !isBling_) return;
    if (rise) {
        engine::Color c = copy->color();
        c.a = 0;
        copy->SetColor(c);
    }
    engine::Ref<ResourceListItem> self(this);
    // The blink keeps its pace while a battle runs slowed, sped up or paused.
    blingTween_ = engine::Tweens::Fade(copy, rise ? 1.f : 0.f, blingDuration)
                      .SetEase(engine::Ease::Linear)
                      .SetUpdate(true)
                      .OnComplete([self, rise] {
                          if (self) self->BlingCycle(!rise);
                      });
}

ENGINE_COMPONENT(ResourceListItem, "ResourceListItem",
                 ENGINE_FIELD(ResourceListItem, resourceImage),
                 ENGINE_FIELD(ResourceListItem, resourceAni),
                 ENGINE_FIELD(ResourceListItem, numText), ENGINE_FIELD(ResourceListItem, blingText),
                 ENGINE_FIELD(ResourceListItem, checkObject),
                 ENGINE_FIELD(ResourceListItem, resourceSizes),
                 ENGINE_FIELD(ResourceListItem, blingDuration));

}  // namespace vosk
