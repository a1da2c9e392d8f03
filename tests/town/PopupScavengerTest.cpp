// The scavenger popup from its real template: the food a crew costs, filling and emptying the
// four places, destinations and their locks, starting a run and bringing it back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/TextManager.h"
#include "game/CharacterManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "town/PopupScavenger.h"
#include "town/TownFixture.h"
#include "ui/PopupMessage.h"
#include "ui/PopupReward.h"

namespace vosk {
namespace {

using BT = Building::Type;
using RT = Resource::Type;

/// Five level-2 survivors, a farm producing 200 food a cycle and three destinations: two hours
/// after wave 1, an hour and a half after wave 1 for level 3, and one that needs an update.
class PopupScavengerTest : public test::TownSceneTest {
protected:
    // The real popup manager takes the place of the recording one before a test opens anything.
    // The tables, the crew and the destinations are written straight into the game's data
    // afterwards, so they must all be in place before Open().
    void SetUp() override {
        TownSceneTest::SetUp();
        real = RealPopups();
        // With a foodPerCharacterHour of 10, a farm output of 200 makes 20 food per survivor and
        // hour, the figure the cost checks build on.
        design().levelDataFARM[0].productAmount = 200;
        SetBuilding(BT::HQ, 4);
        SetBuilding(BT::FARM, 1);
        for (int id = 101; id <= 105; ++id) {
            Character::ModelData m;
            m.id = id;
            m.name = "character_name_" + std::to_string(id);
            m.hp = 100;
            design().characterDatas.push_back(m);
            // Assigning a fresh CurrentData below replaces the whole record, so the deploy place
            // has to be written again after it: 101 gets "0_0" and 105 gets "4_0".
            Survivor(id, std::to_string(id - 101) + "_0");
            player().characterDatas[id] = Character::CurrentData(m, 2);
            player().characterDatas[id].deploy = std::to_string(id - 101) + "_0";
        }
        CharacterManager::Instance()->SetData(design(), player());
        ScavengerData d;
        d.id = 1001;
        d.duration = 7200;
        d.unlockStage = 1;
        d.characterLevel = 1;
        d.foodPerCharacterHour = 10;
        d.coinMinDrop = 10, d.coinMaxDrop = 40, d.coinDropStep = 3;
        // Both variants start as copies of the first destination, so food share, coin range and
        // step are the same for all three and only the fields set here differ.
        ScavengerData shortRun = d;
        shortRun.id = 1002;
        shortRun.duration = 5400;
        shortRun.characterLevel = 3;
        ScavengerData update = d;
        update.id = 1003;
        update.unlockStage = 0;
        // The order counts: the tests reach the destinations by index, with 0 for the open one, 1
        // for the level 3 one and 2 for the one that needs an update.
        gm->scavenging().scavengerDatas = {d, shortRun, update};
        // One cleared wave just meets an unlockStage of 1; the lock test sets it back to 0 to
        // close the first destination again.
        player().clearWaves = 1;
        player().hasResources[RT::FOOD] = 1000;
    }
    // Opens the popup by its name and lets 0.3 seconds of frames pass before a test touches it.
    // Changes to the destination table that the popup should show are made before this call.
    PopupScavenger& Open() {
        auto* popup = dynamic_cast<PopupScavenger*>(real->Open("scavenger"));
        EXPECT_NE(popup, nullptr);
        rt.Run(0.3f);
        return *popup;
    }
    // Looks a survivor up among those not yet chosen. The result is a copy, so it stays valid
    // while SelectCharacter() moves entries between the two lists.
    Character::Data Free(PopupScavenger& p, int id) {
        for (const auto& d : p.characterDatas)
            if (d.id == id) return d;
        ADD_FAILURE() << id << " is not free";
        return {};
    }
    // Reduces a list to its ids in order. An empty place shows as 0, so a comparison covers both
    // who is chosen and which place they hold.
    static std::vector<int> Ids(const std::vector<Character::Data>& list) {
        std::vector<int> ids;
        for (const auto& d : list) ids.push_back(d.id);
        return ids;
    }
    // Null when no popup is open or when the current one is not a message, which lets a test tell
    // a question from other popups.
    PopupMessage* Question() { return dynamic_cast<PopupMessage*>(real->GetCurrentPopup()); }

