/// Explore point rows and their drop rows; the drops are joined to their points at load.
/// Data only for now.
#pragma once
#include <string>
#include <vector>

#include "foundation/JsonRecord.h"
#include "modes/ExploreCheckPoint.h"
#include "platform/core/Math.h"

namespace vosk {

template <>
struct EnumMembers<ExploreCheckPoint::Type> {
    using T = ExploreCheckPoint::Type;
    static constexpr T values[] = {T::NONE, T::CHARACTER, T::CHARACTER_ITEM,
                                   T::COIN, T::TRAP,      T::RESOURCE};
};

struct ExplorePointItem {
    struct DropItem {
        int exploreId = 0;
        ExploreCheckPoint::Type type = ExploreCheckPoint::Type::NONE;
        std::string itemId;  // "kind_level" for items, a resource or zombie id by type
        int amount = 0;
        int rate = 0;
    };

    struct ExplorePointData {
        int exploreId = 0;
        std::string name;
        std::string prefabPath;
        int unlockId = 0;
        int unlockStar = 0;
        int characterId = 0;
        std::vector<DropItem> dropItems;  // filled at load from "exploreDrop"
        float food = 0;
        int maxCoin = 0;
        int zombieLevel = 1;
        std::vector<int> exploreTime;  // the three star windows in seconds
        engine::Vector3 trapSpawnRange;
        int minDrop = 0;
        int firstMinDrop = 0;
    };
};

VOSK_JSON_RECORD(ExplorePointItem::DropItem, exploreId, type, itemId, amount, rate)
VOSK_JSON_RECORD(ExplorePointItem::ExplorePointData, exploreId, name, prefabPath, unlockId,
                 unlockStar, characterId, dropItems, food, maxCoin, zombieLevel, exploreTime,
                 trapSpawnRange, minDrop, firstMinDrop)

}  // namespace vosk
