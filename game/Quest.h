/// Quest records: the design row of a story or daily quest, its saved progress and the run-time
/// quest the quest service builds from both.
#pragma once
#include <string>
#include <vector>

#include "foundation/JsonRecord.h"
#include "game/RewardItem.h"

namespace vosk {

struct Quest {
    enum class Type {
        NONE = 0,
        BUILDING = 1,
        PRODUCE = 2,
        BATTLE_CLEAR = 3,
        KILL_ENEMY = 4,
        COLLECT_CHARACTER = 5,
        EXPLORE_UNLOCK = 6,
        PRODUCE_RESOURCE_RATE = 7,
        BATTLE_COMPLETE = 8,
        EXPLORE_CLEAR = 9,
        BUY_SHOP_ITEM = 10,
        PRODUCE_MECHANIC = 11,
        CRAFT_ITEM = 12,
        DAILY_ALL_CLEAR = 13,
        CHARACTER_LEVELUP = 14,
        MECHANIC_DEPLOY = 15,
        MECHANIC_SELL = 16,
    };

    /// One row of "quest" or "daily_quest"; the reward arrays are parallel.
    struct ModelData {
        int id = 0;
        int category = 0;
        Type type = Type::NONE;
        int targetId = 0;
        int totalStep = 0;
        std::vector<std::string> rewardType;
        std::vector<int> rewardId;
        std::vector<int> rewardLevel;
        std::vector<int> rewardAmount;
        int dialogue = 0;
    };

    /// Saved progress of one quest.
    struct CurrentData {
        int id = 0;
        int step = 0;
        bool complete = false;
        bool rewarded = false;
        bool alerted = false;
        bool check = false;
    };

    /// The run-time quest. `currentData` is the record inside the player record's map, so a
    /// change made here is part of the next save; the quest service rebuilds its quests whenever
    /// those maps are cleared or replaced, so it never outlives its record.
    struct Data {
        int id = 0;
        ModelData modelData;
        std::vector<RewardItem::Data> rewardData;
        CurrentData* currentData = nullptr;

        /// Negative when this quest comes first: complete and unclaimed first, then the higher
        /// progress ratio.
        int CompareTo(const Data& other) const;
        /// step / totalStep; 1 for a quest that needs no step.
        float Ratio() const;
    };
};

template <>
struct EnumMembers<Quest::Type> {
    using T = Quest::Type;
    static constexpr T values[] = {T::NONE,
                                   T::BUILDING,
                                   T::PRODUCE,
                                   T::BATTLE_CLEAR,
                                   T::KILL_ENEMY,
                                   T::COLLECT_CHARACTER,
                                   T::EXPLORE_UNLOCK,
                                   T::PRODUCE_RESOURCE_RATE,
                                   T::BATTLE_COMPLETE,
                                   T::EXPLORE_CLEAR,
                                   T::BUY_SHOP_ITEM,
                                   T::PRODUCE_MECHANIC,
                                   T::CRAFT_ITEM,
                                   T::DAILY_ALL_CLEAR,
                                   T::CHARACTER_LEVELUP,
                                   T::MECHANIC_DEPLOY,
                                   T::MECHANIC_SELL};
};

VOSK_JSON_RECORD(Quest::ModelData, id, category, type, targetId, totalStep, rewardType, rewardId,
                 rewardLevel, rewardAmount, dialogue)
VOSK_JSON_RECORD(Quest::CurrentData, id, step, complete, rewarded, alerted, check)

}  // namespace vosk
