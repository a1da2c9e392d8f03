// The game services over a scripted platform: the title and options sign-ins with the skip
// preference and the hand-off to the hosted database, achievement and leaderboard reports, the
// saved-game flow (new slot index, failures, damaged slots, what reaches the log), the cover
// cut and the notification plan.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "foundation/DevLog.h"
#include "foundation/SaveCipher.h"
#include "foundation/TestDataDir.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/PrefsKey.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/Prefs.h"
#include "services/CloudManager.h"
#include "services/EmbeddedArenaStore.h"
#include "services/GPManager.h"
#include "ui/PopupManager.h"

using namespace vosk;

namespace {

// Makes a slot as the chooser or the slot list would hand it over. By default it is closed, which
// is the case where the manager has to open it by name before reading.
SavedGameSlot GpSlot(const std::string& filename, bool isOpen = false) {
    SavedGameSlot slot;
    slot.filename = filename;
    slot.isOpen = isOpen;
    return slot;
}

// Records what would be shown and displays nothing, so the tests can check messages by their text
// and see whether the loading overlay was closed again.
class Popups : public PopupManager {
public:
    Popup* Open(const std::string& name) override {
        opened.push_back(name);
        // No popup object is ever handed out, so code under test cannot count on getting one.
        return nullptr;
    }
    void Message(const std::string& msg, bool, PopupMessage::MessageCallback callback) override {
        messages.push_back(msg);
        // The callback is stored and not run, so a message never answers itself.
        answer = std::move(callback);
    }
    // A counter and not a flag: after balanced calls it is 0, a forgotten close leaves it above 0
    // and a surplus close takes it below, so a check for 0 catches both.
    void Loading() override { ++loading; }
    void CloseLoading() override { --loading; }
    void UpdateAllPopup() override { ++updates; }
    std::vector<std::string> opened, messages;
    PopupMessage::MessageCallback answer;
    int loading = 0, updates = 0;
};

// The scripted platform. Tests set the answers in its public fields and read back what was asked
// of it. Each callback runs before the call returns, so a whole sign-in or saved-game flow through
// it can be checked on the next line.
class FakeServices : public GameServices {
public:
    void Authenticate(SignInInteractivity mode, std::function<void(SignInStatus)> done) override {
        asked.push_back(mode);
        // Only a success changes the flag. A cancel or failure leaves an earlier sign-in standing,
        // so tests reset authenticated by hand when they need a signed-out player.
        if (answer == SignInStatus::Success) authenticated = true;
        done(answer);
    }
    std::string GetServerAuthCode() override {
        // Each request gives a different code, code_1, then code_2, so a test can tell that a
        // fresh code alone does not cause another sign-in. Signed out, the code is empty.
        return authenticated ? "code_" + std::to_string(++codes) : std::string();
    }
    bool IsAuthenticated() const override { return authenticated; }
    void SignOut() override { authenticated = false; }
    void LoadAchievements(std::function<void(std::vector<PlatformAchievement>)> done) override {
        done(achievements);
    }
    void ReportProgress(const std::string& id, double percent) override {
        progress.push_back({id, percent});
    }
    void ReportScore(int64_t score, const std::string& board) override {
        scores.push_back({board, score});
    }
    void ShowAchievementsUI() override { screens.push_back("achievements"); }
    void ShowLeaderboardUI() override { screens.push_back("leaderboards"); }
    void ShowSelectSavedGameUI(const std::string&, int, bool, bool, SelectDone done) override {
        // An empty chosen stands for the entry that creates a new saved game; otherwise it is the
        // slot the player picked.
        done(choice, chosen);
    }
    void OpenWithAutomaticConflictResolution(const std::string& name, SlotDone done) override {
        // The name is noted whatever openStatus says, so opened lists attempts and not successes.
        opened.push_back(name);
        SavedGameSlot s;
        s.filename = name;
        s.isOpen = true;
        done(openStatus, s);
    }
    // Gives the same bytes for any slot, so a test sets the content through bytes and not by name.
    void ReadBinaryData(const SavedGameSlot&, ReadDone done) override { done(readStatus, bytes); }
    void FetchAllSavedGames(ListDone done) override { done(fetchStatus, slots); }
    void CommitUpdate(const SavedGameSlot& slot, const SavedGameUpdate& update,
                      const std::vector<uint8_t>& b, SlotDone done) override {
        // Recorded before the status is reported, so a commit that is answered with a failure is
        // in the list too.
        commits.push_back({slot.filename, update, b});
        done(commitStatus, slot);
    }

