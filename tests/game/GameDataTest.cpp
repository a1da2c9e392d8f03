/*
 * Checks how the design tables are read from JSON, both the shipped ones and small sets built
 * here. Most cases start from Base() with warehouse rows added, change one table, pass the result
 * to GameData::FromJson and compare the rows kept with the errors reported. A broken row is
 * skipped and named while the tables still load; only missing data or missing core tables make
 * GameData::Load give nothing. The shipped tables are also held against rules of play, such as
 * shop rates that add up to 100. The last test points the resource root at a temporary directory
 * and must set it back for whatever runs after it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "game/GameData.h"
#include "game/PlayerData.h"
#include "game/TutorialSetup.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

using namespace vosk;

namespace {

// A minimal valid table set the cases below break one row of.
nlohmann::json Base() {
    // The warehouse table is left out here and added by WithWarehouse. Some rows are arranged on
    // purpose: the lines of dialogue 7 are split by one of dialogue 3, point 2 has no drops, and
    // one drop names point 9, which does not exist. None of these may raise an error.
    return nlohmann::json::parse(R"({
        "zombieCreateDatas": [], "objectDatas": [], "skillDatas": [{"id": 1}],
        "quest": [{"id": 1, "totalStep": 1}], "daily_quest": [{"id": 1, "totalStep": 1}],
        "shopItemDatas": [{"id": 1, "rate": 10}], "shopResourceItemDatas": [{"id": 1, "rate": 10}],
        "shopRepairItemDatas": [{"id": 1, "rate": 10}],
        "arenaRankData": [{"id": 1, "topRank": 1, "lowRank": 1}],
        "levelDataHQ": [{"level": 1}],
        "levelDataFARM": [{"level": 1, "productTime": 10, "productAmount": 5}],
        "levelDataMINE": [{"level": 1, "productTime": 10, "productAmount": 5}],
        "levelDataSAWMILL": [{"level": 1, "productTime": 10, "productAmount": 5}],
        "levelDataHOSPITAL": [{"level": 1, "productTime": 10, "productAmount": 5}],
        "levelDataFACTORY": [{"level": 1}],
        "obstacleDatas": [{"id": 1, "path": "wall", "hp": 10, "level": 1}],
        "characterDatas": [{"id": 101, "path": "survivor_a", "hp": 100}],
        "zombieDatas": [{"id": 201, "path": "zombie_normal", "hp": 60}],
        "buildingDatas": [{"id": 1, "type": 1, "productType": 0}],
        "zombieWaveData": [{"level": 1, "startDay": 1, "finishDay": 10, "startHPS": 20, "finishHPS": 60,
                            "coin": 10, "zombie_normal": 15}],
        "dialogue": [{"id": 7, "index": 0, "message": "a"}, {"id": 3, "index": 0, "message": "b"},
                     {"id": 7, "index": 1, "message": "c"}],
        "explorePointData": [{"exploreId": 1, "exploreTime": [60, 90, 120]},
                             {"exploreId": 2, "exploreTime": [60, 90, 120]}],
        "exploreDrop": [{"exploreId": 1, "type": 3, "amount": 10, "rate": 50},
                        {"exploreId": 9, "type": 3, "amount": 10, "rate": 50},
                        {"exploreId": 1, "type": 2, "itemId": "1_2", "rate": 20}]
    })");
}

// Works on its own copy and adds the 17 levels from 0 to 16 that the loader insists on. Without
// them a case would carry extra errors about missing levels.
nlohmann::json WithWarehouse(nlohmann::json j) {
    j["levelDataWAREHOUSE"] = nlohmann::json::array();
    for (int lv = 0; lv <= 16; ++lv)
        j["levelDataWAREHOUSE"].push_back({{"level", lv}, {"storage_wood", 100}});
    return j;
}

// Gives the number of rows that survived loading, by the table's JSON name, so one loop can check
// cases for different tables. A new case for a table not listed here needs an entry as well.
size_t RowCount(const GameData& d, const std::string& table) {
    const std::map<std::string, size_t> counts = {
        {"zombieWaveData", d.zombieWaveData.size()},
        {"levelDataFARM", d.levelDataFARM.size()},
        {"levelDataHOSPITAL", d.levelDataHOSPITAL.size()},
        {"levelDataWAREHOUSE", d.levelDataWAREHOUSE.size()},
        {"buildingDatas", d.buildingDatas.size()},
        {"characterDatas", d.characterDatas.size()},
        {"zombieDatas", d.zombieDatas.size()},
        {"obstacleDatas", d.obstacleDatas.size()},
        {"skillDatas", d.skillDatas.size()},
        {"quest", d.quest.size()},
        {"daily_quest", d.daily_quest.size()},
        {"shopItemDatas", d.shopItemDatas.size()},
        {"shopResourceItemDatas", d.shopResourceItemDatas.size()},
        {"shopRepairItemDatas", d.shopRepairItemDatas.size()},
        {"exploreDrop", d.exploreDrop.size()},
        {"explorePointData", d.explorePointData.size()},
        {"arenaRankData", d.arenaRankData.size()},
        {"dialogue", d.dialogue.size()},
    };
    auto it = counts.find(table);
    // 999 matches no table size used here, so a table name missing from the list fails the
    // comparison instead of passing unnoticed.
    return it == counts.end() ? 999 : it->second;
}

// The design tables as the game ships them; null when they cannot be read.
std::shared_ptr<GameData> ShippedTables(std::vector<std::string>& errors) {
    // Drops loaded resources first, so the tables are read anew and not taken from an earlier
    // test.
    engine::Resources::UnloadAll();
    const nlohmann::json* root = engine::Resources::LoadJson("Data/Data");
    return root ? GameData::FromJson(*root, errors) : nullptr;
}

TEST(GameDataTest, TheShippedTablesLoadWithoutAnError) {
    std::vector<std::string> errors;
    auto data = ShippedTables(errors);
    ASSERT_TRUE(data);
    // The message is built only when the check fails, so front() is never called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(data->buildingDatas.size(), 7u);
    for (const auto* table :
         {&data->levelDataHQ, &data->levelDataFARM, &data->levelDataMINE, &data->levelDataSAWMILL,
          &data->levelDataHOSPITAL, &data->levelDataFACTORY})
        EXPECT_EQ(table->size(), 16u);
    // One row more than the other level tables, because the warehouse table starts at level 0 and
    // they start at 1.
    EXPECT_EQ(data->levelDataWAREHOUSE.size(), 17u);
    EXPECT_GE(data->zombieWaveData.back().finishDay, 100);
    EXPECT_EQ(data->explorePointData.size(), 17u);
    // Every counted zombie kind of a wave has a model with that path.
    for (const auto& w : data->zombieWaveData) {
        // Turning the row into JSON lets the loop go through its columns by name, so a zombie kind
        // added later is checked without a change here.
        Json row = ToJson(w);
        for (auto it = row.begin(); it != row.end(); ++it) {
            // rfind with position 0 tests for a prefix. Columns that do not start with zombie_ are
            // passed over, and so are kinds with a count of 0, which need no model.
            if (it.key().rfind("zombie_", 0) != 0 || it.value() == 0) continue;
            EXPECT_TRUE(std::any_of(data->zombieDatas.begin(), data->zombieDatas.end(),
                                    [&](const auto& m) { return m.path == it.key(); }))
                << it.key();
        }
    }
}

// The shop's item tab draws one number below 100 and walks a refresh's rows: a row past the
// first 100 of rate is never offered. A level-up wants all three part kinds, so each kind and
// each skill must be within reach in every refresh.
TEST(GameDataTest, EveryShippedShopRowCanBeDrawnInItsRefresh) {
    std::vector<std::string> errors;
    auto data = ShippedTables(errors);
    ASSERT_TRUE(data);
    std::map<int, int> before;  // rate drawn past so far, by refresh
    for (const auto& row : data->shopItemDatas) {
        // Each refresh has its own running total, starting at 0 on first use. With rates 60 and 40
        // the rows see 0 and 60 and both can be drawn; a third row would see 100 and fail. The
        // order of rows in the table therefore matters.
        int& past = before[row.refresh];
        EXPECT_GT(row.rate, 0) << "row " << row.id;
        EXPECT_LT(past, 100) << "row " << row.id << " of refresh " << row.refresh
                             << " comes after the draw's 100";
        past += row.rate;
    }
    // Exactly 100 is wanted: above it the tail is out of reach, and below it some draws hit no
    // row.
    for (const auto& [refresh, total] : before)
        EXPECT_EQ(total, 100) << "refresh " << refresh << " draws again on a miss";
}

// The tutorial's hire chapter lets a starting survivor go and has him hired back from the shop's
// survivor list: he must be a starter (no hire cost), have a shop row (a kit price) and be
// affordable with what a new town holds plus the chapter's 500 coins.
TEST(GameDataTest, TheHireChaptersSurvivorStartsInTownAndIsSoldForWhatANewTownHolds) {
    std::vector<std::string> errors;
    auto data = ShippedTables(errors);
    ASSERT_TRUE(data);
    auto model = std::find_if(data->characterDatas.begin(), data->characterDatas.end(),
                              [](const auto& m) { return m.id == TutorialSetup::kEmploySurvivor; });
    // Stops the test here, since the checks below read through the iterator.
    ASSERT_NE(model, data->characterDatas.end());
    EXPECT_EQ(model->cost, 0) << "only survivors of cost 0 start in a new town";
    EXPECT_GT(model->costPlasma, 0) << "the shop lists survivors with a kit price only";
    // A default PlayerData is the new-game record, so the test follows the starting stock if that
    // is changed.
    const PlayerData fresh;
    EXPECT_LE(model->costPlasma, fresh.hasResources.at(Resource::Type::REPAIR_KIT));
    EXPECT_LE(model->cost, fresh.coin + 500);
}

TEST(GameDataTest, JoinsDropsToPointsAndIndexesDialogues) {
    std::vector<std::string> errors;
    auto data = GameData::FromJson(WithWarehouse(Base()), errors);
    ASSERT_TRUE(data);
    EXPECT_TRUE(errors.empty()) << errors.front();
    // The first point gets its two rows, although the row of point 9 stands between them. That row
    // joins nothing and is not reported.
    ASSERT_EQ(data->explorePointData[0].dropItems.size(), 2u);
    EXPECT_EQ(data->explorePointData[0].dropItems[1].itemId, "1_2");
    // A point without drops keeps an empty list and is still valid.
    EXPECT_TRUE(data->explorePointData[1].dropItems.empty());
    // Both lines of dialogue 7 are gathered in table order, across the line of dialogue 3 between
    // them.
    const auto* seven = data->GetDialogueData(7);
    ASSERT_TRUE(seven);
    ASSERT_EQ(seven->size(), 2u);
    EXPECT_EQ((*seven)[0].message, "a");
    EXPECT_EQ((*seven)[1].message, "c");
    // An unknown id gives null, not an empty list, so callers have to test the pointer.
    EXPECT_EQ(data->GetDialogueData(5), nullptr);
}

TEST(GameDataTest, RowsThatWouldBreakARuleAreSkippedAndNamed) {
    // The row is JSON text to append to the named table, and the expected text needs to match only
    // the beginning of the error, so the rest of the wording may change.
    struct Case {
        const char* table;
        const char* row;
        const char* expect;  // start of the error
    };
    // Row numbers count from 0 and the broken row goes last, so its number is the size of the
    // table in Base: 1 for most, 3 for drops and dialogues, 17 for the warehouse. Each row should
    // break a single rule. A row for one wave alone is refused when its strengths differ, as 20
    // and 40 do, but the later one with 30 and 30 passes that check and fails on its finishing
    // kind.
    const Case cases[] = {
        {"zombieWaveData",
         R"({"startDay":5,"finishDay":5,"startHPS":20,"finishHPS":40,"zombie_normal":3})",
         "zombieWaveData row 1: first and last wave are equal"},
        {"zombieWaveData",
         R"({"startDay":11,"finishDay":20,"startHPS":0,"finishHPS":40,"zombie_normal":3})",
         "zombieWaveData row 1: spawn strength"},
        {"zombieWaveData",
         R"({"startDay":11,"finishDay":20,"startHPS":10,"finishHPS":40,"zombie_normal":"x"})",
         "zombieWaveData row 1: \"zombie_normal\" is not a number"},
        {"levelDataFARM", R"({"level":1,"productTime":0,"productAmount":5})",
         "levelDataFARM row 1: product time"},
        {"levelDataHOSPITAL", R"({"level":1,"productTime":10,"productAmount":0})",
         "levelDataHOSPITAL row 1"},
        {"buildingDatas", R"({"id":2,"type":3})", "buildingDatas row 1: id differs from type"},
        {"characterDatas", R"({"id":101,"path":"b","hp":10})",
         "characterDatas row 1: duplicate id"},
        {"zombieDatas", R"({"id":202,"path":"zombie_fat","hp":0})", "zombieDatas row 1: hp"},
        {"quest",
         R"({"id":1,"totalStep":3,"rewardType":["COIN","SKILL"],"rewardId":[0],"rewardLevel":[0,0],"rewardAmount":[1,1]})",
         "quest row 1: reward lists are shorter"},
        {"quest", R"({"id":1,"totalStep":0})", "quest row 1: totalStep"},
        {"shopItemDatas", R"({"id":1,"rate":0})", "shopItemDatas row 1: rate"},
        {"exploreDrop", R"({"exploreId":1,"type":2,"itemId":"12"})", "exploreDrop row 3: item id"},
        {"explorePointData", R"({"exploreId":3,"exploreTime":[60]})",
         "explorePointData row 2: needs at least two"},
        {"arenaRankData", R"({"id":1,"topRank":10,"lowRank":4})", "arenaRankData row 1: rank band"},
        {"dialogue", R"("not a row")", "dialogue row 3: not an object"},
        // Negative amounts would pay the player for spending.
        {"zombieWaveData",
         R"({"level":2,"startDay":11,"finishDay":20,"startHPS":10,"finishHPS":40,"zombie_normal":9,"zombie_fat":-9})",
         "zombieWaveData row 1: zombie_fat is negative"},
        {"zombieWaveData",
         R"({"level":2,"startDay":11,"finishDay":20,"startHPS":10,"finishHPS":40,"zombie_normal":2147483647,"zombie_fat":1})",
         "zombieWaveData row 1: the zombie counts add up to more than an int holds"},
        {"characterDatas", R"({"id":102,"path":"b","hp":10,"cost":-100})",
         "characterDatas row 1: cost is negative"},
        {"characterDatas", R"({"id":102,"path":"b","hp":10,"speed":-1.5})",
         "characterDatas row 1: speed is negative"},
        {"zombieDatas", R"({"id":202,"path":"zombie_fat","hp":10,"attackCool":-0.5})",
         "zombieDatas row 1: attackCool is negative"},
        {"obstacleDatas", R"({"id":2,"path":"gun","hp":10,"level":1,"resourceIron":-4})",
         "obstacleDatas row 1: resourceIron is negative"},
        {"levelDataFARM", R"({"level":2,"productTime":10,"productAmount":5,"resourceWood":-5})",
         "levelDataFARM row 1: resourceWood is negative"},
        {"levelDataHOSPITAL",
         R"({"level":2,"productTime":10,"productAmount":5,"resourcePlasma":-1})",
         "levelDataHOSPITAL row 1: resourcePlasma is negative"},
        {"levelDataWAREHOUSE", R"({"level":17,"storage_hp_kit":-1})",
         "levelDataWAREHOUSE row 17: storage_hp_kit is negative"},
        {"levelDataWAREHOUSE", R"({"level":17,"storage_repair_pack":-1})",
         "levelDataWAREHOUSE row 17: storage_repair_pack is negative"},
        {"exploreDrop", R"({"exploreId":2,"type":3,"amount":-30,"rate":10})",
         "exploreDrop row 3: amount is negative"},
        // A survivor drop would name its survivor where the check point does not look.
        {"exploreDrop", R"({"exploreId":1,"type":1,"itemId":"106","amount":1,"rate":10})",
         "exploreDrop row 3: survivor drops are not used"},
        // Tables keyed by id keep the first row of an id.
        {"zombieWaveData",
         R"({"level":1,"startDay":11,"finishDay":20,"startHPS":10,"finishHPS":40,"zombie_normal":9})",
         "zombieWaveData row 1: duplicate id"},
        {"skillDatas", R"({"id":1})", "skillDatas row 1: duplicate id"},
        // A wave without zombies could never be won; one naming a kind without a model could
        // never spawn it (a finishing kind included).
        {"zombieWaveData",
         R"({"level":2,"startDay":11,"finishDay":20,"startHPS":10,"finishHPS":40})",
         "zombieWaveData row 1: no zombies in the range"},
        {"zombieWaveData",
         R"({"level":2,"startDay":11,"finishDay":20,"startHPS":10,"finishHPS":40,"zombie_fat":2})",
         "zombieWaveData level 2: no zombie model 'zombie_fat'"},
        {"zombieWaveData",
         R"({"level":2,"startDay":11,"finishDay":11,"startHPS":30,"finishHPS":30,"zombie_normal":1,"finish_army":1})",
         "zombieWaveData level 2: no zombie model 'zombie_army'"},
        {"quest", R"({"id":1,"totalStep":2})", "quest row 1: duplicate id"},
        {"daily_quest", R"({"id":1,"totalStep":2})", "daily_quest row 1: duplicate id"},
        {"shopItemDatas", R"({"id":1,"rate":5})", "shopItemDatas row 1: duplicate id"},
        {"shopResourceItemDatas", R"({"id":1,"rate":5})",
         "shopResourceItemDatas row 1: duplicate id"},
        {"shopRepairItemDatas", R"({"id":1,"rate":5})", "shopRepairItemDatas row 1: duplicate id"},
        {"exploreDrop", R"({"exploreId":1,"type":2,"itemId":"1_2","rate":5})",
         "exploreDrop row 3: duplicate id"},
        {"arenaRankData", R"({"id":1,"topRank":2,"lowRank":3})",
         "arenaRankData row 1: duplicate id"},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so no broken row is carried into the next.
        nlohmann::json j = WithWarehouse(Base());
        // Must be read before the broken row is added; it is the count expected after loading.
        size_t before = j[c.table].size();  // the good rows all stay
        j[c.table].push_back(nlohmann::json::parse(c.row));
        std::vector<std::string> errors;
        auto data = GameData::FromJson(j, errors);
        ASSERT_TRUE(data);
        // Exactly one error: a skipped row must not set off further complaints, and the rest of
        // the set must be valid.
        ASSERT_EQ(errors.size(), 1u) << c.table << ": " << (errors.empty() ? "" : errors[0]);
        EXPECT_EQ(errors[0].rfind(c.expect, 0), 0u) << errors[0];
        // An unchanged count shows that the broken row was dropped. For duplicates, it shows that
        // one of the two rows with the same id was kept.
        EXPECT_EQ(RowCount(*data, c.table), before) << c.table;
    }
}

TEST(GameDataTest, MissingWarehouseLevelsAndWaveGapsAreReported) {
    nlohmann::json j = WithWarehouse(Base());
    // Erases by position; the first element is the row for level 0.
    j["levelDataWAREHOUSE"].erase(0);  // level 0
    // The base row ends at wave 10 and this one starts at 21, so waves 11 to 20 are uncovered.
    j["zombieWaveData"].push_back({{"startDay", 21},
                                   {"finishDay", 30},
                                   {"startHPS", 5},
                                   {"finishHPS", 9},
                                   {"zombie_normal", 1}});
    std::vector<std::string> errors;
    auto data = GameData::FromJson(j, errors);
    ASSERT_TRUE(data);
    // Both problems sit in one set, so the list is searched for each message and does not depend
    // on their order.
    EXPECT_NE(std::find(errors.begin(), errors.end(), "levelDataWAREHOUSE: no row for level 0"),
              errors.end());
    EXPECT_NE(std::find(errors.begin(), errors.end(), "zombieWaveData: no row for waves 11 to 20"),
              errors.end());
    EXPECT_EQ(data->zombieWaveData.size(), 2u) << "a gap is reported, the rows are kept";
}

TEST(GameDataTest, TablesTheGameNeedsMayNotBeEmpty) {
    for (const char* table :
         {"characterDatas", "zombieDatas", "obstacleDatas", "zombieWaveData", "buildingDatas",
          "levelDataHQ", "levelDataFARM", "levelDataMINE", "levelDataSAWMILL", "levelDataHOSPITAL",
          "levelDataFACTORY", "shopItemDatas", "shopResourceItemDatas", "shopRepairItemDatas",
          "explorePointData"}) {
        // Only one table is emptied per round, so the message can be tied to it.
        nlohmann::json j = WithWarehouse(Base());
        j[table] = nlohmann::json::array();
        std::vector<std::string> errors;
        ASSERT_TRUE(GameData::FromJson(j, errors)) << table;
        // Searched, not compared whole, because emptying one table can break rows of another:
        // without zombieDatas, the wave names a kind that has no model.
        EXPECT_NE(std::find(errors.begin(), errors.end(), std::string(table) + ": no usable rows"),
                  errors.end())
            << table;
    }
    // A table whose every row is broken counts as empty too; the optional ones may be empty.
    nlohmann::json j = WithWarehouse(Base());
    // The only row is broken, so the table has a row in the JSON but none after loading.
    j["shopItemDatas"] = {{{"id", 1}, {"rate", 0}}};
    for (const char* optional : {"quest", "daily_quest", "arenaRankData", "skillDatas"})
        j[optional] = nlohmann::json::array();
    std::vector<std::string> errors;
    ASSERT_TRUE(GameData::FromJson(j, errors));
    // Comparing the whole list also proves that the four empty optional tables raise no error. The
    // row's own error comes before the one for its table.
    EXPECT_EQ(errors,
              (std::vector<std::string>{"shopItemDatas row 0: rate must be above 0 (skipped)",
                                        "shopItemDatas: no usable rows"}));
}

TEST(GameDataTest, WaveRangesUpToTheIntsTopAreCoveredWithoutOverflow) {
    nlohmann::json j = WithWarehouse(Base());
    // Follows on from wave 10 and runs to the largest int. Working out the next uncovered wave as
    // the last one plus 1 would overflow an int here.
    j["zombieWaveData"].push_back({{"level", 2},
                                   {"startDay", 11},
                                   {"finishDay", 2147483647},
                                   {"startHPS", 5},
                                   {"finishHPS", 9},
                                   {"zombie_normal", 1}});
    // Starts and ends at the largest int, so a loop or sum that steps past the end would wrap. Its
    // two strengths are equal, as a row for a single wave needs.
    j["zombieWaveData"].push_back({{"level", 3},
                                   {"startDay", 2147483647},
                                   {"finishDay", 2147483647},
                                   {"startHPS", 9},
                                   {"finishHPS", 9},
                                   {"zombie_normal", 1}});
    std::vector<std::string> errors;
    auto data = GameData::FromJson(j, errors);
    ASSERT_TRUE(data);
    // No gap may be reported: a wrapped, negative day would look like one.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(data->zombieWaveData.size(), 3u);
}

TEST(GameDataTest, ScavengerRunsMayNotUseBuildingIds) {
    std::vector<std::string> errors;
    auto data = GameData::FromJson(WithWarehouse(Base()), errors);
    // An empty answer means that the ids can be used; otherwise the list holds one entry for each
    // complaint in these cases.
    EXPECT_TRUE(data->CheckScavengerIds({101, 102, 103}).empty());
    // 7 is refused although the base table lists building 1 alone, so the check does not depend on
    // which buildings the table holds.
    EXPECT_EQ(data->CheckScavengerIds({101, 7}).size(), 1u);
    // An id given twice is refused too, and the pair counts as one complaint.
    EXPECT_EQ(data->CheckScavengerIds({101, 101}).size(), 1u);
}

// A key is two numbers joined by one underscore. 0_12 shows that a number may have more than one
// digit. Anything else, such as an empty key, a letter, a missing row or a third part, gives row 0
// and column 0 instead of a partly read position.
TEST(DeployDataTest, KeyGivesRowAndColumn) {
    struct Case {
        const char* key;
        int row, column;
    };
    for (const Case& c : {Case{"3_1", 3, 1}, Case{"0_12", 0, 12}, Case{"x", 0, 0}, Case{"", 0, 0},
                          Case{"1_2_3", 0, 0}, Case{"a_1", 0, 0}, Case{"_1", 0, 0}}) {
        DeployData d(c.key);
        // The key is kept as given even when it cannot be read, so a bad key still looks like cell
        // 0_0 by position but not by id.
        EXPECT_EQ(d.id, c.key);
        EXPECT_EQ(d.row, c.row) << c.key;
        EXPECT_EQ(d.column, c.column) << c.key;
        EXPECT_EQ(d.type, DeployType::NONE);
    }
}

TEST(ZombieWaveDataTest, TotalCountLeavesOutTheFinishExtras) {
    ZombieWaveData w;
    w.zombie_normal = 20;
    w.zombie_fat = 5;
    w.finish_army = 2;
    // 20 + 5 = 25; the 2 of the finishing kind are not counted.
    EXPECT_EQ(w.totalCount(), 25);
    w.zombie_normal = INT32_MAX;
    // The exact sum, 2147483652, fits only the 64-bit count. One operand is widened before the
    // addition, as adding two ints would overflow first.
    EXPECT_EQ(w.totalCount64(), int64_t{INT32_MAX} + 5);
    EXPECT_EQ(w.totalCount(), INT32_MAX) << "stops at the top instead of wrapping";
}

}  // namespace

namespace {

// Design data that is missing, empty or without its core tables gives no tables at all and a
// named error: the game stops at start-up instead of showing an empty town.
TEST(GameDataLoad, MissingOrEmptyDesignDataGivesNoTablesAndSaysWhy) {
    // The errors are provoked on purpose and would only clutter the test output.
    engine::Debug::SetEchoToStderr(false);
    std::string tmpl = (std::filesystem::temp_directory_path() / "vosk-design-XXXXXX").string();
    // mkdtemp writes the final name over the X characters in place, so it needs the string's own
    // buffer, and the path may be taken from it only afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::filesystem::path dir = tmpl;
    std::filesystem::create_directories(dir / "Data");
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        const char* said;
    };
    // The first two cases fail before there is any JSON to look at. The last two parse well: an
    // empty object lacks the survivor rows, and the final one has those but not the other tables
    // the game needs.
    const Case cases[] = {
        {"missing", nullptr, "missing or malformed"},
        {"empty", "", "missing or malformed"},
        {"an empty object", "{}", "has no \"characterDatas\" rows"},
        {"no waves", R"({"characterDatas": [{"id": 1, "path": "a"}]})", "rows"},
    };
    std::vector<std::string> errors;
    // The listener writes to the local list by reference, so it has to be removed before the list
    // goes out of scope. It keeps errors only.
    int listener = engine::Debug::AddLogListener(
        [&](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) errors.push_back(m);
        });
    for (const Case& c : cases) {
        // Removes the file of the round before; without this a case that has no file could read an
        // old one.
        std::filesystem::remove(dir / "Data" / "Data.json");
        // The stream is a temporary and closes at the end of the statement, so the text is fully
        // written before Load reads it.
        if (c.text) std::ofstream(dir / "Data" / "Data.json") << c.text;
        engine::Resources::SetRoot(dir.string());
        // Keeps an error of an earlier case from satisfying this one, as two cases expect the same
        // words.
        errors.clear();
        EXPECT_EQ(GameData::Load(), nullptr) << c.name;
        // One matching error is enough, since a failed load may log others beside it.
        bool said = std::any_of(errors.begin(), errors.end(), [&](const std::string& e) {
            return e.find(c.said) != std::string::npos;
        });
        EXPECT_TRUE(said) << c.name;
    }
    engine::Debug::RemoveLogListener(listener);
    // The root is shared by the whole process. Setting it back lets later tests find the shipped
    // files.
    engine::Resources::SetRoot(VOSK_RESOURCE_DIR);
    // Also shows that a failed load leaves nothing behind that would make the next one fail.
    EXPECT_NE(GameData::Load(), nullptr) << "the shipped tables load";
    std::filesystem::remove_all(dir);
}

}  // namespace
