// Sections: helpers / coins / stock / workers / production boost / building boosters / prices.
#include "game/Wallet.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "foundation/GameClock.h"
#include "foundation/TextManager.h"
#include "game/PlayerData.h"
#include "game/RecordKeeper.h"
#include "game/SceneFlow.h"
#include "platform/core/Log.h"
#include "town/BuildingManager.h"
#include "ui/PopupManager.h"

namespace vosk {
namespace {

// --- Helpers ----------------------------------------------------------------------------------

using RT = Resource::Type;

// Decides when a change of stock must also refresh the buildings.
bool IsTownResource(RT type) {
    return type == RT::FOOD || type == RT::WOOD || type == RT::IRON;
}
// Kits are shown on the skill button instead of the resource bar, so this picks which part of the
// view is refreshed.
bool IsKit(RT type) {
    return type == RT::HP_KIT || type == RT::MECHANIC_KIT;
}

/// floor(a / b) for b > 0, exact where the floating form would round 0.29 x 100 down to 28.
int64_t FloorDiv(int64_t a, int64_t b) {
    // Integer division in C++ cuts towards zero, so a negative result with a remainder needs one
    // less: -7 / 2 gives -3 with remainder -1, and the floor is -4.
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// Results too large for an int stop at its limits instead of wrapping round: 3000000000 becomes
// 2147483647.
int Clamp32(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// PRODUCT has no producer of its own and gives NONE here, so callers turn it into a real resource
// with ProductOfBest first.
Building::Type ProducerOf(RT type) {
    switch (type) {
        case RT::FOOD:
            return Building::Type::FARM;
        case RT::WOOD:
            return Building::Type::SAWMILL;
        case RT::IRON:
            return Building::Type::MINE;
        default:
            return Building::Type::NONE;
    }
}

/// The current level row of the building that produces `type`; nullptr when missing.
const Building::LevelData* ProductionRow(RT type) {
    Building::Type kind = ProducerOf(type);
    if (kind == Building::Type::NONE) return nullptr;
    const Building::Data* data = BuildingManager::Instance()->GetData(kind);
    // The pointer leads into the building manager's own data. Callers read it at once and do not
    // keep it.
    return data && data->currentLevelData ? &*data->currentLevelData : nullptr;
}

/// What PRODUCT stands for: the product of the highest-level producer as stored (an upgrade
/// counts its target level); ties go to farm, then sawmill, then mine.
RT ProductOfBest() {
    RT best = RT::NONE;
    int bestLevel = 0;
    for (auto [kind, product] :
         {std::pair{Building::Type::FARM, RT::FOOD}, std::pair{Building::Type::SAWMILL, RT::WOOD},
          std::pair{Building::Type::MINE, RT::IRON}}) {
        const Building::Data* d = BuildingManager::Instance()->GetData(kind);
        if (!d || !d->currentData) continue;
        // The first producer found is taken even at level 0; after that only a strictly higher
        // level wins. Farm 2, sawmill 3 and mine 3 give WOOD. With no producer at all the result
        // stays NONE, and the price methods then return 0.
        if (best == RT::NONE || d->currentData->level > bestLevel) {
            best = product;
            bestLevel = d->currentData->level;
        }
    }
    return best;
}

/// Spending takes only amounts above 0: a negative one would pay the player instead.
bool RefuseAmount(const char* operation, int amount) {
    // True means refused, so callers leave on true. Each of them calls this before comparing with
    // the stock, since a negative amount would pass that comparison.
    if (amount > 0) return false;
    engine::Debug::LogError(std::string("GameManager.") + operation + ": refused to spend " +
                            std::to_string(amount) + "; only amounts above 0 are spent");
    return true;
}

}  // namespace

// --- Coins ------------------------------------------------------------------------------------

bool Wallet::UseCoin(int cost) {
    PlayerData* p = records_.playerData().get();
    if (!p) {
        engine::Debug::LogError("GameManager.UseCoin: no player record");
        return false;
    }
    // Must come before RefuseAmount, which treats 0 as an error and would make a free purchase
    // fail.
    if (cost == 0) return true;  // a free price costs nothing and says nothing
    if (RefuseAmount("UseCoin", cost)) return false;
    if (p->coin < cost) {
        PopupManager::Instance()->Message(TextManager::Instance()->Get("not_enough_coin"));
        return false;
    }
    p->coin -= cost;
    if (StockView* view = view_()) view->UpdateCoin(p->coin);
    return true;
}

void Wallet::ChargeCoin(int amount) {
    PlayerData* p = records_.playerData().get();
    if (!p) {
        engine::Debug::LogError("GameManager.ChargeCoin: no player record; " +
                                std::to_string(amount) + " coins not added");
        return;
    }
    // Added as given: coins have no cap like the one resources have, and the sign is not tested.
    p->coin += amount;
    if (StockView* view = view_()) view->UpdateCoin(p->coin);
}

// --- Stock ------------------------------------------------------------------------------------

int Wallet::GetResource(Resource::Type type) {
    // Free workers are not a stored amount but are counted from the buildings on each call.
    if (type == RT::WORKER) return GetRestWorkerCount();
    PlayerData* p = records_.playerData().get();
    if (!p) return 0;
    auto it = p->hasResources.find(type);
    return it == p->hasResources.end() ? 0 : it->second;
}

// Compares with the stored entry directly, without GetResource's special case for WORKER. An
// amount of 0 is always covered, even with no record or entry.
bool Wallet::CheckResource(Resource::Type type, int amount) {
    if (amount == 0) return true;
    PlayerData* p = records_.playerData().get();
    if (!p) return false;
    auto it = p->hasResources.find(type);
    return it != p->hasResources.end() && it->second >= amount;
}

bool Wallet::UseResource(Resource::Type type, int amount) {
    PlayerData* p = records_.playerData().get();
    if (!p) return false;
    if (RefuseAmount("UseResource", amount)) return false;
    auto it = p->hasResources.find(type);
    // The whole amount must be there; nothing is spent in part. Unlike UseCoin, no message is
    // shown, so telling the player is left to the caller.
    if (it == p->hasResources.end() || it->second < amount) return false;
    it->second -= amount;
    if (StockView* view = view_()) {
        if (IsKit(type))
            view->UpdateSkillButton(p);
        else
            view->UpdateResourceUI(p);
    }
    // Spending food, wood or iron refreshes the buildings in every scene, other types only in the
    // town.
    if (IsTownResource(type) || scenes_.CurrentScene() == SceneFlow::Scene::TOWN)
        BuildingManager::Instance()->UpdateBuildings();
    return true;
}

// The plain form respects the warehouse cap.
void Wallet::ChargeResource(Resource::Type type, int amount) {
    ChargeResource(type, amount, false);
}

void Wallet::ChargeResource(Resource::Type type, int amount, bool force) {
    PlayerData* p = records_.playerData().get();
    if (!p) {
        engine::Debug::LogError("GameManager.ChargeResource: no player record; nothing added");
        return;
    }
    auto it = p->hasResources.find(type);
    if (it == p->hasResources.end()) {
        p->hasResources[type] = amount;
    } else if (force) {
        it->second += amount;
    } else {
        // With 90 in stock and a cap of 100, a charge of 30 ends at 100, while a forced one ends
        // at 120. A later unforced charge then leaves the 120 alone instead of cutting it to 100.
        int cap = BuildingManager::Instance()->MaxResource(type);
        // A stock already at the cap (after a forced charge, say) keeps what it has.
        if (it->second < cap) it->second = std::min(it->second + amount, cap);
    }
    if (StockView* view = view_()) {
        if (IsKit(type))
            view->UpdateSkillButton(p);
        else
            view->UpdateResourceUI(p);
    }
    // Both conditions must hold here, unlike in UseResource. The popups are updated too, so open
    // ones can follow the new stock.
    if (IsTownResource(type) && scenes_.CurrentScene() == SceneFlow::Scene::TOWN) {
        BuildingManager::Instance()->UpdateBuildings();
        PopupManager::Instance()->UpdateAllPopup();
    }
    // Each call saves, so charging several resources in a row saves once for each.
    records_.SaveGame();
}

bool Wallet::IsFullResource(Resource::Type type) {
    PlayerData* p = records_.playerData().get();
    if (!p) return true;
    auto it = p->hasResources.find(type);
    // A type without an entry counts as full, as does a missing record, although ChargeResource
    // would accept a first charge of it.
    return it == p->hasResources.end() ||
           it->second >= BuildingManager::Instance()->MaxResource(type);
}

bool Wallet::IsOverChargeResource(Resource::Type type, int amount) {
    PlayerData* p = records_.playerData().get();
    // A missing record or entry counts as 0 here, unlike in IsFullResource. The sum is made in 64
    // bits so it cannot overflow. Reaching the cap exactly is not over it: at a cap of 100, 90
    // plus 10 gives false and 90 plus 11 gives true.
    int64_t stock = p && p->hasResources.contains(type) ? p->hasResources.at(type) : 0;
    return stock + amount > BuildingManager::Instance()->MaxResource(type);
}

// --- Workers ----------------------------------------------------------------------------------

int Wallet::GetTotalWorkerCount() {
    return defaultWorker + GetExtendWorkerCount();
}

int Wallet::GetExtendWorkerCount() {
    PlayerData* p = records_.playerData().get();
    if (!p) return 0;
    auto it = p->hasResources.find(RT::WORKER_EXTEND);
    return it == p->hasResources.end() ? 0 : it->second;
}

int Wallet::GetRestWorkerCount() {
    // With 3 default workers, 1 extra and 2 busy in buildings, 2 are free. Without a record nobody
    // is busy and the default number is returned.
    int busy = 0;
    if (PlayerData* p = records_.playerData().get())
        for (const auto& [id, b] : p->buildingDatas) busy += b.workerCount;
    return GetTotalWorkerCount() - busy;
}

// --- Production boost -------------------------------------------------------------------------

void Wallet::UseBoosting(int rate, int seconds) {
    PlayerData* record = records_.playerData().get();
    if (!record) return;
    int64_t now = GameClock::CurrentTime();
    PlayerData& p = *record;
    // The expiry test lets a weaker boost start after a stronger one has run out, even while the
    // old rate is still stored. With rate 2 running for another 100 seconds, rate 3 for 60 seconds
    // leaves 60 at rate 3, while rate 2 for 60 seconds leaves 160.
    if (p.boostingFinishTime < now || rate > p.boosingRate) {
        p.boostingFinishTime = now + seconds;
        p.boosingRate = rate;
    } else if (rate == p.boosingRate) {
        p.boostingFinishTime += seconds;
    }
    if (scenes_.CurrentScene() == SceneFlow::Scene::TOWN)
        BuildingManager::Instance()->UpdateBuildings();
    if (StockView* view = view_()) view->CheckResourceBoosting();
}

int Wallet::GetBoostingRemain() {
    PlayerData* p = records_.playerData().get();
    if (!p) return 0;
    int64_t now = GameClock::CurrentTime();
    if (now < p->boostingFinishTime) return Clamp32(p->boostingFinishTime - now);
    // The rate is reset only when somebody asks for the remaining time; no timer does it. At the
    // very second of the finish time the boost already counts as over.
    p->boosingRate = 1;
    return 0;
}

int Wallet::GetBoostingResourceRate() const {
    const PlayerData* p = records_.playerData().get();
    // Returns the stored rate without looking at the clock, so after a boost has ended it can
    // still be the old one until GetBoostingRemain runs.
    return p ? p->boosingRate : 1;
}

int Wallet::GetBoostingCost(int seconds) const {
    // The division comes first, so only whole minutes are charged: 119 seconds cost one minute and
    // 59 seconds cost nothing.
    return seconds / 60 * boostingCostPerMinute;
}

// --- Building boosters ------------------------------------------------------------------------

std::vector<BuildingBoosterList::Data> Wallet::GetBuildingBoosterList() const {
    std::vector<BuildingBoosterList::Data> list;
    const PlayerData* p = records_.playerData().get();
    if (!p) return list;
    // Used-up boosters are listed too, with a count of 0, since UseBuildingBooster keeps their
    // entries.
    for (const auto& [time, count] : p->hasBuildingBooster) list.push_back({time, count, 0});
    return list;
}

bool Wallet::UseBuildingBooster(int seconds, int count) {
    PlayerData* p = records_.playerData().get();
    if (!p) return false;
    if (RefuseAmount("UseBuildingBooster", count)) return false;
    // Boosters are keyed by their duration, so the seconds must match an owned kind exactly;
    // several shorter ones are not combined.
    auto it = p->hasBuildingBooster.find(seconds);
    if (it == p->hasBuildingBooster.end() || it->second < count) return false;
    it->second -= count;  // the entry stays, also at 0
    return true;
}

// --- Prices -----------------------------------------------------------------------------------

int Wallet::GetResourceCost(Resource::Type type, bool buy) const {
    // The first row for the type wins, and a type without a row has a price of 0.
    for (const auto& row : resourceCosts)
        if (row.type == type) return buy ? row.buy : row.sell;
    return 0;
}

int Wallet::GetSaleCost(int cost, int sale) {
    if (sale <= 0) return cost;
    // The discount is rounded down, so the price is rounded up: 15 percent off 99 is 14.85, cut to
    // 14, which leaves 85. The product is made in 64 bits to avoid overflow.
    return Clamp32(cost - FloorDiv(int64_t{cost} * sale, 100));
}

int Wallet::GetProductResourceAmount(Resource::Type type, int percent) {
    // For tickets the percent argument is already the number of units, so no production row is
    // consulted.
    if (type == RT::AUTO_TICKET) return percent;
    if (type == RT::PRODUCT) type = ProductOfBest();
    const Building::LevelData* row = ProductionRow(type);
    if (!row) return 0;
    // Part units are dropped: 150 percent of a 25-unit period is 37.5 and gives 37.
    return Clamp32(FloorDiv(int64_t{percent} * row->productAmount, 100));
}

int Wallet::GetProductResourceCost(Resource::Type type, int percent) {
    int factor = 1;
    if (type == RT::PRODUCT) {
        type = ProductOfBest();
        factor = 3;
    }
    const Building::LevelData* row = ProductionRow(type);
    if (!row) return 0;
    // The percentage is applied to the time, not to the price, so the coin cost follows
    // GetCoinCompleteCost for the shortened time. Half of a 3601-second period is priced as 1800
    // seconds, and for PRODUCT that price is then tripled.
    int64_t seconds = FloorDiv(int64_t{percent} * row->productTime, 100);
    return Clamp32(int64_t{factor} * BuildingManager::Instance()->GetCoinCompleteCost(seconds));
}

int Wallet::GetCoinResourceCost(int coins, Resource::Type type) {
    int factor = 1;
    if (type == RT::PRODUCT) {
        type = ProductOfBest();
        factor = 3;
    }
    const Building::LevelData* row = ProductionRow(type);
    if (!row) return 0;
    // This becomes the divisor below, and FloorDiv needs one above 0.
    int64_t period = BuildingManager::Instance()->GetCoinCompleteCost(row->productTime);
    // A period within the free time has no coin price to convert by.
    if (period <= 0) return 0;
    // Rounding comes before the factor: 10 coins, 25 units a period and a period price of 4 give
    // 62 units, and PRODUCT gives 186, not the 187 that multiplying first would yield.
    return Clamp32(factor * FloorDiv(int64_t{coins} * row->productAmount, period));
}

}  // namespace vosk
