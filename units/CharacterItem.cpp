#include "units/CharacterItem.h"

#include <cmath>

#include "game/GameManager.h"
#include "modes/ExploreManager.h"
#include "platform/core/ComponentType.h"
#include "ui/GameUIManager.h"

namespace vosk {

void CharacterItem::GetItem(const ItemData& data) {
    switch (data.type) {
        case ItemType::COIN: {
            if (!GameManager::HasInstance()) return;
            GameManager* gm = GameManager::Instance();
            const float whole = std::floor(data.amount);
            // Not a number, negative or past what an int holds: nothing to grant.
            if (!(whole >= 1) || whole > 1e9f) return;
            const int coins = static_cast<int>(whole);
            gm->ChargeCoin(coins);
            // The run counts the coins granted, which a pickup of several coins is.
            if (GameUIManager* ui = gm->gameUIManager.get())
                ui->markers().battleGetCoinAmount += coins;
            return;
        }
        case ItemType::CONFUSION:
            if (ExploreManager::HasInstance())
                ExploreManager::Instance()->SetConfusion(data.duration);
            return;
        case ItemType::DARKNESS:
            if (ExploreManager::HasInstance())
                ExploreManager::Instance()->SetShadowColor(data.amount, data.duration);
            return;
        default:
            return;
    }
}

ENGINE_COMPONENT(CharacterItem, "CharacterItem");

}  // namespace vosk
