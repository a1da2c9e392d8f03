// The explore popup from its real template: the crew slots, the food the focused point costs,
// the explore button's checks and start, the automatic explore and the point buttons' locks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/CharacterManager.h"
#include "modes/PopupExplore.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "town/TownFixture.h"
#include "ui/PopupDialogue.h"
#include "ui/PopupReward.h"

namespace vosk {
namespace {

using BT = Building::Type;
using RT = Resource::Type;

/// Five level-2 survivors, a level-3 farm producing 10 a cycle, and three points of 2 food each
/// (so 2 x 0.95^2 x 10 = 18.05 costs 18): point 2 opens after point 1 with 3 stars in all.
class PopupExploreTest : public test::TownSceneTest {
protected:
    // The order matters: the design and player tables are filled before the character manager gets
    // them, and everything is in place before a test calls Open().
    void SetUp() override {
        TownSceneTest::SetUp();
        real = RealPopups();
        // The table counts from 0 and building levels from 1, so index 2 is the row of the level-3
        // farm set below.
        design().levelDataFARM[2].productAmount = 10;
        SetBuilding(BT::HQ, 4);
        SetBuilding(BT::FARM, 3);
        for (int id = 101; id <= 105; ++id) {
            Character::ModelData m;
            m.id = id;
            m.name = "character_name_" + std::to_string(id);
            m.hp = 100;
            design().characterDatas.push_back(m);
            player().characterDatas[id] = Character::CurrentData(m, 2);
        }
        CharacterManager::Instance()->SetData(design(), player());
        for (int id = 1; id <= 3; ++id) {
            ExplorePointItem::ExplorePointData row;
            row.exploreId = id;
            // Point 1 gets 0, point 2 waits for point 1 and point 3 for point 2. Only point 2 also
            // asks for stars.
            row.unlockId = id - 1;
            row.unlockStar = id == 2 ? 3 : 0;
            row.food = 2;
            // The tests below read clear times of 50 and 60 as three stars, 80 as two and 100 as
            // one, which fits limits that add up: 60, 90 and 120.
            row.exploreTime = {60, 30, 30};
            // One pick from a single row of 25 coins makes the automatic explore's reward exactly
            // 25.
            row.firstMinDrop = row.minDrop = 1;
            row.dropItems = {{id, ExploreCheckPoint::Type::COIN, "", 25, 100}};
            design().explorePointData.push_back(row);
        }
        // Far above the cost of 18, so a test meets a food shortage only after lowering the stock
        // itself.
        player().hasResources[RT::FOOD] = 1000;
    }
    PopupExplore& Open() {
        auto* popup = dynamic_cast<PopupExplore*>(real->Open("explore"));
        EXPECT_NE(popup, nullptr);
        rt.Run(0.3f);
        return *popup;
    }
    // Looks up a survivor not yet in a slot. It returns a copy, so the argument does not depend on
    // the list that SelectCharacter changes.
    Character::Data Free(PopupExplore& p, int id) {
        for (const auto& d : p.characterDatas)
            if (d.id == id) return d;
        // ASSERT macros need a void function, so this marks the test failed and goes on with a
        // default entry.
        ADD_FAILURE() << id << " is not free";
        return {};
    }
    // An empty slot shows up as 0, so comparing these lists checks both who is chosen and in which
    // slot.
    static std::vector<int> Ids(const std::vector<Character::Data>& list) {
        std::vector<int> ids;
        for (const auto& d : list) ids.push_back(d.id);
        return ids;
    }
    /// The text of the notice on top, typed out; empty when the top popup is none.
    std::string Notice() {
        auto* notice = dynamic_cast<PopupDialogue*>(real->GetCurrentPopup());
        if (!notice) return {};
        // Gives up after 400 steps of 0.02, about 8 seconds, so a notice that never finishes
        // typing cannot hang the test.
        for (int i = 0; i < 400 && !notice->isTextComplete; ++i) rt.Step(0.02f);
        return notice->messageText ? notice->messageText->text() : std::string();
    }
    /// Closes the notice on top, leaving the explore popup open under it.
    void CloseNotice() {
        if (auto* notice = dynamic_cast<PopupDialogue*>(real->GetCurrentPopup())) notice->Close();
        // Runs on for half a second, so the closed notice is off the top before the next Notice()
        // or click.
        rt.Run(0.5f);
    }
    // The popup keeps the item; the caller only borrows the pointer, which is null for an unknown
    // id.
    ExplorePointItem* Point(PopupExplore& p, int id) {
        auto it = p.pointItems.find(id);
        return it == p.pointItems.end() ? nullptr : it->second.get();
    }

