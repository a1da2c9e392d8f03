// vosk_wavesim: plays the town's wave battles headless, one after another, and prints each
// wave's outcome, length and losses. The game runs as it does in the window (title, then the
// town scene with its battle manager, spawner and barricade); only the drawing is left out.
//
// Deploy policy: every hired survivor the deck's open lines hold (at most `--survivors` when
// given), ranged ones first, stands on the deploy grid's cells beside the barricade, a column of
// six at a time. Upgrade policy (unless --no-upgrade), after every battle, with only what the
// game's rules let a player do: the finished quests are claimed; then `--town-minutes` (10) of
// town time pass a minute at a time, in which finished constructions are collected (or finished
// with spare coins), the next upgrade is started when its stock is there (the headquarters once
// every other building has its level, else the lowest building below it; repair kits bought from
// the shop's repair list, short wood, iron or food from its resource list with spare coins), and
// every free worker produces the scarcest stock; then items from stock are equipped, the shop's
// day list (and its refreshes) sells the items that fill the empty slots of the survivors the
// headquarters lets level, nearest to a level-up first, each only with the coins for that
// level-up beside it, and the level-ups the headquarters' button allows are bought, cheapest
// first. The refreshes are the day's, at their prices: the run starts at 16:00 UTC and its town
// visits (and retries) stay inside that day, so the day's list and refreshes never come back. Spare
// coins are those above the level-ups and items the waiting survivors need. No survivors are hired
// and no mechanics built. A lost wave is fought again after the next town visit, up to `--retries`
// times. The last line says how far the run got, for scripts. With
// `--buys` a line under each wave lists what the policy bought after it, in order, so that a
// played session can buy the same.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/SpawnId.h"
#include "battle/ZombieManager.h"
#include "foundation/GameClock.h"
#include "foundation/ObjectPooler.h"
#include "foundation/RandomPick.h"
#include "foundation/TextManager.h"
#include "game/CharacterManager.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/QuestManager.h"
#include "game/ShopItem.h"
#include "game/TutorialManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/Prefs.h"
#include "platform/sdl/Backends.h"
#include "town/BuildingManager.h"
#include "town/UpgradeRules.h"
#include "ui/GameUIManager.h"
#include "units/Character.h"
#include "units/HPObject.h"

namespace {

using namespace vosk;

constexpr float kDt = 1.f / 60.f;
constexpr float kBattleCap = 600.f;  // seconds of game time before a battle counts as stuck
constexpr int kMarginBlock = 5;      // waves a line of the margin summary covers
// Cell 0_0 of the town's deploy grid and the step to the next column and row.
constexpr float kGridX = 13.2f, kGridY = 2.3f, kCellW = -0.96f, kCellH = -0.77f;

struct Options {
    int waves = 30;
    int survivors = 0;  // 0: as many as the deck's open lines hold
    int retries = 3;
    int townMinutes = 10;
    bool town = false;  // a line of the town's state after each wave
    bool buys = false;  // a line of what the policy bought after each wave
    bool upgrade = true;
    unsigned seed = 7;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: vosk_wavesim [--waves N] [--survivors K] [--retries R] [--no-upgrade] "
                 "[--seed S] [--town-minutes M] [--town] [--buys]\n");
}

bool IsMelee(const Character::Data& d) {
    return d.modelData.weaponType == "melee";
}

/// Steps until `done` or `seconds` of game time.
template <class F>
void StepUntil(engine::Runtime& rt, float seconds, F done) {
    for (int i = 0; i < static_cast<int>(seconds / kDt) && !done(); ++i) rt.Step(kDt);
}

struct Placed {
    Character* unit = nullptr;
    int id = 0;
};

