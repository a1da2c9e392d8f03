#include <gtest/gtest.h>

#include "TestDataDir.h"
#include "foundation/DateTime.h"
#include "foundation/SaveCipher.h"
#include "game/PlayerData.h"
#include "game/PrefsKey.h"
#include "game/SaveManager.h"
#include "modes/PlayerArenaData.h"
#include "platform/core/Runtime.h"
#include "platform/device/Prefs.h"

using namespace vosk;

namespace {

struct SaveManagerTest : TestDataDir {
    void SetUp() override {
        TestDataDir::SetUp();
        errors = engine::Debug::AddLogListener(
            [this](const std::string& m, const std::string&, engine::LogType t) {
                if (t == engine::LogType::Error) errorLines.push_back(m);
            });
    }
    void TearDown() override {
        engine::Debug::RemoveLogListener(errors);
        SaveManager::SetArenaDataFactory({});
        TestDataDir::TearDown();
    }
    std::vector<std::string> BrokenKeys(const std::string& base) {
        std::vector<std::string> keys;
        // Keys carry a time stamp; the test knows the seconds around the load.
        for (int64_t s = before; s <= DateTime::UtcNow().UnixSeconds(); ++s)
            for (std::string k : {base + "_BROKEN_" + std::to_string(s),
                                  base + "_BROKEN_" + std::to_string(s) + "_2"})
                if (engine::Prefs::HasKey(k)) keys.push_back(k);
        return keys;
    }
    engine::Runtime rt;
    int errors = 0;
    std::vector<std::string> errorLines;
    int64_t before = DateTime::UtcNow().UnixSeconds();
};

TEST_F(SaveManagerTest, AMissingRecordIsCreatedAndStoredAtOnce) {
    SaveManager* save = SaveManager::Instance();
    EXPECT_FALSE(save->HasPlayerData());
    auto first = save->LoadData();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->coin, 1000);
    EXPECT_TRUE(save->HasPlayerData());
    first->coin = 7;  // not saved: the next load reads the stored record
    auto second = save->LoadData();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->coin, 1000);
    EXPECT_EQ(PlayerDataToJson(*second), PlayerDataToJson(PlayerData(*second)));
    EXPECT_EQ(save->TakeBrokenRecordNotice(), "");
    EXPECT_TRUE(errorLines.empty());
}

TEST_F(SaveManagerTest, SavedRecordReadsBackEqual) {
    PlayerData d;
    d.coin = 4321;
    d.characterDatas[101].level = 3;
    d.currentDeck["0_2"] = DeployData("0_2");
    SaveManager::SaveData(d);
    const std::string json = PlayerDataToJson(d);
    d.coin = 1;  // a copy was taken: later changes are not in this save
    SaveManager::Flush();
    std::string stored = engine::Prefs::GetString(PrefsKey::PLAYERDATA);
    EXPECT_EQ(SaveCipher::Decrypt(stored), json);
    d.coin = 4321;
    auto back = SaveManager::Instance()->LoadData();
    ASSERT_TRUE(back);
    EXPECT_EQ(PlayerDataToJson(*back), PlayerDataToJson(d));
}

TEST_F(SaveManagerTest, AnUnreadableRecordIsKeptAsideNotLost) {
    const std::string damaged[] = {
        "this is not base64!",
        "AAAAAAAAAAA=",                              // deciphers to nothing valid
        SaveCipher::Encrypt("{\"coin\":\"lots\"}"),  // wrong kind of value
        SaveCipher::Encrypt("{\"coin\":10"),         // cut short
        SaveCipher::Encrypt("null"),
        SaveCipher::Encrypt("[1,2]"),
    };
    for (const auto& text : damaged) {
        engine::Prefs::DeleteAll();
        errorLines.clear();
        engine::Prefs::SetString(PrefsKey::PLAYERDATA, text);
        SaveManager* save = SaveManager::Instance();
        auto data = save->LoadData();
        ASSERT_TRUE(data) << text;
        EXPECT_EQ(data->coin, 1000);
        auto kept = BrokenKeys("PLAYERDATA");
        ASSERT_EQ(kept.size(), 1u) << text;
        EXPECT_EQ(engine::Prefs::GetString(kept[0]), text) << "the damaged text is kept as it was";
        EXPECT_EQ(save->TakeBrokenRecordNotice(), kept[0]);
        EXPECT_EQ(save->TakeBrokenRecordNotice(), "") << "the player is told once";
        EXPECT_EQ(errorLines.size(), 1u);
        // The new game is stored and reads back on the next start.
        EXPECT_TRUE(SaveCipher::TryDecrypt(engine::Prefs::GetString(PrefsKey::PLAYERDATA)));
    }
}

TEST_F(SaveManagerTest, ArenaRecordIsMadeOnceAndKept) {
    SaveManager::SetArenaDataFactory([] {
        auto a = std::make_shared<PlayerArenaData>();
        a->nickName = "me";
        Character::ArenaData cell("4_0");
        cell.id = 105;
        cell.statData = {25, 200, 5};
        a->characterDatas[cell.key] = cell;
        return a;
    });
    auto a = SaveManager::Instance()->LoadPlayerArenaData();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->nickName, "me");
    EXPECT_EQ(a->characterDatas.size(), 1u);
    EXPECT_EQ(a->characterDatas.at("4_0").id, 105);
    a->rank = 12;
    SaveManager::Instance()->SaveArenaData(*a);
    SaveManager::SetArenaDataFactory({});
    auto b = SaveManager::Instance()->LoadPlayerArenaData();
    EXPECT_EQ(b->rank, 12);
    EXPECT_EQ(ToJson(*b).dump(), ToJson(*a).dump());

    engine::Prefs::SetString(PrefsKey::PLAYER_ARENA_DATA, "broken");
    auto c = SaveManager::Instance()->LoadPlayerArenaData();
    ASSERT_TRUE(c);
    EXPECT_EQ(BrokenKeys("PLAYER_ARENA_DATA").size(), 1u);
}

}  // namespace