    // All statuses start as a success, and a test changes just the one it is about.
    SignInStatus answer = SignInStatus::Success;
    bool authenticated = false;
    int codes = 0;
    std::vector<SignInInteractivity> asked;
    std::vector<PlatformAchievement> achievements;
    std::vector<std::pair<std::string, double>> progress;
    std::vector<std::pair<std::string, int64_t>> scores;
    std::vector<std::string> screens, opened;
    SelectUIStatus choice = SelectUIStatus::SavedGameSelected;
    std::optional<SavedGameSlot> chosen;
    SavedGameStatus openStatus = SavedGameStatus::Success, readStatus = SavedGameStatus::Success,
                    fetchStatus = SavedGameStatus::Success, commitStatus = SavedGameStatus::Success;
    std::vector<uint8_t> bytes;
    std::vector<SavedGameSlot> slots;
    struct Commit {
        std::string name;
        SavedGameUpdate update;
        std::vector<uint8_t> bytes;
    };
    std::vector<Commit> commits;
};

// Keeps channels and notifications in lists instead of passing them to a device. Cancelling only
// counts and does not empty sent, so sends and cancels can be checked apart.
class Notes : public NotificationService {
public:
    void RegisterChannel(const NotificationChannel& c) override { channels.push_back(c); }
    void SendNotification(const LocalNotification& n) override { sent.push_back(n); }
    void CancelAllNotifications() override { ++cancels; }
    std::vector<NotificationChannel> channels;
    std::vector<LocalNotification> sent;
    int cancels = 0;
};

/// Counts the hosted database's sign-ins.
class SignInCountingStore : public EmbeddedArenaStore {
public:
    using EmbeddedArenaStore::EmbeddedArenaStore;
    // Counts before passing on to the real store, so an attempt the store turns down is counted as
    // well.
    std::optional<CloudUser> SignIn(const std::string& code) override {
        ++signIns;
        return EmbeddedArenaStore::SignIn(code);
    }
    // Atomic, so that reading it on the test's thread is sound wherever the sign-in ran. The tests
    // call Flush first, to read it after the queued work.
    std::atomic<int> signIns{0};
};

// Sets a GPManager between scripted services, recorded popups and recorded notifications. The
// hosted database is left out until a test calls WithCloud, so store and cloud are null in the
// others.
class GPManagerTest : public TestDataDir {
protected:
    void SetUp() override {
        TestDataDir::SetUp();
        popups = engine::GameObject::Create("PopupManager")->AddComponent<Popups>();
        gm = GameManager::Instance();
        // Both fakes are set before the GPManager component is created, so whatever it asks for
        // while starting up, such as a notification channel, already goes to them.
        GPManager::UseServices(fake);
        GPManager::UseNotifications(notes);
        gp = engine::GameObject::Create("GPManager")->AddComponent<GPManager>();
    }
    void TearDown() override {
        // One test installs a sink that refers to its local list. Clearing it here first, even
        // when a test ended early, keeps a later log line from writing into that dead list.
        DevLog::SetLogSink({});
        GPManager::UseServices(nullptr);
        GPManager::UseNotifications(nullptr);
        TestDataDir::TearDown();
    }
    void WithCloud() {
        // A new store for each call, so its sign-in count starts at 0.
        store = std::make_shared<SignInCountingStore>(":memory:");
        cloud = CloudManager::Instance();
        cloud->UseBackend(store);
    }
    // Tells three states apart: nothing stored, a stored 0 and a stored 1. GetInt alone could not
    // separate a missing key from its default.
    std::optional<int> Skip() {
        if (!engine::Prefs::HasKey(PrefsKey::GMS_LOGIN_SKIP)) return std::nullopt;
        return engine::Prefs::GetInt(PrefsKey::GMS_LOGIN_SKIP);
    }

