/// One weekly arena rank reward band of "arenaRankData" (ranks topRank to lowRank inclusive).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/JsonRecord.h"

namespace vosk {

struct ArenaRankRewardData {
    int id = 0;
    int64_t topRank = 0;
    int64_t lowRank = 0;
    std::vector<std::string> rewardType;
    std::vector<int> rewardId;
    std::vector<int> rewardLevel;
    std::vector<int> rewardAmount;
};

VOSK_JSON_RECORD(ArenaRankRewardData, id, topRank, lowRank, rewardType, rewardId, rewardLevel,
                 rewardAmount)

}  // namespace vosk
