/*
 * Fills a rank reward row with its rank range and its reward tiles, the tiles coming from the
 * band's own GetRewardData.
 */
#include "modes/ArenaRankRewardItem.h"

#include "platform/core/ComponentType.h"
#include "platform/ui/Text.h"
#include "ui/RewardItemList.h"

namespace vosk {

std::string ArenaRankRewardItem::RankText(const ArenaRankRewardData& row) {
    std::string text = std::to_string(row.topRank);
    // Equal bounds skip the range: 3 and 3 read "3", while 11 and 50 read "11 ~ 50".
    if (row.lowRank != row.topRank) text += " ~ " + std::to_string(row.lowRank);
    return text;
}

void ArenaRankRewardItem::SetData(const ArenaRankRewardData& row) {
    ListItem::SetData(row);
    if (engine::Text* t = rankText.get()) t->SetText(RankText(row));
    // Rebuilt at each fill, so scaled resource amounts are those of the moment the row was last
    // set. Held in a member, the rows outlive this call.
    rewards_ = row.GetRewardData();
    if (RewardItemList* list = rewardList.get()) list->UpdateList(rewards_);
}

[[maybe_unused]] static const bool kArenaRankRewardListRegistered =
    engine::RegisterComponent<ArenaRankRewardList>("ArenaRankRewardList",
                                                   CustomList<ArenaRankRewardData>::Fields());
[[maybe_unused]] static const bool kArenaRankRewardItemRegistered =
    engine::RegisterComponent<ArenaRankRewardItem>(
        "ArenaRankRewardItem",
        ListItem<ArenaRankRewardData>::Fields({ENGINE_FIELD(ArenaRankRewardItem, rankText),
                                               ENGINE_FIELD(ArenaRankRewardItem, rewardList)}));

}  // namespace vosk
