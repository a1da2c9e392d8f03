/*
 * Shows one mechanic the player owns, joining two records: the owned entry gives the health, and
 * the model found through its modelId gives the frames, name and level. Awake connects the button
 * to the row's tap, and SetData refreshes whichever widgets are bound.
 */
#include "battle/DeployObstalceListItem.h"

#include "battle/ObstacleManager.h"
#include "foundation/TextManager.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vosk {

void DeployObstalceListItem::Awake() {
    if (auto* button = GetComponent<engine::Button>()) {
        engine::Ref<DeployObstalceListItem> self(this);
        button->onClick.AddListener([self] {
            if (self) self->ClickItem();
        });
    }
}

void DeployObstalceListItem::SetData(Obstacle::CurrentData* const& d) {
    ListItem::SetData(d);
    // The base has already taken the null entry; the widgets keep what they showed before.
    if (!d) return;
    ObstacleManager* store = ObstacleManager::Instance();
    const Obstacle::ModelData* model = store->GetModelData(d->modelId);
    // An id the store doesn't know ends here too, before any widget is touched.
    if (!model) return;
    // Frames change only when the store has some for this path; otherwise the earlier ones stay.
    if (UI2DSpriteAnimation* a = obstacleAnimation.get())
        if (const auto* f = store->GetAnimationSprites(model->path)) a->frames = *f;
    if (engine::Text* t = nameText.get()) t->SetText(TextManager::Get(model->name));
    if (engine::Text* t = levelText.get()) t->SetText("Lv." + std::to_string(model->level));
    // The cast makes this a float division, so 30 of 120 health fills 0.25 of the bar. A maximum
    // of zero shows an empty bar instead of dividing by it.
    if (engine::Image* hp = hpImage.get())
        hp->SetFillAmount(d->maxHp > 0 ? static_cast<float>(d->currentHp) / d->maxHp : 0.f);
}

// The row's own fields are handed to the base's Fields, so both sets are bound under the one
// component name.
[[maybe_unused]] static const bool kDeployObstalceListItemRegistered =
    engine::RegisterComponent<DeployObstalceListItem>(
        "DeployObstalceListItem",
        ListItem<Obstacle::CurrentData*>::Fields(
            {engine::MakeField("obstacleAnimation", &DeployObstalceListItem::obstacleAnimation),
             engine::MakeField("levelText", &DeployObstalceListItem::levelText),
             engine::MakeField("nameText", &DeployObstalceListItem::nameText),
             engine::MakeField("hpImage", &DeployObstalceListItem::hpImage)})) &&
    engine::RegisterComponent<DeployObstacleList>("DeployObstacleList",
                                                  CustomList<Obstacle::CurrentData*>::Fields());

}  // namespace vosk
