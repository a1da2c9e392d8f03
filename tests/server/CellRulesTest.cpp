// Which cells the arena service accepts, and the record's JSON form on the wire.
#include <gtest/gtest.h>

#include "platform/net/ArenaWire.h"
#include "server/CellRules.h"

namespace arena {
namespace {

using engine::arena::Cell;

// Cases in this file trace their numbers from this one row and these limits: levels stop at 15,
// each level may add up to 7 bonus points to a stat, and hp is stored times 2.0. Changing either
// argument shifts the expected values in the tests that use it.
CellRules Rules() {
    // Kind 101 of the design table: damage 20, hp 100, cri 5; rates 0.1 and 0.15.
    return CellRules({{101, {20, 100, 5, 0.1f, 0.15f}}}, CellLimits{15, 7, 1.0f, 2.0f});
}

// Check takes the cell and the map key it is filed under, and returns an empty string for
// acceptance or a reason for refusal. Growth counts levels above the first: at level 15 attack is
// 20 + 0.1 * 20 * 14 = 48 and hp is (100 + 140) * 2 = 480. Bonuses join hp before the doubling, so
// the level 5 top is (140 + 7 * 4) * 2 = 336. Most refused cases break one rule alone: the level
// 16 cell carries the stats growth would give it, so just the cap can refuse it.
TEST(CellRules, AcceptsWhatTheGameStoresAndRefusesTheRest) {
    const CellRules rules = Rules();
    struct Case {
        const char* what;
        std::string mapKey;
        Cell cell;
        bool ok;
    } cases[] = {
        {"a kind not owned: level 0, base stats, hp doubled",
         "0_0",
         {"0_0", 101, 0, 20, 200, 5},
         true},
        {"the last cell of the grid", "4_3", {"4_3", 101, 0, 20, 200, 5}, true},
        // Level 5: +0.1 * 20 * 4 = 8 attack, +0.1 * 100 * 4 = 40 hp, +2 cri; bonuses up to 7 a
        // level.
        {"grown, no bonus", "1_1", {"1_1", 101, 5, 28, 280, 7}, true},
        {"grown, every bonus at the top item", "1_1", {"1_1", 101, 5, 56, 336, 35}, true},
        {"the level cap", "1_1", {"1_1", 101, 15, 48, 480, 12}, true},
        {"row 5", "5_0", {"5_0", 101, 0, 20, 200, 5}, false},
        {"column 4", "0_4", {"0_4", 101, 0, 20, 200, 5}, false},
        {"a leading zero", "00_0", {"00_0", 101, 0, 20, 200, 5}, false},
        {"no separator", "00", {"00", 101, 0, 20, 200, 5}, false},
        {"a key unlike its place", "0_0", {"1_0", 101, 0, 20, 200, 5}, false},
        {"an unknown kind", "0_0", {"0_0", 999, 0, 20, 200, 5}, false},
        {"an empty placeholder", "0_0", {"0_0", 0, 0, 0, 0, 0}, false},
        {"past the level cap", "0_0", {"0_0", 101, 16, 50, 500, 12}, false},
        {"a negative level", "0_0", {"0_0", 101, -1, 20, 200, 5}, false},
        {"attack above the bound", "1_1", {"1_1", 101, 5, 60, 336, 35}, false},
        {"hp below the growth", "1_1", {"1_1", 101, 5, 28, 200, 7}, false},
        {"hp without the arena factor", "0_0", {"0_0", 101, 0, 20, 100, 5}, false},
        {"critical chance at level 0 with bonuses", "0_0", {"0_0", 101, 0, 20, 200, 12}, false},
    };
    // The second Check runs when the expectation fails, to print the reason beside the case's
    // name.
    for (const Case& c : cases)
        EXPECT_EQ(rules.Check(c.cell, c.mapKey).empty(), c.ok)
            << c.what << ": " << rules.Check(c.cell, c.mapKey);
}

TEST(CellRules, ADeploymentHoldsAtMostFiveCells) {
    const CellRules rules = Rules();
    std::map<std::string, Cell> cells;
    for (const char* key : {"0_0", "1_0", "2_0", "3_0", "4_0"})
        cells[key] = Cell{key, 101, 0, 20, 200, 5};
    EXPECT_EQ(rules.CheckDeployment(cells), "");
    // This cell is valid by itself and sits on a free place, so the refusal can come from the
    // count alone.
    cells["0_1"] = Cell{"0_1", 101, 0, 20, 200, 5};
    EXPECT_NE(rules.CheckDeployment(cells), "");
    // An empty deployment is accepted: there is an upper bound but no lower one.
    EXPECT_EQ(rules.CheckDeployment({}), "");
}

TEST(CellRules, TheShippedDesignTableLoadsAndAnUnusableOneIsNamed) {
    std::string error;
    auto rules =
        CellRules::Load(std::string(VOSK_SOURCE_DIR) + "/resources/Data/Data.json", {}, error);
    ASSERT_TRUE(rules) << error;
    // These literals follow the shipped table's row for kind 105 under default limits, so a change
    // to either may need a change here.
    EXPECT_EQ(rules->Check({"0_0", 105, 0, 15, 220, 3}, "0_0"), "");
    EXPECT_FALSE(CellRules::Load("/no/such/table.json", {}, error));
    EXPECT_NE(error.find("/no/such/table.json"), std::string::npos);
}

TEST(ArenaWire, WritesTheFixedKeyOrderAndReadsItBack) {
    engine::arena::Record r;
    r.id = "p";
    r.rank = 7;
    r.fightingTime = 1700000000;
    r.level = 2;
    r.characterDatas["3_0"] = Cell{"3_0", 104, 1, 28, 320, 6};
    const std::string text = engine::arena::RecordToJson(r).dump();
    // The comparison is on the text, so key order and the explicit null for the unset nickName
    // count as well as the values.
    EXPECT_EQ(
        text,
        R"({"id":"p","rank":7,"fightingTime":1700000000,"level":2,"nickName":null,)"
        R"("characterDatas":{"3_0":{"key":"3_0","id":104,"level":1,"statData":{"atk":28,"hp":320,"cri":6}}}})");
    auto back = engine::arena::RecordFromJson(nlohmann::json::parse(text));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, r);
}

// Each input is well-formed JSON, so parse succeeds and the refusal is RecordFromJson's own.
// 3000000000 is past a 32-bit int's 2147483647, and 18446744073709551615 is past the signed 64-bit
// maximum.
TEST(ArenaWire, RefusesWrongTypesAndNumbersOutOfRange) {
    using engine::arena::RecordFromJson;
    for (const char* bad : {R"([])", R"({"id":5})", R"({"rank":"1"})", R"({"level":3000000000})",
                            R"({"characterDatas":[]})", R"({"characterDatas":{"0_0":{"id":"x"}}})",
                            R"({"characterDatas":{"0_0":{"statData":{"atk":1.5}}}})",
                            R"({"rank":18446744073709551615})"})
        EXPECT_FALSE(RecordFromJson(nlohmann::json::parse(bad))) << bad;
    // Missing fields keep their defaults; a cell without a key takes its place's.
    auto r = RecordFromJson(nlohmann::json::parse(R"({"characterDatas":{"2_1":{"id":103}}})"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->characterDatas.at("2_1").key, "2_1");
    EXPECT_EQ(r->rank, 0);
}

}  // namespace
}  // namespace arena
