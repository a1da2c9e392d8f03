/// One wave-range row of "zombieWaveData". The battle reads the counts by field name in this
/// order, so the field order is part of the format.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <utility>

#include "foundation/JsonRecord.h"

namespace vosk {

struct ZombieWaveData {
    int level = 0;
    int startDay = 0;
    int finishDay = 0;
    int startHPS = 0;
    int finishHPS = 0;
    int coin = 0;
    int zombie_normal = 0;
    int zombie_fat = 0;
    int zombie_run = 0;
    int zombie_land = 0;
    int zombie_explode = 0;
    int zombie_F = 0;
    int zombie_G = 0;
    int zombie_H = 0;
    int zombie_I = 0;
    int zombie_J = 0;
    int zombie_revival = 0;
    int zombie_revival_a = 0;
    int zombie_cap = 0;
    int zombie_fall = 0;
    int zombie_jump = 0;
    int zombie_merong = 0;
    int zombie_army = 0;
    int zombie_punch = 0;
    int zombie_tongue = 0;
    int finish_explode = 0;
    int finish_I = 0;
    int finish_army = 0;

    /// The nineteen zombie_ counts in schedule order, by the template path each one spawns; the
    /// finish_ extras are not included.
    std::array<std::pair<const char*, int>, 19> KindCounts() const {
        return {{{"zombie_normal", zombie_normal},
                 {"zombie_fat", zombie_fat},
                 {"zombie_run", zombie_run},
                 {"zombie_land", zombie_land},
                 {"zombie_explode", zombie_explode},
                 {"zombie_F", zombie_F},
                 {"zombie_G", zombie_G},
                 {"zombie_H", zombie_H},
                 {"zombie_I", zombie_I},
                 {"zombie_J", zombie_J},
                 {"zombie_revival", zombie_revival},
                 {"zombie_revival_a", zombie_revival_a},
                 {"zombie_cap", zombie_cap},
                 {"zombie_fall", zombie_fall},
                 {"zombie_jump", zombie_jump},
                 {"zombie_merong", zombie_merong},
                 {"zombie_army", zombie_army},
                 {"zombie_punch", zombie_punch},
                 {"zombie_tongue", zombie_tongue}}};
    }

    /// The nineteen zombie_ counts summed; the finish_ extras are not included. The design data
    /// check keeps loaded rows within an int; beyond, the total stops at the int's top.
    int totalCount() const {
        return static_cast<int>(std::min<int64_t>(totalCount64(), std::numeric_limits<int>::max()));
    }
    /// The same sum without the int's limit.
    int64_t totalCount64() const {
        int64_t sum = 0;
        for (const auto& [path, n] : KindCounts()) sum += n;
        return sum;
    }
};

VOSK_JSON_RECORD(ZombieWaveData, level, startDay, finishDay, startHPS, finishHPS, coin,
                 zombie_normal, zombie_fat, zombie_run, zombie_land, zombie_explode, zombie_F,
                 zombie_G, zombie_H, zombie_I, zombie_J, zombie_revival, zombie_revival_a,
                 zombie_cap, zombie_fall, zombie_jump, zombie_merong, zombie_army, zombie_punch,
                 zombie_tongue, finish_explode, finish_I, finish_army)

}  // namespace vosk
