/// Shop offer records: the design templates of the shop pools and the rolled lists saved in the
/// player record, with the price and name of an offer.
#pragma once
#include <string>

#include "foundation/JsonRecord.h"
#include "game/SkillType.h"
#include "town/Resource.h"
#include "units/Character.h"

namespace vosk {

struct ShopItem {
    enum class Type {
        NONE = 0,
        CHARACTER_ITEM = 1,
        SKILL = 2,
        COIN = 3,
        REPAIR = 4,
        RESOURCE = 5,
        BOOST = 6,
        BUILDING_BOOSTER = 7,
        CHARACTER = 8,
    };
    enum class Tab {
        NONE = 0,
        ITEM = 1,
        REPAIR = 2,
        RESOURCE = 3,
        COIN = 4,
        BUILDING_BOOSTER = 5,
        CHARACTER = 6
    };

    struct Data {
        int refresh = 0;
        int id = 0;
        Type type = Type::NONE;
        SkillType skillType = SkillType::NONE;
        Character::ItemType itemType = Character::ItemType::NONE;
        Resource::Type resourceType = Resource::Type::NONE;
        int itemLevel = 0;
        int amount = 0;
        int rate = 0;
        int sale = 0;
        Tab tab = Tab::NONE;

        /// Coins: the sale applies to the unit price of skills and building boosters, to the
        /// total of repair and resource offers.
        int GetCost() const;
        /// Repair kits (survivors only).
        int GetPlasmaCost() const;
        std::string GetName() const;

        Data() = default;
        /// The offer of a survivor kind.
        explicit Data(const Character::ModelData& model)
            : id(model.id), type(Type::CHARACTER), tab(Tab::CHARACTER) {}
    };
};

template <>
struct EnumMembers<ShopItem::Type> {
    using T = ShopItem::Type;
    static constexpr T values[] = {T::NONE,  T::CHARACTER_ITEM,   T::SKILL,
                                   T::COIN,  T::REPAIR,           T::RESOURCE,
                                   T::BOOST, T::BUILDING_BOOSTER, T::CHARACTER};
};
template <>
struct EnumMembers<ShopItem::Tab> {
    using T = ShopItem::Tab;
    static constexpr T values[] = {
        T::NONE, T::ITEM, T::REPAIR, T::RESOURCE, T::COIN, T::BUILDING_BOOSTER, T::CHARACTER};
};

VOSK_JSON_RECORD(ShopItem::Data, refresh, id, type, skillType, itemType, resourceType, itemLevel,
                 amount, rate, sale, tab)

}  // namespace vosk