    // Declared first, so it exists before SetUp creates any game object and is destroyed after the
    // other members. The raw pointers below refer to objects this fixture does not delete itself.
    engine::Runtime rt;
    Popups* popups = nullptr;
    GameManager* gm = nullptr;
    GPManager* gp = nullptr;
    std::shared_ptr<FakeServices> fake = std::make_shared<FakeServices>();
    std::shared_ptr<Notes> notes = std::make_shared<Notes>();
    std::shared_ptr<SignInCountingStore> store;
    CloudManager* cloud = nullptr;
};

// Each row starts from a stored preference and a scripted answer, then checks the prompt, the
// preference afterwards and the number of database sign-ins. A record must be present at the end
// whatever the outcome.
TEST_F(GPManagerTest, TheTitleSignInFollowsTheSkipPreferenceAndAlwaysGoesOnWithARecord) {
    struct Case {
        const char* name;
        // An empty optional means the key does not exist, which is a different state from a stored
        // 0.
        std::optional<int> skipBefore;
        SignInStatus answer;
        bool cloud;
        bool prompts;
        std::optional<int> skipAfter;
        int cloudSignIns;
    };
    // A stored 1 suppresses the prompt: the second row is scripted to succeed, yet nothing is
    // asked and the 1 stays. A cancel stores 1, a success stores 0, and any other failure leaves
    // what was there. The code goes on to the database only after a success with a database
    // present.
    const Case cases[] = {
        {"first start, cancelled", std::nullopt, SignInStatus::Canceled, false, true, 1, 0},
        {"cancelled before: no prompt", 1, SignInStatus::Success, true, false, 1, 0},
        {"success without a hosted database", std::nullopt, SignInStatus::Success, false, true, 0,
         0},
        {"success hands the code on", 0, SignInStatus::Success, true, true, 0, 1},
        {"another failure stores nothing", std::nullopt, SignInStatus::Failed, true, true,
         std::nullopt, 0},
        {"another failure keeps a 0", 0, SignInStatus::Failed, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one fixture, so the preference, the list of prompts and the signed-in
        // flag are put back by hand before each.
        engine::Prefs::DeleteKey(PrefsKey::GMS_LOGIN_SKIP);
        if (c.skipBefore) engine::Prefs::SetInt(PrefsKey::GMS_LOGIN_SKIP, *c.skipBefore);
        fake->asked.clear();
        fake->authenticated = false;
        fake->answer = c.answer;
        if (c.cloud) WithCloud();
        // Starting without a record makes sure that the one found below came from this sign-in.
        gm->SetPlayerData(nullptr);

        gp->SignInGamePlayService();
        // Lets the queued database work finish before the sign-ins are counted.
        if (cloud) cloud->Flush();

        EXPECT_EQ(fake->asked.size(), c.prompts ? 1u : 0u);
        if (c.prompts) {
            EXPECT_EQ(fake->asked[0], SignInInteractivity::CanPromptOnce);
        }
        EXPECT_EQ(Skip(), c.skipAfter);
        EXPECT_EQ(store ? store->signIns.load() : 0, c.cloudSignIns);
        EXPECT_NE(gm->GetPlayerData(), nullptr) << "the stored record is loaded, or a new one";
        EXPECT_EQ(popups->loading, 0) << "the loading overlay is closed on every outcome";
        // Removes the database object so that a following row without one really has none. The
        // pointer and the store are cleared with it, as the checks above use them to tell whether
        // a database is in play.
        if (cloud) engine::DestroyImmediate(cloud->gameObject());
        cloud = nullptr;
        store.reset();
    }
}

// Follows a run of cancelled forced sign-ins. The first two ask with CanPromptAlways and the third
// falls back to CanPromptOnce; a success in between gives the player two such prompts again.
TEST_F(GPManagerTest, AForcedSignInPromptsOnceMoreAfterACancelAndNoMore) {
    fake->answer = SignInStatus::Canceled;
    gp->SignInNoSilent(true);
    gp->SignInNoSilent(true);
    gp->SignInNoSilent(true);
    using M = SignInInteractivity;
    EXPECT_EQ(fake->asked,
              (std::vector<M>{M::CanPromptAlways, M::CanPromptAlways, M::CanPromptOnce}));
    EXPECT_EQ(Skip(), 1);
    EXPECT_EQ(popups->updates, 3);
    EXPECT_EQ(popups->loading, 0);

    // A success starts afresh.
    fake->answer = SignInStatus::Success;
    gp->SignInNoSilent(true);
    EXPECT_EQ(Skip(), 0);
    // The success before left the flag set, so the player is signed out by hand. Clearing asked
    // then leaves just the prompts of the second run to compare.
    fake->authenticated = false;
    fake->answer = SignInStatus::Canceled;
    fake->asked.clear();
    gp->SignInNoSilent(true);
    gp->SignInNoSilent(true);
    EXPECT_EQ(fake->asked, (std::vector<M>{M::CanPromptAlways, M::CanPromptAlways}));
}

TEST_F(GPManagerTest, ASignedInPlayerIsNotSignedInToTheHostedDatabaseAgain) {
    WithCloud();
    // The first sign-in reaches both the game services and the database, which the assertion below
    // confirms before the repeats are tried.
    gp->SignInNoSilent(true);
    cloud->Flush();
    ASSERT_TRUE(cloud->IsSignedIn());
    gp->SignInNoSilent(true);
    // The unforced form must not sign in again either.
    gp->SignInNoSilent(false);
    cloud->Flush();
    EXPECT_EQ(store->signIns.load(), 1) << "a new code does not sign in again";

    // Signing out of both lets the next sign-in through.
    gp->SignOutFlow();
    EXPECT_FALSE(gp->IsLoginGMS());
    EXPECT_FALSE(cloud->IsSignedIn());
    // With both sides signed out, this call has to go through to the database, which raises the
    // count from 1 to 2.
    gp->SignInNoSilent(true);
    cloud->Flush();
    EXPECT_EQ(store->signIns.load(), 2);
    EXPECT_EQ(Skip(), 0) << "signing out keeps the preference";
    // The database object is removed while the runtime and the store still exist.
    engine::DestroyImmediate(cloud->gameObject());
}

// The result is count / totalStep * 100, kept between 0 and 100: 49 of 50 gives 98, 250 of 100
// stops at 100 and -5 of 10 gives 0. A row of type NONE stays at 0 even with 10 of 10.
TEST_F(GPManagerTest, AchievementProgressIsTheRatioCappedAt100) {
    using T = GPManager::AchievementsData::Type;
    struct Case {
        T type;
        int totalStep, count;
        double percent;
    };
    const Case cases[] = {
        {T::KILL_ZOMBIE, 100, 250, 100}, {T::KILL_ZOMBIE, 100, 99, 99},
        {T::STAGE_CLEAR, 50, 49, 98},    {T::COLLECT_CHARACTER, 3, 1, 100.0 / 3},
        {T::KILL_ZOMBIE, 10, 0, 0},      {T::NONE, 10, 10, 0},
        {T::KILL_ZOMBIE, 10, -5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " of " + std::to_string(c.totalStep));
        EXPECT_DOUBLE_EQ(GPManager::AchievementProgress({"a", c.type, c.totalStep}, c.count),
                         c.percent);
    }
}

TEST_F(GPManagerTest, AchievementsReportOpenRowsByTheirCountsAndRefuseRowsWithoutSteps) {
    using T = GPManager::AchievementsData::Type;
    gp->achievementsDatas = {{"kills", T::KILL_ZOMBIE, 100},
                             {"waves", T::STAGE_CLEAR, 20},
                             {"broken", T::KILL_ZOMBIE, 0},
                             {"done", T::KILL_ZOMBIE, 10}};
    // Called by hand because the component was created in SetUp, before these rows were assigned.
    // It drops "broken", whose 0 steps would otherwise be a divisor.
    gp->Initialze();
    ASSERT_EQ(gp->achievementsDatas.size(), 3u) << "a row without a positive step is left out";

    // The platform's list decides what is still open. "done" is already complete there, "unknown"
    // has no local row, and "broken" is open on the platform but was dropped locally.
    fake->achievements = {{"kills", false, 10},
                          {"waves", false, 0},
                          {"done", true, 100},
                          {"unknown", false, 0},
                          {"broken", false, 0}};
    fake->authenticated = true;
    gm->SetPlayerData(std::make_shared<PlayerData>());
    gm->GetPlayerData()->comulativeKills = 250;
    // The wave achievement is measured by currentWaves, so 5 of 20 gives the 25 expected below.
    // The leaderboard test further down uses clearWaves instead.
    gm->GetPlayerData()->currentWaves = 5;
    gp->ShowAchievements();
    EXPECT_EQ(fake->progress,
              (std::vector<std::pair<std::string, double>>{{"kills", 100}, {"waves", 25}}))
        << "completed, unknown and refused rows are not reported";
    EXPECT_EQ(fake->screens, std::vector<std::string>{"achievements"});
}

// Signed out, each call only starts a sign-in and shows nothing. Signed in, the leaderboard call
// reports both scores first-to-last and then opens its screen.
TEST_F(GPManagerTest, TheScreensSignInFirstWhenSignedOutAndReportKillsThenWaves) {
    gm->SetPlayerData(std::make_shared<PlayerData>());
    gm->GetPlayerData()->comulativeKills = 321;
    gm->GetPlayerData()->clearWaves = 12;
    gp->killLeaderboardId = "kills";
    gp->stageLeaderboardId = "waves";

    fake->answer = SignInStatus::Canceled;
    gp->ShowLeaderboards();
    gp->ShowAchievements();
    // Both calls ask, so the cancel of the first does not hold back the prompt of the second.
    EXPECT_EQ(fake->asked, (std::vector<SignInInteractivity>{SignInInteractivity::CanPromptOnce,
                                                             SignInInteractivity::CanPromptOnce}));
    EXPECT_TRUE(fake->screens.empty()) << "no screen opens after that sign-in";
    EXPECT_TRUE(fake->scores.empty());

    // Set directly, which skips the sign-in and leaves the prompts recorded above as they were.
    fake->authenticated = true;
    gp->ShowLeaderboards();
    EXPECT_EQ(fake->scores,
              (std::vector<std::pair<std::string, int64_t>>{{"kills", 321}, {"waves", 12}}));
    EXPECT_EQ(fake->screens, std::vector<std::string>{"leaderboards"});
}

// ---- saved games ------------------------------------------------------------------------------

TEST_F(GPManagerTest, ANewSlotTakesOneAboveTheHighestIndex) {
    auto slots = [](std::vector<std::string> names) {
        std::vector<SavedGameSlot> list;
        for (auto& n : names) list.push_back(GpSlot(n));
        return list;
    };
    EXPECT_EQ(GPManager::NextSlotIndex({}), 0);
    // The gaps at 1 and 2 are not filled: the highest index alone counts, so 0 and 3 give 4 in
    // either order. An empty list starts at 0.
    EXPECT_EQ(GPManager::NextSlotIndex(slots({"Vosk_0", "Vosk_3"})), 4);
    EXPECT_EQ(GPManager::NextSlotIndex(slots({"Vosk_3", "Vosk_0"})), 4);
    // "Vosk_Vosk_7" still counts as 7, so a repeated prefix does not hide the number and the next
    // index is 8. The other three names give no number.
    EXPECT_EQ(GPManager::NextSlotIndex(slots({"Vosk_Vosk_7", "other", "Vosk_", "Vosk_x1"})), 8)
        << "names that are not a whole number are passed over";
}

// Follows a save from the chooser to the commit: slots 0 and 3 exist, so Vosk_4 is opened, and a
// single commit goes into it.
TEST_F(GPManagerTest, SavingWritesTheCipherBytesWithThePlayedTimeIntoTheNextSlot) {
    gm->SetPlayerData(std::make_shared<PlayerData>());
    gm->GetPlayerData()->coin = 4321;
    gm->GetPlayerData()->playTime = 3600;
    fake->slots = {GpSlot("Vosk_0"), GpSlot("Vosk_3")};
    fake->chosen.reset();  // the entry for a new saved game

    gp->ShowSaveGame();
    EXPECT_EQ(fake->opened, std::vector<std::string>{"Vosk_4"});
    ASSERT_EQ(fake->commits.size(), 1u);
    const auto& commit = fake->commits[0];
    // Not an exact 3600, since time played during the test may be added before saving. The next
    // line then requires the slot and the record to carry the same total.
    EXPECT_GE(commit.update.playedTimeSeconds, 3600);
    EXPECT_EQ(commit.update.playedTimeSeconds, gm->GetPlayerData()->playTime);
    EXPECT_FALSE(commit.update.coverPng) << "no cover was ever captured";
    // Only a slash is looked for, so the remaining text of the description can change without
    // failing here.
    EXPECT_NE(commit.update.description.find('/'), std::string::npos);
    std::string bytes(commit.bytes.begin(), commit.bytes.end());
    // The slot holds the cipher's raw bytes, while the local save holds the same bytes as Base64
    // text. The comparison works only as long as Encrypt gives the same text for the same input.
    EXPECT_EQ(SaveCipher::Base64Encode(bytes),
              SaveCipher::Encrypt(PlayerDataToJson(*gm->GetPlayerData())))
        << "the slot's Base64 is the local save's text";
    EXPECT_EQ(popups->messages, std::vector<std::string>{"success_save_data"});
    EXPECT_EQ(popups->loading, 0);

    // The same save with a refused commit must end in the failure message and still close the
    // overlay.
    fake->commitStatus = SavedGameStatus::Failed;
    gp->ShowSaveGame();
    EXPECT_EQ(popups->messages.back(), "fail_save_data");
    EXPECT_EQ(popups->loading, 0);
}

TEST_F(GPManagerTest, AFailedSlotListStopsWithAMessageAndOpensNoSlot) {
    gm->SetPlayerData(std::make_shared<PlayerData>());
    // An empty list together with a failed status is the risky pair: taken as a real answer, it
    // would lead to index 0.
    fake->slots.clear();
    fake->fetchStatus = SavedGameStatus::Failed;
    gp->ShowSaveGame();
    EXPECT_TRUE(fake->opened.empty()) << "slot 0 may exist: it is never opened blindly";
    EXPECT_TRUE(fake->commits.empty());
    EXPECT_EQ(popups->messages, std::vector<std::string>{"fail_save_data"});
    EXPECT_EQ(popups->loading, 0);

    // A closed chooser does nothing at all, not even the overlay.
    fake->choice = SelectUIStatus::UserClosedUI;
    gp->ShowSaveGame();
    // The list is still set to fail, so going on past the closed chooser would have added a second
    // failure message. The count staying at 1 shows that the flow stopped there.
    EXPECT_EQ(popups->messages.size(), 1u);
}

// Each kind of damage must end in one failure message, with the current record left alone and the
// overlay closed.
TEST_F(GPManagerTest, ADamagedSlotIsRefusedAndTheRecordStays) {
    auto current = std::make_shared<PlayerData>();
    // A marker value that none of the damaged slots contains.
    current->coin = 55;
    gm->SetPlayerData(current);
    std::string good = SaveCipher::EncryptBytes(PlayerDataToJson(PlayerData()));
    std::string notJson = SaveCipher::EncryptBytes("{\"coin\": ");
    // Decrypts and parses well, but a negative coin count breaks the rules for a record, so the
    // refusal has to come from the check of the values.
    std::string negative = SaveCipher::EncryptBytes("{\"coin\": -5}");
    // The entries fail at different depths, from no bytes at all, through broken cipher data and
    // broken JSON, to valid JSON that is no usable record.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"empty", ""},
        {"not the cipher", "not a cipher at all"},
        {"cut short", good.substr(0, good.size() - 3)},
        {"not JSON", notJson},
        {"not a record", negative},
        {"null", SaveCipher::EncryptBytes("null")},
    };
    // The slot is already open, and the chosen slot means loading, so the flow goes to reading the
    // bytes.
    fake->chosen = GpSlot("Vosk_0", true);
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        popups->messages.clear();
        fake->bytes.assign(bytes.begin(), bytes.end());
        gp->ShowSaveGame();
        EXPECT_EQ(popups->messages, std::vector<std::string>{"fail_load_data"});
        // Compares the object itself, so an equal replacement would fail as well. The coin check
        // after it catches a load that wrote into the current record before giving up.
        EXPECT_EQ(gm->GetPlayerData(), current.get());
        EXPECT_EQ(gm->GetPlayerData()->coin, 55);
        EXPECT_EQ(popups->loading, 0);
    }
}

