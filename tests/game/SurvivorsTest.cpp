/*
 * Drives the survivor and item operations through the game manager and checks the player record
 * they change: levels, equipment, stock and coins. The fixture sets small price tables indexed by
 * item level and swaps in an analytics recorder, so a test can tell a completed sale or craft from
 * a refused one. Tests that save survivors of their own feed the roster again before they act.
 * Prices and balances are chosen at the exact limit, so that one coin decides between success and
 * refusal.
 */
#include <gtest/gtest.h>

#include "game/GameManager.h"
#include "game/RosterFixture.h"
#include "game/Survivors.h"

using namespace vosk;
using namespace vosk::test;
using IT = Character::ItemType;

namespace {

// Keeps only the item sold or made; the three ingredients of a craft are ignored.
struct ItemAnalytics : FBANManager {
    void SellCharacterItem(IT type, int level) override { sold.push_back({type, level}); }
    void CraftItem(IT, int, IT, int, IT, int, IT type, int level) override {
        crafted.push_back({type, level});
    }
    std::vector<std::pair<IT, int>> sold, crafted;
};

class SurvivorsTest : public RosterTest {
protected:
    void SetUp() override {
        RosterTest::SetUp();
        items = Replace<FBANManager, ItemAnalytics>();
        gm->survivors().itemSellCosts = {0, 20, 60, 180};
        gm->survivors().itemCraftCosts = {0, 10, 30, 90};
        FeedRoster();
    }
    // Looks entries up with find, because indexing the maps would insert empty entries into the
    // record under test. A missing kind or level counts as 0.
    int Count(IT type, int level) {
        auto kind = player().hasCharacterItems.find(type);
        if (kind == player().hasCharacterItems.end()) return 0;
        auto it = kind->second.find(level);
        return it == kind->second.end() ? 0 : it->second;
    }
    ItemAnalytics* items = nullptr;
};

TEST_F(SurvivorsTest, AGrantAddsNothingForAKindAlreadyKnown) {
    // Level 0 marks a survivor who is known but not hired. The grant at level 1 below must neither
    // hire this one nor restore the 40 health points.
    Save(103, 0, 40);  // rescued, not hired
    FeedRoster();
    gm->GetCharacter(Kind(103), 1);
    EXPECT_EQ(player().characterDatas[103].level, 0);
    EXPECT_EQ(player().characterDatas[103].currentHp, 40);

    gm->GetCharacter(Kind(104), 0);  // a rescue: known, to be hired in the headquarters
    ASSERT_TRUE(gm->IsUnlockCharacter(104));
    EXPECT_FALSE(gm->HasCharacter(104));
    EXPECT_EQ(player().characterDatas[104].currentHp, 100);
    // Being unlocked is not enough to be deployed: the list must leave out a survivor at level 0.
    auto deployable = roster->GetDeployAvailableCharacter();
    EXPECT_TRUE(std::none_of(deployable.begin(), deployable.end(),
                             [](const Character::Data& d) { return d.id == 104; }));
}

TEST_F(SurvivorsTest, HiringAKnownSurvivorPaysAndReportsTheHiredCount) {
    Save(101, 1);
    Save(103, 0);
    FeedRoster();
    Character::ModelData model = Kind(103);
    model.cost = 300;
    // One coin short: the survivor must stay at level 0. The second try has exactly the price and
    // leaves nothing.
    player().coin = 299;
    gm->BuyCharacter(model);
    EXPECT_EQ(player().characterDatas[103].level, 0);
    player().coin = 300;
    gm->BuyCharacter(model);
    EXPECT_EQ(player().characterDatas[103].level, 1);
    EXPECT_EQ(player().coin, 0);
    // Survivors 101 and 103 are now both above level 0.
    EXPECT_EQ(gm->GetHasCharacterCount(), 2);
}

TEST_F(SurvivorsTest, ResettingGivesAFreshLevelOneEntryForCoins) {
    Character::CurrentData& c = Save(102, 3, 10);
    c.itemATK = 2;
    c.deploy = "1_1";
    FeedRoster();
    player().coin = 1000;
    gm->ResetCharacter(102);
    // Taken after the reset, so it refers to the entry as it stands now, even if the old one was
    // replaced.
    const Character::CurrentData& fresh = player().characterDatas[102];
    EXPECT_EQ(fresh.level, 1);
    EXPECT_EQ(fresh.currentHp, 100);
    EXPECT_EQ(fresh.itemATK, 0);
    EXPECT_TRUE(fresh.deploy.empty());
    EXPECT_TRUE(fresh.levelItems.empty());
    EXPECT_EQ(player().coin, 0);
    EXPECT_EQ(Count(IT::ATK, 2), 0);  // the equipped item is lost
}

TEST_F(SurvivorsTest, EquipTakesFromTheStockAndUnequipGivesBack) {
    Save(101, 1);
    FeedRoster();
    gm->CharacterEquipItem(101, IT::HP, 2);  // none owned: unchanged
    EXPECT_EQ(player().characterDatas[101].itemHP, 0);

    gm->ChargeCharacterItem(IT::HP, 2, 1);
    gm->CharacterEquipItem(101, IT::HP, 2);
    EXPECT_EQ(player().characterDatas[101].itemHP, 2);
    EXPECT_EQ(Count(IT::HP, 2), 0);

    gm->CharacterUnEuqipItem(101, IT::HP);
    EXPECT_EQ(player().characterDatas[101].itemHP, 0);
    EXPECT_EQ(Count(IT::HP, 2), 1);

    // Equipping over a filled slot swaps: the item taken off goes back to the stock.
    gm->ChargeCharacterItem(IT::HP, 4, 1);
    gm->CharacterEquipItem(101, IT::HP, 2);
    // The stock held one level 2 item from the unequip above. Equipping it brings that to 0, and
    // the swap returns it to 1 while the level 4 item leaves the stock.
    gm->CharacterEquipItem(101, IT::HP, 4);
    EXPECT_EQ(player().characterDatas[101].itemHP, 4);
    EXPECT_EQ(Count(IT::HP, 2), 1);
    EXPECT_EQ(Count(IT::HP, 4), 0);
}

TEST_F(SurvivorsTest, ItemRowsLeaveOutLevelsNoLongerHeld) {
    gm->ChargeCharacterItem(IT::CRI, 3, 1);
    gm->ChargeCharacterItem(IT::CRI, 1, 2);
    // Uses up the only level 3 item, so a row for it would have to show an amount of 0.
    ASSERT_TRUE(gm->UseCharacterItem(IT::CRI, 3));
    auto rows = gm->GetCharacterItemDatas(IT::CRI);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].level, 1);
    EXPECT_EQ(rows[0].amount, 2);
    EXPECT_TRUE(gm->GetCharacterItemDatas(IT::ATK).empty());
    EXPECT_FALSE(gm->UseCharacterItem(IT::ATK, 1));
}

