/// A weekly rank reward band in the rank reward popup: "top ~ low" (or the one rank) and its
/// reward tiles.
#pragma once
#include <vector>

#include "foundation/CustomList.h"
#include "foundation/ListItem.h"
#include "game/RewardItem.h"
#include "modes/ArenaRankRewardData.h"

namespace engine {
class Text;
}  // namespace engine

namespace vosk {

class RewardItemList;

class ArenaRankRewardItem : public ListItem<ArenaRankRewardData> {
public:
    void SetData(const ArenaRankRewardData& row) override;
    /// "1" for a band of one rank, else "4 ~ 10".
    static std::string RankText(const ArenaRankRewardData& row);

    engine::Ref<engine::Text> rankText;
    engine::Ref<RewardItemList> rewardList;

private:
    std::vector<RewardItem::Data> rewards_;
};

class ArenaRankRewardList : public CustomList<ArenaRankRewardData> {};

}  // namespace vosk
