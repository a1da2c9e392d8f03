#include "ui/RewardItemList.h"

#include <string>

#include "game/ResourceIcons.h"
#include "game/SkillType.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vosk {

namespace {

template <class E>
const char* NameOf(E value) {
    for (const auto& [v, name] : EnumNames<E>::values)
        if (v == value) return name;
    return "NONE";
}

/// The tile's picture by the reward's kind: `id` names a resource, skill or item kind by type.
engine::SpritePtr RewardSprite(const RewardItem::Data& d) {
    using T = RewardItem::Type;
    switch (d.type) {
        case T::COIN:
            return engine::Sprite::Load("Graphics/TownResource/COIN");
        case T::SKILL:
            return engine::Sprite::Load(std::string("Graphics/skill/") +
                                        NameOf(static_cast<SkillType>(d.id)));
        case T::RESOURCE:
            return ResourceIcons::GetResourceSprite(d);
        default:
            return nullptr;
    }
}

}  // namespace

void RewardItemListItem::SetData(const RewardItem::Data& d) {
    ListItem::SetData(d);
    if (engine::Image* icon = iconImage.get()) {
        engine::SpritePtr sprite = RewardSprite(d);
        icon->SetSprite(sprite);
        // No picture rather than a blank square.
        icon->gameObject()->SetActive(sprite != nullptr);
    }
    if (engine::Text* t = amountText.get()) t->SetText("x" + std::to_string(d.amount));
}

[[maybe_unused]] static const bool registeredList = engine::RegisterComponent<RewardItemList>(
    "RewardItemList", CustomList<RewardItem::Data>::Fields());
[[maybe_unused]] static const bool registeredItem = engine::RegisterComponent<RewardItemListItem>(
    "RewardItemListItem", ListItem<RewardItem::Data>::Fields(
                              {engine::MakeField("iconImage", &RewardItemListItem::iconImage),
                               engine::MakeField("amountText", &RewardItemListItem::amountText)}));

}  // namespace vosk
