/// The player's wallet: coins, the resource stock and its warehouse caps, the workers, the
/// production boost, the building boosters and the coin prices of resources. None of its
/// operations saves but ChargeResource; the rest is stored by the next save.
#pragma once
#include <string>
#include <vector>

#include "foundation/JsonRecord.h"
#include "game/StockView.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Object.h"
#include "town/BuildingBoosterList.h"
#include "town/Resource.h"

namespace vosk {

class RecordKeeper;
class SceneFlow;

class Wallet {
public:
    /// Coin prices of one resource unit.
    struct ResourceCost {
        Resource::Type type = Resource::Type::NONE;
        int sell = 0;
        int buy = 0;
    };

    Wallet(RecordKeeper& records, const SceneFlow& scenes, ViewSource<StockView> view)
        : records_(records), scenes_(scenes), view_(std::move(view)) {}

    // --- Coins --------------------------------------------------------------------------------
    /// False with the "not_enough_coin" box when short; nothing spent. A cost of 0 or less is
    /// refused with an error line (false, nothing changes): callers skip free things.
    bool UseCoin(int cost);
    void ChargeCoin(int amount);

    // --- Stock --------------------------------------------------------------------------------
    /// The stock (0 without an entry); WORKER is the free workers.
    int GetResource(Resource::Type type);
    bool CheckResource(Resource::Type type, int amount);
    /// False, silently and with nothing spent, when the stock is short; an amount of 0 or less
    /// is refused with an error line.
    bool UseResource(Resource::Type type, int amount);
    void ChargeResource(Resource::Type type, int amount);
    /// A first charge creates the entry uncapped; later ones are cut to the warehouse cap
    /// unless forced. Saves.
    void ChargeResource(Resource::Type type, int amount, bool force);
    bool IsFullResource(Resource::Type type);
    bool IsOverChargeResource(Resource::Type type, int amount);

    // --- Workers ------------------------------------------------------------------------------
    int GetTotalWorkerCount();
    int GetDefaultWorkerCount() const { return defaultWorker; }
    int GetExtendWorkerCount();
    int GetRestWorkerCount();

    // --- Production boost and building boosters -----------------------------------------------
    /// A stronger boost replaces the running one, an equal one extends it, a weaker one is lost.
    void UseBoosting(int rate, int seconds);
    /// Seconds left; once over, the rate falls back to 1.
    int GetBoostingRemain();
    bool IsBoostingResource() { return GetBoostingRemain() > 0; }
    int GetBoostingResourceRate() const;
    int GetBoostingCost(int seconds) const;
    std::vector<BuildingBoosterList::Data> GetBuildingBoosterList() const;
    /// False when fewer than `count` are owned; a count of 0 or less is refused with an error
    /// line.
    bool UseBuildingBooster(int seconds, int count);

    // --- Prices -------------------------------------------------------------------------------
    int GetResourceCost(Resource::Type type, bool buy) const;
    static int GetSaleCost(int cost, int sale);
    /// Units that `percent` of one production period yields.
    int GetProductResourceAmount(Resource::Type type, int percent);
    /// Coin price of `percent` of one production period.
    int GetProductResourceCost(Resource::Type type, int percent);
    /// Units that `coins` buy at the production price; 0 when a period costs nothing to finish.
    int GetCoinResourceCost(int coins, Resource::Type type);

    // Settings.
    std::vector<ResourceCost> resourceCosts;
    int boostingCostPerMinute = 0;
    int defaultWorker = 3;

private:
    RecordKeeper& records_;
    const SceneFlow& scenes_;
    ViewSource<StockView> view_;
};

VOSK_JSON_RECORD(Wallet::ResourceCost, type, sell, buy)

}  // namespace vosk

template <>
struct engine::FieldTraits<vosk::Wallet::ResourceCost> {
    static void Read(vosk::Wallet::ResourceCost& v, const nlohmann::json& j, ReadContext& ctx) {
        try {
            vosk::FromJson(j, v);
        } catch (const std::exception& e) {
            if (ctx.errors) ctx.errors->push_back(std::string("resource cost: ") + e.what());
        }
    }
    static void Copy(vosk::Wallet::ResourceCost& dst, const vosk::Wallet::ResourceCost& src,
                     CopyContext&) {
        dst = src;
    }
};