// Loads a slot while two listeners collect the log, then searches each collected line for the
// start of the saved text.
TEST_F(GPManagerTest, LoadingInTheTitleTakesTheSlotAtOnceAndTheSavedTextNeverReachesTheLog) {
    std::vector<std::string> lines;
    // Log text can leave by two routes, the DevLog sink and the engine's own listeners, so both
    // are gathered into one list.
    DevLog::SetLogSink([&](std::string_view text, bool) { lines.emplace_back(text); });
    int listener = engine::Debug::AddLogListener(
        [&](const std::string& m, const std::string&, engine::LogType) { lines.push_back(m); });

    PlayerData saved;
    saved.coin = 9876;
    std::vector<uint8_t> bytes = GPManager::SaveBytes(saved);
    // Kept as Base64 because that is the readable form in which the save could turn up in a log
    // line.
    std::string base64 = SaveCipher::Base64Encode(std::string(bytes.begin(), bytes.end()));
    fake->bytes = bytes;
    // A closed slot, so the manager has to open it by name before it can read.
    fake->chosen = GpSlot("Vosk_2");
    auto current = std::make_shared<PlayerData>();
    current->coin = 1;
    gm->SetPlayerData(current);

    // In the title a load is taken at once; elsewhere it asks. The title is this test's scene,
    // so the question is reached through the town's path by hand.
    ASSERT_EQ(gm->CurrentScene(), GameManager::Scene::TITLE);
    gp->ShowSaveGame();
    EXPECT_EQ(fake->opened, std::vector<std::string>{"Vosk_2"}) << "a closed slot is opened";
    EXPECT_EQ(gm->GetPlayerData()->coin, 9876);
    EXPECT_EQ(popups->loading, 0);

    // The listener refers to the local list, so it is removed before that list goes away.
    engine::Debug::RemoveLogListener(listener);
    // The first 24 characters are enough to recognise the save, and a log line that shortened the
    // text would still be caught.
    for (const std::string& l : lines)
        EXPECT_EQ(l.find(base64.substr(0, 24)), std::string::npos) << l;
}

