/*
 * Works out the coin price, repair-kit price and display name of a shop offer from its type and
 * the fields that type uses. Coin prices come mostly from the game manager, survivor data from the
 * design tables by id. Nothing is cached here, so each call asks again.
 */
#include "game/ShopItem.h"

#include <cctype>

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "game/CharacterManager.h"
#include "game/GameManager.h"
#include "town/BuildingManager.h"

namespace vosk {

namespace {

// A value without a listed name gives its number, so a text key can still be formed.
template <class E>
std::string Name(E value) {
    for (const auto& [v, name] : EnumNames<E>::values)
        if (v == value) return name;
    return std::to_string(static_cast<int>(value));
}

std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, which a plain char can hold; hence
    // the cast.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Points into the design tables, so use it at once and do not keep it; null without tables or for
// an unknown id.
const Character::ModelData* Model(int id) {
    if (!GameManager::HasInstance()) return nullptr;
    const auto& data = GameManager::Instance()->gameData;
    if (!data) return nullptr;
    for (const auto& m : data->characterDatas)
        if (m.id == id) return &m;
    return nullptr;
}

}  // namespace

int ShopItem::Data::GetCost() const {
    if (!GameManager::HasInstance()) return 0;
    GameManager* gm = GameManager::Instance();
    auto R = [this](int cost) { return GameManager::GetSaleCost(cost, sale); };
    using RT = Resource::Type;
    switch (type) {
        case Type::CHARACTER_ITEM:
            return R(gm->GetItemBuyCost(itemLevel));
        case Type::SKILL:
            // The sale is taken on one unit and then multiplied, so any rounding in GetSaleCost
            // counts once per unit; the REPAIR case below discounts the total.
            return R(gm->GetItemBuyCost(itemLevel)) * amount;
        case Type::REPAIR:
            return R(gm->GetResourceCost(resourceType, true) * amount);
        case Type::RESOURCE:
            // Tickets are priced by the piece; other resources go through the product price.
            if (resourceType == RT::AUTO_TICKET)
                return R(gm->GetResourceCost(RT::AUTO_TICKET, true) * amount);
            return R(gm->GetProductResourceCost(resourceType, amount));
        case Type::BOOST:
            return R(gm->GetBoostingCost(amount));
        case Type::BUILDING_BOOSTER:
            return R(BuildingManager::Instance()->GetCoinCompleteCost(itemLevel)) * amount;
        case Type::CHARACTER: {
            const Character::ModelData* m = Model(id);
            // The design price as it stands: `sale` is not applied to survivors.
            return m ? m->cost : 0;
        }
        default:
            return 0;
    }
}

int ShopItem::Data::GetPlasmaCost() const {
    if (type != Type::CHARACTER) return 0;
    const Character::ModelData* m = Model(id);
    return m ? m->costPlasma : 0;
}

std::string ShopItem::Data::GetName() const {
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    switch (type) {
        case Type::CHARACTER_ITEM:
            return TextManager::Get(TextFormat::Format("character_item_{0}_{1}",
                                                       {Lower(Name(itemType)), itemLevel})) +
                   " x" + std::to_string(amount);
        case Type::SKILL:
            return TextManager::Get(Name(skillType)) + " x" + std::to_string(amount);
        case Type::REPAIR:
            return TextManager::Get(Lower(Name(resourceType))) + " x" + std::to_string(amount);
        case Type::RESOURCE:
            // Shows the converted quantity, which BuyShopItem works out the same way, not the raw
            // `amount`.
            return TextManager::Get(Lower(Name(resourceType))) + " x" +
                   std::to_string(gm ? gm->GetProductResourceAmount(resourceType, amount) : 0);
        case Type::BOOST:
            return TextFormat::Format(TextManager::Get("resource_booster"),
                                      {gm ? gm->GetBoostingResourceRate() : 0}) +
                   " " + TimeText::GetTimeHourString(amount);
        case Type::BUILDING_BOOSTER:
            return TextManager::Get("building_booster") + " " + TimeText::GetTimeAmount(itemLevel);
        case Type::CHARACTER: {
            const Character::ModelData* m = Model(id);
            return m ? TextManager::Get(m->name) : "";
        }
        default:
            return "";
    }
}

}  // namespace vosk
