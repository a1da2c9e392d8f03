/// The kinds of field pickup; stored as its number. BREAD and SKILL_POINT are one value.
#pragma once
#include "platform/core/EnumNames.h"

namespace vosk {

// The numbers are fixed because they are stored: renumbering one changes what existing data means.
// They have gaps, 4 to 21 and 22 to 31, so a value is no dense array index.
enum class ItemType {
    NONE = 0,
    STAMINA = 1,
    WEAPON = 2,
    MAGNETIC = 3,
    SHOES = 4,
    COIN = 21,
    BREAD = 22,
    // Equal to BREAD, so a switch with cases for both does not compile.
    SKILL_POINT = 22,
    CONFUSION = 31,
    DARKNESS = 32,
};

ENGINE_ENUM_NAMES(ItemType, {{ItemType::NONE, "NONE"},
                             {ItemType::STAMINA, "STAMINA"},
                             {ItemType::WEAPON, "WEAPON"},
                             {ItemType::MAGNETIC, "MAGNETIC"},
                             {ItemType::SHOES, "SHOES"},
                             {ItemType::COIN, "COIN"},
                             {ItemType::BREAD, "BREAD"},
                             {ItemType::SKILL_POINT, "SKILL_POINT"},
                             {ItemType::CONFUSION, "CONFUSION"},
                             {ItemType::DARKNESS, "DARKNESS"}})

}  // namespace vosk
