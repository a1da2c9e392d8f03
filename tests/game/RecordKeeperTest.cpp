/*
 * Runs a RecordKeeper against a temporary data folder, a small set of design rows and a clock the
 * tests move by hand. A test usually fills a PlayerData and passes it to Adopt, which completes
 * and corrects that same object, then reads the object or its stored copy. Design data has to be
 * adopted before a record, because the free survivors, number limits and research come from its
 * rows. The store, the background writer and the clock hooks are shared by the whole process, so
 * stored data is read after a flush and the hooks are taken out again in TearDown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>

#include "foundation/GameClock.h"
#include "foundation/RecordWriter.h"
#include "foundation/SaveCipher.h"
#include "foundation/TestDataDir.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/EconomyFixture.h"
#include "game/ErrorLog.h"
#include "game/GameFlags.h"
#include "game/PlayerData.h"
#include "game/PrefsKey.h"
#include "game/Promotions.h"
#include "game/RecordKeeper.h"
#include "game/RecordRanges.h"
#include "game/SaveManager.h"
#include "game/ScreenLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/device/Prefs.h"
#include "town/BuildingManager.h"
#include "ui/GameUIManager.h"

using namespace vosk;

namespace {

// Provides a keeper with its helpers and no host component, so its saves do not wait for a frame
// to end.
struct RecordKeeperTest : TestDataDir {
    void SetUp() override {
        TestDataDir::SetUp();
        auto design = std::make_shared<GameData>();
        // The cost decides who joins a new game: 101, 102 and 104 cost nothing, 103 costs 500.
        auto model = [](int id, int cost) {
            Character::ModelData m;
            m.id = id;
            m.cost = cost;
            m.hp = 100;
            m.path = "s" + std::to_string(id);
            return m;
        };
        design->characterDatas = {model(101, 0), model(102, 0), model(103, 500), model(104, 0)};
        // The last number is the level from which the row is unlocked. The wall has two levels, so
        // a test can tell research of the object from research of each row.
        auto mech = [](int id, const char* path, int level, int unlock) {
            Obstacle::ModelData m;
            m.id = id;
            m.path = path;
            m.level = level;
            m.unlockLevel = unlock;
            m.hp = 10;
            return m;
        };
        design->obstacleDatas = {mech(1, "wall", 1, 1), mech(2, "wall", 2, 2), mech(3, "gun", 1, 3),
                                 mech(4, "cannon", 1, 4)};
        keeper.AdoptDesignData(design);
        // Only two cells for three free survivors, so one of them must be left without a place.
        keeper.deckOrder = {"0_0", "1_0"};
        // A zero offset makes the day follow UTC, so the expected day keys do not depend on the
        // machine's time zone.
        TimeZone::SetOffsetForTests([](int64_t) { return 0; });
        // The clock reads the member at each call, so setting it moves the time. It also holds a
        // pointer to this fixture and must be removed before the fixture is gone.
        GameClock::SetNetworkClock([this] { return now; });
    }
    void TearDown() override {
        GameClock::SetNetworkClock({});
        TimeZone::SetOffsetForTests({});
        TestDataDir::TearDown();
    }
    PlayerData& player() { return *keeper.playerData(); }
    // Flushes the writer first, so a save already handed over is in the store. The result is empty
    // if the stored text is not a readable record.
    std::optional<PlayerData> Stored() {
        SaveManager::Flush();
        return PlayerDataFromJson(
            SaveCipher::Decrypt(engine::Prefs::GetString(PrefsKey::PLAYERDATA)));
    }

    // The order matters: the keeper is built from the flags, the log and the promotions, so they
    // have to be made before it and destroyed after it.
    engine::Runtime rt;
    GameFlags flags;
    Promotions promotions;
    ScreenLog log{{}, flags};  // no display
    RecordKeeper keeper{flags, log, promotions};
    // 1 March is day 31 + 28 + 1 = 60 of 2026, which gives the day key 2026_60.
    DateTime now = DateTime::FromCivil(2026, 3, 1, 12, 0, 0);
};

TEST_F(RecordKeeperTest, AdoptingANewGameAddsTheFreeSurvivorsOnTheDeck) {
    keeper.Adopt(std::make_shared<PlayerData>());
    PlayerData& p = player();
    EXPECT_EQ(p.characterDatas.size(), 3u);
    EXPECT_EQ(p.characterDatas.at(104).level, 1);
    EXPECT_FALSE(p.characterDatas.count(103));
    EXPECT_EQ(p.currentDeck.at("0_0").deployId, 101);
    EXPECT_EQ(p.currentDeck.at("1_0").deployId, 102);
    EXPECT_EQ(p.currentDeck.at("1_0").type, DeployType::CHARACTER);
    EXPECT_EQ(p.characterDatas.at(102).deploy, "1_0");
    // Survivor 104 joined the roster but found no free cell in the deck order.
    EXPECT_FALSE(p.currentDeck.count("2_0"));
    EXPECT_EQ(p.hasResources.at(Resource::Type::HP_KIT), 10) << "present entries are left alone";

    auto old = std::make_shared<PlayerData>();
    // Any entry makes the roster count as not empty, even an id that has no design row.
    old->characterDatas[150].level = 2;
    old->hasResources.erase(Resource::Type::HP_KIT);
    // A stored 0 means the player has used them up. Only the missing HP_KIT entry is filled in,
    // with 3.
    old->hasResources[Resource::Type::MECHANIC_KIT] = 0;
    // Being in wave 12 means that 11 were cleared, so the stored 3 is raised to 11.
    old->currentWaves = 12;
    old->clearWaves = 3;
    keeper.Adopt(old);
    // The keeper takes over the object it was given, not a copy, so the checks below read the
    // completed record through the old pointer.
    EXPECT_EQ(keeper.playerData(), old);
    EXPECT_EQ(old->characterDatas.size(), 1u) << "a roster that is not empty gets no survivor";
    EXPECT_EQ(old->hasResources.at(Resource::Type::HP_KIT), 3);
    EXPECT_EQ(old->hasResources.at(Resource::Type::MECHANIC_KIT), 0);
    EXPECT_EQ(old->clearWaves, 11);

    keeper.Adopt(nullptr);
    EXPECT_EQ(keeper.playerData(), old) << "no record given: the current one is kept";
}

TEST_F(RecordKeeperTest, AdoptionWorksOutTheLastClearedWaveWithoutOverflow) {
    // A record made in code skips the load's range check; adoption must not wrap around.
    struct Case {
        // The outcome is the larger of the stored value and the current wave less one. INT32_MIN
        // less one would wrap to a huge number, but must leave the stored 0 or 5 standing.
        int currentWaves, clearWaves, expected;
    } cases[] = {{INT32_MIN, 0, 0},
                 {INT32_MIN, 5, 5},
                 // No wave table here: the waves are held to the bound that stands in for it.
                 {INT32_MAX, 0, RecordRanges::kLevelBound},
                 {1, 0, 0}};
    for (const auto& c : cases) {
        auto p = std::make_shared<PlayerData>();
        p->currentWaves = c.currentWaves;
        p->clearWaves = c.clearWaves;
        keeper.Adopt(p);
        EXPECT_EQ(p->clearWaves, c.expected) << c.currentWaves << " / " << c.clearWaves;
    }
}

// The adoption brings a record's numbers inside the design rows before any rule reads them,
// and says which.
TEST_F(RecordKeeperTest, AdoptionClampsStoredNumbersToTheDesignRows) {
    // A copy, so the survivor and obstacle rows are kept while waves and buildings are added.
    auto design = std::make_shared<GameData>(*keeper.gameData());
    ZombieWaveData waves;
    waves.startDay = 1;
    // The waves end at 40, so at most 40 can be cleared and 41 is the highest wave a player can be
    // in.
    waves.finishDay = 40;
    design->zombieWaveData = {waves};
    design->buildingDatas = {{1, Building::Type::HQ, Resource::Type::NONE}};
    for (int level = 1; level <= 12; ++level) {
        Building::LevelData row;
        row.level = level;
        design->levelDataHQ.push_back(row);
    }
    keeper.AdoptDesignData(design);
    std::vector<std::string> errors;
    // The listener writes into a local list, so it is removed right after the adoption, before the
    // list goes out of scope.
    int listener = engine::Debug::AddLogListener(
        [&](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) errors.push_back(m);
        });
    auto record = std::make_shared<PlayerData>();
    record->currentWaves = INT_MAX;
    record->clearWaves = INT_MAX;
    // The building entry is made by this access. Its negative level has to come back to 0, the
    // lower end, while both waves come down to their upper ends.
    record->buildingDatas[1].level = -INT_MAX;
    keeper.Adopt(record);
    engine::Debug::RemoveLogListener(listener);
    EXPECT_EQ(player().currentWaves, 41);
    EXPECT_EQ(player().clearWaves, 40);
    EXPECT_EQ(player().buildingDatas[1].level, 0);
    // One message for each number that was changed and none besides. The cleared waves are
    // reported first, with the value that was stored.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("\"clearWaves\" 2147483647"), std::string::npos) << errors[0];
}

TEST_F(RecordKeeperTest, AFinishedOldRecordGetsItsResearchOnce) {
    auto p = std::make_shared<PlayerData>();
    p->tutorial = true;
    // Level 3 unlocks the rows for 1, 2 and 3, but not the cannon at 4. Each object found gets
    // research level 1, so the wall stays at 1 although its second row is unlocked too.
    p->buildingDatas[7].level = 3;
    p->buildingDatas[7].workCharacters = {101};
    p->characterDatas[101].working = 7;
    keeper.Adopt(p);
    EXPECT_EQ(p->researchObjects, (std::map<std::string, int>{{"wall", 1}, {"gun", 1}}));
    // The link between worker and building is kept on both sides, so both have to be cleared
    // together.
    EXPECT_TRUE(p->buildingDatas[7].workCharacters.empty());
    EXPECT_EQ(p->characterDatas[101].working, 0);
    // Set again by hand: if the work were done a second time, this would go back to 0.
    p->characterDatas[101].working = 7;
    keeper.Adopt(p);
    EXPECT_EQ(p->researchObjects.size(), 2u);
    EXPECT_EQ(p->characterDatas[101].working, 7) << "a second adoption changes nothing";
}

TEST_F(RecordKeeperTest, AdoptionClearsDeckCellsOfTheDeadAndTheGone) {
    auto p = std::make_shared<PlayerData>();
    // The cases are a living survivor (101), a dead one (102), one not in the roster (555), a
    // mechanic in the record (9) and one that is not (10). Only 101 and 9 may keep their cells.
    p->characterDatas[101].currentHp = 5;
    p->characterDatas[102].currentHp = 0;
    Obstacle::CurrentData wall;
    wall.id = 9;
    wall.currentHp = 3;
    p->obstacleDatas.push_back(wall);
    auto cell = [&](const char* key, DeployType type, int id) {
        DeployData d(key);
        d.type = type;
        d.deployId = id;
        p->currentDeck[key] = d;
    };
    cell("0_0", DeployType::CHARACTER, 101);
    cell("1_0", DeployType::CHARACTER, 102);
    cell("2_0", DeployType::CHARACTER, 555);
    cell("3_0", DeployType::MECHANIC, 9);
    cell("4_0", DeployType::MECHANIC, 10);
    keeper.Adopt(p);
    struct {
        const char* key;
        DeployType type;
    } expected[] = {{"0_0", DeployType::CHARACTER},
                    {"1_0", DeployType::NONE},
                    {"2_0", DeployType::NONE},
                    {"3_0", DeployType::MECHANIC},
                    {"4_0", DeployType::NONE}};
    for (const auto& e : expected) EXPECT_EQ(p->currentDeck.at(e.key).type, e.type) << e.key;
    // A cleared cell loses its id as well as its type, so no stale id is left behind.
    EXPECT_EQ(p->currentDeck.at("1_0").deployId, 0);
}

TEST_F(RecordKeeperTest, SavingCountsPlayedTimeWithHalvesToEven) {
    keeper.SaveGame();
    EXPECT_FALSE(engine::Prefs::HasKey(PrefsKey::PLAYERDATA)) << "nothing is saved before a record";
    keeper.Adopt(std::make_shared<PlayerData>());
    // Starts the count from now, so the time that passed before this point is not added to the
    // first save.
    keeper.currentPlayTime = engine::Time::State().realtimeSinceStartup;
    struct Step {
        double seconds;
        int64_t added;
    };
    // 2.5 goes down to 2 and 3.5 goes up to 4, since halves go to the even number. The four saves
    // add 2 + 4 + 0 + 2 = 8 in all.
    for (Step s : {Step{2.5, 2}, Step{3.5, 4}, Step{0.4, 0}, Step{1.6, 2}}) {
        int64_t before = player().playTime;
        engine::Time::State().realtimeSinceStartup += s.seconds;
        keeper.SaveGame();
        EXPECT_EQ(player().playTime - before, s.added) << s.seconds;
    }
    auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->playTime, 8);

    // With all survivors unlocked for testing nothing is stored, so the store still has the 1000
    // coins from before and not the 1 set here.
    keeper.characterAllUnlock = true;
    engine::Time::State().realtimeSinceStartup += 10;
    player().coin = 1;
    keeper.SaveGame();
    keeper.characterAllUnlock = false;
    EXPECT_EQ(Stored()->coin, 1000);
}

// Saves asked for within one frame are written once, at its end, with the record as it is
// then; pause and quit write at once.
TEST_F(RecordKeeperTest, SavesWithinAFrameAreWrittenOnceAtItsEnd) {
    // An empty component is enough; the keeper needs one only to wait for the end of the frame.
    struct Host : engine::Component {};
    RecordKeeper framed{flags, log, promotions,
                        engine::GameObject::Create("Host")->AddComponent<Host>()};
    framed.Adopt(std::make_shared<PlayerData>());
    PlayerData& p = *framed.playerData();
    // Brings the writer to rest before its counter is read. The counter is shared and never starts
    // anew here, so the test looks at differences.
    SaveManager::Flush();
    const uint64_t before = RecordWriter::Shared().written();
    for (int coin : {1, 2, 3}) {
        p.coin = coin;
        framed.SaveGame();
    }
    p.coin = 4;  // changed after the last request, in the same frame
    // Even a flush finds nothing to write, because the requests are still held by the keeper and
    // have not reached the writer.
    SaveManager::Flush();
    EXPECT_FALSE(engine::Prefs::HasKey(PrefsKey::PLAYERDATA)) << "nothing before the frame ends";
    rt.Step(1.f / 60);
    // The record is read when the frame ends, not when the save was asked for, so the 4 is stored
    // and not the 3.
    EXPECT_EQ(Stored()->coin, 4);
    EXPECT_EQ(RecordWriter::Shared().written(), before + 1) << "one write for the frame";
    rt.Step(1.f / 60);
    SaveManager::Flush();
    EXPECT_EQ(RecordWriter::Shared().written(), before + 1) << "a frame without a request";

    // The all-survivors switch turned on later in the frame: its roster is never stored.
    p.coin = 5;
    framed.SaveGame();
    framed.characterAllUnlock = true;
    rt.Step(1.f / 60);
    framed.characterAllUnlock = false;
    // The switch is looked at when the write is due, not only at the request, so the 5 never
    // reaches the store.
    EXPECT_EQ(Stored()->coin, 4);

    // Pause and quit do not wait for the frame's end.
    p.coin = 6;
    framed.SaveGame();
    framed.FlushSaves(false);
    // Read directly and not through Stored, whose own flush would hide a write that was still
    // waiting.
    auto stored =
        PlayerDataFromJson(SaveCipher::Decrypt(engine::Prefs::GetString(PrefsKey::PLAYERDATA)));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->coin, 6) << "written without a frame";
    rt.Step(1.f / 60);
    SaveManager::Flush();
    // One more write than after the first frame, made by the flush. It also used up the waiting
    // request, otherwise this frame would have written the record again.
    EXPECT_EQ(RecordWriter::Shared().written(), before + 2) << "nothing left for the frame's end";
}

// A store that cannot keep the progress (here a data folder that is a file) is told to the
// player once, when the record is adopted.
TEST_F(RecordKeeperTest, AStoreThatCannotKeepTheProgressIsToldOnce) {
    // The recorder has to exist before the adoption, which is when the message is shown.
    auto* popups =
        engine::GameObject::Create("PopupManager")->AddComponent<test::RecordingPopups>();
    // A plain file stands where the path needs a folder, so the data folder below it cannot be
    // created. The new path takes effect when the store is opened again.
    std::ofstream(dir_ / "file") << "x";
    setenv("VOSK_DATA_DIR", (dir_ / "file" / "sub").c_str(), 1);
    engine::Prefs::Reopen();
    keeper.Adopt(std::make_shared<PlayerData>());
    EXPECT_EQ(popups->messages,
              (std::vector<std::string>{TextManager::Get("save_store_read_only")}));
    // Saving into such a store must neither throw nor tell the player again, and a second adoption
    // stays silent too.
    keeper.SaveGame();
    keeper.FlushSaves();
    keeper.Adopt(std::make_shared<PlayerData>());
    EXPECT_EQ(popups->messages.size(), 1u) << "once";
}

TEST_F(RecordKeeperTest, TheDayRollsOverOncePerDay) {
    keeper.Adopt(std::make_shared<PlayerData>());
    PlayerData& p = player();
    // The full amount for a day. Each new day sets the remaining amount back to it.
    keeper.totalSellCost = 700;
    p.dailyQuestDatas[1].step = 2;
    keeper.CheckUpdateDay(p);
    EXPECT_EQ(p.updateDay, "2026_60");
    EXPECT_EQ(p.remainSellCost, 700);
    EXPECT_TRUE(p.dailyQuestDatas.empty());
    // Some of the amount is used and a quest has progress, so a second roll-over on the same day
    // would be seen in both.
    p.remainSellCost = 100;
    p.dailyQuestDatas[1].step = 1;
    keeper.CheckUpdateDay(p);
    EXPECT_EQ(p.remainSellCost, 100) << "same day: nothing changes";
    EXPECT_EQ(p.dailyQuestDatas.size(), 1u);
    now = now.AddDays(1);
    // Goes the other way in, without being given a record: the keeper applies the same day change
    // to the one it holds.
    keeper.CheckDailyQuest();
    EXPECT_EQ(p.updateDay, "2026_61");
    EXPECT_EQ(p.remainSellCost, 700);
    EXPECT_TRUE(p.dailyQuestDatas.empty());
}

TEST_F(RecordKeeperTest, ErrorsGoToTheErrorLogWhichStaysBounded) {
    const std::string dashes(56, '-');
    keeper.HandleLog("careful", "", engine::LogType::Warning);
    keeper.HandleLog("fine", "", engine::LogType::Log);
    // Warnings and plain messages leave the log empty; only errors and exceptions are written.
    EXPECT_EQ(ErrorLog::Read(), "");
    keeper.HandleLog("boom", "at Foo()", engine::LogType::Exception);
    // An entry is a line break, 56 dashes, the message, and the stack trace on a line of its own.
    EXPECT_EQ(ErrorLog::Read(), "\n" + dashes + "boom\nat Foo()");
    keeper.HandleLog("bad", "trace", engine::LogType::Error);
    EXPECT_EQ(ErrorLog::Read(), "\n" + dashes + "boom\nat Foo()\n" + dashes + "bad\ntrace");
    EXPECT_FALSE(engine::Prefs::HasKey(PrefsKey::ERROR_LOG)) << "not in the store";

    const auto file = dir_ / "error_log.txt";
    uintmax_t largest = 0;
    for (int i = 0; i < 2000; ++i) {
        keeper.HandleLog("error number " + std::to_string(i), "stack", engine::LogType::Error);
        // Measured after each entry, because the file grows and is cut back in turn and its final
        // size alone would not show the peak.
        largest = std::max(largest, std::filesystem::file_size(file));
    }
    // The file may reach twice the limit before it is cut, plus the entry just added. The longest
    // here is 1 + 56 + 17 + 1 + 5 = 80 characters, which fits in the 100.
    EXPECT_LE(largest, 2 * RecordKeeper::kErrorLogLimit + 100) << "trimmed now and then";
    std::string log = ErrorLog::Read();
    // Reading holds to the single limit even when the file is larger at that moment.
    EXPECT_LE(log.size(), RecordKeeper::kErrorLogLimit);
    EXPECT_NE(log.find("error number 1999\nstack"), std::string::npos)
        << "the newest entries are kept";
    EXPECT_EQ(log.find("boom"), std::string::npos);
    EXPECT_EQ(log[0], '\n') << "the log starts at a line";
}

TEST_F(RecordKeeperTest, AnErrorLogLeftInTheStoreMovesIntoTheFileFirst) {
    // The old entry must come before the new one in the file, and its key must be gone, or the
    // next error would bring it in again.
    engine::Prefs::SetString(PrefsKey::ERROR_LOG, "\nold entry");
    keeper.HandleLog("new entry", "", engine::LogType::Error);
    EXPECT_EQ(ErrorLog::Read(), "\nold entry\n" + std::string(56, '-') + "new entry\n");
    EXPECT_FALSE(engine::Prefs::HasKey(PrefsKey::ERROR_LOG));
}

TEST_F(RecordKeeperTest, ADamagedSaveIsAnnouncedWhenTheNewGameIsAdopted) {
    // This text cannot be read as a record. Loading still returns a usable new one and leaves a
    // notice behind for the adoption to pick up.
    engine::Prefs::SetString(PrefsKey::PLAYERDATA, "damaged");
    auto data = SaveManager::Instance()->LoadData();
    keeper.Adopt(data);
    EXPECT_EQ(SaveManager::Instance()->TakeBrokenRecordNotice(), "")
        << "the notice was taken by the adoption";
    EXPECT_EQ(keeper.playerData(), data);
}

// A damaged preference store is moved aside at opening; the adoption of the new game tells
// the player once, and under which name the old file is kept in the data folder.
TEST_F(RecordKeeperTest, ADamagedStoreIsToldOnceWithWhereItWasKept) {
    auto* popups =
        engine::GameObject::Create("PopupManager")->AddComponent<test::RecordingPopups>();
    TextManager::Instance()->LoadText();  // the message's text, with its place for the path
    // The store is closed before its file is overwritten, so the open database does not write over
    // the damage.
    engine::Prefs::Close();
    std::ofstream(dir_ / "prefs.db", std::ios::binary | std::ios::trunc) << "not a database";
    engine::Prefs::Reopen();
    keeper.Adopt(std::make_shared<PlayerData>());
    ASSERT_EQ(popups->messages.size(), 1u);
    // The full name is not known beforehand, only its beginning, so the folder is searched for it.
    std::string kept;  // its name in the data folder
    for (const auto& e : std::filesystem::directory_iterator(dir_))
        if (e.path().filename().string().starts_with("prefs.db.broken-"))
            kept = e.path().filename().string();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(popups->messages[0],
              TextFormat::Format(TextManager::Get("save_store_damaged"), kept));
    EXPECT_NE(popups->messages[0].find(kept), std::string::npos);
    keeper.Adopt(std::make_shared<PlayerData>());
    EXPECT_EQ(popups->messages.size(), 1u) << "once";
}

TEST_F(RecordKeeperTest, TheTitleTapAdoptsTheStoredRecordOrANewStoredOne) {
    // The store is still empty at this point.
    keeper.AdoptStored();
    ASSERT_TRUE(keeper.playerData());
    EXPECT_TRUE(engine::Prefs::HasKey(PrefsKey::PLAYERDATA))
        << "a missing record is made and stored";
    EXPECT_EQ(player().characterDatas.size(), 3u) << "and completed";

    auto stored = std::make_shared<PlayerData>();
    stored->coin = 77;
    // No flush follows, so loading has to find a save that was only just handed over.
    SaveManager::Instance()->SaveData(*stored);
    keeper.AdoptStored();
    EXPECT_EQ(player().coin, 77);
}

// One start of the program: the two flags, whether a record is already there, and what must be in
// the store afterwards.
struct StoreCase {
    const char* name;
    bool deleteSave, testMode, stored;
    bool keptOther;  // an unrelated key survives
    bool hasRecord;
};

TEST_F(RecordKeeperTest, StoreAtStartUp) {
    const StoreCase cases[] = {
        {"left alone", false, false, false, true, false},
        {"developer wipe", true, false, true, false, false},
        {"test mode seeds the test record", false, true, false, true, true},
        {"test mode keeps a stored record", false, true, true, true, true},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty store, so nothing from the one before it can satisfy the
        // checks.
        engine::Prefs::DeleteAll();
        engine::Prefs::SetInt("other", 1);
        // Not a readable record, which shows that only its presence counts: test mode must leave
        // the text as it is.
        if (c.stored) engine::Prefs::SetString(PrefsKey::PLAYERDATA, "kept");
        flags.deleteSave = c.deleteSave;
        flags.TESTMODE = c.testMode;
        keeper.PrepareStore();
        EXPECT_EQ(engine::Prefs::HasKey("other"), c.keptOther) << c.name;
        EXPECT_EQ(engine::Prefs::HasKey(PrefsKey::PLAYERDATA), c.hasRecord) << c.name;
        if (c.testMode && c.stored) {
            EXPECT_EQ(engine::Prefs::GetString(PrefsKey::PLAYERDATA), "kept") << c.name;
        }
        if (c.testMode && !c.stored) {
            EXPECT_TRUE(Stored()) << c.name << ": a readable record";
        }
    }

    engine::Prefs::DeleteAll();
    // The default of 0 is written only where the key is missing, so the 1 chosen below survives
    // the second call.
    keeper.SetStoreDefaults();
    EXPECT_EQ(engine::Prefs::GetInt(PrefsKey::LOCAL_PUSH, -1), 0);
    engine::Prefs::SetInt(PrefsKey::LOCAL_PUSH, 1);
    keeper.SetStoreDefaults();
    EXPECT_EQ(engine::Prefs::GetInt(PrefsKey::LOCAL_PUSH, -1), 1);
}

TEST_F(RecordKeeperTest, TheDesignTablesLoadAndHandTheWarehouseTableOn) {
    // Loads the real tables in place of the small set from SetUp.
    keeper.LoadDesignData();
    ASSERT_TRUE(keeper.gameData());
    EXPECT_FALSE(keeper.gameData()->buildingDatas.empty());
    // The building manager keeps its own list of warehouse limits, filled as part of the load, so
    // it is checked there and not in the keeper's data.
    const auto& entries = BuildingManager::Instance()->warehouseDatas;
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const Building::WareHouseData& w) {
        return !w.resourceLimit.empty();
    })) << "the caps come from the loaded table";
}

}  // namespace
