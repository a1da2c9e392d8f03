/// The developer switches, held only in memory (all off at every start) and asked for through
/// GameManager::IsCheat (units: UnitRules::IsCheat) by the rules they change. Stored as its
/// number.
#pragma once

namespace vosk {

struct Cheat {
    enum class Type {
        NONE = 0,
        EXPLORE = 1,
        CHARACTER_ALL_UNLOCK = 2,
        TEST_BATTLE = 3,
        ALL_MECHANIC_CHARGE = 4,
        MECHANIC_FREE = 5,
        TEST_WAVE = 6,
        HP_BUFF = 7,
        ATK_BUFF = 8
    };
};

}  // namespace vosk
