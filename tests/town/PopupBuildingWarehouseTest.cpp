// The warehouse popup from its real template: the top rows, selling within the day's
// allowance, and the crafting bench with the item picker, its costs, the crafted item (kind
// and level from a fixed random source) and what closing gives back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/RandomPick.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "town/CharacterItemIndicator.h"
#include "town/PopupBuildingWarehouse.h"
#include "town/TownFixture.h"
#include "ui/CharacterItemList.h"
#include "ui/PopupMessage.h"

namespace vosk {
namespace {

using BT = Building::Type;
using IT = Character::ItemType;
using RT = Resource::Type;
using Row = WarehouseResourceListData;

// Crafting and selling prices are fixed by the fixture rather than taken from the game's tables,
// so the sums in the tests hold whatever the design data says.
class PopupBuildingWarehouseTest : public test::TownSceneTest {
protected:
    void SetUp() override {
        TownSceneTest::SetUp();
        real = RealPopups();
        SetBuilding(BT::HQ, 4);
        SetBuilding(BT::WAREHOUSE, 2);
        // Both lists are indexed by item level, with index 0 as a filler: a level-2 item adds 20
        // to the crafting cost and sells for 15.
        gm->survivors().itemCraftCosts = {0, 10, 20, 30};
        gm->survivors().itemSellCosts = {0, 5, 15, 40};
    }
    PopupBuildingWarehouse& Open() {
        auto* popup = dynamic_cast<PopupBuildingWarehouse*>(real->Open("building_warehouse"));
        EXPECT_NE(popup, nullptr);
        rt.Run(0.3f);
        return *popup;
    }
    // Indexing creates a zero entry for a kind or level never owned, so an absent item counts as 0
    // instead of failing.
    int Count(IT type, int level) { return player().hasCharacterItems[type][level]; }
    /// Puts one owned item into `slot` through the picker, as a player does.
    void Place(PopupBuildingWarehouse& w, int slot, IT type, int level) {
        // The slot must be empty: tapping a filled one gives its item back instead of opening the
        // picker. The assertion below leaves only this helper, not the test that called it.
        w.ClickCraftItem(slot);
        auto* picker = dynamic_cast<CharacterItemIndicator*>(hud->GetIndicator("character_item"));
        ASSERT_NE(picker, nullptr);
        picker->SetItemData({type, level, Count(type, level)});
    }

    PopupManager* real = nullptr;
};

TEST_F(PopupBuildingWarehouseTest, TopRowsListTheResourcesThenTheBoostersByTime) {
    player().hasResources[RT::FOOD] = 30;
    // Each entry is a duration in seconds and the number owned: two of an hour and seven of ten
    // minutes.
    player().hasBuildingBooster = {{3600, 2}, {600, 7}};
    PopupBuildingWarehouse& w = Open();
    w.topResources = {RT::WOOD, RT::FOOD, RT::IRON};
    std::vector<Row> rows = w.ResourceRows(player());
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].resourceType, RT::WOOD);
    EXPECT_EQ(rows[1].resourceType, RT::FOOD);
    EXPECT_EQ(rows[1].amount, 30);
    EXPECT_EQ(rows[1].maxAmount, bm->MaxResource(RT::FOOD));
    EXPECT_EQ(rows[2].resourceType, RT::IRON);
    EXPECT_EQ(rows[3].time, 600);
    EXPECT_EQ(rows[4].time, 3600);

    // The template's rows as shown.
    w.UpdatePopup();
    // The boosters are read from the end because they follow the resource rows. The last is the
    // 3600-second one, shown as 1 hour and X2; 600 seconds before it shows as 10 minutes.
    auto shown = w.topResourceList->GetList();
    ASSERT_GE(shown.size(), 2u);
    auto* last = dynamic_cast<WarehouseResourceItem*>(shown.back());
    auto* before = dynamic_cast<WarehouseResourceItem*>(shown[shown.size() - 2]);
    EXPECT_EQ(last->numText->text(), "X2");
    EXPECT_EQ(last->timeText->text(), TextFormat::Format(TextManager::Get("hour"), 1));
    EXPECT_EQ(before->timeText->text(), TextFormat::Format(TextManager::Get("minute"), 10));
    auto* first = dynamic_cast<WarehouseResourceItem*>(shown.front());
    EXPECT_FALSE(first->timeText->gameObject()->activeSelf());
    EXPECT_NE(first->numText->text().find('/'), std::string::npos);
}

