// The arena battle in the real arena scene: the game's tables and unit templates, a new player
// record, both records handed over as the lobby does, and a display that records what the
// fight shows.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RandomPick.h"
#include "foundation/TestDataDir.h"
#include "foundation/TextManager.h"
#include "game/CharacterManager.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "modes/ArenaBattleView.h"
#include "modes/ArenaDeployManager.h"
#include "modes/ArenaManager.h"
#include "modes/PlayerArenaData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/Application.h"
#include "services/ArenaStoreTesting.h"
#include "services/CloudManager.h"
#include "services/EmbeddedArenaStore.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"
#include "units/HPObject.h"

using namespace vosk;

namespace {

constexpr float kDt = 1.f / 60;

/// The display's arena half as the fight sees it.
class RecordingHud : public GameUIManager {
public:
    // Keeps the callback instead of counting down, so the fight stays on hold until a test calls
    // start.
    void ArenaBattleCountdown(std::function<void()> callback) override {
        ++countdowns;
        start = std::move(callback);
    }
    // Each update is appended, so the number and order of the gauge steps can be checked too.
    void UpdateArenaPlayerHPGauge(float hp) override { playerGauge.push_back(hp); }
    void UpdateArenaEnemyHPGauge(float hp) override { enemyGauge.push_back(hp); }
    void ArenaShowResult(bool clear, int64_t rank, int arenaPoint) override {
        results.push_back({clear, rank, arenaPoint});
    }

    struct Result {
        bool clear;
        int64_t rank;
        int points;
    };
    int countdowns = 0;
    std::function<void()> start;
    std::vector<float> playerGauge, enemyGauge;
    std::vector<Result> results;
};

Character::ArenaData Cell(const std::string& key, int id, int atk, int hp) {
    Character::ArenaData c(key);
    c.id = id;
    c.level = 1;
    c.statData = {atk, hp, 0};
    return c;
}

PlayerArenaData Side(const std::string& id, int64_t rank, std::vector<Character::ArenaData> cells) {
    PlayerArenaData r;
    r.id = id;
    r.rank = rank;
    r.nickName = id;
    for (auto& c : cells) r.characterDatas[c.key] = c;
    return r;
}

/// Five survivors down column `column`, each with these stats.
std::vector<Character::ArenaData> Column(int column, int atk, int hp) {
    std::vector<Character::ArenaData> cells;
    // Rows 0 to 4 get the ids 101 to 105, so column 0 runs from "0_0" with 101 to "4_0" with 105.
    for (int row = 0; row < 5; ++row)
        cells.push_back(
            Cell(std::to_string(row) + "_" + std::to_string(column), 101 + row, atk, hp));
    return cells;
}

// Runs the arena scene inside one Runtime per test. Enter has to come first, since it sets arena,
// which Player, Enemy and Fight use; hud and store exist from SetUp on. Errors logged along the
// way are collected and fail the test in TearDown.
class ArenaBattleTest : public TestDataDir {
protected:
    void SetUp() override {
        TestDataDir::SetUp();
        listener_ = engine::Debug::AddLogListener(
            [this](const std::string& m, const std::string&, engine::LogType t) {
                if (t == engine::LogType::Error || t == engine::LogType::Exception)
                    errors.push_back(m);
            });
        RandomPick::SetRandomSeed(11);
        gm = GameManager::Instance();
        rt.Step(kDt);  // loads the game's tables
        // SetData below reads both the tables and the player record, so the step that loads the
        // tables and this adoption have to come before it.
        gm->records().Adopt(std::make_shared<PlayerData>());
        CharacterManager::Instance()->SetData(*gm->records().gameData(), *gm->GetPlayerData());
        hud = engine::GameObject::Create("HUD")->AddComponent<RecordingHud>();
        // Enter loads a scene, which destroys ordinary objects; the display has to outlive that,
        // even when a test enters several times.
        engine::DontDestroyOnLoad(hud->gameObject());
        gm->gameUIManager = hud;
        // SQLite keeps a ":memory:" database inside its connection, so each test starts with an
        // empty store and leaves no file behind.
        store = std::make_shared<EmbeddedArenaStore>(":memory:");
        CloudManager::Instance()->UseBackend(store);
    }
    void TearDown() override {
        // Waiting cloud work is completed first, while the listener still hears the errors it may
        // log.
        CloudManager::Instance()->Flush();
        // The bare display refreshes a resource bar that has no warehouse here; not the fight's.
        std::erase_if(errors, [](const std::string& e) {
            return e.find("BuildingManager: no warehouse") != std::string::npos;
        });
        EXPECT_TRUE(errors.empty()) << errors.front();
        // The callback captures this fixture, so it has to be removed before the fixture is
        // destroyed.
        engine::Debug::RemoveLogListener(listener_);
        TestDataDir::TearDown();
    }

