#include "ui/RewardItemList.h"

#include <string>

#include "game/ResourceIcons.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vosk {

void RewardItemListItem::SetData(const RewardItem::Data& d) {
    ListItem::SetData(d);
    if (engine::Image* icon = iconImage.get()) icon->SetSprite(ResourceIcons::GetResourceSprite(d));
    if (engine::Text* t = amountText.get()) t->SetText("x" + std::to_string(d.amount));
}

[[maybe_unused]] static const bool registeredList = engine::RegisterComponent<RewardItemList>(
    "RewardItemList", CustomList<RewardItem::Data>::Fields());
[[maybe_unused]] static const bool registeredItem = engine::RegisterComponent<RewardItemListItem>(
    "RewardItemListItem", ListItem<RewardItem::Data>::Fields(
                              {engine::MakeField("iconImage", &RewardItemListItem::iconImage),
                               engine::MakeField("amountText", &RewardItemListItem::amountText)}));

}  // namespace vosk