/// The survivors of the policy on the battlefield, in battle mode.
std::vector<Placed> Deploy(ObjectPooler<Character>& pool, int count) {
    BattleManager* bm = BattleManager::Instance();
    std::vector<Character::Data> roster = CharacterManager::Instance()->GetCurrentCharacters();
    std::vector<Character::Data> hired;
    for (const auto& d : roster)
        if (d.currentData && d.currentData->level >= 1) hired.push_back(d);
    std::stable_sort(hired.begin(), hired.end(),
                     [](const auto& a, const auto& b) { return !IsMelee(a) && IsMelee(b); });
    // The deck's open lines (columns) of six cells each.
    const int lines = std::max(1, GameManager::Instance()->GetCurrentDeployLineCount());
    const int cap = count > 0 ? std::min(count, 6 * lines) : 6 * lines;
    if (static_cast<int>(hired.size()) > cap) hired.resize(static_cast<size_t>(cap));
    engine::Transform* field = &bm->battleTransform->transform();
    std::vector<Placed> placed;
    for (size_t i = 0; i < hired.size(); ++i) {
        Character::Data data = hired[i];
        // Survivors enter at full health (the hospital is not part of this run).
        data.currentData->currentHp = data.statData.hp;
        // The deploy grid's cells: column 0 beside the barricade, rows from the second down,
        // further columns towards the town.
        const int row = 1 + static_cast<int>(i) % 6, column = static_cast<int>(i) / 6;
        const float x = kGridX + kCellW * static_cast<float>(column);
        const float y = kGridY + kCellH * static_cast<float>(row);
        Character* u = pool.Get(data.modelData.path, field);
        if (!u) {
            std::fprintf(stderr, "no survivor template %s\n", data.modelData.path.c_str());
            continue;
        }
        u->transform().SetLocalPosition({x, y, 0});
        u->SetPatrolArea(engine::Rect(x, y, 0, 0));
        u->SetCharacterData(data);
        u->SetID(SpawnId::Make(SpawnId::kSurvivor, static_cast<int>(i) + 1));
        u->SetLayer(true);
        u->gameObject()->SetActive(true);
        u->Init();
        u->BattleMode(true);
        placed.push_back({u, data.modelData.id});
    }
    return placed;
}

void Clear(ObjectPooler<Character>& pool, std::vector<Placed>& placed) {
    for (Placed& p : placed) {
        if (!p.unit) continue;
        p.unit->RemoveDeadEvents();
        p.unit->DeActive();
        p.unit->gameObject()->SetActive(false);
        pool.Put(p.unit);
    }
    placed.clear();
}

struct Bought {
    int levels = 0, items = 0, quests = 0, refreshes = 0, builds = 0, resources = 0;
    // Refreshes of the repair and resource lists this town visit.
    int repairRefreshes = 0, resourceRefreshes = 0;
    std::string log;  // what was bought, in order, for --buys

    void Note(const std::string& what) {
        if (!log.empty()) log += ", ";
        log += what;
    }
};

std::string SurvivorName(int id) {
    const Character::Data* d = CharacterManager::Instance()->GetData(id);
    return d ? TextManager::Get(d->modelData.name) : std::to_string(id);
}

const char* SlotName(Character::ItemType type) {
    using IT = Character::ItemType;
    return type == IT::ATK ? "weapon part" : type == IT::HP ? "vest" : "scope";
}

/// Every finished quest's reward, as the quest popup's claim buttons give it.
int ClaimQuests() {
    if (!QuestManager::HasInstance()) return 0;
    QuestManager* qm = QuestManager::Instance();
    GameManager* gm = GameManager::Instance();
    int claimed = 0;
    for (bool daily : {false, true}) {
        for (Quest::Data* q : daily ? qm->GetDailyQuestList() : qm->GetQuestList()) {
            if (!q || !q->currentData || !q->currentData->complete || q->currentData->rewarded)
                continue;
            gm->RewardQuest(q);
            if (q->currentData->rewarded) ++claimed;
        }
    }
    return claimed;
}

