/// One arena point reward box: the points it needs and what it grants. The last row of
/// GameManager::arenaRewardDatas ends a point cycle.
#pragma once
#include <vector>

#include "foundation/JsonRecord.h"
#include "game/RewardItem.h"
#include "platform/core/ComponentType.h"

namespace vosk {

struct ArenaPointRewardData {
    int id = 0;
    int point = 0;
    std::vector<RewardItem::Data> rewardDatas;

    /// Taken in this cycle.
    bool IsRewarded() const;
    /// Not taken, and the player's points reach it.
    bool IsRewardAvailable() const;
};

VOSK_JSON_RECORD(ArenaPointRewardData, id, point, rewardDatas)

}  // namespace vosk

template <>
struct engine::FieldTraits<vosk::ArenaPointRewardData> {
    static void Read(vosk::ArenaPointRewardData& v, const nlohmann::json& j, ReadContext& ctx) {
        try {
            vosk::FromJson(j, v);
        } catch (const std::exception& e) {
            if (ctx.errors) ctx.errors->push_back(std::string("arena point reward: ") + e.what());
        }
    }
    static void Copy(vosk::ArenaPointRewardData& dst, const vosk::ArenaPointRewardData& src,
                     CopyContext&) {
        dst = src;
    }
};