    PopupManager* real = nullptr;
};

TEST_F(PopupExploreTest, SlotsFillFromTheFrontAFifthReplacesTheFourthAndTheRestMoveUp) {
    PopupExplore& p = Open();
    EXPECT_EQ(Ids(p.selectedCharacterDatas), (std::vector<int>{0, 0, 0, 0}));
    for (int id : {101, 102, 103, 104}) p.SelectCharacter(Free(p, id));
    // All four slots are taken, so 105 goes into the last one and 104 returns to the free list.
    p.SelectCharacter(Free(p, 105));
    EXPECT_EQ(Ids(p.selectedCharacterDatas), (std::vector<int>{101, 102, 103, 105}));
    EXPECT_EQ(Ids(p.characterDatas), (std::vector<int>{104})) << "the replaced one is free again";

    p.UnSelectCharacter(p.selectedCharacterDatas[0]);
    EXPECT_EQ(Ids(p.selectedCharacterDatas), (std::vector<int>{102, 103, 105, 0}))
        << "the second is the leader now";
    // A released survivor joins the end of the free list; it is not sorted back by id.
    EXPECT_EQ(Ids(p.characterDatas), (std::vector<int>{104, 101}));
    // A default entry has the id of an empty slot. Unselecting it must change nothing, although
    // the last slot matches it.
    p.UnSelectCharacter(Character::Data{});
    EXPECT_EQ(Ids(p.selectedCharacterDatas), (std::vector<int>{102, 103, 105, 0}));

    // A new opening starts with empty slots.
    p.Close();
    rt.Run(0.5f);
    PopupExplore& again = Open();
    EXPECT_EQ(Ids(again.selectedCharacterDatas), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(again.characterDatas.size(), 5u);
}

TEST_F(PopupExploreTest, TheExploreButtonNeedsACrewAndTheFoodThenPaysAndLeaves) {
    PopupExplore& p = Open();
    // The stocks of 17 and 18 below are chosen around this cost, so the test stops here if it
    // differs.
    ASSERT_EQ(p.currentNeedFood(), 18);
    EXPECT_TRUE(p.exploreDisable->activeSelf()) << "nobody chosen";
    // The disabled look does not swallow the click: the popup answers it with a notice giving the
    // reason.
    p.ClickExplore();
    EXPECT_EQ(Notice(), TextManager::Get("select_character"));
    CloseNotice();

    // 103 is chosen before 101 so that the crew check at the end can tell slot order from id
    // order.
    p.SelectCharacter(Free(p, 103));
    p.SelectCharacter(Free(p, 101));
    // One short of the cost. The stock is written directly, so CheckExploreResource has to be
    // called to bring the button up to date.
    player().hasResources[RT::FOOD] = 17;
    p.CheckExploreResource();
    EXPECT_TRUE(p.exploreDisable->activeSelf());
    p.ClickExplore();
    EXPECT_EQ(Notice(), TextFormat::Format(TextManager::Get("not_enough_resource"),
                                           TextManager::Get("food")));
    EXPECT_EQ(Stock(RT::FOOD), 17) << "a refused start spends nothing";
    CloseNotice();

    player().hasResources[RT::FOOD] = 18;  // exactly the cost
    p.CheckExploreResource();
    EXPECT_FALSE(p.exploreDisable->activeSelf());
    p.ClickExplore();
    EXPECT_EQ(Stock(RT::FOOD), 0);
    EXPECT_EQ(player().exploreCharacters, (std::vector<int>{103, 101})) << "slot order";
    // Stops the test here on null, since the next line reads through the pointer.
    ASSERT_NE(gm->GetCurrentExplorePointData(), nullptr);
    EXPECT_EQ(gm->GetCurrentExplorePointData()->exploreId, 1);
    EXPECT_TRUE(p.isClosing());
    EXPECT_EQ(gm->TargetScene(), SceneId::EXPLORE);
}

TEST_F(PopupExploreTest, AutoExploreNeedsThreeStarsAndATicketAndSpendsBothOnlyThen) {
    player().clearExplores = {1};
    player().clearExploreTimes[1] = 80;  // two stars
    PopupExplore& p = Open();
    EXPECT_TRUE(p.autoDisableObj->activeSelf());
    p.ClickAutoExplore();
    EXPECT_EQ(Notice(), TextManager::Get("not_enough_explore_star"));
    CloseNotice();

    player().clearExploreTimes[1] = 60;  // three stars, still no ticket
    // The clear time was changed behind the popup's back; UpdatePopup makes it read the stars
    // again.
    p.UpdatePopup();
    EXPECT_TRUE(p.autoDisableObj->activeSelf());
    p.ClickAutoExplore();
    EXPECT_EQ(Notice(), TextManager::Get("not_enough_auto_ticket"));
    CloseNotice();

    player().hasResources[RT::AUTO_TICKET] = 1;
    // With three stars and a ticket the button looks enabled even though 10 food is below 18. The
    // food is checked on the click, and it must be checked before the ticket is taken.
    player().hasResources[RT::FOOD] = 10;  // below the cost: neither is spent
    p.UpdatePopup();
    EXPECT_FALSE(p.autoDisableObj->activeSelf());
    EXPECT_EQ(p.autoTicketAmountText->text(), " : 1");
    p.ClickAutoExplore();
    EXPECT_EQ(Stock(RT::AUTO_TICKET), 1);
    EXPECT_EQ(Stock(RT::FOOD), 10);
    CloseNotice();

    player().hasResources[RT::FOOD] = 100;
    // The starting coins are not set in this fixture, so the reward is measured as a difference.
    const int coins = player().coin;
    p.ClickAutoExplore();
    EXPECT_EQ(Stock(RT::AUTO_TICKET), 0);
    // 100 less the cost of 18.
    EXPECT_EQ(Stock(RT::FOOD), 82);
    EXPECT_EQ(player().coin, coins + 25) << "one coin pick of the point's row";
    EXPECT_NE(dynamic_cast<PopupReward*>(real->GetCurrentPopup()), nullptr);
    EXPECT_EQ(player().clearExploreTimes[1], 60) << "no clear and no time recorded";
}

TEST_F(PopupExploreTest, PointsLockByTheirUnlockPointAndAskForTheStarsTheyNeed) {
    // Set before opening, so the popup is built with two points offered; the item for point 3
    // exists but stays hidden.
    gm->modes().exploreMax = 2;
    PopupExplore& p = Open();
    ASSERT_NE(Point(p, 2), nullptr);
    ASSERT_NE(Point(p, 3), nullptr);
    EXPECT_FALSE(Point(p, 3)->gameObject()->activeSelf()) << "beyond the points offered";
    EXPECT_TRUE(Point(p, 2)->lockObj->activeSelf()) << "point 1 is not cleared";
    EXPECT_TRUE(Point(p, 1)->activeObj->activeSelf());
    Point(p, 2)->ClickItem();
    EXPECT_EQ(gm->GetcurrentExplore(), 1) << "a locked point is not chosen";

    // Clearing point 1 takes the lock off point 2, but the stars are a separate check made on the
    // click: one of three is refused and the focus stays on point 1.
    player().clearExplores = {1};
    player().clearExploreTimes[1] = 100;  // one star of the three point 2 needs
    p.UpdatePopup();
    EXPECT_FALSE(Point(p, 2)->lockObj->activeSelf());
    EXPECT_EQ(p.getStarText->text(), "X1");
    Point(p, 2)->ClickItem();
    EXPECT_EQ(Notice(), TextFormat::Format(TextManager::Get("need_get_star"), 3, 2));
    EXPECT_EQ(gm->GetcurrentExplore(), 1);
    CloseNotice();

    // 50 is within the first limit of 60, so point 1 now gives the three stars point 2 asks for.
    player().clearExploreTimes[1] = 50;
    p.UpdatePopup();
    Point(p, 2)->ClickItem();
    EXPECT_EQ(gm->GetcurrentExplore(), 2) << "three stars open it";
    EXPECT_EQ(p.currentData.exploreId, 2) << "the popup focuses it";
    EXPECT_TRUE(Point(p, 2)->activeObj->activeSelf());
    EXPECT_FALSE(Point(p, 1)->activeObj->activeSelf());
}

}  // namespace
}  // namespace vosk
