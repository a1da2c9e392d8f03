// The local game services end to end: a saved game carried from one data folder to another
// through the shared save folder, slot names and indexes on disk, the local sign-in and the
// kept progress; and the notification plan of a town with a heal and two upgrades.
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/GameClock.h"
#include "foundation/TestDataDir.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/RosterFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "services/GPManager.h"
#include "services/LocalGameServices.h"
#include "services/PopupGameServices.h"
#include "ui/PopupManager.h"

using namespace vosk;
namespace fs = std::filesystem;

namespace {

// Stands in for the real popup manager without building any window: names and messages are only
// recorded, in call order, so a test can compare them after the code under test has run.
class FlowPopups : public PopupManager {
public:
    Popup* Open(const std::string& name) override {
        opened.push_back(name);
        return nullptr;
    }
    // The callback is kept and not run, so whatever waits for the player's answer stays pending
    // unless a test calls it. A later message replaces the stored callback.
    void Message(const std::string& msg, bool, PopupMessage::MessageCallback callback) override {
        messages.push_back(msg);
        answer = std::move(callback);
    }
    void Loading() override {}
    void CloseLoading() override {}
    std::vector<std::string> opened, messages;
    PopupMessage::MessageCallback answer;
};

class NoNotes : public NotificationService {
public:
    void RegisterChannel(const NotificationChannel&) override {}
    void SendNotification(const LocalNotification& n) override { sent.push_back(n); }
    void CancelAllNotifications() override {}
    std::vector<LocalNotification> sent;
};

class LocalServicesTest : public TestDataDir {
protected:
    void SetUp() override {
        TestDataDir::SetUp();
        popups = engine::GameObject::Create("PopupManager")->AddComponent<FlowPopups>();
        gm = GameManager::Instance();
        GPManager::UseNotifications(std::make_shared<NoNotes>());
        // One folder for every machine of a test, beside their own data folders, so a slot written
        // through one machine can be listed by the next.
        saves = dir_ / "carried_saves";
    }
    // GPManager keeps the services and notifications statically, so they would outlast the test,
    // and the chooser set in Machine() captures this fixture. Both are let go before the base
    // tear-down runs.
    void TearDown() override {
        GPManager::UseServices(nullptr);
        GPManager::UseNotifications(nullptr);
        TestDataDir::TearDown();
    }
    /// The platform of data folder `name`; its chooser answers with `pick` (none: a new save).
    std::shared_ptr<LocalGameServices> Machine(const std::string& name) {
        auto s = std::make_shared<LocalGameServices>(dir_ / name, saves);
        // The services go in before the manager is created, because the manager's set-up installs
        // its chooser on the services in force.
        GPManager::UseServices(s);
        // The earlier machine's manager is destroyed at once, so two never exist side by side. On
        // the first call gp is still null.
        if (gp) engine::DestroyImmediate(gp->gameObject());
        gp = engine::GameObject::Create("GPManager")->AddComponent<GPManager>();
        // The manager's set-up installs the game's chooser; the test answers in its place.
        s->SetChooser(
            [this](const LocalGameServices::ChooserRequest& r, GameServices::SelectDone done) {
                requests.push_back(r);
                // A selected status without a slot is how the chooser asks for a new save.
                if (pick.empty()) return done(SelectUIStatus::SavedGameSelected, std::nullopt);
                // The services are reached through GPManager instead of capturing s, which would
                // make them hold a shared pointer to themselves through their own chooser.
                bool ok = true;
                for (const SavedGameSlot& slot : GPManager::localServices()->ListSlots(ok))
                    if (slot.filename == pick) return done(SelectUIStatus::SavedGameSelected, slot);
                // A pick that matches no slot in the folder is answered like a closed window.
                done(SelectUIStatus::UserClosedUI, std::nullopt);
            });
        return s;
    }
    // Installs a fresh record as the current game, so nothing of the previous one remains. Tests
    // tell one game from another by the coin value.
    void Record(int coin) {
        auto r = std::make_shared<PlayerData>();
        r->coin = coin;
        r->playTime = 7200;
        gm->SetPlayerData(r);
    }
    std::vector<std::string> SlotNames() {
        bool ok = true;
        std::vector<std::string> names;
        for (const SavedGameSlot& s : GPManager::localServices()->ListSlots(ok))
            names.push_back(s.filename);
        // Sorted so that the expectations don't depend on listing order. The order is textual:
        // Vosk_10 would come before Vosk_2.
        std::sort(names.begin(), names.end());
        return names;
    }

