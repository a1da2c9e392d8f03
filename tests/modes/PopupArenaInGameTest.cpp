// The arena lobby in the running game's town, over an embedded store in memory: the hosted
// record replaces the local copy, the top list and the opponents above arrive, an edit is one
// cell written and reaches the local copy only through the change listener, and an answer that
// does not come within the time-out leaves the refresh button and says so.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "foundation/TextManager.h"
#include "game/GameManager.h"
#include "game/PrefsKey.h"
#include "game/SaveManager.h"
#include "game/SceneFlow.h"
#include "modes/ArenaPopupDeployItem.h"
#include "modes/ArenaRankItem.h"
#include "modes/PopupArena.h"
#include "platform/core/GameObject.h"
#include "platform/device/Application.h"
#include "platform/device/Prefs.h"
#include "platform/ui/Text.h"
#include "services/CloudManager.h"
#include "services/EmbeddedArenaStore.h"
#include "ui/GameUIManager.h"
#include "ui/InGameFixture.h"
#include "ui/PopupManager.h"
#include "ui/PopupMessage.h"

namespace vosk {
namespace {

/// Counts the cell writes; can hold the top-list read until released.
class HeldStore : public EmbeddedArenaStore {
public:
    using EmbeddedArenaStore::EmbeddedArenaStore;
    CloudListReply FirstByRank(int limit) override {
        std::unique_lock lock(m);
        cv.wait(lock, [this] { return !hold; });
        return EmbeddedArenaStore::FirstByRank(limit);
    }
    CloudWriteReply WriteCell(const std::string& id, const Character::ArenaData& cell) override {
        ++cellWrites;
        return EmbeddedArenaStore::WriteCell(id, cell);
    }
    CloudWriteReply RemoveCell(const std::string& id, const std::string& key) override {
        ++cellWrites;
        return EmbeddedArenaStore::RemoveCell(id, key);
    }
    void Release() {
        {
            std::lock_guard lock(m);
            hold = false;
        }
        cv.notify_all();
    }
    std::mutex m;
    std::condition_variable cv;
    bool hold = false;
    std::atomic<int> cellWrites{0};
};

class PopupArenaInGameTest : public test::InGameTest {
protected:
    PopupArenaInGameTest() : InGameTest("vosk_arena_lobby") {}

    void SetUp() override {
        InGameTest::SetUp();
        gm = GameManager::Instance();
        ASSERT_TRUE(EnterTown());
        // A Wednesday of the arena clock: a fight day.
        gm->SetNetworkTime(DateTime::FromUnixSeconds(1797390000, DateTimeKind::Utc));
        std::vector<PlayerArenaData> bots;
        for (int r = 1; r <= 20; ++r) {
            PlayerArenaData b;
            b.id = "bot_" + std::to_string(r);
            b.rank = r;
            b.nickName = "Bot " + std::to_string(r);
            b.characterDatas["0_0"] = Character::ArenaData("0_0");
            b.characterDatas["0_0"].id = 101;
            bots.push_back(b);
        }
        store = std::make_shared<HeldStore>(":memory:", bots);
        store->SetLocalUser({"me", "Me"});
        CloudManager::Instance()->UseBackend(store);
    }
    void TearDown() override {
        if (store) store->Release();
        if (CloudManager::HasInstance()) CloudManager::Instance()->Flush();
        InGameTest::TearDown();
    }
    PopupArena* OpenLobby() {
        auto* lobby = dynamic_cast<PopupArena*>(PopupManager::Instance()->Open("arena"));
        EXPECT_NE(lobby, nullptr);
        return lobby;
    }
    /// Frames until the arena client's answers are in.
    void Settle(float seconds = 0.5f) {
        for (float t = 0; t < seconds; t += 0.1f) {
            CloudManager::Instance()->Flush();
            rt.Run(0.1f);
        }
    }
    static std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : ""; }

