// The scavenger run as the game manager keeps it: the weighted loot amount, who leaves and who
// comes back, and what a run brings when it is due, recalled early, or recalled too late.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "foundation/RandomPick.h"
#include "game/EconomyFixture.h"
#include "game/Scavenging.h"

namespace vosk {
namespace {

using RT = Resource::Type;
using RIT = RewardItem::Type;

TEST(ScavengerLoot, LowBandsAreLikelierAndEveryAmountStaysInRange) {
    // min 10, max 40, step 3: a = 10; bands 0, 1, 2 with weights 3, 2, 1 of the six values of
    // the first draw; the second draw adds 0..10.
    std::map<int, int> bandOf;  // first draw -> band, read from the amount with a second draw 0
    for (int c = 0; c < 6; ++c) {
        int draws = 0;
        // The callback replaces the random source: its first call picks the band, its second the
        // offset inside it. With c = 3 the three values of band 0 are used up, so band 1 is chosen
        // and the amount is 10 + 1 * 10 + 0 = 20.
        int amount = Scavenging::RewardAmount(10, 40, 3, [&](int n) {
            ++draws;
            if (draws == 1) {
                EXPECT_EQ(n, 6);
                return c;
            }
            EXPECT_EQ(n, 11) << "the offset runs over a + 1 values";
            return 0;
        });
        // Undoes the formula for a zero offset: an amount of 20 gives (20 - 10) / 10 = band 1.
        bandOf[c] = (amount - 10) / 10;
    }
    EXPECT_EQ(bandOf, (std::map<int, int>{{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}}));
    // Each draw returns its largest value: 5 selects band 2 and the offset is 10, so 10 + 2 * 10 +
    // 10 = 40.
    int top = Scavenging::RewardAmount(10, 40, 3, [](int n) { return n - 1; });
    EXPECT_EQ(top, 40) << "the last band with the largest offset reaches max";

    // A zero bound, a step that is not positive, or a minimum above the maximum yields no loot at
    // all.
    struct Case {
        int min, max, step;
    } zero[] = {{0, 40, 3}, {10, 0, 3}, {10, 40, 0}, {10, 40, -2}, {40, 10, 3}};
    for (const Case& c : zero)
        EXPECT_EQ(Scavenging::RewardAmount(c.min, c.max, c.step, [](int) { return 0; }), 0)
            << c.min << " " << c.max << " " << c.step;

    // The fixed seed makes the 500 draws repeatable; they check the range through the real random
    // source.
    RandomPick::SetRandomSeed(7);
    for (int i = 0; i < 500; ++i) {
        int v = GameManager::GetScavengerRewardCoin(10, 40, 3);
        ASSERT_GE(v, 10);
        ASSERT_LE(v, 40);
    }
}

/// Three survivors on the deck, a farm of level 2 (12 food a cycle) and destinations of two
/// hours, half an hour and one whose row went missing.
class ScavengingTest : public test::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        SetBuilding(Building::Type::HQ, 4);
        SetBuilding(Building::Type::FARM, 2);
        SetBuilding(Building::Type::MINE, 2);
        SetBuilding(Building::Type::SAWMILL, 2);
        a = Survivor(101, "0_0");
        b = Survivor(102, "1_0");
        c = Survivor(103, "2_0");
        ScavengerData run;
        run.id = 1001;
        run.duration = 7200;
        run.unlockStage = 1;
        run.coinMinDrop = 10;
        run.coinMaxDrop = 40;
        run.coinDropStep = 3;
        run.resourceMin = 50;
        run.resourceMax = 100;
        run.resourceStep = 2;
        twoHours = run;
        run.id = 1002;
        run.duration = 1800;
        halfHour = run;
        // Both rows are copies of one record and differ only in id and duration, so differences
        // between runs come from their length.
        gm->scavenging().scavengerDatas = {twoHours, halfHour};
        RandomPick::SetRandomSeed(11);
    }
    int Coins() { return player().coin; }
    // The cell's type is compared too, because a deploy id alone does not say that the cell holds
    // a survivor.
    bool OnDeck(int id) {
        for (const auto& [key, cell] : player().currentDeck)
            if (cell.type == DeployType::CHARACTER && cell.deployId == id) return true;
        return false;
    }
    // Gives the id of the run the survivor is on, or 0 when at home; an id that was not saved
    // makes at() throw.
    int Working(int id) { return player().characterDatas.at(id).working; }

    Character::Data a, b, c;
    ScavengerData twoHours, halfHour;
};

TEST_F(ScavengingTest, TheCrewLeavesTheDeckAndOnlyOneRunIsOut) {
    // The empty entry in the middle stands for an unfilled crew slot: it is skipped, so the crew
    // counts 2 and the survivor after it still leaves.
    ASSERT_TRUE(gm->StartScavenger(twoHours, {a, Character::Data{}, b}));
    EXPECT_EQ(Working(101), 1001);
    EXPECT_EQ(Working(102), 1001);
    EXPECT_EQ(Working(103), 0);
    EXPECT_FALSE(OnDeck(101));
    EXPECT_FALSE(OnDeck(102));
    EXPECT_TRUE(OnDeck(103));
    EXPECT_EQ(gm->GetScavengerCharacterCount(), 2);
    ASSERT_NE(gm->GetCurrentScavengerData(), nullptr);
    EXPECT_EQ(gm->GetCurrentScavengerData()->id, 1001);
    EXPECT_EQ(gm->GetCurrentScavengerRemain(), 7200);
    Advance(200);
    EXPECT_EQ(gm->GetCurrentScavengerRemain(), 7000);

    // A second run would strand the first crew: refused, nothing changes.
    EXPECT_FALSE(gm->StartScavenger(halfHour, {c}));
    EXPECT_EQ(Working(103), 0);
    EXPECT_EQ(player().scavengerId, 1001);
}