// ---- cover and notifications ------------------------------------------------------------------

TEST_F(GPManagerTest, TheCoverIsCutFromTheTopAndClampedToTheCapture) {
    // Each pixel's red holds its column and its green holds its row, so a cut taken from the wrong
    // place shows in the colours. The half-transparent alpha lets the test see that the cover is
    // made opaque.
    engine::Texture2D capture(100, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            capture.SetPixel(x, y, engine::Color(x / 100.f, y / 50.f, 0, 0.5f));
    // 100 wide asks for 68 rows; the capture has 50.
    auto cover = GPManager::CutCover(capture, 100);
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->width(), 100);
    EXPECT_EQ(cover->height(), 50);
    EXPECT_EQ(cover->GetPixel(7, 0).r, capture.GetPixel(7, 0).r);
    EXPECT_EQ(cover->GetPixel(7, 49).g, capture.GetPixel(7, 49).g);
    EXPECT_EQ(cover->GetPixel(7, 49).a, 1.f) << "the cover has no transparency";

    engine::Texture2D tall(1024, 1000);
    auto cut = GPManager::CutCover(tall, 1024);
    ASSERT_TRUE(cut);
    // The height is 700 rows for a width of 1024. In the same ratio a width of 100 gives 100 * 700
    // / 1024 = 68.36, the 68 rows mentioned above, which were then limited to the capture's 50.
    EXPECT_EQ(cut->height(), 700);
    // An empty capture gives no cover at all, not a texture of size zero.
    EXPECT_FALSE(GPManager::CutCover(engine::Texture2D(0, 0), 1024));
}

