/*
 * Builds an arena record from a prepared player and checks that it takes its level from the
 * headquarters, its five cells from the roster and its stats from each survivor's saved level, and
 * that building it writes nothing to the preferences.
 */
#include <gtest/gtest.h>

#include "game/RosterFixture.h"
#include "modes/PlayerArenaData.h"
#include "platform/device/Prefs.h"

using namespace vosk;
using namespace vosk::test;

namespace {

using PlayerArenaDataTest = RosterTest;

TEST_F(PlayerArenaDataTest, ANewRecordFieldsTheStartingFiveWithTheirRealStats) {
    Save(101, 1);
    Save(102, 3);  // two bonus entries of 3
    Save(103, 2);
    Save(104, 0);  // rescued, not hired
    // 105 was never met.
    SetBuilding(Building::Type::HQ, 4);
    FeedRoster();

    PlayerArenaData a(player());
    EXPECT_EQ(a.level, 4);
    EXPECT_EQ(a.rank, 0);
    EXPECT_EQ(a.fightingTime, 0);
    EXPECT_EQ(a.id, "") << "no signed-in game-services user";
    EXPECT_EQ(a.nickName, "");
    ASSERT_EQ(a.characterDatas.size(), 5u);
    // The expected stats fit a tenth of the base per level above 1, plus 3 per bonus entry,
    // fractions dropped. For 103 at level 2, atk is 23 + 2.3 + 3 = 28.3, so 28, and hp is (100 +
    // 10 + 3) x 2 = 226.
    struct Cell {
        const char* key;
        int id, level, atk, hp, cri;
    };
    // Kind damage 20 + id mod 10, hp 100, cri 5; the fixed rate, bonus entries, hp x 2.
    for (const Cell& c : {Cell{"0_0", 101, 1, 21, 200, 5}, Cell{"1_0", 102, 3, 32, 252, 12},
                          Cell{"2_0", 103, 2, 28, 226, 8}, Cell{"3_0", 104, 0, 24, 200, 5},
                          Cell{"4_0", 105, 0, 25, 200, 5}}) {
        SCOPED_TRACE(c.key);
        const Character::ArenaData& u = a.characterDatas.at(c.key);
        EXPECT_EQ(u.key, c.key);
        EXPECT_EQ(u.id, c.id);
        EXPECT_EQ(u.level, c.level);
        EXPECT_EQ(u.statData.atk, c.atk);
        EXPECT_EQ(u.statData.hp, c.hp);
        EXPECT_EQ(u.statData.cri, c.cri);
    }
    EXPECT_FALSE(engine::Prefs::HasKey("PLAYER_ARENA_DATA")) << "the constructor stores nothing";

    // Without a headquarters the level is 0.
    player().buildingDatas.erase(1);
    // Needs a new record, since the level is read while one is built.
    EXPECT_EQ(PlayerArenaData(player()).level, 0);
}

}  // namespace
