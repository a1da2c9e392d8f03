// The offline arena: a new store is filled with the design data's bots (with their survivors'
// real stats, made before the town hands the roster its tables), and a restart keeps the
// player's rank and deployment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "game/RosterFixture.h"
#include "game/SaveManager.h"
#include "platform/core/GameObject.h"
#include "services/CloudManager.h"
#include "services/EmbeddedArenaStore.h"

using namespace vosk;
using namespace vosk::test;

namespace {

// One row of the design table. All five positions are filled in but only two have a survivor:
// Bot(1, 101, 5) puts 101 on "0_0" and 102 on "1_0", both at level 5. The bot's own level is
// always 3, so it cannot be mistaken for a survivor's.
ArenaModelData Bot(int64_t rank, int kind, int level) {
    ArenaModelData d;
    d.rank = rank;
    d.level = 3;
    d.name = "bot" + std::to_string(rank);
    d.characterPosition1 = "0_0";
    d.characterPosition2 = "1_0";
    d.characterPosition3 = "2_0";
    d.characterPosition4 = "3_0";
    d.characterPosition5 = "4_0";
    d.characterId1 = kind;
    d.characterId2 = kind + 1;
    d.characterLevel1 = d.characterLevel2 = level;
    return d;
}

class ArenaOfflineTest : public RosterTest {
protected:
    void TearDown() override {
        // HasInstance is asked first because Instance() would create a manager merely to destroy
        // it. The client goes before the base fixture takes down what it set up.
        if (CloudManager::HasInstance())
            engine::DestroyImmediate(CloudManager::Instance()->gameObject());
        RosterTest::TearDown();
    }
};

TEST_F(ArenaOfflineTest, ANewStoreHoldsTheDesignBotsWithTheirSurvivors) {
    gm->arenaBotDatas.data = {Bot(1, 101, 5), Bot(2, 103, 2)};
    // The roster has not been fed: the arena is reached from the title.
    CloudManager* cloud = CloudManager::Instance();
    std::vector<PlayerArenaData> top;
    cloud->GetTopRankList([&](const auto& list) { top = list; });
    // Answers are delivered during Flush, so `top` is still empty before this line.
    cloud->Flush();
    ASSERT_EQ(top.size(), 2u);
    // The store id is built from the row's rank, while the nickname is the row's name unchanged.
    EXPECT_EQ(top[0].id, "bot_1");
    EXPECT_EQ(top[0].nickName, "bot1");
    EXPECT_EQ(top[1].id, "bot_2");
    const Character::ArenaData& first = top[0].characterDatas.at("0_0");
    EXPECT_EQ(first.id, 101);
    EXPECT_EQ(first.level, 5);
    EXPECT_GT(first.statData.hp, 0) << "the kind's model was found";
    // The second bot starts at kind 103, so its second survivor is 104.
    EXPECT_EQ(top[1].characterDatas.at("1_0").id, 104);

    // A player entering ranks below them.
    PlayerArenaData me;
    me.id = "me";
    me.characterDatas["0_0"] = Character::ArenaData("0_0");
    me.characterDatas["0_0"].id = 101;
    int64_t rank = 0;
    cloud->GetCurrentUserData(me, [&](const PlayerArenaData& r) { rank = r.rank; });
    cloud->Flush();
    // Two bots hold ranks 1 and 2, so the newcomer gets 3.
    EXPECT_EQ(rank, 3);
}

TEST_F(ArenaOfflineTest, ARestartKeepsTheRankAndTheDeployment) {
    // The process id keeps parallel runs apart. A leftover file must go first, because a store
    // that already has records is not seeded and the ranks below would not hold.
    std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("arena_restart_" + std::to_string(::getpid()));
    std::filesystem::remove(file);
    std::vector<PlayerArenaData> bots;
    // Each bot is converted from a design row, the same form of data the game's tables supply.
    for (int r = 1; r <= 5; ++r) bots.emplace_back(Bot(r, 101, 1));

    CloudManager* cloud = CloudManager::Instance();
    cloud->UseBackend(std::make_shared<EmbeddedArenaStore>(file.string(), bots));
    PlayerArenaData me;
    me.id = "me";
    me.nickName = "Me";
    for (const char* k : {"0_0", "1_0"}) {
        me.characterDatas[k] = Character::ArenaData(k);
        me.characterDatas[k].id = 101;
    }
    PlayerArenaData stored;
    cloud->GetCurrentUserData(me, [&](const PlayerArenaData& r) { stored = r; });
    cloud->Flush();
    // Five bots are seeded, so the first free rank is 6.
    ASSERT_EQ(stored.rank, 6);
    // Two edits, each one cell: a survivor onto "2_3", the one on "1_0" off.
    stored.characterDatas["2_3"] = Character::ArenaData("2_3");
    stored.characterDatas["2_3"].id = 105;
    // The key names the cell to write, and the record passed along says what to write. "2_3" is in
    // the record, so it is stored; "1_0" has just been erased from it, so the second call removes
    // that cell.
    cloud->ChangeDeploy(stored, "2_3");
    stored.characterDatas.erase("1_0");
    cloud->ChangeDeploy(stored, "1_0");
    // A won fight against the bot just above.
    PlayerArenaData enemy = bots[4];
    bool granted = false;
    cloud->ClaimFighting(stored, enemy,
                         [&](bool ok, const PlayerArenaData& p, const PlayerArenaData& e) {
                             granted = ok;
                             // The records written by the claim replace the local ones, and the
                             // finish below is sent with them.
                             stored = p;
                             enemy = e;
                         });
    cloud->Flush();
    ASSERT_TRUE(granted);
    cloud->FinishFighting(true, stored, enemy);
    cloud->Flush();
    // The client held the sole reference to this store, so destroying it also lets go of the file
    // before it is opened again.
    engine::DestroyImmediate(cloud->gameObject());

    // The next run: a new client, the store opened again from its file (the bots offered again
    // are not written over what is there).
    cloud = CloudManager::Instance();
    cloud->UseBackend(std::make_shared<EmbeddedArenaStore>(file.string(), bots));
    PlayerArenaData again;
    // `me` still carries the original two cells and no rank. Whatever differs in the answer must
    // therefore have come from the file.
    cloud->GetCurrentUserData(me, [&](const PlayerArenaData& r) { again = r; });
    std::vector<PlayerArenaData> top;
    cloud->GetTopRankList([&](const auto& list) { top = list; });
    cloud->Flush();
    // The win swapped ranks 6 and 5, so the player now stands fifth and "bot_5" sixth. The list
    // still holds six records, which shows the bots were not added again.
    EXPECT_EQ(again.rank, 5);
    EXPECT_EQ(again.fightingTime, 0);
    EXPECT_EQ(again.characterDatas.count("1_0"), 0u);
    ASSERT_EQ(again.characterDatas.count("2_3"), 1u);
    EXPECT_EQ(again.characterDatas.at("2_3").id, 105);
    EXPECT_EQ(again.characterDatas.count("0_0"), 1u);
    ASSERT_EQ(top.size(), 6u);
    EXPECT_EQ(top[4].id, "me");
    EXPECT_EQ(top[5].id, "bot_5");
    engine::DestroyImmediate(cloud->gameObject());
    std::filesystem::remove(file);
}

TEST_F(ArenaOfflineTest, ALevelUpRewritesTheSurvivorsFirstArenaCellOnly) {
    gm->arena = true;
    Save(103, 1).itemATK = 4;
    roster->levelupCosts = {0, 0, 100};
    FeedRoster();
    // ":memory:" is SQLite's name for a database without a file, which lasts as long as its
    // connection. The test keeps its own pointer to the store so that it can read records without
    // going through the client.
    auto store = std::make_shared<EmbeddedArenaStore>(":memory:");
    CloudManager* cloud = CloudManager::Instance();
    cloud->UseBackend(store);
    PlayerArenaData me;
    me.id = "me";
    for (const char* k : {"0_1", "3_2"})
        me.characterDatas[k] = roster->GetCharacterArenaData(k, 103);
    ASSERT_EQ(store->Enter(me).status, CloudStatus::Ok);
    // The same record goes to the store and to the local save, so both agree before the level-up.
    SaveManager::SaveArenaData(me);
    // A copy, taken before the level-up, to compare the new attack value with.
    const Character::StatData placed = me.characterDatas.at("0_1").statData;

    roster->CharacterLevelup(103);
    ASSERT_EQ(player().characterDatas.at(103).level, 2);
    // The level-up sends its write through the client. Reading the store before this line could
    // still find the old cell.
    cloud->Flush();
    CloudRecordReply after = store->Read("me");
    ASSERT_TRUE(after.record.has_value());
    // Both cells hold survivor 103. "0_1" sorts before "3_2", so it is the one rewritten, and the
    // other keeps level 1.
    const Character::ArenaData& first = after.record->characterDatas.at("0_1");
    EXPECT_EQ(first.level, 2);
    EXPECT_GT(first.statData.atk, placed.atk) << "the level and the item's bonus";
    EXPECT_EQ(after.record->characterDatas.at("3_2").level, 1) << "only the first cell";
}

}  // namespace