TEST_F(GPManagerTest, PauseSchedulesOnlyWhenSwitchedOnAndResumeAlwaysCancels) {
    gm->TESTMODE = true;  // the test notification is sent even in the title
    // Declared outside the loop because the checks on the fire time after it need the values of
    // the last case.
    std::chrono::system_clock::time_point before, after;
    // Only a stored 1 switches notifications on; a missing key, 0 and 2 all count as off. The case
    // with 1 must stay last, as the checks after the loop read the notification it leaves behind.
    const std::vector<std::pair<std::optional<int>, size_t>> cases = {
        {std::nullopt, 0}, {0, 0}, {2, 0}, {1, 1}};
    for (const auto& [push, sent] : cases) {
        notes->sent.clear();
        engine::Prefs::DeleteKey(PrefsKey::LOCAL_PUSH);
        if (push) engine::Prefs::SetInt(PrefsKey::LOCAL_PUSH, *push);
        before = std::chrono::system_clock::now();
        gp->OnApplicationPause(true);
        // The moment of scheduling is not known exactly, so it is enclosed between two clock
        // readings. The fire time must lie from before + 5 s to after + 5 s.
        after = std::chrono::system_clock::now();
        EXPECT_EQ(notes->sent.size(), sent);
    }
    // Fatal, because the following checks index sent[0].
    ASSERT_EQ(notes->sent.size(), 1u);
    EXPECT_EQ(notes->sent[0].title, "SomeTitle");
    EXPECT_EQ(notes->sent[0].channelId, "channel_id");
    EXPECT_EQ(notes->sent[0].smallIcon, "icon_0");
    EXPECT_GE(notes->sent[0].fireTime, before + std::chrono::seconds(5)) << "on the device clock";
    EXPECT_LE(notes->sent[0].fireTime, after + std::chrono::seconds(5));

    // Compared with the count at this point, so cancels made during the pauses above do not
    // matter.
    int cancels = notes->cancels;
    // Switched off on purpose: coming back must cancel even then, since a notification may have
    // been scheduled while it was on.
    engine::Prefs::SetInt(PrefsKey::LOCAL_PUSH, 0);
    gp->OnApplicationPause(false);
    EXPECT_EQ(notes->cancels, cancels + 1);
    gm->TESTMODE = false;

    // Nothing in this test's body registers a channel, so one must have come from the manager
    // itself. Its id has to match the channelId of the notification checked above.
    ASSERT_FALSE(notes->channels.empty());
    EXPECT_EQ(notes->channels[0].id, "channel_id");
    EXPECT_EQ(notes->channels[0].name, "Default Channel");
    EXPECT_EQ(notes->channels[0].importance, 4);
}

}  // namespace
