// The game and the shared service agree on what a survivor's arena cell may hold: every cell
// the game makes from the shipped design table passes the service's own checks, or a player's
// deployment would be refused at the server.
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/JsonRecord.h"
#include "server/CellRules.h"
#include "units/Character.h"

namespace arena_test {
namespace {

using vosk::Character;

TEST(ArenaCellAgreement, EveryCellTheGameMakesForASurvivorPassesTheServicesChecks) {
    const std::string table = std::string(VOSK_SOURCE_DIR) + "/resources/Data/Data.json";
    std::string error;
    auto rules = arena::CellRules::Load(table, arena::CellLimits{}, error);
    ASSERT_TRUE(rules) << error;
    std::ifstream in(table);
    auto doc = vosk::Json::parse(in);
    std::vector<Character::ModelData> kinds;
    vosk::FromJson(doc["characterDatas"], kinds);
    ASSERT_FALSE(kinds.empty());
    // The arena factors are the units' rules in force: the game manager's defaults, which the
    // shipped templates leave as they are, and the service's defaults alike.
    for (const Character::ModelData& model : kinds) {
        for (int level = 0; level <= arena::CellLimits{}.maxLevel; ++level) {
            // Met but not hired (level 0), or granted at a level with its bonus entries.
            Character::CurrentData saved(model, level);
            Character::ArenaData cell("2_1", model, level == 0 ? nullptr : &saved);
            engine::arena::Cell wire{cell.key,          cell.id,          cell.level,
                                     cell.statData.atk, cell.statData.hp, cell.statData.cri};
            EXPECT_EQ(rules->Check(wire, "2_1"), "")
                << "kind " << model.id << " level " << level << ": atk " << wire.atk << " hp "
                << wire.hp << " cri " << wire.cri;
        }
    }
}

}  // namespace
}  // namespace arena_test