    /// The arena scene with these two records, as StartArenaFight leaves them.
    void Enter(const PlayerArenaData& me, const PlayerArenaData& them) {
        // Both records have to be in place before the scene loads, because its start spawns from
        // them.
        gm->currentPlayerArenaData = me;
        gm->currentEnemyArenaData = them;
        ASSERT_TRUE(rt.LoadScene(3));
        rt.Step(kDt);  // the scene's start spawns both sides
        arena = ArenaManager::Instance();
        ASSERT_NE(arena, nullptr);
    }
    /// The countdown ends; the fight runs until decided or `seconds` have passed.
    void Fight(float seconds) {
        ASSERT_TRUE(hud->start) << "no countdown";
        hud->start();
        // 60 s make about 3600 frames. The loop stops in the frame that decides the fight; running
        // out of time is no failure here, so callers check decided themselves.
        for (int i = 0; i < static_cast<int>(seconds / kDt) && !arena->decided; ++i) rt.Step(kDt);
    }
    ArenaDeployManager& Player() { return *arena->playerDeployManager; }
    ArenaDeployManager& Enemy() { return *arena->enemyDeployManager; }
    // More damage than the largest health used here, 1,000,000, and dealt through Damage like a
    // hit. When this death decides the fight, decided is set before the call returns, with no
    // further frame needed.
    void Kill(Character* unit) { unit->GetHPObj()->Damage(1'000'000'000); }

    // Declared first and so destroyed last: the references and the store below go while the
    // runtime still exists.
    engine::Runtime rt;
    GameManager* gm = nullptr;
    engine::Ref<RecordingHud> hud;
    std::shared_ptr<EmbeddedArenaStore> store;
    ArenaManager* arena = nullptr;
    std::vector<std::string> errors;

private:
    int listener_ = 0;
};

TEST_F(ArenaBattleTest, EachSideSpawnsItsStoredCellsOnAMirroredGridAndWaitsForTheCountdown) {
    PlayerArenaData me(*gm->GetPlayerData());  // the default: five survivors down column 0
    me.id = "me";
    // Off the grid, or a kind without a design row: neither spawned nor counted.
    // A bat: it has to walk to strike.
    PlayerArenaData them = Side("bot_2", 2,
                                {Cell("2_3", 104, 30, 200), Cell("5_0", 101, 30, 200),
                                 Cell("0_4", 101, 30, 200), Cell("1_1", 9999, 30, 200)});
    Enter(me, them);

    EXPECT_EQ(arena->playerCharacterTotalCount, 5);
    EXPECT_EQ(arena->playerCharacterCount, 5);
    // Of the opponent's four cells only "2_3" counts: row 5 and column 4 lie outside the grid of 5
    // rows and 4 columns, and 9999 has no design row.
    EXPECT_EQ(arena->enemyCharacterTotalCount, 1);
    ASSERT_EQ(Player().GetCharacterCount(), 5);
    Character* fifth = Player().currentDeployFieldItems["4_0"]->currentCharacter.get();
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->GetData()->id, 105);
    EXPECT_EQ(fifth->side(), HPObject::Side::PLAYER);

    // "2_3" is the fourth cell of row 2 on the left and the first on the right.
    auto order = [](ArenaDeployManager& side) {
        // The cells come in the order they were laid out, not sorted by key. Sorted, both sides
        // would list "2_3" at 2 * 4 + 3 = 11, and the mirrored side could not have it at 8.
        std::vector<std::string> keys;
        for (auto& [key, cell] : side.currentDeployFieldItems) keys.push_back(key);
        return keys;
    };
    EXPECT_EQ(order(Player())[2 * 4 + 3], "2_3");
    EXPECT_EQ(order(Enemy())[2 * 4], "2_3");
    auto x = [](ArenaDeployManager& side, const char* key) {
        return side.currentDeployFieldItems[key]->transform().position().x;
    };
    EXPECT_LT(x(Player(), "2_0"), x(Player(), "2_3"));
    EXPECT_GT(x(Enemy(), "2_0"), x(Enemy(), "2_3")) << "the opponent's grid is mirrored";
    Character* rival = Enemy().currentDeployFieldItems["2_3"]->currentCharacter.get();
    ASSERT_NE(rival, nullptr);
    EXPECT_EQ(rival->side(), HPObject::Side::ZOMBIE);
    // GetHP gives a share of full health, so the 200 stored points read as 1.
    EXPECT_EQ(rival->GetHPObj()->GetHP(), 1.f) << "full health from the stored hp";
    EXPECT_EQ(rival->GetData()->statData.atk, 30) << "the stored stats, not the roster's";

    // The countdown holds everyone on their cells.
    EXPECT_EQ(hud->countdowns, 1);
    // Noted before time passes, as the mark for both checks: 3 s on hold may not shift the unit by
    // a thousandth, while 2 s of battle have to take it more than 0.1 to the left.
    const engine::Vector3 stand = Enemy().currentDeployFieldItems["2_3"]->StandPosition();
    rt.Run(3, kDt);
    EXPECT_FALSE(arena->startBattle);
    EXPECT_NEAR(rival->transform().position().x, stand.x, 1e-3);
    hud->start();
    EXPECT_TRUE(arena->startBattle);
    rt.Run(2, kDt);
    EXPECT_LT(rival->transform().position().x, stand.x - 0.1f) << "walks toward the player";
}

TEST_F(ArenaBattleTest, ShowingAnotherRecordPutsTheFormerUnitsAway) {
    Enter(Side("me", 4, Column(0, 10, 100)), Side("bot_1", 1, {Cell("0_0", 101, 10, 100)}));
    // Copied before the change, so the same five objects can still be examined after the side is
    // refilled.
    std::vector<engine::Ref<Character>> former = Player().GetCharacters();
    ASSERT_EQ(former.size(), 5u);
    EXPECT_EQ(
        Player().SetData(Side("me", 4, {Cell("1_1", 102, 10, 100), Cell("3_2", 103, 10, 100)})), 2);
    int shown = 0;
    // Counts the old objects still on show. 5 would mean the former side was left standing, and 0
    // that the new units were created afresh instead of being reused from the pool.
    for (const engine::Ref<Character>& u : former)
        shown += u && u->gameObject()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2) << "two taken again from the pool, three put away";
    EXPECT_EQ(Player().currentDeployFieldItems["0_0"]->currentCharacter.get(), nullptr);
    ASSERT_NE(Player().currentDeployFieldItems["3_2"]->currentCharacter.get(), nullptr);
    EXPECT_EQ(Player().currentDeployFieldItems["3_2"]->currentCharacter->GetData()->id, 103);
}

TEST_F(ArenaBattleTest, TheLastUnitDownDecidesOnceWithGaugesRankAndPoints) {
    struct Case {
        const char* name;
        bool playerStrong;
        bool win;
    };
    for (Case c : {Case{"won", true, true}, Case{"lost", false, false}}) {
        SCOPED_TRACE(c.name);
        // The display survives the scene change, so the former round's records are dropped.
        // Clearing start matters too: a leftover callback would let Fight pass its check without a
        // new countdown.
        hud->results.clear();
        hud->playerGauge.clear();
        hud->enemyGauge.clear();
        hud->start = nullptr;
        const int points = gm->GetPlayerData()->arenaPoint;
        const int strongAtk = 500, weakAtk = 1;
        Enter(Side("me", 7, Column(0, c.playerStrong ? strongAtk : weakAtk, 400)),
              Side("bot_3", 3, Column(0, c.playerStrong ? weakAtk : strongAtk, 400)));
        Fight(60);
        ASSERT_TRUE(arena->decided);
        EXPECT_EQ(arena->win, c.win);
        ASSERT_EQ(hud->results.size(), 1u);
        EXPECT_EQ(hud->results[0].clear, c.win);
        EXPECT_EQ(hud->results[0].rank, c.win ? 3 : 7) << "the rank the fight was about";
        const int earned = c.win ? gm->GetArenaWinPoint() : gm->GetArenaLosePoint();
        EXPECT_EQ(hud->results[0].points, earned);
        EXPECT_EQ(gm->GetPlayerData()->arenaPoint, points + earned);
        // The losing side's gauge fell in fifths to 0.
        const std::vector<float>& fell = c.win ? hud->enemyGauge : hud->playerGauge;
        ASSERT_EQ(fell.size(), 5u);
        // The values are 4/5, 3/5, 2/5, 1/5 and 0: one update for each death and none for the hits
        // before it.
        for (size_t i = 0; i < fell.size(); ++i) EXPECT_FLOAT_EQ(fell[i], (4.f - i) / 5.f);

        // The survivors of the winning side go on; a later death changes nothing.
        ArenaDeployManager& winner = c.win ? Player() : Enemy();
        // Killing the rest empties the other side as well, which must not count as a second
        // decision or pay points again.
        for (const engine::Ref<Character>& u : winner.GetCharacters())
            if (u && u->alive) Kill(u.get());
        rt.Run(0.5f, kDt);
        EXPECT_EQ(hud->results.size(), 1u);
        EXPECT_EQ(gm->GetPlayerData()->arenaPoint, points + earned);
    }
}

TEST_F(ArenaBattleTest, BothLastUnitsDownInOneFrameCountTheFirstDeathOnly) {
    Enter(Side("me", 4, {Cell("0_0", 101, 10, 400)}),
          Side("bot_1", 1, {Cell("0_0", 101, 10, 400)}));
    hud->start();
    rt.Step(kDt);
    const int points = gm->GetPlayerData()->arenaPoint;
    // No frame passes between the two deaths. The player's comes first and decides at once, so the
    // opponent's can neither turn the fight into a win nor add a second result.
    Kill(Player().GetCharacters()[0].get());
    Kill(Enemy().GetCharacters()[0].get());
    ASSERT_TRUE(arena->decided);
    EXPECT_FALSE(arena->win) << "the player's unit fell first";
    EXPECT_EQ(hud->results.size(), 1u);
    EXPECT_EQ(gm->GetPlayerData()->arenaPoint, points + gm->GetArenaLosePoint());
}

TEST_F(ArenaBattleTest, ASideThatSpawnsNoUnitLosesAtOnce) {
    struct Case {
        const char* name;
        std::vector<Character::ArenaData> mine, theirs;
        bool win;
    };
    // "7_7" lies outside the grid, so this side has a stored cell and still spawns nobody, just
    // like the empty one.
    const std::vector<Character::ArenaData> none, offGrid = {Cell("7_7", 101, 10, 100)},
                                                  five = Column(0, 10, 100);
    for (const Case& c :
         {Case{"empty opponent", five, none, true},
          Case{"opponent off the grid only", five, offGrid, true},
          Case{"empty player", none, five, false}, Case{"both empty", none, none, false}}) {
        SCOPED_TRACE(c.name);
        hud->results.clear();
        hud->countdowns = 0;
        const int points = gm->GetPlayerData()->arenaPoint;
        // No Fight call follows, because the decision falls during the scene's start. With both
        // sides empty the player loses: having no units outweighs the opponent having none.
        Enter(Side("me", 9, c.mine), Side("bot_5", 5, c.theirs));
        EXPECT_TRUE(arena->decided);
        EXPECT_EQ(arena->win, c.win);
        EXPECT_EQ(hud->countdowns, 0) << "no countdown for a fight already decided";
        ASSERT_EQ(hud->results.size(), 1u);
        EXPECT_EQ(hud->results[0].clear, c.win);
        EXPECT_EQ(gm->GetPlayerData()->arenaPoint,
                  points + (c.win ? gm->GetArenaWinPoint() : gm->GetArenaLosePoint()));
    }
}

TEST_F(ArenaBattleTest, TheSceneEnteredWithoutAFightDecidesNothing) {
    const int points = gm->GetPlayerData()->arenaPoint;
    // No id, name or rank is set here, unlike the "both empty" case above, which has them and is
    // decided as a loss.
    Enter(PlayerArenaData(), PlayerArenaData());
    rt.Run(1, kDt);
    EXPECT_FALSE(arena->decided);
    EXPECT_FALSE(arena->startBattle);
    EXPECT_EQ(hud->countdowns, 0);
    EXPECT_TRUE(hud->results.empty());
    EXPECT_EQ(gm->GetPlayerData()->arenaPoint, points) << "no points for a fight never fought";
}

TEST_F(ArenaBattleTest, AtTheTimeLimitTheLargerShareAliveWinsAndATieLoses) {
    struct Case {
        const char* name;
        int playerDead, enemyDead;
        bool win;
    };
    // What is compared is the share of five units still alive: one down against two is 4/5 to 3/5
    // and a win, one down on each side is 4/5 to 4/5 and a loss. At most two are killed, so no
    // side is emptied and the clock has to decide.
    for (Case c : {Case{"even", 0, 0, false}, Case{"player down one", 1, 0, false},
                   Case{"enemy down one", 0, 1, true}, Case{"both down, enemy more", 1, 2, true},
                   Case{"both down one", 1, 1, false}}) {
        SCOPED_TRACE(c.name);
        hud->results.clear();
        // Nobody can hurt anybody: only the clock can end it.
        Enter(Side("me", 6, Column(0, 0, 1'000'000)), Side("bot_2", 2, Column(0, 0, 1'000'000)));
        // Set after Enter, since the manager comes with the scene, and before the countdown ends.
        arena->battleTimeLimit = 5;
        hud->start();
        rt.Step(kDt);
        for (int i = 0; i < c.playerDead; ++i) Kill(Player().GetCharacters()[i].get());
        for (int i = 0; i < c.enemyDead; ++i) Kill(Enemy().GetCharacters()[i].get());
        // One frame and 4.5 s stay below the limit of 5; another second brings the clock to about
        // 5.5.
        rt.Run(4.5f, kDt);
        EXPECT_FALSE(arena->decided) << "still inside the limit";
        rt.Run(1, kDt);
        ASSERT_TRUE(arena->decided);
        EXPECT_EQ(arena->win, c.win);
        EXPECT_EQ(hud->results.size(), 1u);
    }
}

TEST_F(ArenaBattleTest, AWinFinishesTheClaimedFightAndTheStoreExchangesTheRanks) {
    CloudManager* cloud = CloudManager::Instance();
    ASSERT_EQ(store->Enter(Side("bot_1", 1, Column(0, 1, 10))).status, CloudStatus::Ok);
    ASSERT_EQ(store->Enter(Side("bot_2", 2, Column(0, 1, 10))).status, CloudStatus::Ok);
    // The rank 0 passed in is not kept: the store puts a newcomer behind those already entered, so
    // the third gets 3.
    auto entered = store->Enter(Side("me", 0, Column(0, 500, 400)));
    ASSERT_EQ(entered.status, CloudStatus::Ok);
    const int64_t myRank = entered.record->rank;
    ASSERT_EQ(myRank, 3);

    PlayerArenaData me = *entered.record, them = *store->Read("bot_2").record;
    ASSERT_TRUE(test::ClaimFight(*cloud, me, them));
    ASSERT_NE(cloud->currentFightId(), 0);

    Enter(me, them);
    Fight(60);
    ASSERT_TRUE(arena->decided);
    ASSERT_TRUE(arena->win);
    EXPECT_EQ(hud->results[0].rank, 2) << "the opponent's rank before the exchange";
    // The finish may still be waiting here; the flush completes it before the store is read.
    cloud->Flush();
    EXPECT_EQ(cloud->currentFightId(), 0) << "the fight is finished";
    auto mine = store->Read("me"), theirs = store->Read("bot_2");
    EXPECT_EQ(mine.record->rank, 2);
    EXPECT_EQ(theirs.record->rank, 3);
    EXPECT_EQ(mine.record->fightingTime, 0) << "the player's lock is cleared";
}

/// The message boxes the fight opens.
class RecordingPopups : public PopupManager {
public:
    // Records the text and opens no box. The callback is dropped, so no answer is ever given.
    void Message(const std::string& msg, bool, PopupMessage::MessageCallback) override {
        messages.push_back(msg);
    }
    std::vector<std::string> messages;
};

// The store file held by another program when the fight ends: the result is kept by the store,
// the player is told it counts later, and the lobby's next opening finds the ranks exchanged.
TEST_F(ArenaBattleTest, AWinWhileTheStoreIsHeldIsToldDelayedAndCountsOnceItIsFree) {
    // An existing popup manager would remain the instance, so it is destroyed before the recording
    // one is created.
    if (PopupManager::HasInstance())
        engine::DestroyImmediate(PopupManager::Instance()->gameObject());
    auto* popups = engine::GameObject::Create("PopupManager")->AddComponent<RecordingPopups>();
    ASSERT_EQ(PopupManager::Instance(), popups);
    engine::DontDestroyOnLoad(popups->gameObject());
    // A ":memory:" database is private to its connection, so a file is needed for a second one to
    // lock.
    const std::string file = engine::Application::persistentDataPath() + "/arena.db";
    store = std::make_shared<EmbeddedArenaStore>(file, std::vector<PlayerArenaData>{},
                                                 EmbeddedArenaStore::Clock{}, ArenaStoreOptions{5});
    CloudManager* cloud = CloudManager::Instance();
    cloud->UseBackend(store);
    ASSERT_EQ(store->Enter(Side("bot_1", 1, Column(0, 1, 10))).status, CloudStatus::Ok);
    PlayerArenaData me = *store->Enter(Side("me", 0, Column(0, 500, 400))).record;
    PlayerArenaData them = *store->Read("bot_1").record;
    // Claimed before the lock is taken, because a claim has to write to the store.
    ASSERT_TRUE(test::ClaimFight(*cloud, me, them));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once and holds it until the ROLLBACK. Other
    // connections cannot write meanwhile but can still read, which the rank check below relies on.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Enter(me, them);
    Fight(60);
    ASSERT_TRUE(arena->win);
    cloud->Flush();
    EXPECT_EQ(popups->messages, std::vector<std::string>{TextManager::Get("arena_result_delayed")});
    EXPECT_EQ(store->pendingFinishes(), 1u);
    EXPECT_EQ(store->Read("me").record->rank, 2) << "not counted while held";

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    std::optional<PlayerArenaData> mine;
    // Asking for the player's record also delivers the waiting finish, so the answer already
    // carries the new rank. The callback fills the local mine, hence the flush before it is used.
    cloud->GetCurrentUserData(me, [&](const PlayerArenaData& r) { mine = r; });
    cloud->Flush();
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->rank, 1);
    EXPECT_EQ(store->Read("bot_1").record->rank, 2);
    EXPECT_EQ(popups->messages.size(), 1u);
    engine::DestroyImmediate(popups->gameObject());
}

}  // namespace