int HqLevel() {
    const Building::Data* hq = BuildingManager::Instance()->GetData(Building::Type::HQ);
    return hq ? hq->UsableLevel() : 0;
}

int& Slot(Character::CurrentData& c, Character::ItemType type) {
    return type == Character::ItemType::ATK  ? c.itemATK
           : type == Character::ItemType::HP ? c.itemHP
                                             : c.itemCRI;
}

/// Hired survivors the headquarters lets level (level at most its level, below the top), lowest
/// level first: items go to them in that order.
std::vector<int> LevelQueue() {
    CharacterManager* cm = CharacterManager::Instance();
    const int hq = HqLevel();
    std::vector<std::pair<int, int>> queue;  // level, id
    for (const auto& d : cm->GetCurrentCharacters()) {
        const Character::CurrentData* c = d.currentData;
        if (!c || c->level < 1 || c->level > hq) continue;
        if (c->level >= static_cast<int>(cm->levelupCosts.size())) continue;
        queue.emplace_back(c->level, d.modelData.id);
    }
    std::stable_sort(queue.begin(), queue.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<int> ids;
    for (const auto& q : queue) ids.push_back(q.second);
    return ids;
}

/// The survivor of the queue whose `type` slot is empty and who is nearest to a level-up (most
/// slots filled, then lowest level); 0 when none.
int NeedsItem(Character::ItemType type) {
    GameManager* gm = GameManager::Instance();
    using IT = Character::ItemType;
    int best = 0, bestFilled = -1;
    for (int id : LevelQueue()) {
        Character::CurrentData* c = gm->GetCharacterCurrentData(id);
        if (!c || Slot(*c, type) != 0) continue;
        int filled = 0;
        for (IT t : {IT::ATK, IT::HP, IT::CRI}) filled += Slot(*c, t) > 0;
        if (filled > bestFilled) best = id, bestFilled = filled;
    }
    return best;
}

/// Items in stock (quest rewards, leftovers) go into the empty slots, as the headquarters'
/// item picker puts them.
void EquipStock() {
    GameManager* gm = GameManager::Instance();
    CharacterManager* cm = CharacterManager::Instance();
    using IT = Character::ItemType;
    for (IT type : {IT::ATK, IT::HP, IT::CRI}) {
        for (;;) {
            const int id = NeedsItem(type);
            if (!id) break;
            int level = 0;
            for (const Character::ItemData& item : gm->GetCharacterItemDatas(type))
                if (item.amount > 0 && (!level || item.level < level)) level = item.level;
            if (!level) break;
            cm->CharacterEquipItem(id, type, level);
            if (Slot(*gm->GetCharacterCurrentData(id), type) == 0) break;
        }
    }
}

/// Level-ups the headquarters' button allows, cheapest first, while the coins last.
int Levelups(Bought& b) {
    CharacterManager* cm = CharacterManager::Instance();
    GameManager* gm = GameManager::Instance();
    int bought = 0;
    for (;;) {
        int best = 0, bestCost = 0;
        for (int id : LevelQueue()) {
            const Character::CurrentData* c = gm->GetCharacterCurrentData(id);
            if (!UpgradeRules::CanLevelup(c, HqLevel())) continue;
            const int cost = cm->levelupCosts[static_cast<size_t>(c->level)];
            if (!best || cost < bestCost) best = id, bestCost = cost;
        }
        if (!best || gm->GetPlayerData()->coin < bestCost) return bought;
        const int before = cm->GetData(best)->currentData->level;
        cm->CharacterLevelup(best);
        if (cm->GetData(best)->currentData->level <= before) return bought;
        b.Note(SurvivorName(best) + " to Lv." + std::to_string(before + 1) + " (" +
               std::to_string(bestCost) + ")");
        ++bought;
    }
}

/// Buys the day list's survivor items that fill an empty slot in the level queue, cheapest
/// offer first, each with the coins for the level-up it leads to; when none is left that fits,
/// refreshes the list while its price leaves the coins for an item, at most kShopRefreshes
/// times a visit.
constexpr int kShopRefreshes = 6;
void Shop(Bought& b) {
    GameManager* gm = GameManager::Instance();
    CharacterManager* cm = CharacterManager::Instance();
    using IT = Character::ItemType;
    const int itemPrice = gm->GetItemBuyCost(1);
    for (int refreshes = 0;;) {
        std::vector<ShopItem::Data> list = gm->GetShopItemData();
        std::stable_sort(list.begin(), list.end(),
                         [](const auto& x, const auto& y) { return x.GetCost() < y.GetCost(); });
        for (const ShopItem::Data& row : list) {
            if (row.type != ShopItem::Type::CHARACTER_ITEM || gm->isBuyItem(row.id)) continue;
            // An item is bought only with the coins for that survivor's level-up beside it.
            const int id = NeedsItem(row.itemType);
            if (!id) continue;
            const int level = gm->GetCharacterCurrentData(id)->level;
            if (gm->GetPlayerData()->coin < row.GetCost() + cm->levelupCosts[level]) continue;
            const int before = gm->GetPlayerData()->coin;
            gm->BuyShopItem(row);
            if (gm->GetPlayerData()->coin >= before) continue;
            cm->CharacterEquipItem(id, row.itemType, row.itemLevel);
            b.Note(std::string(SlotName(row.itemType)) + " " + std::to_string(row.itemLevel) +
                   " for " + SurvivorName(id) + " (" + std::to_string(row.GetCost()) + ")");
            ++b.items;
        }
        if (!NeedsItem(IT::ATK) && !NeedsItem(IT::HP) && !NeedsItem(IT::CRI)) return;
        if (refreshes++ >= kShopRefreshes) return;
        // Past the day's last paid refresh there is none (the game's -1); only test mode's
        // button refreshes then.
        const int price = gm->GetShopItemRefreshCost();
        if (price < 0) return;
        if (price > 0 && gm->GetPlayerData()->coin < price + itemPrice) return;
        const int before = gm->GetPlayerData()->coin;
        gm->RefreshShopItems();
        if (price > 0 && gm->GetPlayerData()->coin >= before) return;
        b.Note("item list refreshed (" + std::to_string(std::max(price, 0)) + ")");
        ++b.refreshes;
    }
}

// --- The town between waves ------------------------------------------------------------------

/// Seconds added to the game clock: the town time the policy spends between waves.
int64_t g_townSeconds = 0;

bool Producer(Building::Type t) {
    return t == Building::Type::FARM || t == Building::Type::MINE || t == Building::Type::SAWMILL;
}

/// The building whose upgrade comes next: the headquarters once the others allow it, else the
/// lowest one below it; nullptr when nothing may be raised.
Building::Data* NextUpgrade() {
    BuildingManager* bm = BuildingManager::Instance();
    Building::Data* hq = bm->GetData(Building::Type::HQ);
    if (!hq || !hq->currentData) return nullptr;
    if (hq->currentData->state == Building::State::BUILDING) return nullptr;
    if (bm->HqUpgradeAvialable())
        return bm->GetLevelData(Building::Type::HQ, hq->currentData->level) ? hq : nullptr;
    Building::Data* best = nullptr;
    for (int t = 1; t <= 7; ++t) {
        const auto type = static_cast<Building::Type>(t);
        if (type == Building::Type::HQ) continue;
        Building::Data* d = bm->GetData(type);
        if (!d || !d->currentData || d->currentData->state == Building::State::BUILDING) continue;
        if (!bm->UpgradeAvailable(d->currentData->level)) continue;
        if (!best || d->currentData->level < best->currentData->level) best = d;
    }
    return best;
}

/// Workers leave production until the building's builders are free.
void FreeWorkers(int needed) {
    GameManager* gm = GameManager::Instance();
    BuildingManager* bm = BuildingManager::Instance();
    for (int t = 1; t <= 7 && gm->GetRestWorkerCount() < needed; ++t) {
        Building::Data* d = bm->GetData(static_cast<Building::Type>(t));
        while (d && d->currentData && Producer(d->modelData.type) &&
               d->currentData->state == Building::State::PRODUCING &&
               d->currentData->workerCount > 0 && gm->GetRestWorkerCount() < needed)
            gm->RemoveProduce(d);
    }
}

/// Refreshes of the repair list and of the resource list a town visit makes at most.
constexpr int kListRefreshes = 3;

/// Repair kits an upgrade wants, from the shop's repair list and its refreshes while the coins
/// last.
void BuyRepairKits(int needed, Bought& b) {
    GameManager* gm = GameManager::Instance();
    constexpr auto kKit = Resource::Type::REPAIR_KIT;
    while (gm->GetResource(kKit) < needed) {
        for (const ShopItem::Data& row : gm->GetShopRepairItemData()) {
            if (gm->GetResource(kKit) >= needed) return;
            if (row.type != ShopItem::Type::REPAIR || row.resourceType != kKit) continue;
            if (gm->isBuyRepairItem(row.id) || gm->GetPlayerData()->coin < row.GetCost()) continue;
            gm->BuyShopItem(row);
            b.Note("repair kit x" + std::to_string(row.amount) + " (" +
                   std::to_string(row.GetCost()) + ")");
        }
        if (gm->GetResource(kKit) >= needed || b.repairRefreshes >= kListRefreshes) return;
        const int price = gm->GetShopRepairItemRefreshCost();
        if (gm->GetPlayerData()->coin < price) return;
        const int before = gm->GetPlayerData()->coin;
        gm->RefreshShopRepairItems();
        if (price > 0 && gm->GetPlayerData()->coin >= before) return;
        ++b.refreshes, ++b.repairRefreshes;
    }
}

/// Coins the policy keeps for the survivors the headquarters lets level: their level-ups and
/// an item for each empty slot.
int LevelReserve() {
    GameManager* gm = GameManager::Instance();
    CharacterManager* cm = CharacterManager::Instance();
    using IT = Character::ItemType;
    int reserve = 0;
    for (int id : LevelQueue()) {
        Character::CurrentData* c = gm->GetCharacterCurrentData(id);
        reserve += cm->levelupCosts[static_cast<size_t>(c->level)];
        for (IT type : {IT::ATK, IT::HP, IT::CRI})
            if (Slot(*c, type) == 0) reserve += gm->GetItemBuyCost(1);
    }
    return reserve;
}

/// The coins above the reserve buy the resource list's offers of the stock an upgrade is short
/// of, refreshing the list while those coins pay for it.
void BuyResources(const Building::LevelData& next, Bought& b) {
    GameManager* gm = GameManager::Instance();
    using RT = Resource::Type;
    auto shortOf = [&](RT t) {
        const int want = t == RT::FOOD   ? next.resourceFood
                         : t == RT::WOOD ? next.resourceWood
                         : t == RT::IRON ? next.resourceIron
                                         : 0;
        return gm->GetResource(t) < want;
    };
    auto spare = [gm] { return gm->GetPlayerData()->coin - LevelReserve(); };
    for (;;) {
        for (const ShopItem::Data& row : gm->GetShopResourceItemData()) {
            if (row.type != ShopItem::Type::RESOURCE || gm->isBuyResourceItem(row.id)) continue;
            if (!shortOf(row.resourceType) || spare() < row.GetCost()) continue;
            gm->BuyShopItem(row);
            b.Note(std::string(row.resourceType == RT::FOOD   ? "food"
                               : row.resourceType == RT::WOOD ? "wood"
                                                              : "iron") +
                   " x" + std::to_string(row.amount) + " (" + std::to_string(row.GetCost()) + ")");
            ++b.resources;
        }
        if (!shortOf(RT::FOOD) && !shortOf(RT::WOOD) && !shortOf(RT::IRON)) return;
        if (b.resourceRefreshes >= kListRefreshes) return;
        const int price = gm->GetShopResourceItemRefreshCost();
        if (spare() < price) return;
        const int before = gm->GetPlayerData()->coin;
        gm->RefreshShopResourceItems();
        if (price > 0 && gm->GetPlayerData()->coin >= before) return;
        ++b.refreshes, ++b.resourceRefreshes;
    }
}

/// One tap round in the town: finished constructions collected (or finished with coins above
/// the reserve), the next upgrade started when its stock is there, and every free worker put to
/// the producer of the scarcest stock.
void TownRound(Bought& b) {
    GameManager* gm = GameManager::Instance();
    BuildingManager* bm = BuildingManager::Instance();
    const int64_t now = GameClock::CurrentTime();
    for (int t = 1; t <= 7; ++t) {
        Building::Data* d = bm->GetData(static_cast<Building::Type>(t));
        if (!d || !d->currentData || d->currentData->state != Building::State::BUILDING) continue;
        if (now >= d->currentData->finishTime)
            bm->CompleteBuild(*d);
        else if (bm->GetCoinCompleteCost(d->currentData->finishTime - now) <=
                 gm->GetPlayerData()->coin - LevelReserve())
            bm->CoinComplete(*d);
    }
    if (Building::Data* d = NextUpgrade(); d && d->nextLevelData) {
        FreeWorkers(d->nextLevelData->buildCharacter);
        if (d->nextLevelData->resourcePlasma > 0)
            BuyRepairKits(d->nextLevelData->resourcePlasma, b);
        BuyResources(*d->nextLevelData, b);
        const int from = d->currentData->level;
        if (UpgradeRules::CanBuild(*d) && bm->StartBuilding(*d)) {
            b.Note(bm->GetName(d->modelData.type) + " to Lv." + std::to_string(from + 1));
            ++b.builds;
        }
    }
    for (int guard = 0; guard < 64 && gm->GetRestWorkerCount() > 0; ++guard) {
        Building::Data* pick = nullptr;
        int least = 0;
        for (int t = 1; t <= 7; ++t) {
            Building::Data* d = bm->GetData(static_cast<Building::Type>(t));
            if (!d || !d->currentData || !Producer(d->modelData.type)) continue;
            if (d->currentData->state == Building::State::BUILDING) continue;
            const Resource::Type r = d->modelData.productType;
            const int stock = gm->GetResource(r);
            if (stock >= bm->MaxResource(r)) continue;
            const int have = stock + 100 * d->currentData->workerCount;
            if (!pick || have < least) pick = d, least = have;
        }
        if (!pick) break;
        const int before = pick->currentData->workerCount;
        gm->Produce(*pick);
        if (pick->currentData->workerCount <= before) break;
    }
}

/// The town time between two waves, a minute at a time.
void TownTime(engine::Runtime& rt, int minutes, Bought& b) {
    for (int m = 0; m < minutes; ++m) {
        TownRound(b);
        g_townSeconds += 60;
        rt.Run(1.1f, kDt);  // the buildings' production routines count the minute
    }
    TownRound(b);
}

/// The buildings' levels (a "+" while one is being raised), the stock and the free workers.
void PrintTown() {
    BuildingManager* bm = BuildingManager::Instance();
    GameManager* gm = GameManager::Instance();
    std::printf("      town:");
    for (int t = 1; t <= 7; ++t) {
        const Building::Data* d = bm->GetData(static_cast<Building::Type>(t));
        if (!d || !d->currentData) continue;
        std::printf(" %s%d%s", bm->GetName(static_cast<Building::Type>(t)).c_str(),
                    d->currentData->level,
                    d->currentData->state == Building::State::BUILDING ? "+" : "");
    }
    using RT = Resource::Type;
    std::printf("  food %d wood %d iron %d kits %d  free workers %d\n", gm->GetResource(RT::FOOD),
                gm->GetResource(RT::WOOD), gm->GetResource(RT::IRON),
                gm->GetResource(RT::REPAIR_KIT), gm->GetRestWorkerCount());
}

Bought Upgrade(engine::Runtime& rt, int townMinutes) {
    Bought b;
    b.quests = ClaimQuests();
    TownTime(rt, townMinutes, b);
    b.quests += ClaimQuests();
    EquipStock();
    b.levels = Levelups(b);
    Shop(b);
    b.levels += Levelups(b);
    // A level-up can finish a daily quest; its coins wait for the next round.
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto num = [&](int& out) {
            if (i + 1 >= argc) return false;
            out = std::atoi(argv[++i]);
            return true;
        };
        int seed = 0;
        if (a == "--waves"          ? !num(opt.waves)
            : a == "--survivors"    ? !num(opt.survivors)
            : a == "--retries"      ? !num(opt.retries)
            : a == "--seed"         ? !num(seed)
            : a == "--town-minutes" ? !num(opt.townMinutes)
            : a == "--no-upgrade"   ? (opt.upgrade = false, false)
            : a == "--town"         ? (opt.town = true, false)
            : a == "--buys"         ? (opt.buys = true, false)
                                    : true) {
            Usage();
            return 2;
        }
        if (a == "--seed") opt.seed = static_cast<unsigned>(seed);
    }
    if (opt.waves < 1 || opt.survivors < 0 || opt.retries < 0 || opt.townMinutes < 0) {
        Usage();
        return 2;
    }
    // A fresh game in a folder of its own.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vosk-wavesim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    setenv("VOSK_DATA_DIR", dir.c_str(), 1);
    // The same morning on every run: the shop's day list and the day's quests do not hang on
    // when the run starts.
    setenv("VOSK_CLOCK", "1798819200", 0);
    engine::Debug::SetEchoToStderr(false);
    // No window, but the same layout and text measures as the game.
    engine::sdl::InstallBackends();

    int code = 0;
    {
        engine::Runtime rt;
        RandomPick::SetRandomSeed(opt.seed);
        rt.LoadScene(0);
        StepUntil(rt, 5, [] { return GameManager::HasInstance(); });
        rt.Run(1, kDt);
        GameManager* gm = GameManager::Instance();
        // The title's tap: the stored record (a new game here), then the town.
        if (gm->gameUIManager) gm->gameUIManager->ClickTitle();
        StepUntil(rt, 20, [&] {
            return gm->CurrentScene() == GameManager::Scene::TOWN && BattleManager::HasInstance();
        });
        // The player the table is for has the tutorial behind them: the town its skip leaves,
        // which is the town its end leaves.
        if (TutorialManager::HasInstance() && TutorialManager::Instance()->isTutorial) {
            gm->TutorialCompletePlayerData();
            TutorialManager::Instance()->CompleteTutorial();
            rt.Run(1, kDt);
        }
        rt.Run(2, kDt);
        // The town time between waves moves the game clock on; the battles take their own.
        GameClock::SetNetworkClock([gm] { return gm->GetNetworkTime().AddSeconds(g_townSeconds); });
        if (!BattleManager::HasInstance() || !BattleManager::Instance()->battleTransform) {
            std::fprintf(stderr, "vosk_wavesim: the town has no battle\n");
            return 1;
        }
        BattleManager* bm = BattleManager::Instance();
        ObjectPooler<Character> pool{"Prefabs/Battle/Character/"};

        std::printf(
            "wave  try  outcome  time(s)  kills    survivors lost  barricade %%  coins  "
            "quests  items  shop  levels  hq  builds  bought   bank\n");
        int wave = gm->GetCurrentWave();
        int tries = 0, lastWave = 0, firstLoss = 0;
        // The margin of each won wave: barricade health left, survivors lost.
        std::vector<std::pair<float, int>> margins(static_cast<size_t>(opt.waves) + 1, {-1.f, 0});
        while (wave <= opt.waves) {
            tries = wave == lastWave ? tries + 1 : 1;
            lastWave = wave;
            std::vector<Placed> placed = Deploy(pool, opt.survivors);
            const int deployed = static_cast<int>(placed.size());
            const int coinsBefore = gm->GetPlayerData()->coin;
            bm->GameStart();
            ZombieManager* zm = bm->zombieManager.get();
            const int zombies = zm ? zm->remainZombieCount : 0;
            float t = 0;
            while (bm->isStartGame && t < kBattleCap) {
                rt.Step(kDt);
                t += kDt * engine::Time::timeScale();
            }
            const bool stuck = bm->isStartGame;
            if (stuck) bm->FailWave(false);
            const bool won = gm->GetCurrentWave() > wave;
            int lost = 0;
            for (const Placed& p : placed)
                if (!p.unit->alive) ++lost;
            float barricade = 0;
            if (Character* b = bm->townBarricade.get())
                if (HPObject* hp = b->GetHPObj()) barricade = hp->GetHP();
            rt.Run(3, kDt);  // coins in flight land
            const int earned = gm->GetPlayerData()->coin - coinsBefore;
            Clear(pool, placed);
            if (zm) zm->Init();
            const Bought bought = opt.upgrade ? Upgrade(rt, opt.townMinutes) : Bought{};
            const int kills = zombies - (zm ? std::max(zm->remainZombieCount, 0) : 0);
            std::printf(
                "%4d  %3d  %-7s  %7.1f  %4d/%-4d  %6d/%-7d  %11.0f  %5d  %6d  %5d  %4d  %6d  %2d  "
                "%6d  %6d  %5d\n",
                wave, tries, won ? "won" : (stuck ? "stuck" : "lost"), t, kills, zombies, lost,
                deployed, barricade * 100, earned, bought.quests, bought.items, bought.refreshes,
                bought.levels, HqLevel(), bought.builds, bought.resources,
                gm->GetPlayerData()->coin);
            if (opt.town) PrintTown();
            if (opt.buys && !bought.log.empty())
                std::printf("      bought: %s\n", bought.log.c_str());
            std::fflush(stdout);
            if (!won && !firstLoss) firstLoss = wave;
            if (won) margins[static_cast<size_t>(wave)] = {barricade, lost};
            if (!won && tries > opt.retries) {
                code = 1;
                break;
            }
            wave = gm->GetCurrentWave();
        }
        // One wave's margin swings with where the zombies break through; blocks of five show
        // the trend.
        for (int from = 1; from <= opt.waves; from += kMarginBlock) {
            const int to = std::min(opt.waves, from + kMarginBlock - 1);
            float left = 0;
            int won = 0, lost = 0;
            for (int w = from; w <= to; ++w) {
                if (margins[static_cast<size_t>(w)].first < 0) continue;
                left += margins[static_cast<size_t>(w)].first;
                lost += margins[static_cast<size_t>(w)].second;
                ++won;
            }
            if (!won) break;
            std::printf("margin: waves %d-%d  barricade %.0f%%  survivors lost %.1f\n", from, to,
                        100 * left / static_cast<float>(won),
                        static_cast<float>(lost) / static_cast<float>(won));
        }
        // One line for scripts: the wave the run ended on, or a win and the first wave retried.
        const std::string retried =
            firstLoss ? " (wave " + std::to_string(firstLoss) + " on a retry)" : "";
        if (code)
            std::printf("result: lost wave %d\n", lastWave);
        else
            std::printf("result: won waves 1-%d%s\n", opt.waves, retried.c_str());
    }
    std::filesystem::remove_all(dir);
    return code;
}
