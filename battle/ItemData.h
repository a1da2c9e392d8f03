/// A field pickup's kind and its row.
/// STAND-IN until waves lands: only the kinds and the fields that units apply (type, amount,
/// duration); the pickups themselves are built with the battle's field items.
#pragma once

namespace vosk {

/// BREAD and SKILL_POINT share 22.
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

struct ItemData {
    ItemType type = ItemType::NONE;
    float amount = 0;
    float duration = 0;
};

}  // namespace vosk
