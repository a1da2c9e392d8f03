/// One weekly arena rank reward band of "arenaRankData" (ranks topRank to lowRank inclusive).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/JsonRecord.h"
#include "game/RewardItem.h"

namespace vosk {

struct ArenaRankRewardData {
    int id = 0;
    int64_t topRank = 0;
    int64_t lowRank = 0;
    std::vector<std::string> rewardType;
    std::vector<int> rewardId;
    std::vector<int> rewardLevel;
    std::vector<int> rewardAmount;

    /// One reward row per entry of rewardType, in order: a type named by no reward kind is
    /// NONE, a missing id, level or amount is 0, and food, wood and iron scale with the
    /// current production.
    std::vector<RewardItem::Data> GetRewardData() const;
    /// The band holds `rank`.
    bool Holds(int64_t rank) const { return topRank <= rank && rank <= lowRank; }
};

VOSK_JSON_RECORD(ArenaRankRewardData, id, topRank, lowRank, rewardType, rewardId, rewardLevel,
                 rewardAmount)

}  // namespace vosk