    PopupManager* real = nullptr;
};

TEST_F(PopupScavengerTest, FoodIsTheFarmsShareTimesCrewTimesWholeHours) {
    PopupScavenger& p = Open();
    ASSERT_TRUE(p.currentScavengerData.has_value()) << "the first destination is open";
    EXPECT_EQ(p.CurrentNeedFood(), 0) << "nobody chosen";
    for (int id : {101, 102, 103}) p.SelectCharacter(Free(p, id));
    EXPECT_EQ(p.CurrentNeedFood(), 120) << "20 x 3 x 2";
    EXPECT_FALSE(p.scavengerDisable->activeSelf());
    // 5400 seconds are 1.5 hours and the half is dropped: 20 x 3 x 1 = 60.
    p.currentScavengerData->duration = 5400;
    EXPECT_EQ(p.CurrentNeedFood(), 60) << "an hour and a half counts one hour";
    // One food less than the 60 needed is enough to refuse the run.
    player().hasResources[RT::FOOD] = 59;
    EXPECT_FALSE(p.isScavengeAvailable());
}

TEST_F(PopupScavengerTest, PlacesFillFromTheFrontAndAFifthReplacesTheFourth) {
    PopupScavenger& p = Open();
    for (int id : {101, 102, 103, 104}) p.SelectCharacter(Free(p, id));
    EXPECT_EQ(Ids(p.selectedCharacterDatas), (std::vector<int>{101, 102, 103, 104}));
    // All four places are taken, so the newcomer gets the last one and 104 returns to the free
    // list.
    p.SelectCharacter(Free(p, 105));
    EXPECT_EQ(Ids(p.selectedCharacterDatas), (std::vector<int>{101, 102, 103, 105}));
    EXPECT_EQ(p.characterDatas.back().id, 104) << "the replaced one goes to the end";

    // Taking out the first survivor moves the others forward, so the empty place is at the end and
    // not in the middle.
    p.UnSelectCharacter(p.selectedCharacterDatas[0]);
    EXPECT_EQ(Ids(p.selectedCharacterDatas), (std::vector<int>{102, 103, 105, 0}));
    p.UnSelectCharacter(Character::Data{});  // an empty place: nothing
    EXPECT_EQ(Ids(p.selectedCharacterDatas), (std::vector<int>{102, 103, 105, 0}));

    // Another destination clears the choice; a survivor below its level is refused.
    p.ClickScavengerData(gm->GetScavengerDatas()[1]);
    EXPECT_EQ(Ids(p.selectedCharacterDatas), (std::vector<int>{0, 0, 0, 0}));
    // Survivor 101 is level 2 and this destination asks for level 3, so the places stay empty.
    p.SelectCharacter(Free(p, 101));
    EXPECT_EQ(Ids(p.selectedCharacterDatas), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(PopupScavengerTest, DestinationsLockByWaveAndTheUpdateOneNeverOpens) {
    PopupScavenger& p = Open();
    auto rows = p.scavengerList->GetList();
    ASSERT_EQ(rows.size(), 3u);
    auto* update = dynamic_cast<ScavengerItem*>(rows[2]);
    EXPECT_TRUE(update->lockObj->activeSelf());
    EXPECT_EQ(update->unlockText->text(), TextManager::Get("need_update"));
    const int chosen = p.currentScavengerData->id;
    // The click goes to the row itself, so the row's lock has to stop the choice.
    update->ClickItem();
    EXPECT_EQ(p.currentScavengerData->id, chosen) << "a locked destination is not chosen";
    EXPECT_FALSE(dynamic_cast<ScavengerItem*>(rows[0])->lockObj->activeSelf());

    // The lock is looked at again after UpdateList(). The row pointers taken before it are used
    // once more, so this check relies on the list refilling its rows instead of making new ones.
    player().clearWaves = 0;
    p.scavengerList->UpdateList(gm->GetScavengerDatas());
    EXPECT_TRUE(dynamic_cast<ScavengerItem*>(rows[0])->lockObj->activeSelf());
}

TEST_F(PopupScavengerTest, StartingSpendsTheFoodAndARecallAsksAndBringsNothing) {
    PopupScavenger& p = Open();
    // Two survivors for two hours cost 20 x 2 x 2 = 80 food.
    for (int id : {101, 102}) p.SelectCharacter(Free(p, id));
    p.ClickScavenger();
    EXPECT_EQ(Stock(RT::FOOD), 1000 - 80);
    ASSERT_NE(gm->GetCurrentScavengerData(), nullptr);
    EXPECT_TRUE(p.scavengingObj->activeSelf());
    EXPECT_EQ(p.completeButtonText->text(), TextManager::Get("scavenger_return"));
    EXPECT_EQ(Ids(p.characterDatas), (std::vector<int>{103, 104, 105})) << "the crew is away";

    // Ten of the 7200 seconds have passed, so the run is far from due and the return counts as
    // early.
    Pass(10);
    const int coins = player().coin;
    p.ClickCompleteScavenger();
    PopupMessage* ask = Question();
    ASSERT_NE(ask, nullptr) << "an early return asks first";
    // A "no" must leave the run going, which is why the same button can ask a second time below.
    ask->ClickNo();
    rt.Run(0.5f);
    EXPECT_NE(gm->GetCurrentScavengerData(), nullptr);
    p.ClickCompleteScavenger();
    ask = Question();
    ASSERT_NE(ask, nullptr);
    ask->ClickYes();
    rt.Run(0.5f);
    EXPECT_EQ(gm->GetCurrentScavengerData(), nullptr);
    EXPECT_EQ(player().coin, coins) << "back early: nothing";
    EXPECT_EQ(player().characterDatas[101].working, 0);
    EXPECT_FALSE(p.scavengingObj->activeSelf());
}

TEST_F(PopupScavengerTest, ARunThatCostsNoFoodStartsFree) {
    // Set before Open(), so the popup chooses its first destination from the changed table.
    for (auto& d : gm->scavenging().scavengerDatas) d.foodPerCharacterHour = 0;
    PopupScavenger& p = Open();
    p.SelectCharacter(Free(p, 101));
    // An empty crew also costs 0, so a cost of 0 alone must not be taken as a reason to refuse the
    // start.
    ASSERT_EQ(p.CurrentNeedFood(), 0);
    p.ClickScavenger();
    EXPECT_NE(gm->GetCurrentScavengerData(), nullptr) << "the crew left";
    EXPECT_EQ(Stock(RT::FOOD), 1000);
}

TEST_F(PopupScavengerTest, ADueRunCompletesWithoutAQuestion) {
    PopupScavenger& p = Open();
    p.SelectCharacter(Free(p, 101));
    p.ClickScavenger();
    // Advance() moves the game clock without running frames, so the popup is refreshed by hand to
    // show that the run is due.
    Advance(7200);
    p.UpdatePopup();
    EXPECT_EQ(p.completeButtonText->text(), TextManager::Get("do_complete"));
    const int coins = player().coin;
    p.ClickCompleteScavenger();
    EXPECT_EQ(gm->GetCurrentScavengerData(), nullptr);
    EXPECT_GE(player().coin, coins + 20) << "two hourly coin draws of 10 and more";
    EXPECT_NE(dynamic_cast<PopupReward*>(real->GetCurrentPopup()), nullptr)
        << "the loot is shown in the reward popup";
}

}  // namespace
}  // namespace vosk