    engine::Runtime rt;
    FlowPopups* popups = nullptr;
    GameManager* gm = nullptr;
    // Null until Machine() is called, so a test that uses gp has to call that first.
    GPManager* gp = nullptr;
    fs::path saves;
    std::string pick;
    std::vector<LocalGameServices::ChooserRequest> requests;
};

TEST_F(LocalServicesTest, ASaveMadeInOneDataFolderLoadsInAnother) {
    auto first = Machine("first");
    Record(777);
    gp->ShowSaveGame();
    ASSERT_EQ(popups->messages, std::vector<std::string>{"success_save_data"});
    // Checked with ASSERT because the next lines index the first request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Select saved game");
    EXPECT_EQ(requests[0].maxDisplay, 5);
    EXPECT_TRUE(requests[0].allowCreate && requests[0].allowDelete);
    EXPECT_TRUE(fs::exists(saves / "Vosk_0.sav"));
    EXPECT_FALSE(fs::exists(saves / "Vosk_0.png")) << "no cover was captured";

    auto second = Machine("second");
    EXPECT_NE(first->profileId(), second->profileId()) << "two data folders, two profiles";
    Record(1);
    // With a pick, the same ShowSaveGame() call loads the slot instead of making one. The current
    // game holds 1 coin, so finding 777 afterwards proves the record came from the shared folder.
    pick = "Vosk_0";
    gp->ShowSaveGame();
    ASSERT_NE(gm->GetPlayerData(), nullptr);
    EXPECT_EQ(gm->GetPlayerData()->coin, 777);
    EXPECT_GE(gm->GetPlayerData()->playTime, 7200);
}

TEST_F(LocalServicesTest, SlotsAreNumberedFromTheFolderAndADeletedIndexIsTakenAgain) {
    auto s = Machine("only");
    Record(5);
    // The pick is empty, so each pass makes a new slot.
    for (int i = 0; i < 3; ++i) gp->ShowSaveGame();
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"Vosk_0", "Vosk_1", "Vosk_2"}));
    // Removing the highest index leaves 0 and 1, so the next save is expected to be 2 again.
    ASSERT_TRUE(s->DeleteSavedGame("Vosk_2"));
    gp->ShowSaveGame();
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"Vosk_0", "Vosk_1", "Vosk_2"}));
    // Removing the lowest leaves a gap that is not filled: 1 and 2 remain and the next save
    // becomes 3, one past the highest.
    ASSERT_TRUE(s->DeleteSavedGame("Vosk_0"));
    gp->ShowSaveGame();
    EXPECT_EQ(SlotNames(), (std::vector<std::string>{"Vosk_1", "Vosk_2", "Vosk_3"}));

    // Names from outside never leave the save folder.
    for (const char* bad : {"../escape", "a/b", "", "Vosk_1.sav", "..\\x"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(LocalGameServices::IsValidSlotName(bad));
        // Starts as Success, so a callback that never runs fails the check below as surely as a
        // wrong status does.
        SavedGameStatus status = SavedGameStatus::Success;
        s->OpenWithAutomaticConflictResolution(
            bad, [&](SavedGameStatus st, SavedGameSlot) { status = st; });
        EXPECT_EQ(status, SavedGameStatus::Failed);
        EXPECT_FALSE(s->DeleteSavedGame(bad));
    }
}

TEST_F(LocalServicesTest, ADamagedSlotOnDiskIsRefusedAndTheCurrentGameStays) {
    Machine("only");
    Record(31);
    gp->ShowSaveGame();
    {
        // The inner block closes the stream, so the bad bytes are in the file before the slot is
        // opened again.
        std::ofstream out(saves / "Vosk_0.sav", std::ios::binary | std::ios::trunc);
        out << "garbage";
    }
    // Differs from the 31 that was saved, so the last check can tell the kept game from a loaded
    // one.
    Record(32);
    pick = "Vosk_0";
    gp->ShowSaveGame();
    // Only the last message counts, since the earlier save may have left its own in the list.
    EXPECT_EQ(popups->messages.back(), "fail_load_data");
    EXPECT_EQ(gm->GetPlayerData()->coin, 32);
}

