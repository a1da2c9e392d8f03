/*
 * Runs the game manager's record handling against a small hand-built roster and obstacle table:
 * adopting new, old and damaged records, saving, the daily reset and the error log. Each test
 * hands a record to SetPlayerData, which fills it in place, then drives SaveGame, CheckUpdateDay
 * or HandleLog and reads the result from the record or from Prefs. Time comes from two hand-set
 * sources: the fixture's now for dates, and the engine's realtimeSinceStartup for played time. The
 * manager is a shared instance, so SetUp gives it new design tables before each test.
 */
#include <gtest/gtest.h>

#include "foundation/SaveManager.h"
#include "foundation/TestDataDir.h"
#include "foundation/Util.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/PrefsKey.h"
#include "platform/core/GameObject.h"
#include "platform/device/Prefs.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

using namespace vosk;

namespace {

struct GameManagerSaveTest : TestDataDir {
    void SetUp() override {
        TestDataDir::SetUp();
        gm = GameManager::Instance();
        gm->gameData = std::make_shared<GameData>();
        auto model = [](int id, int cost) {
            Character::ModelData m;
            m.id = id;
            m.cost = cost;
            m.hp = 100;
            m.path = "s" + std::to_string(id);
            return m;
        };
        // Only 103 has a cost, so the free survivors are 101, 102 and 104.
        gm->gameData->characterDatas = {model(101, 0), model(102, 0), model(103, 500), model(104, 0)};
        auto mech = [](int id, const char* path, int level, int unlock) {
            Obstacle::ModelData m;
            m.id = id;
            m.path = path;
            m.level = level;
            m.unlockLevel = unlock;
            m.hp = 10;
            return m;
        };
        // The wall has two level rows with their own unlock levels, and the cannon's 4 lies just
        // above the level 3 used in the research test.
        gm->gameData->obstacleDatas = {mech(1, "wall", 1, 1), mech(2, "wall", 2, 2), mech(3, "gun", 1, 3),
                                       mech(4, "cannon", 1, 4)};
        gm->deckOrder = {"0_0", "1_0"};
        // With a zero offset the local day is the UTC day, so the expected day strings do not
        // depend on the machine's time zone.
        TimeZone::SetOffsetForTests([](int64_t) { return 0; });
        // The lambda reads now through this fixture at each call, so a test moves the date by
        // assigning now. TearDown must take it out, because the fixture is destroyed after each
        // test.
        Util::SetNetworkClock([this] { return now; });
    }
    void TearDown() override {
        Util::SetNetworkClock({});
        TimeZone::SetOffsetForTests({});
        TestDataDir::TearDown();
    }
    engine::Runtime rt;
    GameManager* gm = nullptr;
    DateTime now = DateTime::FromCivil(2026, 3, 1, 12, 0, 0);
};

TEST_F(GameManagerSaveTest, AdoptingANewGameAddsTheFreeSurvivorsOnTheDeck) {
    gm->SetPlayerData(std::make_shared<PlayerData>());
    PlayerData& p = *gm->playerData;
    EXPECT_EQ(p.characterDatas.size(), 3u);
    EXPECT_EQ(p.characterDatas.at(104).level, 1);
    EXPECT_FALSE(p.characterDatas.count(103));
    EXPECT_EQ(p.currentDeck.at("0_0").deployId, 101);
    EXPECT_EQ(p.currentDeck.at("1_0").deployId, 102);
    EXPECT_EQ(p.currentDeck.at("1_0").type, DeployType::CHARACTER);
    EXPECT_EQ(p.characterDatas.at(102).deploy, "1_0");
    // Three survivors join but deckOrder names only two places, so 104 is owned without being
    // deployed.
    EXPECT_FALSE(p.currentDeck.count("2_0"));
    EXPECT_EQ(p.hasResources.at(Resource::Type::HP_KIT), 10) << "present entries are left alone";

    auto old = std::make_shared<PlayerData>();
    old->characterDatas[150].level = 2;
    old->hasResources.erase(Resource::Type::HP_KIT);
    old->hasResources[Resource::Type::MECHANIC_KIT] = 0;
    old->currentWaves = 12;
    old->clearWaves = 3;
    gm->SetPlayerData(old);
    EXPECT_EQ(old->characterDatas.size(), 1u) << "a roster that is not empty gets no survivor";
    EXPECT_EQ(old->hasResources.at(Resource::Type::HP_KIT), 3);
    EXPECT_EQ(old->hasResources.at(Resource::Type::MECHANIC_KIT), 0);
    // The cleared count is raised from 3 to 11, one less than the current wave of 12.
    EXPECT_EQ(old->clearWaves, 11);
}

TEST_F(GameManagerSaveTest, AFinishedOldRecordGetsItsResearchOnce) {
    auto p = std::make_shared<PlayerData>();
    p->tutorial = true;
    p->buildingDatas[7].level = 3;
    p->buildingDatas[7].workCharacters = {101};
    p->characterDatas[101].working = 7;
    gm->SetPlayerData(p);
    // Rows with unlock levels 1 to 3 count and the cannon at 4 does not. The wall is entered once
    // with value 1, although its second row unlocks at 2.
    EXPECT_EQ(p->researchObjects, (std::map<std::string, int>{{"wall", 1}, {"gun", 1}}));
    EXPECT_TRUE(p->buildingDatas[7].workCharacters.empty());
    EXPECT_EQ(p->characterDatas[101].working, 0);
    p->characterDatas[101].working = 7;
    gm->SetPlayerData(p);
    EXPECT_EQ(p->researchObjects.size(), 2u);
    EXPECT_EQ(p->characterDatas[101].working, 7) << "a second adoption changes nothing";
}

TEST_F(GameManagerSaveTest, SavingCountsPlayedTimeWithHalvesToEven) {
    gm->SaveGame();
    EXPECT_FALSE(engine::Prefs::HasKey(PrefsKey::PLAYERDATA)) << "nothing is saved before a record";
    gm->SetPlayerData(std::make_shared<PlayerData>());
    // Moves the start of the measured span to the present, so that the first step counts only its
    // own 2.5 seconds.
    gm->currentPlayTime = engine::Time::State().realtimeSinceStartup;
    struct Step {
        double seconds;
        int64_t added;
    };
    // The two halves go to the even neighbour, 2.5 to 2 and 3.5 to 4; the others round to the
    // nearest, 0.4 to 0 and 1.6 to 2. Together they give the 8 seconds checked in the stored
    // record.
    for (Step s : {Step{2.5, 2}, Step{3.5, 4}, Step{0.4, 0}, Step{1.6, 2}}) {
        int64_t before = gm->playerData->playTime;
        engine::Time::State().realtimeSinceStartup += s.seconds;
        gm->SaveGame();
        EXPECT_EQ(gm->playerData->playTime - before, s.added) << s.seconds;
    }
    auto stored = PlayerDataFromJson(Util::Decrypt(engine::Prefs::GetString(PrefsKey::PLAYERDATA)));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->playTime, 8);

