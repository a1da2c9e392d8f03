#include "units/CharacterItem.h"

#include <cmath>
#include <limits>

#include "game/GameManager.h"
#include "modes/ExploreManager.h"
#include "platform/core/ComponentType.h"
#include "ui/GameUIManager.h"

namespace vosk {

void CharacterItem::GetItem(const ItemData& item) {
    switch (item.type) {
        case ItemType::COIN: {
            if (!GameManager::HasInstance()) return;
            GameManager* gm = GameManager::Instance();
            // A template's amount is data: keep the cast inside an int.
            const double coins = std::floor(static_cast<double>(item.amount));
            if (coins >= 1 && coins <= std::numeric_limits<int>::max())
                gm->ChargeCoin(static_cast<int>(coins));
            if (GameUIManager* hud = gm->gameUIManager.get()) hud->ChargeCoin();
            break;
        }
        case ItemType::CONFUSION:
            if (ExploreManager::HasInstance())
                ExploreManager::Instance()->SetConfusion(item.duration);
            break;
        case ItemType::DARKNESS:
            if (ExploreManager::HasInstance())
                ExploreManager::Instance()->SetShadowColor(item.amount, item.duration);
            break;
        default:
            break;
    }
}

ENGINE_COMPONENT(CharacterItem, "CharacterItem");

}  // namespace vosk
