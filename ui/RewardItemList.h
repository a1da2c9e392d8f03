/// A list of reward tiles (the result panels' loot), one row per reward record.
#pragma once
#include "foundation/CustomList.h"
#include "foundation/ListItem.h"
#include "game/RewardItem.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace vosk {

class RewardItemList : public CustomList<RewardItem::Data> {};

/// One reward tile: its icon and amount.
class RewardItemListItem : public ListItem<RewardItem::Data> {
public:
    void SetData(const RewardItem::Data& d) override;

    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> amountText;
};

}  // namespace vosk