TEST_F(SurvivorsTest, SellingStopsAtTheDaysAllowance) {
    gm->ChargeCharacterItem(IT::ATK, 2, 2);
    // A level 2 item sells for 60, so the first sale uses up the whole allowance and the second
    // has none left.
    player().remainSellCost = 60;
    int coins = player().coin;
    gm->SellItem({IT::ATK, 2, 1});  // exactly the allowance
    EXPECT_EQ(player().remainSellCost, 0);
    EXPECT_EQ(player().coin, coins + 60);
    gm->SellItem({IT::ATK, 2, 1});  // refused silently
    EXPECT_EQ(Count(IT::ATK, 2), 1);
    EXPECT_EQ(player().coin, coins + 60);
    // The refused sale must not be reported either.
    ASSERT_EQ(items->sold.size(), 1u);
}

TEST_F(SurvivorsTest, CraftedLevelIsOneAboveTheMeanPlusTheRemaindersChance) {
    // Levels 2, 2 and 3: sum 7, two in three give 3, one in three 4.
    int draw = 0;
    // 7 / 3 gives a mean of 2 with remainder 1. A draw below the remainder adds one more level, so
    // 0 gives 2 + 1 + 1 = 4, while 1 and 2 give 3.
    EXPECT_EQ(Survivors::CraftLevel(2, 2, 3, [&] { return draw; }), 4);
    draw = 1;
    EXPECT_EQ(Survivors::CraftLevel(2, 2, 3, [&] { return draw; }), 3);
    draw = 2;
    EXPECT_EQ(Survivors::CraftLevel(2, 2, 3, [&] { return draw; }), 3);
    int draws = 0;
    // The comma expression counts the call and returns 0. The sum 15 divides evenly, so the level
    // is 5 + 1 = 6.
    EXPECT_EQ(Survivors::CraftLevel(5, 5, 5, [&] { return ++draws, 0; }), 6);
    EXPECT_EQ(draws, 0);  // no remainder, no draw
}

TEST_F(SurvivorsTest, CraftingPaysTheThreePricesOrYieldsNothing) {
    // The three levels 1, 2 and 2 cost 10 + 30 + 30 = 70, so 69 is one coin short.
    player().coin = 69;
    EXPECT_FALSE(gm->CraftItem({IT::ATK, 1, 0}, {IT::HP, 2, 0}, {IT::CRI, 2, 0}).has_value());
    player().coin = 70;
    auto made = gm->CraftItem({IT::ATK, 1, 0}, {IT::HP, 2, 0}, {IT::CRI, 2, 0});
    ASSERT_TRUE(made.has_value());
    EXPECT_EQ(player().coin, 0);
    // The levels sum to 5, a mean of 1 with remainder 2, so the real random draw gives level 2 or
    // 3.
    EXPECT_GE(made->level, 2);
    EXPECT_LE(made->level, 3);
    EXPECT_EQ(made->amount, 0);
    // One report for two attempts: the craft that could not be paid for left none.
    ASSERT_EQ(items->crafted.size(), 1u);
}

}  // namespace