TEST_F(PopupBuildingWarehouseTest, TheAllowanceNeverShowsOrSellsBelowZero) {
    player().hasCharacterItems[IT::ATK][1] = 3;
    player().remainSellCost = -50;  // an old record
    PopupBuildingWarehouse& w = Open();
    EXPECT_EQ(w.remainSellCostText->text(), "0");
    // The stored -50 is raised to zero on reading, both for the label and for the rule, so a
    // level-1 item at 5 is refused and neither stock nor coins move.
    EXPECT_EQ(gm->GetRemainSellCost(), 0);
    const int coins = player().coin;
    gm->SellItem({IT::ATK, 1, 3});
    EXPECT_EQ(Count(IT::ATK, 1), 3);
    EXPECT_EQ(player().coin, coins);

    // A negative price from bad tables would raise the allowance and take coins away.
    player().remainSellCost = 10;
    // Taken at face value, -20 would turn the allowance of 10 into 30 and cost the player 20
    // coins, so the sale must be refused outright.
    gm->survivors().itemSellCosts = {0, -20};
    gm->SellItem({IT::ATK, 1, 3});
    EXPECT_EQ(player().remainSellCost, 10);
    EXPECT_EQ(Count(IT::ATK, 1), 3);
    EXPECT_EQ(player().coin, coins);
}

TEST_F(PopupBuildingWarehouseTest, SellingAsksFirstAndStopsAtTheAllowance) {
    player().hasCharacterItems[IT::HP][2] = 2;
    player().remainSellCost = 20;
    PopupBuildingWarehouse& w = Open();
    const int coins = player().coin;
    // Each call asks anew and answers. The row names two items, yet one yes sells a single one.
    // The half second lets the box close before the next question opens.
    auto answer = [&](bool yes) {
        w.SellItem({IT::HP, 2, 2});
        auto* box = dynamic_cast<PopupMessage*>(real->GetCurrentPopup());
        ASSERT_NE(box, nullptr);
        if (yes)
            box->ClickYes();
        else
            box->ClickNo();
        rt.Run(0.5f);
    };
    answer(false);
    EXPECT_EQ(Count(IT::HP, 2), 2) << "no: nothing sold";
    answer(true);
    EXPECT_EQ(Count(IT::HP, 2), 1);
    EXPECT_EQ(player().coin, coins + 15);
    EXPECT_EQ(player().remainSellCost, 5);
    EXPECT_EQ(w.remainSellCostText->text(), "5");
    // After the first sale 20 - 15 leaves 5. The question still appears, but a yes no longer
    // sells, since a sale is never cut down to fit.
    answer(true);
    EXPECT_EQ(Count(IT::HP, 2), 1) << "15 is more than the 5 left today";
    EXPECT_EQ(player().coin, coins + 15);
}

