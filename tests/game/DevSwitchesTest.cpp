// The developer switches and test operations: toggles and their toasts, the all-survivors
// roster that is never saved and gives the player's roster back, the building, check-in and
// survivor test operations, and that a player's run has no test mode.
#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/GameClock.h"
#include "game/EconomyFixture.h"
#include "game/GameManager.h"
#include "game/PrefsKey.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/ui/Text.h"

namespace vosk {
namespace {

using test::EconomyTest;

// Adds to the town a readable toast and a survivor table, which the shared fixture leaves empty.
class DevSwitchesTest : public EconomyTest {
protected:
    void SetUp() override {
        // Must run first: it creates the popup service and the design tables that the lines below
        // fill in.
        EconomyTest::SetUp();
        toast = engine::GameObject::Create("Toast")->AddComponent<engine::Text>();
        // Both labels share one text, so Toast() sees the message whichever label is written.
        popups->simpleMessageLabel1 = toast;
        popups->simpleMessageLabel2 = toast;
        for (int id : {101, 102, 103}) {
            Character::ModelData m;
            m.id = id;
            m.hp = 100;
            // A rate above 0 makes health grow with level, which the upgrade test needs to tell a
            // computed maximum from the plain 100.
            m.hpLevelRate = 0.1f;
            design().characterDatas.push_back(m);
        }
    }
    std::string Toast() const { return toast->text(); }

