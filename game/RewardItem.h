/// The one reward record of quests, check-ins, packages, runs and battle results; the row that
/// draws it is ui/RewardItemList.h.
#pragma once
#include "foundation/JsonRecord.h"

namespace vosk {

struct RewardItem {
    enum class Type {
        NONE = 0,
        COIN = 1,
        CHARACTER = 2,
        CHARACTER_ITEM = 3,
        MECHANIC = 4,
        SKILL = 5,
        RESOURCE = 6,
        BOX = 7,
        BUILDING_BOOSTER = 8,
        PACKAGE_CHARACTER_ITEM = 9,
        PACKAGE_RESOURCE = 10,
        PACKAGE_REPAIR = 11,
    };

    /// `id` is a character id, item type, mechanic id, skill type or resource type by `type`.
    struct Data {
        Type type = Type::NONE;
        int id = 0;
        int level = 0;
        int amount = 0;
        bool active = false;
    };
};

template <>
struct EnumMembers<RewardItem::Type> {
    using T = RewardItem::Type;
    static constexpr T values[] = {T::NONE,
                                   T::COIN,
                                   T::CHARACTER,
                                   T::CHARACTER_ITEM,
                                   T::MECHANIC,
                                   T::SKILL,
                                   T::RESOURCE,
                                   T::BOX,
                                   T::BUILDING_BOOSTER,
                                   T::PACKAGE_CHARACTER_ITEM,
                                   T::PACKAGE_RESOURCE,
                                   T::PACKAGE_REPAIR};
};

VOSK_JSON_RECORD(RewardItem::Data, type, id, level, amount, active)

}  // namespace vosk
