/*
 * Checks the player record from a new game through its JSON text to the clamping of its numbers.
 * Reading and clamping are two separate stages. PlayerDataFromJson lays the stored fields over a
 * new game and throws when a value has the wrong kind or is a count the game never makes, such as
 * negative coins. ClampPlayerData works on a record already in memory, pulls numbers into the
 * given RecordRanges and returns one reason for each case tested here, or an empty list when
 * nothing had to change.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "foundation/GameClock.h"
#include "game/PlayerData.h"
#include "game/RecordRanges.h"

using namespace vosk;

namespace {

TEST(PlayerDataTest, ANewGame) {
    // The record takes its start time from the game clock while it is constructed, so the fixed
    // clock has to be in place first. It is removed right after, so that later tests don't inherit
    // it.
    GameClock::SetNetworkClock([] { return DateTime::FromCivil(2026, 1, 2, 3, 4, 5); });
    PlayerData d;
    GameClock::SetNetworkClock({});
    EXPECT_EQ(d.coin, 1000);
    EXPECT_EQ(d.currentWaves, 1);
    EXPECT_EQ(d.currentExplore, 1);
    EXPECT_EQ(d.gameStartTime, DateTime::FromCivil(2026, 1, 2, 3, 4, 5).UnixSeconds());
    EXPECT_EQ(d.hasSkill.at(SkillType::PIG), 10);
    EXPECT_TRUE(d.characterDatas.empty());
    EXPECT_FALSE(d.id);
}

// Enum values are written in two ways: as names where they are map keys, as in "FOOD", and as
// numbers where they are field values, as in "state":4 for PRODUCING.
TEST(PlayerDataTest, StoredFormUsesFieldNamesNumbersAndTextKeys) {
    PlayerData d;
    d.buildingDatas[7].id = 7;
    d.buildingDatas[7].state = Building::State::PRODUCING;
    std::string json = PlayerDataToJson(d);
    // The spellings are those of the stored text and have to stay. Under a new name the stored
    // value would be an unknown key, which reading skips, and the field would fall back to its
    // new-game value.
    for (
        const char* part :
        {R"("hasResources":{"FOOD":40,"WOOD":120,"IRON":165,"MECHANIC_KIT":10,"HP_PACK":10,"HP_KIT":10,"REPAIR_KIT":3})",
         R"("hasBuildingBooster":{"60":20,"300":5,"3600":1})",
         R"("hasSkill":{"AIR_DROP":10,"PIG":10,"GROUND_FLAME":10})",
         R"("currentProduceObstalce":0)", R"("comulativeResources":{})", R"("comulativeKills":0)",
         R"("boosingRate":0)", R"({"id":null,"coin":1000,)", R"("state":4)",
         R"("arenaRewardDay":null})", R"("updateDay":"")"}) {
        EXPECT_NE(json.find(part), std::string::npos) << part;
    }
    // Keys in declaration order.
    EXPECT_LT(json.find("\"playTime\""), json.find("\"characterDatas\""));
    EXPECT_LT(json.find("\"scavengerId\""), json.find("\"arenaPoint\""));
}

TEST(PlayerDataTest, ReadingStartsFromANewGame) {
    // The text leaves out most fields and adds a key that no field has; neither makes the reading
    // fail.
    auto d = PlayerDataFromJson(R"({
        "coin": 5, "unknownKey": [1, 2],
        "hasResources": {"FOOD": 7, "AUTO_TICKET": 2},
        "hasBuildingBooster": {"60": 1},
        "clearExplores": [3, 4],
        "characterDatas": {"105": {"id": 105, "level": 2, "levelItems": [{"ATK": 3, "HP": 0, "CRI": 1}]}},
        "currentDeck": {"1_2": {"id": "1_2", "row": 1, "column": 2, "type": 1, "deployId": 105, "deployGo": null}},
        "arenaFightDay": "2026_3"
    })");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->coin, 5);
    EXPECT_EQ(d->hasResources.at(Resource::Type::FOOD), 7);
    EXPECT_EQ(d->hasResources.at(Resource::Type::WOOD), 120)
        << "keys the stored map lacks keep their value";
    EXPECT_EQ(d->hasResources.at(Resource::Type::AUTO_TICKET), 2);
    // Maps are merged key by key: 60 goes from 20 to the stored 1, while 300 and 3600 keep the 5
    // and 1 of a new game.
    EXPECT_EQ(d->hasBuildingBooster, (OrderedMap<int, int>{{60, 1}, {300, 5}, {3600, 1}}));
    EXPECT_EQ(d->clearExplores, (std::vector<int>{3, 4}));
    EXPECT_EQ(d->hasSkill.size(), 3u);
    const auto& c = d->characterDatas.at(105);
    EXPECT_EQ(c.level, 2);
    ASSERT_EQ(c.levelItems.size(), 1u);
    EXPECT_EQ(c.levelItems[0].at(Character::ItemType::CRI), 1);
    // The stored number 1 is turned back into its enum member.
    EXPECT_EQ(d->currentDeck.at("1_2").type, DeployType::CHARACTER);
    EXPECT_EQ(d->arenaFightDay, "2026_3");
    EXPECT_EQ(d->currentWaves, 1) << "absent fields keep their new-game value";
    // The text round-trips.
    auto again = PlayerDataFromJson(PlayerDataToJson(*d));
    ASSERT_TRUE(again);
    // Comparing the two texts covers every field that is written, without needing an equality
    // operator on the record.
    EXPECT_EQ(PlayerDataToJson(*again), PlayerDataToJson(*d));
}

TEST(PlayerDataTest, AValueOfTheWrongKindIsNotARecord) {
    struct Case {
        const char* text;
        const char* error;  // part of the error, nullptr for the parser's own
    };
    // The checks run in order, and the expected error tells which one stopped the value.
    // 99999999999 and -1e10 are whole numbers but don't fit an int. An enum is checked for range
    // before membership, so 3e38 is "not in range" while 77 has no member of that number. 1e39 is
    // beyond a float, whose largest value is about 3.4e38. The lower limit depends on the field:
    // clearWaves may be 0, currentWaves starts at 1.
    const Case cases[] = {
        {R"({"coin": "many"})", "\"coin\" is not a number"},
        {R"({"coin": 1.5})", "\"coin\" is not a whole number"},
        {R"({"coin": 99999999999})", "\"coin\" is not in range"},
        {R"({"coin": -1e10})", "\"coin\" is not in range"},
        {R"({"tutorial": 1})", "\"tutorial\" is not true or false"},
        {R"({"hasResources": {"GOLD": 1}})", "\"hasResources\" has a bad map key \"GOLD\""},
        {R"({"hasResources": {"99": 1}})",
         "\"hasResources\" has a map key \"99\" that names no member"},
        {R"({"hasSkill": {"-1": 1}})", "\"hasSkill\" has a map key \"-1\" that names no member"},
        {R"({"buildingDatas": {"x": {}}})", "\"buildingDatas\" has a bad map key \"x\""},
        {R"({"buildingDatas": {"99999999999": {}}})", "\"buildingDatas\" has a bad map key"},
        {R"({"buildingDatas": {"1": {"state": 2}}})", "\"state\" has no member numbered 2"},
        {R"({"currentDeck": {"1_1": {"type": 77}}})", "\"type\" has no member numbered 77"},
        {R"({"currentDeck": {"1_1": {"type": 3e38}}})", "\"type\" is not in range"},
        {R"({"clearExplores": 3})", "\"clearExplores\" is not a list"},
        {R"({"buildingDatas": {"1": {"remainProduct": 1e39}}})",
         "\"remainProduct\" is not in range"},
        {R"({"characterDatas": {"101": 5}})", "\"characterDatas\" is not a record"},
        {R"({"coin": 1)", nullptr},
        // Counts the game never makes: the record is damaged.
        {R"({"coin": -100})", "\"coin\" is negative"},
        {R"({"hasResources": {"WOOD": -50}})", "\"hasResources\" is negative"},
        {R"({"hasSkill": {"PIG": -1}})", "\"hasSkill\" is negative"},
        {R"({"hasBuildingBooster": {"60": -3}})", "\"hasBuildingBooster\" is negative"},
        {R"({"hasCharacterItems": {"ATK": {"1": -2}}})", "\"hasCharacterItems\" is negative"},
        {R"({"currentWaves": -2147483648})", "\"currentWaves\" is below 1"},
        {R"({"currentWaves": 0})", "\"currentWaves\" is below 1"},
        {R"({"clearWaves": -1})", "\"clearWaves\" is negative"},
    };
    for (const Case& c : cases) {
        try {
            PlayerDataFromJson(c.text);
            // Reached only when the text was accepted; the failure is recorded and the loop goes
            // on with the next case.
            ADD_FAILURE() << c.text << " was read";
        } catch (const JsonRecordError& e) {
            // This has to be an assertion, because find on a null pointer in the next check would
            // be undefined behaviour.
            ASSERT_NE(c.error, nullptr) << c.text << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos)
                << c.text << ": " << e.what();
        } catch (const nlohmann::json::exception& e) {
            // Broken JSON, such as the object without its closing brace, surfaces as the parser's
            // own exception and is not turned into a JsonRecordError.
            EXPECT_EQ(c.error, nullptr) << c.text << ": " << e.what();
        }
    }
    // A JSON null is no error: the result is simply empty.
    EXPECT_FALSE(PlayerDataFromJson("null"));
    // Zero is the lowest count allowed, so an empty purse or store still reads.
    EXPECT_TRUE(PlayerDataFromJson(R"({"coin": 0, "hasResources": {"WOOD": 0}})"));
}

// Every ranged number of a stored record is brought inside what the game can reach, naming the
// field: values past it overflowed the wave, building, survivor and stat rules.
TEST(PlayerDataTest, StoredNumbersAreClampedToTheirRangesWithANamedReason) {
    // Small limits make each expected value easy to follow: the wave to play may be one past the
    // last, 100 + 1 = 101, and buildings have a limit for each id.
    RecordRanges ranges;
    ranges.lastWave = 100;
    ranges.buildingLevels = {{1, 16}, {5, 16}};
    ranges.survivorLevel = 15;
    ranges.itemLevel = 7;
    // Each case spoils one field through set and reads it back through get. The lambdas capture
    // nothing, so they convert to plain function pointers.
    struct Case {
        const char* field;
        void (*set)(PlayerData&);
        int (*get)(const PlayerData&);
        int expected;
    };
    const Case cases[] = {
        {"clearWaves", [](PlayerData& p) { p.clearWaves = INT_MAX; },
         [](const PlayerData& p) { return p.clearWaves; }, 100},
        {"currentWaves", [](PlayerData& p) { p.currentWaves = INT_MAX; },
         [](const PlayerData& p) { return p.currentWaves; }, 101},
        {"currentWaves", [](PlayerData& p) { p.currentWaves = INT_MIN; },
         [](const PlayerData& p) { return p.currentWaves; }, 1},
        {"buildingDatas.1.level", [](PlayerData& p) { p.buildingDatas[1].level = -INT_MAX; },
         [](const PlayerData& p) { return p.buildingDatas.at(1).level; }, 0},
        {"buildingDatas.5.level", [](PlayerData& p) { p.buildingDatas[5].level = INT_MAX; },
         [](const PlayerData& p) { return p.buildingDatas.at(5).level; }, 16},
        {"characterDatas.3.level", [](PlayerData& p) { p.characterDatas[3].level = INT_MAX - 1; },
         [](const PlayerData& p) { return p.characterDatas.at(3).level; }, 15},
        {"characterDatas.3.level", [](PlayerData& p) { p.characterDatas[3].level = -4; },
         [](const PlayerData& p) { return p.characterDatas.at(3).level; }, 0},
        {"characterDatas.3.currentHp", [](PlayerData& p) { p.characterDatas[3].currentHp = -1; },
         [](const PlayerData& p) { return p.characterDatas.at(3).currentHp; }, 0},
        {"characterDatas.3.itemHP", [](PlayerData& p) { p.characterDatas[3].itemHP = INT_MAX; },
         [](const PlayerData& p) { return p.characterDatas.at(3).itemHP; }, 7},
        {"characterDatas.3.levelItems",
         [](PlayerData& p) {
             // Level 2 with one levelItems entry has the same shape as the stored example above.
             // The rest of the survivor must be in range, since exactly one reason is expected.
             p.characterDatas[3].level = 2;
             // The braces nest as a list holding one map with one pair; the item limit of 7
             // applies to the number inside.
             p.characterDatas[3].levelItems = {{{Character::ItemType::ATK, INT_MAX}}};
         },
         [](const PlayerData& p) {
             return p.characterDatas.at(3).levelItems[0].at(Character::ItemType::ATK);
         },
         7},
        {"obstacleDatas.currentHp",
         [](PlayerData& p) {
             // Obstacles are kept in a list, so the reason names the field without an id, unlike
             // "buildingDatas.5.level".
             Obstacle::CurrentData m;
             m.currentHp = -9;
             p.obstacleDatas.push_back(m);
         },
         [](const PlayerData& p) { return p.obstacleDatas.back().currentHp; }, 0},
    };
    for (const Case& c : cases) {
        // A new record for each case keeps the reasons of one case from adding to the next.
        PlayerData p;
        c.set(p);
        std::vector<std::string> why = ClampPlayerData(p, ranges);
        EXPECT_EQ(c.get(p), c.expected) << c.field;
        // Asserted, as the next check reads the first element.
        ASSERT_EQ(why.size(), 1u) << c.field;
        // The quotes are part of the search, so a longer field name that merely contains this one
        // would not match.
        EXPECT_NE(why[0].find(std::string("\"") + c.field + "\""), std::string::npos) << why[0];
    }

    // A record inside every range is left as it is; so are the edges.
    PlayerData edge;
    // The limits are inclusive: 100, 101, 16 and 15 are the highest values that stay untouched.
    edge.clearWaves = 100;
    edge.currentWaves = 101;
    edge.buildingDatas[1].level = 16;
    edge.characterDatas[3].level = 15;
    EXPECT_TRUE(ClampPlayerData(edge, ranges).empty());
    // A new game has to pass as well, or every first start would report a repaired record.
    PlayerData fresh;
    EXPECT_TRUE(ClampPlayerData(fresh, ranges).empty());

    // Without the tables the bound still keeps the arithmetic in range.
    PlayerData unknown;
    unknown.characterDatas[3].level = INT_MAX;
    unknown.clearWaves = INT_MAX;
    // Default ranges know no last wave and no survivor level, so both numbers fall back to the
    // same fixed bound, which lies below INT_MAX and leaves room for adding to them.
    EXPECT_EQ(ClampPlayerData(unknown, RecordRanges{}).size(), 2u);
    EXPECT_EQ(unknown.characterDatas[3].level, RecordRanges::kLevelBound);
    EXPECT_EQ(unknown.clearWaves, RecordRanges::kLevelBound);
}

}  // namespace