    engine::Text* toast = nullptr;
};

TEST_F(DevSwitchesTest, ToggleSwitchesOnAndOffAndSaysSo) {
    EXPECT_TRUE(gm->currentCheats.empty()) << "every run starts with all switches off";
    gm->ToggleCheat(Cheat::Type::EXPLORE);
    EXPECT_TRUE(gm->IsCheat(Cheat::Type::EXPLORE));
    EXPECT_EQ(Toast(), "Cheat EXPLORE ON");
    gm->ToggleCheat(Cheat::Type::TEST_BATTLE);
    gm->ToggleCheat(Cheat::Type::EXPLORE);
    EXPECT_FALSE(gm->IsCheat(Cheat::Type::EXPLORE));
    EXPECT_TRUE(gm->IsCheat(Cheat::Type::TEST_BATTLE)) << "each switch is its own";
    // TEST_BATTLE was switched on in between, so the toast must name the switch toggled last and
    // its new state.
    EXPECT_EQ(Toast(), "Cheat EXPLORE OFF");
}

TEST_F(DevSwitchesTest, TheAllSurvivorsRosterIsNeverSavedAndGivesTheOwnRosterBack) {
    Survivor(101, "0_0");
    // Level, item and bonus values are set away from those of a new survivor, so a roster that was
    // rebuilt instead of given back would be noticed.
    player().characterDatas[101].level = 7;
    player().characterDatas[101].itemATK = 3;
    player().characterDatas[101].levelItems.push_back({{Character::ItemType::HP, 2}});
    // A copy, because the toggle below replaces the contents of the player's roster.
    const auto own = player().characterDatas;

    gm->ToggleCheat(Cheat::Type::CHARACTER_ALL_UNLOCK);
    ASSERT_EQ(player().characterDatas.size(), 3u) << "every survivor of the table";
    for (const auto& [id, c] : player().characterDatas) {
        EXPECT_EQ(c.id, id);
        EXPECT_EQ(c.level, 1);
    }
    // Read before saving, since a normal save may add the time played. A skipped save must leave
    // it as it was.
    int64_t played = player().playTime;
    gm->SaveGame();
    EXPECT_FALSE(Saved()) << "the stand-in roster never reaches the store";
    EXPECT_EQ(player().playTime, played) << "nor is the time counted";

    gm->ToggleCheat(Cheat::Type::CHARACTER_ALL_UNLOCK);
    ASSERT_EQ(player().characterDatas.size(), own.size());
    const auto& back = player().characterDatas.at(101);
    EXPECT_EQ(back.level, 7);
    EXPECT_EQ(back.itemATK, 3);
    EXPECT_EQ(back.deploy, "0_0");
    EXPECT_EQ(back.levelItems, own.at(101).levelItems);
    gm->SaveGame();
    EXPECT_TRUE(Saved()) << "saving works again";
}

TEST_F(DevSwitchesTest, BuildingLevelUpRaisesEveryBuildingEvenUnderConstruction) {
    // Building state does not hold the test operation back: the farm goes from 3 to 4 while still
    // under construction.
    SetBuilding(Building::Type::FARM, 3, Building::State::BUILDING);
    SetBuilding(Building::Type::MINE, 1);
    gm->CheatBuildingLevelup();
    EXPECT_EQ(player().buildingDatas.at(static_cast<int>(Building::Type::FARM)).level, 4);
    EXPECT_EQ(player().buildingDatas.at(static_cast<int>(Building::Type::MINE)).level, 2);
    EXPECT_FALSE(Saved()) << "no save";
}

TEST_F(DevSwitchesTest, TestRewardDayMovesTheCheckInBackOneDay) {
    std::string today = GameClock::GetToday();
    // The fixture's clock stands at 1 March 2026, so these are 28 and 27 February and the step
    // back crosses a month's end.
    std::string yesterday = GameClock::GetDayString(GameClock::GetDateTime(today).AddDays(-1));
    std::string dayBefore = GameClock::GetDayString(GameClock::GetDateTime(today).AddDays(-2));
    player().dailyCheckRewardLastDay = yesterday;
    player().dailyCheckTotalRewardDay = today;
    // The two days start one day apart and must both end on the day before yesterday. The total
    // day therefore moves two days, in step with the last reward day.
    gm->TestRewardDay();
    EXPECT_EQ(player().dailyCheckRewardLastDay, dayBefore);
    EXPECT_EQ(player().dailyCheckTotalRewardDay, dayBefore);
}

TEST_F(DevSwitchesTest, TestCharacterUpgradeLevelsEveryOwnedSurvivorToFullHealth) {
    Survivor(101, "0_0");
    Survivor(102, "1_0");
    // Nearly dead, so that the refill to full health is visible.
    player().characterDatas[101].currentHp = 1;
    gm->TestCharacterUpgrade();
    for (int id : {101, 102}) {
        SCOPED_TRACE(id);
        Character::CurrentData& c = player().characterDatas.at(id);
        EXPECT_EQ(c.level, 2);
        ASSERT_EQ(c.levelItems.size(), 1u);
        // One upgrade adds a single entry with one point of each of the three part kinds.
        Character::LevelItem bonus{{Character::ItemType::ATK, 1},
                                   {Character::ItemType::HP, 1},
                                   {Character::ItemType::CRI, 1}};
        EXPECT_EQ(c.levelItems.back(), bonus);
        // The expected health is computed from the upgraded record. The first model serves both
        // survivors, as the models differ only in id.
        EXPECT_EQ(c.currentHp, Character::Data(design().characterDatas[0], &c).statData.hp);
        EXPECT_GT(c.currentHp, 100) << "a level above 1 has more than the model's hp";
    }
}

// The player's game: the shipped title scene keeps test mode off, and only a run that asks for
// it (vosk --test-mode) turns it on.
TEST(DevSwitchesByDefaultTest, APlayersRunHasNoTestMode) {
    // A value inherited from the shell that runs the tests must not decide the result.
    unsetenv("VOSK_TESTMODE");
    EXPECT_FALSE(GameFlags::TestModeAsked());
    GameFlags flags;
    EXPECT_FALSE(flags.TESTMODE);
    auto title = engine::Resources::LoadJson("Scenes/Title");
    ASSERT_TRUE(title);
    // The scene is searched as text, so the flag is found at whatever depth it sits. A dump
    // without indentation puts no space after the colon, which the patterns rely on.
    std::string text = title->dump();
    EXPECT_NE(text.find("\"TESTMODE\":false"), std::string::npos);
    EXPECT_EQ(text.find("\"TESTMODE\":true"), std::string::npos);

    // Only the exact text 1 asks for test mode; words such as yes and true do not.
    for (const char* value : {"0", "", "yes", "true"}) {
        setenv("VOSK_TESTMODE", value, 1);
        EXPECT_FALSE(GameFlags::TestModeAsked()) << '"' << value << '"';
    }
    setenv("VOSK_TESTMODE", "1", 1);
    EXPECT_TRUE(GameFlags::TestModeAsked());
    // The environment belongs to the whole process, so the value is taken out again for the tests
    // that follow.
    unsetenv("VOSK_TESTMODE");
}

}  // namespace
}  // namespace vosk