TEST_F(LocalServicesTest, TheLocalSignInAsksTheQuestionAndKeepsTheAnswer) {
    auto s = std::make_shared<LocalGameServices>(dir_ / "profile", saves);
    int asked = 0;
    bool yes = false;
    // The prompt answers at once with the value yes has at that moment, so changing the variable
    // between calls changes the player's answer.
    s->SetSignInPrompt([&](const std::string& nickname, std::function<void(bool)> answer) {
        EXPECT_FALSE(nickname.empty());
        ++asked;
        answer(yes);
    });
    std::vector<SignInStatus> got;
    auto keep = [&](SignInStatus st) { got.push_back(st); };
    // The five calls in turn: asked and refused, Canceled; not asked a second time, Failed; the
    // always mode asks again, Canceled; asked and accepted, Success; already signed in, Success
    // without a question. That makes three questions.
    s->Authenticate(SignInInteractivity::CanPromptOnce, keep);
    s->Authenticate(SignInInteractivity::CanPromptOnce, keep);
    s->Authenticate(SignInInteractivity::CanPromptAlways, keep);
    yes = true;
    s->Authenticate(SignInInteractivity::CanPromptAlways, keep);
    s->Authenticate(SignInInteractivity::CanPromptOnce, keep);
    EXPECT_EQ(got, (std::vector<SignInStatus>{SignInStatus::Canceled, SignInStatus::Failed,
                                              SignInStatus::Canceled, SignInStatus::Success,
                                              SignInStatus::Success}));
    EXPECT_EQ(asked, 3) << "once per run in the prompt-once mode; none once signed in";
    std::string code = s->GetServerAuthCode();
    EXPECT_FALSE(code.empty());
    EXPECT_NE(code, s->GetServerAuthCode()) << "a fresh code each time";

    // The next run is signed in at once, as the same player.
    LocalGameServices again(dir_ / "profile", saves);
    EXPECT_TRUE(again.IsAuthenticated());
    EXPECT_EQ(again.profileId(), s->profileId());
    again.SignOut();
    EXPECT_TRUE(again.GetServerAuthCode().empty());
    // A third instance over the same folder shows that the sign-out was kept on disk and not just
    // in memory.
    EXPECT_FALSE(LocalGameServices(dir_ / "profile", saves).IsAuthenticated());
}

TEST_F(LocalServicesTest, ProgressAndBestScoresAreKeptAndNeverGoBack) {
    {
        // This instance is gone before the next one opens, so the values checked below must come
        // from the data folder.
        LocalGameServices s(dir_ / "p", saves);
        s.DefineAchievements({"a", "b"});
        s.ReportProgress("a", 40);
        // A lower report leaves the 40 in place; the 250 below is held at 100 and counts as
        // completed. The id nobody was never defined, so it gets no entry in the list.
        s.ReportProgress("a", 20);
        s.ReportProgress("b", 250);
        s.ReportProgress("nobody", 50);
        s.ReportScore(10, "kills");
        s.ReportScore(7, "kills");
        s.ReportScore(3, "waves");
    }
    LocalGameServices s(dir_ / "p", saves);
    s.DefineAchievements({"a", "b"});
    std::vector<PlatformAchievement> list = s.Achievements();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].percentCompleted, 40);
    EXPECT_FALSE(list[0].completed);
    EXPECT_EQ(list[1].percentCompleted, 100);
    EXPECT_TRUE(list[1].completed);
    EXPECT_EQ(s.bestScores(), (std::map<std::string, int64_t>{{"kills", 10}, {"waves", 3}}));
}

TEST_F(LocalServicesTest, TheGameScreensShowWhatWasReportedBeforeTheyOpen) {
    TextManager::Instance();
    auto s = Machine("screens");
    using T = GPManager::AchievementsData::Type;
    // Each entry pairs an id with a type and the total to reach. With the record below, 250 kills
    // show as 100 of 100, and 5 of 10 waves as 50 percent.
    gp->achievementsDatas = {{"kills", T::KILL_ZOMBIE, 100}, {"waves", T::STAGE_CLEAR, 10}};
    gp->killLeaderboardId = "board_kills";
    gp->stageLeaderboardId = "board_waves";
    gp->Initialze();
    s->SetSignInPrompt([](const std::string&, std::function<void(bool)> answer) { answer(true); });
    Record(0);
    gm->GetPlayerData()->comulativeKills = 250;
    gm->GetPlayerData()->currentWaves = 5;
    gm->GetPlayerData()->clearWaves = 4;

    gp->ShowAchievements();  // signs in first; no screen yet
    EXPECT_TRUE(popups->opened.empty());
    gp->ShowAchievements();
    gp->ShowLeaderboards();
    EXPECT_EQ(popups->opened, (std::vector<std::string>{"achievements", "leaderboards"}));

    auto* screen = engine::GameObject::Create("screen")->AddComponent<PopupGameServices>();
    // Builds the expected line from the same text table as the screen, so the test holds whatever
    // wording is in force.
    auto line = [](const char* key, int reached, int total, int percent) {
        return TextFormat::Format(TextManager::Get(key), reached, total) + "   " +
               std::to_string(percent) + "%";
    };
    EXPECT_EQ(screen->Lines(),
              (std::vector<std::string>{line("achievement_kill_zombie", 100, 100, 100),
                                        line("achievement_stage_clear", 5, 10, 50)}));
    // The same component is switched over, as Lines() follows the kind set at the time of the
    // call.
    screen->kind = PopupGameServices::Kind::LEADERBOARDS;
    EXPECT_EQ(screen->Lines(),
              (std::vector<std::string>{
                  TextManager::Get("leaderboard_kills") + ":   250   " + s->nickname(),
                  TextManager::Get("leaderboard_waves") + ":   4   " + s->nickname()}));
}