    GameManager* gm = nullptr;
    std::shared_ptr<HeldStore> store;
};

TEST_F(PopupArenaInGameTest, TheHostedRecordTheTopListAndTheOpponentsAboveArrive) {
    PopupArena* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    SaveManager::Flush();
    EXPECT_TRUE(engine::Prefs::HasKey(PrefsKey::PLAYER_ARENA_DATA))
        << "the first opening stores a default record before anything else";
    EXPECT_EQ(TextOf(lobby->myRank), "0") << "rank 0 until the store has answered";

    Settle();
    EXPECT_EQ(TextOf(lobby->myRank), "21");
    EXPECT_EQ(TextOf(lobby->myNickname), "Me");
    EXPECT_EQ(lobby->rankingList->currentCount, 20);
    ASSERT_EQ(lobby->fightingList->currentCount, 3);
    // The lobby's grades put a new player's opponents at the three ranks just above.
    std::vector<int64_t> ranks;
    for (auto* row : lobby->fightingList->GetList()) ranks.push_back(row->data.rank);
    EXPECT_EQ(ranks, (std::vector<int64_t>{18, 19, 20}));
    EXPECT_FALSE(lobby->topRankRefresh->activeSelf());
    EXPECT_FALSE(lobby->fightListLoading->activeSelf());
    EXPECT_EQ(lobby->playerArenaData().characterDatas.size(), 5u);
}

TEST_F(PopupArenaInGameTest, AnEditIsOneCellWriteAndComesBackThroughTheListener) {
    PopupArena* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    Settle();
    ASSERT_EQ(lobby->playerArenaData().characterDatas.count("4_0"), 1u);
    int before = store->cellWrites.load();

    lobby->ClickDeploy(lobby->playerArenaData().characterDatas.at("4_0"));
    Settle();
    EXPECT_EQ(store->cellWrites.load(), before + 1);
    EXPECT_EQ(lobby->playerArenaData().characterDatas.count("4_0"), 0u);
    std::shared_ptr<PlayerArenaData> local = SaveManager::Instance()->LoadPlayerArenaData();
    ASSERT_NE(local, nullptr);
    EXPECT_EQ(local->characterDatas.count("4_0"), 0u) << "stored locally by the listener";
    EXPECT_EQ(local->characterDatas.size(), 4u);
    EXPECT_EQ(local->rank, 21);
    auto stored = store->Read("me");
    ASSERT_TRUE(stored.record.has_value());
    EXPECT_EQ(stored.record->characterDatas.count("4_0"), 0u);
}

TEST_F(PopupArenaInGameTest, AnAnswerLaterThanTheTimeOutLeavesTheRefreshButton) {
    // Signed in before the lobby opens, so the top list's wait starts at the opening: a sign-in
    // answered by a slow worker partway through the frames below would start it later.
    CloudManager::Instance()->SignIn("");
    CloudManager::Instance()->Flush();
    ASSERT_TRUE(CloudManager::Instance()->user().has_value());
    {
        std::lock_guard lock(store->m);
        store->hold = true;
    }
    PopupArena* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    rt.Run(1.f);
    EXPECT_TRUE(lobby->topRankLoading->activeSelf());
    EXPECT_FALSE(lobby->topRankRefresh->activeSelf());
    rt.Run(2.5f);  // past the 3 s of the template
    EXPECT_FALSE(lobby->topRankLoading->activeSelf());
    EXPECT_TRUE(lobby->topRankRefresh->activeSelf());
    PopupManager* popups = PopupManager::Instance();
    ASSERT_NE(popups->simpleMessageLabel1.get(), nullptr);
    EXPECT_EQ(popups->simpleMessageLabel1->text(),
              "Could not connect. Check your network and try again.");

    // The late answer is kept; the refresh asks again and shows it.
    store->Release();
    Settle();
    EXPECT_EQ(lobby->rankingList->currentCount, 0) << "not drawn after its wait ended";
    lobby->UpdateTopRank();
    Settle();
    EXPECT_EQ(lobby->rankingList->currentCount, 20);
    EXPECT_FALSE(lobby->topRankRefresh->activeSelf());
}

TEST_F(PopupArenaInGameTest, AnOpponentInAnotherFightIsRefusedAndTheGateIsUntouched) {
    PopupArena* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    Settle();
    ASSERT_EQ(lobby->fightingList->currentCount, 3);
    PlayerArenaData bot = lobby->fightingList->GetList()[2]->data;
    ASSERT_EQ(bot.id, "bot_20");
    // Someone else's fight with that bot has just begun.
    PlayerArenaData other;
    other.id = "other";
    ASSERT_EQ(store->Enter(other).status, CloudStatus::Ok);
    ASSERT_EQ(store->ClaimFight("other", "bot_20", 60).status, CloudStatus::Ok);

    int fights = gm->GetPlayerArenaFightCount();
    lobby->Fight(bot);
    Settle();
    EXPECT_EQ(gm->GetPlayerArenaFightCount(), fights);
    EXPECT_EQ(gm->GetPlayerArenaFightTime(), 0) << "no cool-down began";
    EXPECT_EQ(gm->CurrentScene(), SceneFlow::Scene::TOWN);
    auto* box = dynamic_cast<PopupMessage*>(PopupManager::Instance()->GetCurrentPopup());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->messageLabel1->text(), TextManager::Get("arena_already_fight"));
    CloudRecordReply mine = store->Read("me");
    ASSERT_TRUE(mine.record.has_value());
    EXPECT_EQ(mine.record->fightingTime, 0) << "the refused claim locked nobody";
}

// Another program holds the store's file: the lobby says the arena is busy (not the network),
// and a fight asked for meanwhile is not taken for a fight already running.
TEST_F(PopupArenaInGameTest, AHeldStoreFileIsNamedBusyAndAFightAskedMeanwhileIsNotAlreadyFighting) {
    std::vector<PlayerArenaData> bots;
    for (int r = 1; r <= 20; ++r) bots.push_back(*store->Read("bot_" + std::to_string(r)).record);
    const std::string file = engine::Application::persistentDataPath() + "/arena.db";
    store =
        std::make_shared<HeldStore>(file, bots, EmbeddedArenaStore::Clock{}, ArenaStoreOptions{5});
    store->SetLocalUser({"me", "Me"});
    CloudManager::Instance()->UseBackend(store);
    PopupArena* lobby = OpenLobby();
    ASSERT_NE(lobby, nullptr);
    Settle();
    ASSERT_EQ(lobby->fightingList->currentCount, 3);
    PlayerArenaData bot = lobby->fightingList->GetList()[2]->data;

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    int fights = gm->GetPlayerArenaFightCount();
    lobby->Fight(bot);
    Settle();
    EXPECT_EQ(gm->GetPlayerArenaFightCount(), fights);
    auto* box = dynamic_cast<PopupMessage*>(PopupManager::Instance()->GetCurrentPopup());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->messageLabel1->text(), TextManager::Get("arena_store_busy"));
    box->Close();
    Settle();

    // The lobby's own asks: the rank does not come within the time-out, and the toast says why.
    lobby->UpdatePopup();
    Settle(3.5f);
    ASSERT_NE(PopupManager::Instance()->simpleMessageLabel1.get(), nullptr);
    EXPECT_EQ(PopupManager::Instance()->simpleMessageLabel1->text(),
              TextManager::Get("arena_store_busy"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}

}  // namespace
}  // namespace vosk
