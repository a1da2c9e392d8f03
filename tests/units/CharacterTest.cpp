/*
 * Checks the arithmetic that turns a unit's model numbers, level and bonus entries into its stats,
 * and the JSON form in which the records are kept. The growth per level is tested alone first,
 * then inside the views built from the shared Model and Level3 data. The constructor chosen
 * decides the rule: a saved survivor grows at the model's rates, while zombies and arena units use
 * a fixed rate of 0.1. Later tests cover which entry a view points at after copies, moves and
 * assignments.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "foundation/DevLog.h"
#include "units/Character.h"

using namespace vosk;

namespace {

using IT = Character::ItemType;

// --- The level increase -----------------------------------------------------------------------

struct IncreaseCase {
    const char* name;
    int base;
    float rate;
    int level;
    int increase;
};
void PrintTo(const IncreaseCase& c, std::ostream* os) {
    *os << c.base << " at rate " << c.rate << ", level " << c.level << " -> +" << c.increase;
}

class LevelIncreaseTest : public ::testing::TestWithParam<IncreaseCase> {};

// The increase is base x rate x (level - 1), rounded to an integer: 28 at 0.1 and level 2 gives
// 2.8, so 3, and 32 at level 10 gives 28.8, so 29. Below level 2 the factor would be zero or
// negative, and the result is 0.
TEST_P(LevelIncreaseTest, GrowsByRateTimesBaseTimesLevelsAboveOneHalvesToEven) {
    const IncreaseCase& c = GetParam();
    EXPECT_EQ(Character::LevelIncrease(c.base, c.rate, c.level), c.increase);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelIncreaseTest,
    ::testing::Values(
        // The worked numbers: 2.5 gives 2, 7.5 gives 8, 0.5 gives 0, 1.5 gives 2.
        IncreaseCase{"Damage25Level2", 25, 0.1f, 2, 2},
        IncreaseCase{"Damage25Level4", 25, 0.1f, 4, 8}, IncreaseCase{"Cri5Level2", 5, 0.1f, 2, 0},
        IncreaseCase{"Cri5Level4", 5, 0.1f, 4, 2},
        // More halves: 2.5 (down to even), 3.5 (up to even), 4.5 (down), 12.5 (down).
        IncreaseCase{"Cri5Level6", 5, 0.1f, 6, 2}, IncreaseCase{"Cri5Level8", 5, 0.1f, 8, 4},
        IncreaseCase{"Hp45Level2", 45, 0.1f, 2, 4}, IncreaseCase{"Hp125Level2", 125, 0.1f, 2, 12},
        // Not halves: the nearest integer.
        IncreaseCase{"Hp100Rate015Level3", 100, 0.15f, 3, 30},
        IncreaseCase{"Hp160Rate015Level2", 160, 0.15f, 2, 24},
        IncreaseCase{"Damage28Level2", 28, 0.1f, 2, 3},
        IncreaseCase{"Damage32Level10", 32, 0.1f, 10, 29},
        // Below level 2 there is none.
        IncreaseCase{"Level1", 25, 0.1f, 1, 0}, IncreaseCase{"Level0", 25, 0.1f, 0, 0},
        IncreaseCase{"NegativeLevel", 25, 0.1f, -3, 0}, IncreaseCase{"BaseZero", 0, 0.1f, 9, 0}),
    [](const ::testing::TestParamInfo<IncreaseCase>& i) { return std::string(i.param.name); });

// --- The stat rules ---------------------------------------------------------------------------

/// damage 25, hp 100, cri 5, rates 0.1 (damage) and 0.15 (hp).
Character::ModelData Model() {
    Character::ModelData m;
    m.id = 102;
    m.path = "survivor_rifle";
    m.damage = 25;
    m.hp = 100;
    m.cri = 5;
    m.damageLevelRate = 0.1f;
    m.hpLevelRate = 0.15f;
    m.attackRange = 5.5f;
    return m;
}

/// Level 3 with the bonus entries {ATK 3, HP 3, CRI 3} and {ATK 0, HP 10, CRI 1}.
Character::CurrentData Level3() {
    Character::CurrentData c(Model());
    c.level = 3;
    // Together the two entries add ATK 3, HP 13 and CRI 4, the amounts on top of the growth in the
    // tests below.
    c.levelItems = {{{IT::ATK, 3}, {IT::HP, 3}, {IT::CRI, 3}},
                    {{IT::ATK, 0}, {IT::HP, 10}, {IT::CRI, 1}}};
    return c;
}

struct Stats {
    int atk, hp, cri;
};
void ExpectStats(const Character::StatData& s, Stats want) {
    EXPECT_EQ(s.atk, want.atk);
    EXPECT_EQ(s.hp, want.hp);
    EXPECT_EQ(s.cri, want.cri);
}

// Collects the log lines while a test runs, so that a test can also check that nothing was logged.
class StatRuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        DevLog::SetLogSink([this](std::string_view line, bool) { log.emplace_back(line); });
    }
    // The sink holds a pointer to this fixture, so it must be taken out before the fixture is
    // destroyed.
    void TearDown() override { DevLog::SetLogSink({}); }
    std::vector<std::string> log;
};

TEST_F(StatRuleTest, SurvivorGrowsAtTheModelRatesThenAddsItsBonusEntries) {
    Character::CurrentData saved = Level3();
    Character::Data d(Model(), &saved);
    // Attack 25 + 5 + 3 = 33, hit points 100 + 30 + 13 = 143, cri 5 + 1 + 4 = 10. The hit points
    // grow at 0.15, the other two at 0.1.
    ExpectStats(d.statData, {33, 143, 10});
    EXPECT_EQ(d.level, 3);
    EXPECT_EQ(d.id, 102);
    EXPECT_EQ(d.currentData, &saved) << "the view writes the saved entry itself";
    // The line shows the grown stats before the bonus entries.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Character.Data   102//30//130//6");

    // A level-2 survivor: 25 + 2 (2.5 to even); level 4: 25 + 8 (7.5 to even); cri 5 + 0, 5 + 2.
    saved.levelItems.clear();
    saved.level = 2;
    // Hit points: 100 + 15 = 115 here, and 100 + 45 = 145 at level 4. With the entries cleared
    // these are the growth alone.
    ExpectStats(Character::Data(Model(), &saved).statData, {27, 115, 5});
    saved.level = 4;
    ExpectStats(Character::Data(Model(), &saved).statData, {33, 145, 7});
}

TEST_F(StatRuleTest, LevelOneOrNoSavedEntryKeepsTheModelValuesAndLogsNothing) {
    Character::CurrentData saved(Model(), 1);
    Character::Data hired(Model(), &saved);
    ExpectStats(hired.statData, {25, 100, 5});
    EXPECT_EQ(hired.level, 1);

    Character::Data unknown(Model(), nullptr);
    ExpectStats(unknown.statData, {25, 100, 5});
    // Without a saved entry the level reads 0, not 1, which tells a missing entry from a fresh
    // one; the stats are the same for both.
    EXPECT_EQ(unknown.level, 0);
    EXPECT_EQ(unknown.currentData, nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(StatRuleTest, AnEntryLackingAKindAddsNothingForIt) {
    Character::CurrentData saved = Level3();
    // One entry names a single kind and the other is empty. Hit points come to 130 + 7 = 137,
    // while attack and cri keep their grown 30 and 6.
    saved.levelItems = {{{IT::HP, 7}}, {}};
    ExpectStats(Character::Data(Model(), &saved).statData, {30, 137, 6});
}

TEST_F(StatRuleTest, ZombiesAndKindsAtALevelGrowAtTheFixedRate) {
    Character::ModelData m = Model();
    // At this rate a level 3 attack would be 25 + 25 = 50; the 30 expected below comes from the
    // fixed 0.1.
    m.damageLevelRate = 0.5f;  // not read for a zombie
    Character::Data z(m, 3);
    ExpectStats(z.statData, {30, 120, 6});
    EXPECT_EQ(z.level, 3);
    EXPECT_EQ(z.currentData, nullptr);
    Character::Data low(m, 1);
    ExpectStats(low.statData, {25, 100, 5});
    EXPECT_EQ(low.level, 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(StatRuleTest, ArenaUnitOfAKindAtALevelGainsThreePerLevelAndTheDefaultFactors) {
    // No game manager: attack x1, hit points x2.
    Character::ArenaData l3("0_0", Model(), 3);
    EXPECT_EQ(l3.key, "0_0");
    EXPECT_EQ(l3.id, 102);
    EXPECT_EQ(l3.level, 3);
    // Attack 25 + 5 + 9 = 39, hit points (100 + 20 + 9) x 2 = 258, cri 5 + 1 + 9 = 15. The bonus
    // of three counts from level 1 and the growth from level 2, so level 1 gives 28 and level 0
    // the bare model values. The factor of 2 applies after the additions.
    ExpectStats(l3.statData, {39, 258, 15});
    ExpectStats(Character::ArenaData("0_0", Model(), 1).statData, {28, 206, 8});
    ExpectStats(Character::ArenaData("0_0", Model(), 0).statData, {25, 200, 5});
}

TEST_F(StatRuleTest, ArenaCopyOfASurvivorUsesTheFixedRateNotTheModelRates) {
    Character::CurrentData saved = Level3();
    Character::ArenaData a("1_2", Model(), &saved);
    // (25 + 5) + 3, (100 + 20 + 13) x 2, (5 + 1) + 4: the roster's view has hp 143, not 133.
    ExpectStats(a.statData, {33, 266, 10});
    EXPECT_EQ(a.level, 3);
    EXPECT_NE(a.statData.hp, 2 * Character::Data(Model(), &saved).statData.hp);

    Character::ArenaData none("1_2", Model(), nullptr);
    // The hit point factor applies without a saved entry too: 100 x 2 = 200.
    ExpectStats(none.statData, {25, 200, 5});
    EXPECT_EQ(none.level, 0);
}

TEST_F(StatRuleTest, StoredArenaUnitFightsWithItsStoredStats) {
    Character::ArenaData stored("2_1", Model(), 3);
    Character::Data d(Model(), stored);
    ExpectStats(d.statData, {39, 258, 15});
    // The stored stats already include the growth for level 3. The view takes them over as they
    // are and reports level 0, so nothing is added a second time.
    EXPECT_EQ(d.level, 0);
    EXPECT_EQ(d.currentData, nullptr);
}

TEST(MechanicViewTest, CarriesItsHitPointsAndAnEntryOfItsOwnPerCopy) {
    ObstacleRecords::ModelData m;
    m.id = 226;
    m.path = "turret_gun";
    m.hp = 200;
    m.damage = 12;
    m.cri = 5;
    m.attackRange = 5;
    m.attackCool = 0.5f;
    ObstacleRecords::CurrentData owned(m);
    // Differs from the model's 226 so that the check below shows which of the two ids the view
    // takes.
    owned.id = 7;  // the owned mechanic, not the model
    owned.currentHp = 150;

    Character::Data d(m, &owned);
    EXPECT_EQ(d.id, 7);
    EXPECT_EQ(d.level, 0);
    // The 200 is the model's full value; the owned mechanic's present 150 is carried separately in
    // the view's entry.
    ExpectStats(d.statData, {12, 200, 5});
    EXPECT_EQ(d.modelData.damage, 12);
    EXPECT_FLOAT_EQ(d.modelData.attackRange, 5);
    EXPECT_FLOAT_EQ(d.modelData.attackCool, 0.5f);
    EXPECT_EQ(d.modelData.hp, 0) << "only range, cool-down and damage are copied";
    EXPECT_EQ(d.obstacleData, &owned);
    ASSERT_NE(d.currentData, nullptr);
    EXPECT_EQ(d.currentData->currentHp, 150);

    // A copy holds its own entry: a hit written to one does not show in the other.
    Character::Data copy = d;
    // A plain copy of the pointer would make both views share one entry, and the write on the next
    // line would then show up in the original.
    ASSERT_NE(copy.currentData, d.currentData);
    copy.currentData->currentHp = 10;
    EXPECT_EQ(d.currentData->currentHp, 150);
    Character::Data assigned;
    assigned = copy;
    EXPECT_NE(assigned.currentData, copy.currentData);
    EXPECT_EQ(assigned.currentData->currentHp, 10);
    // The moved view must still reach its entry, with the 10 written above and not the original
    // 150.
    Character::Data moved = std::move(assigned);
    EXPECT_EQ(moved.currentData->currentHp, 10);
    // Assigned over a view with an entry of its own, a survivor's view shares the record's
    // entry; assigned again, the mechanic's view gets its own entry back, not the other's.
    Character::CurrentData saved;
    saved.currentHp = 33;
    Character::Data survivor(Model(), &saved);
    moved = survivor;
    // A survivor's entry belongs to the saved record, so here the pointer itself is taken over and
    // no copy is made.
    EXPECT_EQ(moved.currentData, &saved);
    moved = copy;
    ASSERT_NE(moved.currentData, nullptr);
    EXPECT_NE(moved.currentData, copy.currentData);
    EXPECT_NE(moved.currentData, &saved);
    EXPECT_EQ(moved.currentData->currentHp, 10);
    // The saved record keeps its 33: giving the view its own entry back must not write through the
    // pointer it held before.
    EXPECT_EQ(saved.currentHp, 33);
    EXPECT_EQ(moved.modelData.path, copy.modelData.path);
    EXPECT_NE(moved.modelData.path, survivor.modelData.path);
}

// The number of entries is level - 1, so level 4 gives three; for levels 0 and 1 the list is
// empty, with no negative count for level 0. Hit points start at the model's full 100.
TEST(CurrentDataTest, GrantedLevelCarriesOneBonusEntryPerLevelAboveOne) {
    Character::ModelData m = Model();
    EXPECT_TRUE(Character::CurrentData(m, 0).levelItems.empty());
    EXPECT_TRUE(Character::CurrentData(m, 1).levelItems.empty());
    Character::CurrentData four(m, 4);
    EXPECT_EQ(four.level, 4);
    EXPECT_EQ(four.currentHp, 100);
    ASSERT_EQ(four.levelItems.size(), 3u);
    for (const auto& entry : four.levelItems)
        EXPECT_EQ(entry, (Character::LevelItem{{IT::ATK, 3}, {IT::HP, 3}, {IT::CRI, 3}}));
    // Built without a level the entry stays at 0 but already carries the model's id.
    Character::CurrentData met(m);
    EXPECT_EQ(met.level, 0);
    EXPECT_EQ(met.id, 102);
}

TEST(CharacterJsonTest, RecordsKeepTheirStoredForm) {
    Character::CurrentData c(Model(), 2);
    c.deploy = "0_2";
    // Compares the text and not just the values, so a renamed or reordered key fails here. Level 2
    // gives exactly one bonus entry in the list.
    EXPECT_EQ(
        ToJson(c).dump(),
        R"({"id":102,"level":2,"currentHp":100,"itemATK":0,"itemHP":0,"itemCRI":0,)"
        R"("building":0,"working":0,"deploy":"0_2","levelItems":[{"ATK":3,"HP":3,"CRI":3}]})");
    Character::CurrentData back;
    FromJson(ToJson(c), back);
    // Both sides are compared in JSON form, which covers each field that is stored.
    EXPECT_EQ(ToJson(back), ToJson(c));

    Character::ArenaData a("4_0", Model(), 1);
    EXPECT_EQ(ToJson(a).dump(),
              R"({"key":"4_0","id":102,"level":1,"statData":{"atk":28,"hp":206,"cri":8}})");
    Character::ArenaData readBack;
    // A null in place of the stats must be readable and leave them at zero rather than stop the
    // reading of the record.
    FromJson(Json::parse(R"({"key":"4_0","id":102,"level":1,"statData":null})"), readBack);
    EXPECT_EQ(readBack.statData.atk, 0) << "a stored empty cell reads as no stats";
}

}  // namespace