TEST_F(ScavengingTest, ADueRunBringsOneDrawPerHourAndSurvivorAndTheCrewBack) {
    ASSERT_TRUE(gm->StartScavenger(twoHours, {a, b}));
    Advance(7200);
    // Stocks are read after the wait, so whatever the passing time itself brings in is not
    // mistaken for loot.
    const int coins = Coins();
    std::map<RT, int> before;
    for (RT t : {RT::FOOD, RT::WOOD, RT::IRON}) before[t] = Stock(t);

    std::vector<RewardItem::Data> rows = gm->CompleteScavenger();
    ASSERT_FALSE(rows.empty());
    ASSERT_EQ(rows[0].type, RIT::COIN);
    // Four coin draws of 10..40.
    EXPECT_GE(rows[0].amount, 40);
    // Two hours times two survivors make four draws, which bounds the sum by 4 * 10 and 4 * 40.
    EXPECT_LE(rows[0].amount, 160);
    EXPECT_EQ(Coins(), coins + rows[0].amount);
    int resourceRows = 0;
    // Row 0 holds the coins. Comparing each stock with its earlier value plus this one row also
    // proves that a resource has at most one row, since a second would break the sum.
    for (size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].type, RIT::RESOURCE);
        RT kind = static_cast<RT>(rows[i].id);
        ASSERT_TRUE(kind == RT::FOOD || kind == RT::WOOD || kind == RT::IRON);
        EXPECT_EQ(Stock(kind), before[kind] + rows[i].amount) << "granted past the caps too";
        ++resourceRows;
    }
    EXPECT_GE(resourceRows, 1);
    EXPECT_LE(resourceRows, 3);
    EXPECT_EQ(Working(101), 0);
    EXPECT_TRUE(OnDeck(101));
    EXPECT_TRUE(OnDeck(102));
    EXPECT_EQ(player().scavengerId, 0);
    EXPECT_EQ(gm->GetCurrentScavengerData(), nullptr);
    // Completing the run cleared it, so a second call cannot pay out again.
    EXPECT_TRUE(gm->CompleteScavenger().empty()) << "no run, nothing";
}

TEST_F(ScavengingTest, AShortRunAndAnEarlyRecallBringNothingButTheCrewComesBack) {
    struct Case {
        const char* what;
        bool half;
        // 1800 seconds finish the short run but contain no full hour, while 7199 is one second
        // short of the two hours.
        int wait;
    } cases[] = {{"a run under an hour, due", true, 1800}, {"recalled early", false, 7199}};
    for (const Case& k : cases) {
        // The cases share one game, so this start also proves that the previous run was closed; a
        // run still out would refuse it.
        ASSERT_TRUE(gm->StartScavenger(k.half ? halfHour : twoHours, {a, b})) << k.what;
        Advance(k.wait);
        const int coins = Coins();
        const int food = Stock(RT::FOOD), wood = Stock(RT::WOOD), iron = Stock(RT::IRON);
        EXPECT_TRUE(gm->CompleteScavenger().empty()) << k.what;
        EXPECT_EQ(Coins(), coins) << k.what;
        EXPECT_EQ(Stock(RT::FOOD) + Stock(RT::WOOD) + Stock(RT::IRON), food + wood + iron)
            << k.what;
        EXPECT_EQ(Working(101), 0) << k.what;
        EXPECT_TRUE(OnDeck(101) && OnDeck(102)) << k.what;
    }
}

TEST_F(ScavengingTest, ARecallAnsweredAfterTheFinishCountsAsComplete) {
    // The question was asked with a second to go; the answer comes after the run was due.
    ASSERT_TRUE(gm->StartScavenger(twoHours, {a}));
    Advance(7199);
    ASSERT_GT(gm->GetCurrentScavengerRemain(), 0);
    // One second was left, so the run is now four seconds overdue. What counts is the time at
    // which completion is called, not when the question was asked.
    Advance(5);
    const int coins = Coins();
    std::vector<RewardItem::Data> rows = gm->CompleteScavenger();
    ASSERT_FALSE(rows.empty());
    EXPECT_GT(Coins(), coins);
}

TEST_F(ScavengingTest, ARunWhoseDestinationWentMissingStillReleasesItsCrew) {
    ASSERT_TRUE(gm->StartScavenger(twoHours, {a, c}));
    // Drops the row of the run that is already out. Its data can no longer be looked up, yet the
    // player's record still names the run.
    gm->scavenging().scavengerDatas = {halfHour};
    EXPECT_EQ(gm->GetCurrentScavengerData(), nullptr);
    // Well past the 7200 seconds, so the empty result comes from the lost row and not from an
    // early recall.
    Advance(9000);
    EXPECT_TRUE(gm->CompleteScavenger().empty());
    EXPECT_EQ(Working(101), 0);
    EXPECT_EQ(Working(103), 0);
    EXPECT_TRUE(OnDeck(103));
    EXPECT_EQ(player().scavengerId, 0);
}

}  // namespace
}  // namespace vosk
