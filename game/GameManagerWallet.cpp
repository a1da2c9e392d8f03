// The game manager's wallet. Sections: helpers / coins / stock / workers / production boost /
// building boosters / prices / resource icons.
#include <algorithm>
#include <cmath>

#include "foundation/TextManager.h"
#include "foundation/Util.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/core/Log.h"
#include "town/BuildingManager.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"

namespace vosk {
namespace {

// --- Helpers ----------------------------------------------------------------------------------

using RT = Resource::Type;

// These are the same three types that ProducerOf and ProductOfBest know; a new town product has to
// be added in all three places.
bool IsTownResource(RT type) { return type == RT::FOOD || type == RT::WOOD || type == RT::IRON; }
// Kits are shown on the skill buttons, so changes to their stock refresh those instead of the
// resource display.
bool IsKit(RT type) { return type == RT::HP_KIT || type == RT::MECHANIC_KIT; }

/// floor(a / b) for b > 0, exact where the floating form would round 0.29 x 100 down to 28.
int64_t FloorDiv(int64_t a, int64_t b) {
    // C++ division cuts toward zero, so a negative quotient with a remainder needs one less: -7 /
    // 2 gives -3 with remainder -1, and the result is -4.
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Callers multiply in 64 bits and narrow only here, so an oversized result stops at the int limit
// instead of wrapping.
int Clamp32(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

Building::Type ProducerOf(RT type) {
    switch (type) {
        case RT::FOOD: return Building::Type::FARM;
        case RT::WOOD: return Building::Type::SAWMILL;
        case RT::IRON: return Building::Type::MINE;
        // NONE makes ProductionRow return null, and the price functions then answer 0.
        default: return Building::Type::NONE;
    }
}

/// The current level row of the building that produces `type`; nullptr when missing.
const Building::LevelData* ProductionRow(RT type) {
    Building::Type kind = ProducerOf(type);
    if (kind == Building::Type::NONE) return nullptr;
    const Building::Data* data = BuildingManager::Instance()->GetData(kind);
    // The pointer leads into the building's own data, so use it at once rather than keeping it.
    return data && data->currentLevelData ? &*data->currentLevelData : nullptr;
}

/// What PRODUCT stands for: the product of the highest-level producer as stored (an upgrade
/// counts its target level); ties go to farm, then sawmill, then mine.
RT ProductOfBest() {
    RT best = RT::NONE;
    int bestLevel = 0;
    for (auto [kind, product] : {std::pair{Building::Type::FARM, RT::FOOD}, std::pair{Building::Type::SAWMILL, RT::WOOD},
                                 std::pair{Building::Type::MINE, RT::IRON}}) {
        const Building::Data* d = BuildingManager::Instance()->GetData(kind);
        if (!d || !d->currentData) continue;
        // The test for NONE lets a level 0 building be chosen, and the strict comparison gives
        // ties to the earlier entry. With farm 3, sawmill 5 and mine 5, the answer is WOOD.
        if (best == RT::NONE || d->currentData->level > bestLevel) {
            best = product;
            bestLevel = d->currentData->level;
        }
    }
    return best;
}

}  // namespace

// --- Coins ------------------------------------------------------------------------------------

bool GameManager::UseCoin(int cost) {
    if (!playerData) {
        engine::Debug::LogError("GameManager.UseCoin: no player record");
        return false;
    }
    // The check and the payment belong together: on false nothing has been taken, so callers must
    // grant the purchase only on true.
    if (playerData->coin < cost) {
        PopupManager::Instance()->Message(TextManager::Instance()->Get("not_enough_coin"));
        return false;
    }
    playerData->coin -= cost;
    // There may be no UI manager; the balance changes either way.
    if (gameUIManager) gameUIManager->UpdateCoin(playerData->coin);
    return true;
}

void GameManager::ChargeCoin(int amount) {
    if (!playerData) {
        engine::Debug::LogError("GameManager.ChargeCoin: no player record; " + std::to_string(amount) + " coins not added");
        return;
    }
    playerData->coin += amount;
    if (gameUIManager) gameUIManager->UpdateCoin(playerData->coin);
}

// --- Stock ------------------------------------------------------------------------------------

int GameManager::GetResource(Resource::Type type) {
    // Free workers are not stock. They are worked out from the buildings, so the type is handled
    // before hasResources is read.
    if (type == RT::WORKER) return GetRestWorkerCount();
    if (!playerData) return 0;
    auto it = playerData->hasResources.find(type);
    return it == playerData->hasResources.end() ? 0 : it->second;
}

bool GameManager::CheckResource(Resource::Type type, int amount) {
    // An amount of 0 passes even without a record or an entry, so a free cost needs no stock.
    if (amount == 0) return true;
    if (!playerData) return false;
    auto it = playerData->hasResources.find(type);
    return it != playerData->hasResources.end() && it->second >= amount;
}

bool GameManager::UseResource(Resource::Type type, int amount) {
    if (!playerData) return false;
    auto it = playerData->hasResources.find(type);
    // The stock may be used up exactly: 5 of 5 succeeds and leaves 0, while 6 of 5 changes
    // nothing.
    if (it == playerData->hasResources.end() || it->second < amount) return false;
    // The entry stays at 0 and is not erased. SetPlayerData can hand out starting kits for a
    // missing entry, so erasing it could refill spent kits.
    it->second -= amount;
    if (gameUIManager) {
        if (IsKit(type))
            gameUIManager->UpdateSkillButton(playerData.get());
        else
            gameUIManager->UpdateResourceUI(playerData.get());
    }
    // Food, wood and iron refresh the buildings whatever the scene; other types do so only in the
    // town.
    if (IsTownResource(type) || currentScene == Scene::TOWN) BuildingManager::Instance()->UpdateBuildings();
    return true;
}

// The short form respects the storage cap; going past it takes an explicit force.
void GameManager::ChargeResource(Resource::Type type, int amount) { ChargeResource(type, amount, false); }

void GameManager::ChargeResource(Resource::Type type, int amount, bool force) {
    if (!playerData) {
        engine::Debug::LogError("GameManager.ChargeResource: no player record; nothing added");
        return;
    }
    auto it = playerData->hasResources.find(type);
    if (it == playerData->hasResources.end()) {
        playerData->hasResources[type] = amount;
    } else if (force) {
        // A forced charge ignores the cap, so stock can stand above the maximum afterwards.
        it->second += amount;
    } else {
        // With a cap of 100, a stock of 90 charged with 30 ends at 100, and the other 20 are lost.
        int cap = BuildingManager::Instance()->MaxResource(type);
        // A stock already at the cap (after a forced charge, say) keeps what it has.
        if (it->second < cap) it->second = std::min(it->second + amount, cap);
    }
    if (gameUIManager) {
        if (IsKit(type))
            gameUIManager->UpdateSkillButton(playerData.get());
        else
            gameUIManager->UpdateResourceUI(playerData.get());
    }
    if (IsTownResource(type) && currentScene == Scene::TOWN) {
        BuildingManager::Instance()->UpdateBuildings();
        PopupManager::Instance()->UpdateAllPopup();
    }
    // Saving comes last so that the record holds the new stock. It happens even when the cap let
    // nothing in.
    SaveGame();
}

bool GameManager::IsFullResource(Resource::Type type) {
    if (!playerData) return true;
    auto it = playerData->hasResources.find(type);
    return it == playerData->hasResources.end() || it->second >= BuildingManager::Instance()->MaxResource(type);
}

bool GameManager::IsOverChargeResource(Resource::Type type, int amount) {
    // The stock is widened to 64 bits so that the sum cannot overflow. Filling up exactly is not
    // over: with a cap of 100 and 70 in stock, 30 gives false and 31 gives true.
    int64_t stock = playerData && playerData->hasResources.contains(type) ? playerData->hasResources.at(type) : 0;
    return stock + amount > BuildingManager::Instance()->MaxResource(type);
}

// --- Workers ----------------------------------------------------------------------------------

int GameManager::GetTotalWorkerCount() { return defaultWorker + GetExtendWorkerCount(); }

int GameManager::GetExtendWorkerCount() {
    if (!playerData) return 0;
    // Extra workers are held as a resource whose amount is the number of workers added to
    // defaultWorker.
    auto it = playerData->hasResources.find(RT::WORKER_EXTEND);
    return it == playerData->hasResources.end() ? 0 : it->second;
}

int GameManager::GetRestWorkerCount() {
    // The free count is worked out on each call from the workers stored in the buildings: with 5
    // in total and buildings using 2 and 1, 2 are free. There is no separate counter to keep in
    // step.
    int busy = 0;
    if (playerData)
        for (const auto& [id, b] : playerData->buildingDatas) busy += b.workerCount;
    return GetTotalWorkerCount() - busy;
}

// --- Production boost -------------------------------------------------------------------------

void GameManager::UseBoosting(int rate, int seconds) {
    if (!playerData) return;
    int64_t now = Util::CurrentTime();
    PlayerData& p = *playerData;
    // An expired boost or a higher rate starts afresh from now, and time left on the old boost is
    // dropped. With rate 2 and 600 s left, another 300 s at rate 2 gives 900 s, while 300 s at
    // rate 3 gives just 300 s. A lower rate during a running boost changes nothing.
    if (p.boostingFinishTime < now || rate > p.boosingRate) {
        p.boostingFinishTime = now + seconds;
        p.boosingRate = rate;
    } else if (rate == p.boosingRate) {
        p.boostingFinishTime += seconds;
    }
    if (currentScene == Scene::TOWN) BuildingManager::Instance()->UpdateBuildings();
    if (gameUIManager) gameUIManager->CheckResourceBoosting();
}

int GameManager::GetBoostingRemain() {
    if (!playerData) return 0;
    int64_t now = Util::CurrentTime();
    if (now < playerData->boostingFinishTime) return Clamp32(playerData->boostingFinishTime - now);
    // Asking for the time left also ends an expired boost by setting the rate back to 1.
    // GetBoostingResourceRate returns the stored rate without looking at the clock, so call this
    // first when the current rate matters.
    playerData->boosingRate = 1;
    return 0;
}

int GameManager::GetBoostingResourceRate() const { return playerData ? playerData->boosingRate : 1; }

// The division comes first, so only whole minutes are charged: 150 s costs 2 minutes.
int GameManager::GetBoostingCost(int seconds) const { return seconds / 60 * boostingCostPerMinute; }

// --- Building boosters ------------------------------------------------------------------------

std::vector<BuildingBoosterList::Data> GameManager::GetBuildingBoosterList() const {
    std::vector<BuildingBoosterList::Data> list;
    if (!playerData) return list;
    // Boosters used down to 0 keep their entry and so are listed too, with a count of 0.
    for (const auto& [time, count] : playerData->hasBuildingBooster) list.push_back({time, count, 0});
    return list;
}

bool GameManager::UseBuildingBooster(int seconds, int count) {
    if (!playerData) return false;
    // Boosters are stored by their length in seconds and only an exact match is used; two of 300 s
    // do not serve a request for 600.
    auto it = playerData->hasBuildingBooster.find(seconds);
    if (it == playerData->hasBuildingBooster.end() || it->second < count) return false;
    it->second -= count;  // the entry stays, also at 0
    return true;
}

// --- Prices -----------------------------------------------------------------------------------

int GameManager::GetResourceCost(Resource::Type type, bool buy) const {
    // The first row for the type decides. A type without a row gives 0, which callers cannot tell
    // from a price of 0.
    for (const auto& row : resourceCosts)
        if (row.type == type) return buy ? row.buy : row.sell;
    return 0;
}

int GameManager::GetSaleCost(int cost, int sale) {
    if (sale <= 0) return cost;
    // The discount is rounded down, so the price rounds in the seller's favour: 10 percent off 99
    // takes 9 and leaves 90, and 50 percent off 1 still costs 1.
    return Clamp32(cost - FloorDiv(int64_t{cost} * sale, 100));
}

int GameManager::GetProductResourceAmount(Resource::Type type, int percent) {
    // For auto tickets the number is already the count to give, not a percentage of any
    // production.
    if (type == RT::AUTO_TICKET) return percent;
    // PRODUCT is replaced by a real resource before the row is looked up, because ProducerOf has
    // no building for it. If no producer exists, the result is 0.
    if (type == RT::PRODUCT) type = ProductOfBest();
    const Building::LevelData* row = ProductionRow(type);
    if (!row) return 0;
    // The percentage applies to one production cycle: 250 percent of a productAmount of 30 gives
    // 75.
    return Clamp32(FloorDiv(int64_t{percent} * row->productAmount, 100));
}

int GameManager::GetProductResourceCost(Resource::Type type, int percent) {
    int factor = 1;
    if (type == RT::PRODUCT) {
        type = ProductOfBest();
        // The factor is set only when PRODUCT was asked for; naming the same resource directly is
        // priced at factor 1.
        factor = 3;
    }
    const Building::LevelData* row = ProductionRow(type);
    if (!row) return 0;
    // The percentage is turned into production time, which is then priced like finishing early:
    // 150 percent of a 90 s cycle is 135 s.
    int64_t seconds = FloorDiv(int64_t{percent} * row->productTime, 100);
    return Clamp32(int64_t{factor} * BuildingManager::Instance()->GetCoinCompleteCost(seconds));
}

int GameManager::GetCoinResourceCost(int coins, Resource::Type type) {
    int factor = 1;
    if (type == RT::PRODUCT) {
        type = ProductOfBest();
        factor = 3;
    }
    const Building::LevelData* row = ProductionRow(type);
    if (!row) return 0;
    // This is the coin price of one full cycle. If a cycle yields 30 and costs 4 coins, 50 coins
    // buy 50 * 30 / 4 = 375 of a directly named resource.
    int64_t period = BuildingManager::Instance()->GetCoinCompleteCost(row->productTime);
    // A period within the free time has no coin price to convert by.
    if (period <= 0) return 0;
    return Clamp32(factor * FloorDiv(int64_t{coins} * row->productAmount, period));
}

// --- Resource icons ---------------------------------------------------------------------------

std::string GameManager::GetResourceSpritePath(Resource::Type type) {
    // The file name comes from the type's text key, so renaming the key means renaming the picture
    // as well.
    return "Graphics/TownResource/" + json::KeyToText(type);
}

std::string GameManager::GetResourceSpritePath(Resource::Type type, int level) {
    // The level is added without padding, so level 2 ends in "_2".
    return GetResourceSpritePath(type) + "_" + std::to_string(level);
}

engine::SpritePtr GameManager::GetResourceSprite(Resource::Type type) {
    return engine::Sprite::Load(GetResourceSpritePath(type));
}

engine::SpritePtr GameManager::GetResourceSprite(Resource::Type type, int level) {
    return engine::Sprite::Load(GetResourceSpritePath(type, level));
}

engine::SpritePtr GameManager::GetResourceSprite(const ShopItem::Data& row) {
    // Only boosters have a picture per level; for other types itemLevel is ignored.
    if (row.resourceType == RT::BOOSTER) return GetResourceSprite(row.resourceType, row.itemLevel);
    return GetResourceSprite(row.resourceType);
}

engine::SpritePtr GameManager::GetResourceSprite(const RewardItem::Data& row) {
    // The reward's id is read as a resource type without a check, so pass only rows that stand for
    // a resource.
    auto type = static_cast<RT>(row.id);
    if (type == RT::BOOSTER) return GetResourceSprite(type, row.level);
    return GetResourceSprite(type);
}

std::vector<engine::SpritePtr> GameManager::GetResourceSprites(Resource::Type type) {
    // Frames "_00" to "_09", up to the first missing one.
    return engine::Sprite::LoadFrames(GetResourceSpritePath(type));
}

}  // namespace vosk
