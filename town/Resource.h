/// Resource kinds of the town: the player's stock, production, storage and rewards.
#pragma once
#include "foundation/JsonRecord.h"

namespace vosk {

struct Resource {
    /// Stored as its number; map keys use the member name.
    enum class Type {
        // These numbers are in stored data, so existing ones must not change or be reused: with
        // FOOD moved from 1 to 2, stored food would be read as another kind. A new kind takes the
        // next free number, 15.
        NONE = 0,
        FOOD = 1,
        WOOD = 2,
        IRON = 3,
        MECHANIC = 4,
        HP_PACK = 5,
        HP_KIT = 6,
        MECHANIC_KIT = 7,
        REPAIR_KIT = 8,
        PRODUCT = 9,
        BOOSTER = 10,
        BUILDING_BOOSTER = 11,
        WORKER = 12,
        AUTO_TICKET = 13,
        WORKER_EXTEND = 14,
    };

    struct Data {
        Type type = Type::NONE;
        int num = 0;
    };
};

template <>
struct EnumNames<Resource::Type> {
    using T = Resource::Type;
    // Holds one pair for each enumerator, NONE included, so a new kind needs a row here too.
    // Changing a string changes the map key, and keys already stored under the old one would no
    // longer match.
    static constexpr std::pair<T, const char*> values[] = {
        {T::NONE, "NONE"},
        {T::FOOD, "FOOD"},
        {T::WOOD, "WOOD"},
        {T::IRON, "IRON"},
        {T::MECHANIC, "MECHANIC"},
        {T::HP_PACK, "HP_PACK"},
        {T::HP_KIT, "HP_KIT"},
        {T::MECHANIC_KIT, "MECHANIC_KIT"},
        {T::REPAIR_KIT, "REPAIR_KIT"},
        {T::PRODUCT, "PRODUCT"},
        {T::BOOSTER, "BOOSTER"},
        {T::BUILDING_BOOSTER, "BUILDING_BOOSTER"},
        {T::WORKER, "WORKER"},
        {T::AUTO_TICKET, "AUTO_TICKET"},
        {T::WORKER_EXTEND, "WORKER_EXTEND"},
    };
};

VOSK_JSON_RECORD(Resource::Data, type, num)

}  // namespace vosk
