/// The kinds of field pickup (BREAD and SKILL_POINT share 22).
/// STAND-IN until waves lands: the kinds only, for the battle manager's pickup settings.
#pragma once

namespace vosk {

enum class ItemType {
    NONE = 0,
    STAMINA = 1,
    WEAPON = 2,
    MAGNETIC = 3,
    SHOES = 4,
    COIN = 21,
    BREAD = 22,
    SKILL_POINT = 22,
    CONFUSION = 31,
    DARKNESS = 32
};

}  // namespace vosk
