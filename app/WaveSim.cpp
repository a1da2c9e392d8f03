// vosk_wavesim: plays the town's wave battles headless, one after another, and prints each
// wave's outcome, length and losses. The game runs as it does in the window (title, then the
// town scene with its battle manager, spawner and barricade); only the drawing is left out.
//
// Deploy policy: every hired survivor the deck's open lines hold (at most `--survivors` when
// given), ranged ones first, stands on the deploy grid's cells beside the barricade, a column of
// six at a time. Upgrade policy (unless --no-upgrade), after every battle and paid only with the
// coins the game has granted: claim the finished quests, buy the shop's survivor items that cost
// at most half the next level-up, equip them on the survivor whose level-up is cheapest (a
// level-up turns equipped items into lasting bonuses), then buy level-ups, cheapest first.
// A lost wave is fought again after the upgrades, up to `--retries` times. The last line says
// how far the run got, for scripts.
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
#include "foundation/ObjectPooler.h"
#include "foundation/RandomPick.h"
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
    bool upgrade = true;
    unsigned seed = 7;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: vosk_wavesim [--waves N] [--survivors K] [--retries R] [--no-upgrade] "
                 "[--seed S]\n");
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
    int levels = 0, items = 0, quests = 0;
};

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

/// The hired survivor whose next level-up is cheapest, and its price; 0 when none can level.
std::pair<int, int> CheapestLevelup() {
    CharacterManager* cm = CharacterManager::Instance();
    int best = 0, bestCost = 0;
    for (const auto& d : cm->GetCurrentCharacters()) {
        if (!d.currentData || d.currentData->level < 1) continue;
        const int level = d.currentData->level;
        if (level >= static_cast<int>(cm->levelupCosts.size())) continue;
        const int cost = cm->levelupCosts[static_cast<size_t>(level)];
        if (!best || cost < bestCost) best = d.modelData.id, bestCost = cost;
    }
    return {best, bestCost};
}

int& Slot(Character::CurrentData& c, Character::ItemType type) {
    return type == Character::ItemType::ATK  ? c.itemATK
           : type == Character::ItemType::HP ? c.itemHP
                                             : c.itemCRI;
}

/// Shop items for the next survivor to level: only when the item costs at most half that
/// level-up and both can be paid, so that items never hold a level-up back.
int BuyItems() {
    GameManager* gm = GameManager::Instance();
    int bought = 0;
    for (const ShopItem::Data& row : gm->GetShopItemData()) {
        if (row.type != ShopItem::Type::CHARACTER_ITEM || gm->isBuyItem(row.id)) continue;
        auto [id, levelCost] = CheapestLevelup();
        if (!id) return bought;
        Character::CurrentData* c = gm->GetCharacterCurrentData(id);
        if (!c || Slot(*c, row.itemType) != 0) continue;
        const int price = row.GetCost();
        if (price * 2 > levelCost || gm->GetPlayerData()->coin < price + levelCost) continue;
        const int before = gm->GetPlayerData()->coin;
        gm->BuyShopItem(row);
        if (gm->GetPlayerData()->coin >= before) continue;
        gm->CharacterEquipItem(id, row.itemType, row.itemLevel);
        ++bought;
    }
    return bought;
}

/// Level-ups bought with the coins, cheapest first; returns how many.
int Levelups() {
    CharacterManager* cm = CharacterManager::Instance();
    GameManager* gm = GameManager::Instance();
    int bought = 0;
    for (;;) {
        auto [best, bestCost] = CheapestLevelup();
        if (!best || gm->GetPlayerData()->coin < bestCost) return bought;
        const int before = cm->GetData(best)->currentData->level;
        cm->CharacterLevelup(best);
        if (cm->GetData(best)->currentData->level <= before) return bought;
        ++bought;
    }
}

Bought Upgrade() {
    Bought b;
    b.quests = ClaimQuests();
    b.items = BuyItems();
    b.levels = Levelups();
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
        if (a == "--waves"        ? !num(opt.waves)
            : a == "--survivors"  ? !num(opt.survivors)
            : a == "--retries"    ? !num(opt.retries)
            : a == "--seed"       ? !num(seed)
            : a == "--no-upgrade" ? (opt.upgrade = false, false)
                                  : true) {
            Usage();
            return 2;
        }
        if (a == "--seed") opt.seed = static_cast<unsigned>(seed);
    }
    if (opt.waves < 1 || opt.survivors < 0 || opt.retries < 0) {
        Usage();
        return 2;
    }
    // A fresh game in a folder of its own.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vosk-wavesim-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    setenv("VOSK_DATA_DIR", dir.c_str(), 1);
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
        if (!BattleManager::HasInstance() || !BattleManager::Instance()->battleTransform) {
            std::fprintf(stderr, "vosk_wavesim: the town has no battle\n");
            return 1;
        }
        BattleManager* bm = BattleManager::Instance();
        ObjectPooler<Character> pool{"Prefabs/Battle/Character/"};

        std::printf(
            "wave  try  outcome  time(s)  kills    survivors lost  barricade %%  coins  "
            "quests  items  levels   bank\n");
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
            const Bought bought = opt.upgrade ? Upgrade() : Bought{};
            const int kills = zombies - (zm ? std::max(zm->remainZombieCount, 0) : 0);
            std::printf(
                "%4d  %3d  %-7s  %7.1f  %4d/%-4d  %6d/%-7d  %11.0f  %5d  %6d  %5d  %6d  %5d\n",
                wave, tries, won ? "won" : (stuck ? "stuck" : "lost"), t, kills, zombies, lost,
                deployed, barricade * 100, earned, bought.quests, bought.items, bought.levels,
                gm->GetPlayerData()->coin);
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
