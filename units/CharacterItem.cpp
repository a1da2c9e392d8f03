#include "units/CharacterItem.h"

#include <cmath>

#include "platform/core/ComponentType.h"
#include "units/UnitRules.h"
#include "units/UnitScene.h"

namespace vosk {

void CharacterItem::GetItem(const ItemData& data) {
    switch (data.type) {
        case ItemType::COIN: {
            const float whole = std::floor(data.amount);
            // Not a number, negative or past what an int holds: nothing to grant.
            if (!(whole >= 1) || whole > 1e9f) return;
            const int coins = static_cast<int>(whole);
            if (!UnitRules::Current().ChargeCoin(coins)) return;
            // The run counts the coins granted, which a pickup of several coins is.
            if (UnitScene* scene = UnitScene::Serving()) scene->CountPickedCoins(coins);
            return;
        }
        case ItemType::CONFUSION:
            if (UnitScene* scene = UnitScene::Serving()) scene->SetConfusion(data.duration);
            return;
        case ItemType::DARKNESS:
            if (UnitScene* scene = UnitScene::Serving())
                scene->SetShadowColor(data.amount, data.duration);
            return;
        default:
            return;
    }
}

ENGINE_COMPONENT(CharacterItem, "CharacterItem");

}  // namespace vosk
