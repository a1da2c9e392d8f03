/*
 * Draws one reward record into a reusable row. SetData picks a branch by the record's kind, and
 * the small helpers below it set the picture, frame, scale, amount and box, each skipping a
 * reference that is unset. Animated kinds and still kinds share one image, so ShowAnimation and
 * ShowPicture hand it over between them. Resource rewards take a second choice by resource kind in
 * DrawResource. The picture's native size and the sale label come last, once the branch has set
 * the sprite.
 */
#include "ui/RewardItemList.h"

#include <string>

#include "battle/ObstacleManager.h"
#include "foundation/EnumName.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "game/CharacterManager.h"
#include "game/GameManager.h"
#include "game/Mechanics.h"
#include "game/ResourceIcons.h"
#include "game/Survivors.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/PopupPackage.h"

namespace vosk {

namespace {

using T = RewardItem::Type;
using RT = Resource::Type;

// Groups the digits and shows no decimals, so 12500 reads like 12,500.
std::string Grouped(int amount) {
    return TextFormat::Format("{0:n0}", {amount});
}

// One shared empty list, so a missing animation can be passed by reference like a real one.
// ShowAnimation turns it into an empty picture.
const std::vector<engine::SpritePtr>& NoFrames() {
    static const std::vector<engine::SpritePtr> none;
    return none;
}

}  // namespace

// The meaning of `id` and `level` depends on the kind: `id` may be a character, an item type, a
// mechanic, a skill or a resource kind, so each branch casts it for itself.
void RewardItemListItem::SetData(const RewardItem::Data& d) {
    ListItem::SetData(d);
    switch (d.type) {
        case T::COIN:
            ShowAniObject(true);
            ShowAnimation(coinFrames);
            ShowBox(false);
            SetScale(1.f);
            SetAmount(Grouped(d.amount));
            break;
        case T::CHARACTER: {
            ShowAniObject(true);
            // The manager may not exist, and the lookup may give null; both end as an empty frame
            // list.
            const std::vector<engine::SpritePtr>* frames =
                CharacterManager::HasInstance()
                    ? CharacterManager::Instance()->GetAnimationSprites(d.id)
                    : nullptr;
            ShowAnimation(frames ? *frames : NoFrames());
            ShowBox(false);
            SetScale(characterScale);
            SetAmount(std::to_string(d.amount));
            // Without a configured background the row keeps the frame it already has.
            if (characterBgSprite) SetFrame(characterBgSprite);
            break;
        }
        case T::CHARACTER_ITEM:
            ShowAniObject(true);
            // Here `id` is the item type, and `level` takes part in choosing the sprite.
            ShowPicture(
                Survivors::GetCharacterItemSprite(static_cast<Character::ItemType>(d.id), d.level));
            ShowBox(false);
            SetScale(characterItemScale);
            SetAmount("X" + std::to_string(d.amount));
            if (characterItemBgSprite) SetFrame(characterItemBgSprite);
            break;
        case T::MECHANIC: {
            ShowAniObject(true);
            // The mechanic store lives in the town scene only; elsewhere the row has no frames.
            const std::vector<engine::SpritePtr>* frames =
                ObstacleManager::HasInstance()
                    ? ObstacleManager::Instance()->GetAnimationSprites(d.id)
                    : nullptr;
            ShowAnimation(frames ? *frames : NoFrames());
            ShowBox(false);
            SetAmount(std::to_string(d.amount));
            break;
        }
        case T::SKILL:
            ShowAniObject(true);
            ShowPicture(
                engine::Sprite::Load(Mechanics::GetSkillSpritePath(static_cast<SkillType>(d.id))));
            ShowBox(false);
            SetAmount(std::to_string(d.amount));
            break;
        case T::RESOURCE:
            ShowAniObject(true);
            ShowBox(false);
            // Sets the picture, amount and scale, and the frame when one is configured for the
            // resource kind.
            DrawResource(d);
            break;
        case T::BOX:
            // A box has its own object, so the picture's object is hidden instead of being given a
            // sprite.
            ShowAniObject(false);
            ShowBox(true);
            SetAmount(Grouped(d.amount));
            break;
        case T::BUILDING_BOOSTER:
            ShowAniObject(true);
            ShowPicture(ResourceIcons::GetResourceSprite(RT::BUILDING_BOOSTER));
            ShowBox(false);
            // For this kind `level` holds the booster's duration and `amount` the count, so three
            // of them end in "x3".
            SetAmount(TimeText::GetTimeAmount(d.level) + "x" + std::to_string(d.amount));
            break;
        case T::PACKAGE_CHARACTER_ITEM:
        case T::PACKAGE_RESOURCE:
        case T::PACKAGE_REPAIR:
            ShowAniObject(true);
            // The reward kind alone selects the package picture; `id` plays no part.
            ShowPicture(GameManager::GetPackageSprite(d.type));
            ShowBox(false);
            SetAmount("X" + Grouped(d.amount));
            break;
        default:
            return;  // an unknown kind draws nothing
    }
    // Must follow the branch, because the native size is taken from the sprite now shown. The
    // local scale set by SetScale is separate and still applies on top of it.
    if (engine::Image* picture = rewardImage.get()) picture->SetNativeSize();
    ShowSale();
}

// Looks up through the row's parents for a package view. The popup is tried first, so it wins if
// both kinds of parent are present. A sale of 30 shows as "30%".
void RewardItemListItem::ShowSale() {
    engine::Text* label = saleText.get();
    if (!label) return;
    // A row inside a package view shows that package's discount; elsewhere the label is kept.
    int sale = 0;
    if (const PopupPackage* popup = GetComponentInParent<PopupPackage>())
        sale = popup->GetData().sale;
    else if (const ShopPackageItem* row = GetComponentInParent<ShopPackageItem>())
        sale = row->GetData().sale;
    else
        return;
    label->SetText(std::to_string(sale) + "%");
    // The label sits on its badge, which the row template keeps hidden outside package views.
    label->gameObject()->SetActive(true);
    // When the label hangs directly under the row, its parent is the row itself; that case is left
    // out so that drawing never switches a hidden row on.
    if (engine::Transform* badge = label->transform().parent(); badge && badge != &transform())
        badge->gameObject()->SetActive(true);
}

// Reads `id` as the resource kind, then settles picture, amount text, scale and frame in turn.
void RewardItemListItem::DrawResource(const RewardItem::Data& d) {
    const auto kind = static_cast<RT>(d.id);
    if (kind == RT::REPAIR_KIT || kind == RT::WORKER_EXTEND)
        ShowAnimation(ResourceIcons::GetResourceSprites(kind));
    else
        ShowPicture(ResourceIcons::GetResourceSprite(d));

    // A booster's amount is a length of time, not a count. Other kinds show a count, so 1500 of a
    // plain resource reads like "X1,500".
    if (kind == RT::BOOSTER)
        SetAmount(TimeText::GetTimeString(d.amount));
    else if (kind == RT::WORKER_EXTEND)
        SetAmount(TextManager::Get(LowerEnumName(kind)) + "x" + std::to_string(d.amount));
    else
        SetAmount("X" + Grouped(d.amount));

    // Starts from 1 so that a kind without an entry does not inherit a former row's scale. The
    // loop does not stop at a match: with entries of 0.8 and then 1.2 for the same kind, 1.2 is
    // used.
    float scale = 1.f;
    for (const auto& entry : resourceSizes)
        if (entry.type == kind) scale = entry.scale;
    SetScale(scale);

    // A pointer tells "no entry" from "an entry with an empty sprite": the first keeps the current
    // frame, the second is still applied. As with the scale, the last matching entry wins.
    const engine::SpritePtr* frame = nullptr;
    for (const auto& entry : resourceFrameSprites)
        if (entry.type == kind) frame = &entry.sprite;
    if (frame) SetFrame(*frame);
}

// Without an animation component this does nothing, even for an empty list.
void RewardItemListItem::ShowAnimation(const std::vector<engine::SpritePtr>& frames) {
    UI2DSpriteAnimation* ani = rewardAni.get();
    if (!ani) return;
    if (frames.empty()) {
        // No frames to play: an empty picture, not the previous row's.
        ShowPicture(nullptr);
        return;
    }
    // The frames go in before the reset, which shows the first of them.
    ani->frames = frames;
    ani->ResetToBeginning();  // the first frame shows at once, before the next tick
    ani->Play();
}

// Pauses the animation, then shows the sprite; null switches the image off. ShowAnimation also
// uses it for an empty frame list.
void RewardItemListItem::ShowPicture(engine::SpritePtr sprite) {
    // The animation would paint over the still picture.
    if (UI2DSpriteAnimation* ani = rewardAni.get()) ani->Pause();
    if (engine::Image* picture = rewardImage.get()) {
        // No picture rather than a blank square.
        picture->SetEnabled(sprite != nullptr);
        // The sprite is moved away here, so the null test above has to come first.
        picture->SetSprite(std::move(sprite));
    }
}

// Scales the image's own transform, leaving the row, frame and label at their size.
void RewardItemListItem::SetScale(float s) {
    if (engine::Image* picture = rewardImage.get()) picture->transform().SetLocalScale({s, s, 1});
}

void RewardItemListItem::SetFrame(const engine::SpritePtr& sprite) {
    if (engine::Image* frame = frameImage.get()) frame->SetSprite(sprite);
}

void RewardItemListItem::SetAmount(const std::string& text) {
    if (engine::Text* t = amountText.get()) t->SetText(text);
}

// Switches the object that holds the animation, not just the component.
void RewardItemListItem::ShowAniObject(bool show) {
    if (UI2DSpriteAnimation* ani = rewardAni.get()) ani->gameObject()->SetActive(show);
}

void RewardItemListItem::ShowBox(bool show) {
    if (engine::GameObject* box = boxObj.get()) box->SetActive(show);
}

// The initialiser runs for its side effect, registering the list by name with its base's fields;
// nothing reads the flag.
[[maybe_unused]] static const bool kRewardItemListRegistered =
    engine::RegisterComponent<RewardItemList>("RewardItemList",
                                              CustomList<RewardItem::Data>::Fields());
// The names listed here are the settings that can be filled from data. The last two are lists of
// structs, read through the FieldTraits in the header.
[[maybe_unused]] static const bool kRewardItemListItemRegistered =
    engine::RegisterComponent<RewardItemListItem>(
        "RewardItemListItem",
        ListItem<RewardItem::Data>::Fields(
            {ENGINE_FIELD(RewardItemListItem, frameImage),
             ENGINE_FIELD(RewardItemListItem, rewardImage),
             ENGINE_FIELD(RewardItemListItem, rewardAni),
             ENGINE_FIELD(RewardItemListItem, coinFrames),
             ENGINE_FIELD(RewardItemListItem, amountText), ENGINE_FIELD(RewardItemListItem, boxObj),
             ENGINE_FIELD(RewardItemListItem, saleText),
             ENGINE_FIELD(RewardItemListItem, characterItemScale),
             ENGINE_FIELD(RewardItemListItem, characterScale),
             ENGINE_FIELD(RewardItemListItem, characterItemBgSprite),
             ENGINE_FIELD(RewardItemListItem, characterBgSprite),
             ENGINE_FIELD(RewardItemListItem, resourceSizes),
             ENGINE_FIELD(RewardItemListItem, resourceFrameSprites)}));

}  // namespace vosk