    gm->characterAllUnlock = true;
    engine::Time::State().realtimeSinceStartup += 10;
    gm->playerData->coin = 1;
    gm->SaveGame();
    gm->characterAllUnlock = false;
    // While characterAllUnlock is on, SaveGame leaves the stored record alone: memory holds 1
    // coin, and the store still has the 1000 from the last save of the loop.
    EXPECT_EQ(PlayerDataFromJson(Util::Decrypt(engine::Prefs::GetString(PrefsKey::PLAYERDATA)))->coin, 1000);
}

TEST_F(GameManagerSaveTest, TheDayRollsOverOncePerDay) {
    gm->SetPlayerData(std::make_shared<PlayerData>());
    PlayerData& p = *gm->playerData;
    gm->totalSellCost = 700;
    p.dailyQuestDatas[1].step = 2;
    gm->CheckUpdateDay(p);
    // The stamp is the year and the day of the year: 31 days of January, 28 of February and 1
    // March make 60.
    EXPECT_EQ(p.updateDay, "2026_60");
    EXPECT_EQ(p.remainSellCost, 700);
    EXPECT_TRUE(p.dailyQuestDatas.empty());
    p.remainSellCost = 100;
    p.dailyQuestDatas[1].step = 1;
    gm->CheckUpdateDay(p);
    EXPECT_EQ(p.remainSellCost, 100) << "same day: nothing changes";
    EXPECT_EQ(p.dailyQuestDatas.size(), 1u);
    now = now.AddDays(1);
    // The second rollover goes through CheckDailyQuest, which has to reach the same day check
    // without being given the record.
    gm->CheckDailyQuest();
    EXPECT_EQ(p.updateDay, "2026_61");
    EXPECT_EQ(p.remainSellCost, 700);
    EXPECT_TRUE(p.dailyQuestDatas.empty());
}

TEST_F(GameManagerSaveTest, ErrorsGoToTheErrorLogWhichStaysBounded) {
    // With LOG off, warnings and plain messages are dropped, while exceptions and errors are still
    // stored.
    gm->LOG = false;
    gm->HandleLog("careful", "", engine::LogType::Warning);
    gm->HandleLog("fine", "", engine::LogType::Log);
    EXPECT_FALSE(engine::Prefs::HasKey(PrefsKey::ERROR_LOG));
    gm->HandleLog("boom", "at Foo()", engine::LogType::Exception);
    EXPECT_EQ(engine::Prefs::GetString(PrefsKey::ERROR_LOG), "\n" + std::string(56, '-') + "boom\nat Foo()");
    gm->HandleLog("bad", "trace", engine::LogType::Error);
    EXPECT_EQ(engine::Prefs::GetString(PrefsKey::ERROR_LOG),
              "\n" + std::string(56, '-') + "boom\nat Foo()\n" + std::string(56, '-') + "bad\ntrace");
    // An entry is 77 to 80 characters long, so the loop offers about 159,000 in all, enough to
    // push the first entries out.
    for (int i = 0; i < 2000; ++i) gm->HandleLog("error number " + std::to_string(i), "stack", engine::LogType::Error);
    std::string log = engine::Prefs::GetString(PrefsKey::ERROR_LOG);
    EXPECT_LE(log.size(), GameManager::kErrorLogLimit);
    EXPECT_NE(log.find("error number 1999\nstack"), std::string::npos) << "the newest entries are kept";
    EXPECT_EQ(log.find("boom"), std::string::npos);
    EXPECT_EQ(log[0], '\n') << "the log starts at a line";
}

TEST_F(GameManagerSaveTest, ADamagedSaveIsAnnouncedWhenTheNewGameIsAdopted) {
    engine::Prefs::SetString(PrefsKey::PLAYERDATA, "damaged");
    // Loading text that is no valid record still returns a record to adopt and leaves a notice
    // pending. SetPlayerData takes that notice, so asking for it afterwards yields nothing.
    auto data = SaveManager::Instance()->LoadData();
    gm->SetPlayerData(data);
    EXPECT_EQ(SaveManager::Instance()->TakeBrokenRecordNotice(), "") << "the notice was taken by the adoption";
    EXPECT_EQ(gm->playerData, data);
}

}  // namespace