TEST_F(PopupBuildingWarehouseTest, TheBenchCostsTheSumAndCraftsOnlyWhenFull) {
    player().hasCharacterItems[IT::ATK][1] = 2;
    player().hasCharacterItems[IT::HP][2] = 1;
    PopupBuildingWarehouse& w = Open();
    ASSERT_TRUE(w.disableCraft->activeSelf());
    Place(w, 0, IT::ATK, 1);
    EXPECT_EQ(Count(IT::ATK, 1), 1) << "a placed item leaves the stock";
    EXPECT_EQ(w.craftCostText->text(), "10");
    EXPECT_TRUE(w.disableCraft->activeSelf());
    // Slot 1 is skipped on purpose: slots fill in any order, and the cost is the sum over those
    // filled, here 10 + 20.
    Place(w, 2, IT::HP, 2);
    EXPECT_EQ(w.craftCostText->text(), "30");
    EXPECT_TRUE(w.disableCraft->activeSelf()) << "two of three slots";
    const int coins = player().coin;
    // The covered button can still be called directly, so the click itself must refuse: no coins
    // are taken and the first slot keeps its item.
    w.ClickCraft();
    EXPECT_EQ(player().coin, coins);
    ASSERT_TRUE(w.Slot(0).has_value());

    // A filled slot tapped gives its item back.
    w.ClickCraftItem(0);
    EXPECT_FALSE(w.Slot(0).has_value());
    EXPECT_EQ(Count(IT::ATK, 1), 2);

    // Closing returns what lies on the bench.
    Place(w, 0, IT::ATK, 1);
    Place(w, 1, IT::ATK, 1);
    EXPECT_EQ(Count(IT::ATK, 1), 0);
    w.Close();
    rt.Run(0.5f);
    EXPECT_EQ(Count(IT::ATK, 1), 2);
    EXPECT_EQ(Count(IT::HP, 2), 1);
}

TEST_F(PopupBuildingWarehouseTest, CraftingRollsTheKindAndLevelAndStoresTheItemOnce) {
    struct Case {
        const char* when;
        bool closeEarly;
    } cases[] = {{"the box animation ends", false}, {"the popup closes during it", true}};
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        for (const Case& c : cases) {
            // Emptied for every case, because the item crafted in the previous round would
            // otherwise spoil the counts below.
            player().hasCharacterItems.clear();
            player().hasCharacterItems[IT::ATK][1] = 1;
            player().hasCharacterItems[IT::HP][1] = 1;
            player().hasCharacterItems[IT::CRI][2] = 1;
            player().coin = 1000;
            PopupBuildingWarehouse& w = Open();
            Place(w, 0, IT::ATK, 1);
            Place(w, 1, IT::HP, 1);
            Place(w, 2, IT::CRI, 2);
            ASSERT_FALSE(w.disableCraft->activeSelf());
            EXPECT_EQ(w.craftCostText->text(), "40");

            // The same draws the crafting rule makes: the first two kinds by one in two, the
            // third by two in three; levels 1, 1, 2 give 2, or 3 with one chance in three.
            RandomPick::SetRandomSeed(seed);
            IT kind = RandomPick::RandomRange(0, 2) == 0 ? IT::ATK : IT::HP;
            if (RandomPick::RandomRange(0, 3) != 0) kind = IT::CRI;
            int level = RandomPick::RandomRange(0, 3) < 1 ? 3 : 2;
            // Seeding again rewinds the sequence. Without it the click would continue after the
            // three draws above and its result would not match.
            RandomPick::SetRandomSeed(seed);

            w.ClickCraft();
            EXPECT_EQ(player().coin, 960) << c.when;
            EXPECT_FALSE(w.Slot(0) || w.Slot(1) || w.Slot(2)) << "the three are used up";
            ASSERT_TRUE(w.CraftedItem().has_value());
            EXPECT_EQ(w.CraftedItem()->type, kind) << "seed " << seed;
            EXPECT_EQ(w.CraftedItem()->level, level) << "seed " << seed;
            // The placed items have already left the stock, so even a crafted CRI of level 2
            // starts from 0 here.
            EXPECT_EQ(Count(kind, level), 0) << "not before the box opens";
            if (c.closeEarly) {
                // Closing during the animation must store the item at once. The run that follows
                // passes the animation's end, where a second copy would show up.
                w.Close();
                EXPECT_EQ(Count(kind, level), 1) << c.when;
            }
            rt.Run(3.f, 0.05f);
            EXPECT_EQ(Count(kind, level), 1) << c.when << ": exactly once";
            if (!c.closeEarly) {
                // The pending item is cleared once stored. If it stayed, the Close below would
                // store it again, and the last count would be 2.
                EXPECT_FALSE(w.CraftedItem().has_value());
                w.Close();
            }
            rt.Run(3.f, 0.05f);
            EXPECT_EQ(Count(kind, level), 1) << c.when << ": exactly once after closing";
        }
    }
}

}  // namespace
}  // namespace vosk