// ---- the notification plan --------------------------------------------------------------------

using BT = Building::Type;

class NotificationPlanTest : public test::RosterTest {
protected:
    void SetUp() override {
        RosterTest::SetUp();
        TextManager::Instance();  // the table in force for the plan and the expectations alike
        GPManager::UseServices(std::make_shared<LocalGameServices>(dir_, dir_ / "saves"));
        GPManager::UseNotifications(std::make_shared<NoNotes>());
        gp = engine::GameObject::Create("GPManager")->AddComponent<GPManager>();
        gp->notiCompleteHeal = gp->notiCompleteUpgrade = gp->notiCompleteProduce =
            gp->notiCompleteScavenger = true;
    }
    void TearDown() override {
        GPManager::UseServices(nullptr);
        GPManager::UseNotifications(nullptr);
        RosterTest::TearDown();
    }
    // Puts a building under construction with `left` seconds to go. The finish time is absolute,
    // and Feed() comes last so that it sees the changed record.
    void Upgrading(BT type, int64_t left) {
        SetBuilding(type, 2, Building::State::BUILDING);
        player().buildingDatas[static_cast<int>(type)].finishTime = GameClock::CurrentTime() + left;
        Feed();
    }
    /// The text the notification of building `type` shows, from the table in force.
    std::string Upgraded(BT type) {
        return TextFormat::Format(TextManager::Get("noti_complete_upgrade"), bm->GetName(type));
    }
    GPManager* gp = nullptr;
};

TEST_F(NotificationPlanTest, ATownWithAHealAndTwoUpgradesPlansOneNotificationEach) {
    bm->bedSlots = {0, 1, 2};
    bm->bedUseFoods = {10, 20};
    SetBuilding(BT::HOSPITAL, 1);
    Save(101, 1, 50);
    FeedRoster();
    player().hasResources[Resource::Type::FOOD] = 100;
    ASSERT_TRUE(roster->HealCharacter(*roster->GetData(101), 10));
    int heal = gm->GetHealTotalTime();
    // A heal without time left would be due already, like the sawmill below, and could not be
    // expected in the plan.
    ASSERT_GT(heal, 0);
    Upgrading(BT::FARM, 300);
    Upgrading(BT::MINE, 900);
    Upgrading(BT::SAWMILL, 0);  // due already: nothing to tell

    std::vector<GPManager::PlannedNotification> plan = gp->PlanNotifications(false);
    // One heal, the farm and the mine; the sawmill has 0 seconds left and is dropped.
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[0].text, TextManager::Get("noti_complete_heal"));
    EXPECT_EQ(plan[0].seconds, heal);
    // Compared as a map, so the two upgrades may come in either order. Equal texts would fall
    // together into one entry, which is why they are also checked to differ.
    std::map<std::string, int64_t> upgrades{{plan[1].text, plan[1].seconds},
                                            {plan[2].text, plan[2].seconds}};
    EXPECT_EQ(upgrades, (std::map<std::string, int64_t>{{Upgraded(BT::FARM), 300},
                                                        {Upgraded(BT::MINE), 900}}));
    EXPECT_NE(Upgraded(BT::FARM), Upgraded(BT::MINE)) << "each names its own building";
    for (const auto& p : plan) EXPECT_EQ(p.title, TextManager::Get("title"));

    EXPECT_TRUE(gp->PlanNotifications(true).empty()) << "none in the title outside test mode";
    // The other two kinds stay switched on, but this town has nothing of theirs to announce.
    gp->notiCompleteHeal = gp->notiCompleteUpgrade = false;
    EXPECT_TRUE(gp->PlanNotifications(false).empty()) << "every kind can be switched off";
}

}  // namespace
