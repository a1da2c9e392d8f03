/*
 * Rolls the shop's three offer lists, prices their refreshes and carries out purchases, all on the
 * player record. GetShopItemData is the getter that notices a new day: it resets counters and
 * bought marks and rolls the lists, while the repair and resource getters return what is stored,
 * so it has to be called before them. A refresh pays through PayRefresh, which moves the counter,
 * and then rolls. An offer's id is its position in its list, so bought marks hold for one roll and
 * are cleared with the next.
 */
#include "game/ShopLists.h"

#include <algorithm>

#include "foundation/GameClock.h"
#include "foundation/RandomPick.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/QuestManager.h"
#include "platform/core/Log.h"
#include "services/FBANManager.h"
#include "ui/GameUIManager.h"

namespace vosk {

namespace {

using ST = ShopItem::Type;
using Tab = ShopItem::Tab;

// Null while no game manager runs; Player and Design pass that on, so their callers test one
// pointer.
GameManager* Game() {
    return GameManager::HasInstance() ? GameManager::Instance() : nullptr;
}

PlayerData* Player() {
    GameManager* gm = Game();
    return gm ? gm->playerData.get() : nullptr;
}

const GameData* Design() {
    GameManager* gm = Game();
    return gm ? gm->gameData.get() : nullptr;
}

bool InList(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

int Size(const std::vector<int>& v) {
    return static_cast<int>(v.size());
}

/// The price of the next refresh: free while free ones are left, then the list in order;
/// past its end -1 or, with `repeatLast`, the last price.
int RefreshCost(int count, int free, const std::vector<int>& costs, bool repeatLast) {
    // With 2 free and costs {10, 20}: counts 0 and 1 are free, 2 costs 10, 3 costs 20, and 4 gives
    // -1, or 20 with `repeatLast`.
    if (count < free) return 0;
    const int index = count - free;
    if (index < Size(costs)) return costs[static_cast<size_t>(index)];
    if (repeatLast && !costs.empty()) return costs.back();
    return -1;
}

std::string FreeText(int count, int free) {
    return TextManager::Get("free") + " (" + std::to_string(free - count) + "/" +
           std::to_string(free) + ")";
}

}  // namespace

int ShopLists::Random(int a, int b) const {
    // randomRange, when set, replaces the shared generator for the draws made here.
    return randomRange ? randomRange(a, b) : RandomPick::RandomRange(a, b);
}

// --- Lists -------------------------------------------------------------------------------------

std::vector<ShopItem::Data> ShopLists::GetShopItemData() {
    PlayerData* p = Player();
    if (!p) return {};
    const std::string today = GameClock::GetToday();
    // The saved list is returned until the day changes, so reopening the shop does not reroll it.
    if (p->shopUpdateDay == today) return p->currentShopItems;
    p->shopRefreshCountRepair = 0;
    p->shopRefreshCountBoost = 0;
    p->shopRefreshCountResource = 0;
    p->currentShopBuyResourceItems.clear();
    p->currentShopBuyRepairItems.clear();
    // None of the create functions clears the boost marks, so the new day has to.
    p->currentShopBuyBoostItems.clear();
    // Must be 0 before CreateShopItemList below, which picks its pool by this counter.
    p->shopRefreshCount = 0;
    p->shopUpdateDay = today;
    CreateShopResourceItemList();
    CreateShopRepairItemList();
    return CreateShopItemList();
}

std::vector<ShopItem::Data> ShopLists::GetShopRepairItemData() const {
    const PlayerData* p = Player();
    return p ? p->currentShopRepairItems : std::vector<ShopItem::Data>{};
}

std::vector<ShopItem::Data> ShopLists::GetShopResourceItemData() const {
    const PlayerData* p = Player();
    return p ? p->currentShopResourceItems : std::vector<ShopItem::Data>{};
}

std::vector<ShopItem::Data> ShopLists::Draw(const std::vector<ShopItem::Data>& pool, Tab tab,
                                            int count) const {
    std::vector<ShopItem::Data> list;
    // A pool with nothing to hit gives an empty list rather than an endless draw.
    int total = 0;
    for (const auto& row : pool) total += std::max(0, row.rate);
    if (total <= 0) {
        if (!pool.empty()) engine::Debug::LogWarning("shop pool has no weight; list left empty");
        return list;
    }
    // Draws are independent, so one row can appear twice; the loop index becomes the offer's id
    // and keeps the two apart when one is bought.
    for (int i = 0; i < count; ++i) list.push_back(GetRandomShopItem(pool, tab, i));
    return list;
}

std::vector<ShopItem::Data> ShopLists::CreateShopItemList() {
    PlayerData* p = Player();
    const GameData* d = Design();
    if (!p || !d) return {};
    std::vector<ShopItem::Data> pool;
    // Each refresh step has its own pool: at a count of 2 only rows with refresh 2 take part.
    for (const auto& row : d->shopItemDatas)
        if (row.refresh == p->shopRefreshCount) pool.push_back(row);
    p->currentShopItems = Draw(pool, Tab::ITEM, shopItemNum);
    // Ids are positions, so an old mark would show a new offer as bought.
    p->currentShopBuyItems.clear();
    return p->currentShopItems;
}

std::vector<ShopItem::Data> ShopLists::CreateShopRepairItemList() {
    PlayerData* p = Player();
    const GameData* d = Design();
    if (!p || !d) return {};
    p->currentShopRepairItems = Draw(d->shopRepairItemDatas, Tab::REPAIR, shopRepairItemNum);
    p->currentShopBuyRepairItems.clear();
    return p->currentShopRepairItems;
}

std::vector<ShopItem::Data> ShopLists::CreateShopResourceItemList() {
    PlayerData* p = Player();
    const GameData* d = Design();
    if (!p || !d) return {};
    p->currentShopResourceItems =
        Draw(d->shopResourceItemDatas, Tab::RESOURCE, shopResourceItemNum);
    p->currentShopBuyResourceItems.clear();
    return p->currentShopResourceItems;
}

ShopItem::Data ShopLists::GetRandomShopItem(const std::vector<ShopItem::Data>& datas, Tab tab,
                                            int id) const {
    int total = 0;
    for (const auto& row : datas) total += std::max(0, row.rate);
    // The loop below ends only on a hit, so a pool without weight is turned away here as well as
    // in Draw.
    if (total <= 0) return {};  // nothing can be hit
    for (;;) {
        int r = Random(0, 100);
        for (const auto& row : datas) {
            // With rates 30 and 50, a draw of 45 misses the first row, leaves 15 and hits the
            // second; a draw of 90 leaves 10 after both and is drawn again. The real odds are
            // therefore 30 and 50 out of 80.
            if (r < row.rate) {
                // Copied field by field because not all of the template belongs to the offer: id
                // and tab are the caller's, refresh and rate stay 0.
                ShopItem::Data out;
                out.type = row.type;
                out.skillType = row.skillType;
                out.itemType = row.itemType;
                out.itemLevel = row.itemLevel;
                out.resourceType = row.resourceType;
                out.amount = row.amount;
                out.sale = row.sale;
                out.id = id;
                out.tab = tab;
                return out;
            }
            r -= row.rate;
        }
        // Rates adding up to less than the draw: draw again.
    }
}

int ShopLists::GetRandomSkillItemNum() const {
    // Unlike the shop rates, these are running totals, since r is not reduced. With rates 20 and
    // 60, a draw of 45 takes the second entry, whose chance is 40 in 100; from 60 up the result is
    // 1. Rates must rise along the list, or a later entry is never reached.
    const int r = Random(0, 100);
    for (const auto& entry : numRates)
        if (r < entry.rate) return entry.num;
    return 1;
}

// --- Refreshes ---------------------------------------------------------------------------------

int ShopLists::GetShopItemRefreshCost() const {
    const PlayerData* p = Player();
    return p ? RefreshCost(p->shopRefreshCount, itemRefreshFreeCount, itemRefreshCosts, false) : 0;
}

int ShopLists::GetShopRepairItemRefreshCost() const {
    const PlayerData* p = Player();
    return p ? RefreshCost(p->shopRefreshCountRepair, repairItemRefreshFreeCount,
                           repairItemRefreshCosts, true)
             : 0;
}

int ShopLists::GetShopResourceItemRefreshCost() const {
    const PlayerData* p = Player();
    return p ? RefreshCost(p->shopRefreshCountResource, resourceItemRefreshFreeCount,
                           resourceItemRefreshCosts, true)
             : 0;
}

int ShopLists::GetShopItemRefreshRemainTime() const {
    const PlayerData* p = Player();
    // With 1 free, 3 prices and 2 used, 2 are left.
    return p ? itemRefreshFreeCount + Size(itemRefreshCosts) - p->shopRefreshCount : 0;
}

int ShopLists::GetShopRepairItemRefreshRemainTime() const {
    const PlayerData* p = Player();
    return p ? repairItemRefreshFreeCount + Size(repairItemRefreshCosts) - p->shopRefreshCountRepair
             : 0;
}

std::string ShopLists::GetShopItemRefreshText() const {
    const PlayerData* p = Player();
    if (!p) return "";
    if (p->shopRefreshCount < itemRefreshFreeCount)
        return FreeText(p->shopRefreshCount, itemRefreshFreeCount);
    // The text takes the price, the refreshes left and the length of the price list, in that
    // order.
    return TextFormat::Format(
        TextManager::Get("shop_refresh"),
        {GetShopItemRefreshCost(), GetShopItemRefreshRemainTime(), Size(itemRefreshCosts)});
}

std::string ShopLists::GetShopRepairItemRefreshText() const {
    const PlayerData* p = Player();
    if (!p) return "";
    if (p->shopRefreshCountRepair < repairItemRefreshFreeCount)
        return FreeText(p->shopRefreshCountRepair, repairItemRefreshFreeCount);
    return std::to_string(GetShopRepairItemRefreshCost());
}

std::string ShopLists::GetShopResourceItemRefreshText() const {
    const PlayerData* p = Player();
    if (!p) return "";
    if (p->shopRefreshCountResource < resourceItemRefreshFreeCount)
        return FreeText(p->shopRefreshCountResource, resourceItemRefreshFreeCount);
    return std::to_string(GetShopResourceItemRefreshCost());
}

bool ShopLists::PayRefresh(int price, int& count) const {
    // The price list is used up: the counter goes back to 0 without payment and the caller still
    // rolls, so the round starts over.
    if (price < 0) {
        count = 0;
        return true;
    }
    GameManager* gm = Game();
    if (!gm || !gm->UseCoin(price)) return false;  // the wallet shows the shortfall
    // Raised only after payment. `count` is the record's own counter, so a refused payment leaves
    // it and, through the false result, the list as they were.
    count += 1;
    return true;
}

void ShopLists::RefreshShopItems() {
    PlayerData* p = Player();
    // The price comes from the counter before it moves, the pool from the counter after. With 1
    // free and costs {10, 20}, successive refreshes cost 0, 10 and 20, then one without charge
    // returns to pool 0.
    if (!p || !PayRefresh(GetShopItemRefreshCost(), p->shopRefreshCount)) return;
    CreateShopItemList();
}

void ShopLists::RefreshShopRepairItems() {
    PlayerData* p = Player();
    if (!p || !PayRefresh(GetShopRepairItemRefreshCost(), p->shopRefreshCountRepair)) return;
    CreateShopRepairItemList();
}

void ShopLists::RefreshShopResourceItems() {
    PlayerData* p = Player();
    if (!p || !PayRefresh(GetShopResourceItemRefreshCost(), p->shopRefreshCountResource)) return;
    CreateShopResourceItemList();
}

// --- Bought marks and purchases ----------------------------------------------------------------

bool ShopLists::isBuyItem(int id) const {
    const PlayerData* p = Player();
    return p && InList(p->currentShopBuyItems, id);
}
bool ShopLists::isBuyRepairItem(int id) const {
    const PlayerData* p = Player();
    return p && InList(p->currentShopBuyRepairItems, id);
}
bool ShopLists::isBuyResourceItem(int id) const {
    const PlayerData* p = Player();
    return p && InList(p->currentShopBuyResourceItems, id);
}
bool ShopLists::isBuyBoostItem(int id) const {
    const PlayerData* p = Player();
    return p && InList(p->currentShopBuyBoostItems, id);
}

void ShopLists::BuyShopItem(const ShopItem::Data& data) {
    GameManager* gm = Game();
    PlayerData* p = Player();
    if (!gm || !p) return;
    // Payment comes first: when it fails, nothing is granted, marked or reported.
    if (!gm->UseCoin(data.GetCost())) return;
    if (FBANManager::HasInstance()) FBANManager::Instance()->BuyShopItem(data);
    auto mark = [&](std::vector<int>& list) {
        if (!InList(list, data.id)) list.push_back(data.id);
    };
    // RESOURCE and BOOST offers are not tied to one list by their type, and ids start at 0 in each
    // list, so the tab decides where the mark goes.
    auto markByTab = [&] {
        if (data.tab == Tab::ITEM)
            mark(p->currentShopBuyItems);
        else if (data.tab == Tab::RESOURCE)
            mark(p->currentShopBuyResourceItems);
    };
    using RT = Resource::Type;
    switch (data.type) {
        case ST::CHARACTER_ITEM:
            gm->ChargeCharacterItem(data.itemType, data.itemLevel, data.amount);
            mark(p->currentShopBuyItems);
            break;
        case ST::SKILL:
            gm->ChargeSkill(data.skillType, data.amount);
            mark(p->currentShopBuyItems);
            break;
        case ST::REPAIR:
            gm->ChargeResource(data.resourceType, data.amount, true);
            mark(p->currentShopBuyRepairItems);
            break;
        case ST::RESOURCE:
            if (data.resourceType == RT::PRODUCT) {
                // PRODUCT is a bundle: the converted amount is granted in full for each of the
                // three resources, not split among them.
                const int amount = gm->GetProductResourceAmount(RT::PRODUCT, data.amount);
                for (RT t : {RT::FOOD, RT::WOOD, RT::IRON}) gm->ChargeResource(t, amount, true);
            } else {
                gm->ChargeResource(data.resourceType,
                                   gm->GetProductResourceAmount(data.resourceType, data.amount),
                                   true);
            }
            markByTab();
            break;
        case ST::BOOST:
            gm->UseBoosting(data.itemLevel, data.amount);
            if (GameUIManager* hud = gm->gameUIManager.get()) hud->CheckResourceBoosting();
            markByTab();
            break;
        case ST::BUILDING_BOOSTER:
            // Kept per itemLevel, the same number GetCost and GetName read, so boosters bought
            // again add up.
            p->hasBuildingBooster[data.itemLevel] += data.amount;
            mark(p->currentShopBuyItems);
            break;
        default:
            break;  // coin packs and survivors are sold through their own operations
    }
    // One purchase counts as one, whatever its `amount`.
    if (QuestManager::HasInstance())
        QuestManager::Instance()->CheckDailyQuest(Quest::Type::BUY_SHOP_ITEM, 0, 1);
}

}  // namespace vosk
