/*
 * Runs the save manager against a real preference store and reads the stored text back to see what
 * was written. SaveData takes the record as it is at the call and leaves the writing to a worker,
 * so the tests flush before they look at the store. Loading creates a record when there is none,
 * and sets a damaged one aside under a key of its own before starting anew. Key names, the notice
 * to the player and the logged errors are checked together for that case.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>

#include "TestDataDir.h"
#include "foundation/DateTime.h"
#include "foundation/SaveCipher.h"
#include "foundation/SaveStore.h"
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
        // Holds the listener's id, not a count; the error lines themselves gather in errorLines.
        errors = engine::Debug::AddLogListener(
            [this](const std::string& m, const std::string&, engine::LogType t) {
                if (t == engine::LogType::Error) errorLines.push_back(m);
            });
    }
    void TearDown() override {
        // The listener captures this fixture, so it must be gone before the fixture is.
        engine::Debug::RemoveLogListener(errors);
        // The factory is static and would otherwise carry over into later tests.
        SaveManager::SetArenaDataFactory({});
        TestDataDir::TearDown();
    }
    // Finds the keys under which damaged records were set aside. It tries every second from the
    // fixture's creation until now, each with and without the ending "_2", for example
    // PLAYERDATA_BROKEN_100 and PLAYERDATA_BROKEN_100_2.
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
    // Set when the fixture is built, so no load in the test can carry an earlier stamp.
    int64_t before = DateTime::UtcNow().UnixSeconds();
};

TEST_F(SaveManagerTest, AMissingRecordIsCreatedAndStoredAtOnce) {
    SaveManager* save = SaveManager::Instance();
    EXPECT_FALSE(save->HasPlayerData());
    auto first = save->LoadData();
    ASSERT_TRUE(first);
    // 1000 coins mark a new game in these tests.
    EXPECT_EQ(first->coin, 1000);
    EXPECT_TRUE(save->HasPlayerData());
    first->coin = 7;  // not saved: the next load reads the stored record
    auto second = save->LoadData();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->coin, 1000);
    // A copied record must give the same JSON, or a field was dropped in copying.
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
    // Taken before coin changes, so it is the text the save has to store.
    const std::string json = PlayerDataToJson(d);
    d.coin = 1;  // a copy was taken: later changes are not in this save
    SaveManager::Flush();
    std::string stored = engine::Prefs::GetString(PrefsKey::PLAYERDATA);
    EXPECT_EQ(SaveCipher::Decrypt(stored), json);
    // Undoes the change above, so that d again equals the saved record.
    d.coin = 4321;
    auto back = SaveManager::Instance()->LoadData();
    ASSERT_TRUE(back);
    EXPECT_EQ(PlayerDataToJson(*back), PlayerDataToJson(d));
}

// The writer's copies are refilled from save to save: each save stores the record as it was
// when asked, whatever the copy held before (keys gone, added or moved, lists grown or shrunk).
TEST_F(SaveManagerTest, EverySaveStoresTheRecordAsItWasAsked) {
    PlayerData d;
    // Builds a character whose fields follow from the arguments: survivor(104, 6) has level 7,
    // deploy "0_104" and six item lists of two entries each.
    auto survivor = [](int id, int levels) {
        Character::CurrentData c;
        c.id = id;
        c.level = levels + 1;
        c.deploy = "0_" + std::to_string(id);
        for (int l = 0; l < levels; ++l)
            c.levelItems.push_back({{Character::ItemType::ATK, l}, {Character::ItemType::HP, 1}});
        return c;
    };
    // The edits build on each other and must run in this order. Clearing levelItems[1] of 102
    // needs the three lists from the roster, and shrinking 104 needs the six lists it got when the
    // key was swapped.
    const std::vector<std::pair<const char*, std::function<void(PlayerData&)>>> edits = {
        {"a roster",
         [&](PlayerData& p) {
             for (int id : {101, 102, 103}) p.characterDatas[id] = survivor(id, 3);
         }},
        {"a value inside", [](PlayerData& p) { p.characterDatas[102].levelItems[1].clear(); }},
        {"a key gone", [](PlayerData& p) { p.characterDatas.erase(101); }},
        {"a key swapped",
         [&](PlayerData& p) {
             p.characterDatas.erase(103);
             p.characterDatas[104] = survivor(104, 6);
         }},
        {"lists grown",
         [](PlayerData& p) {
             p.clearExplores = {1, 2, 3, 4, 5};
             Obstacle::CurrentData o;
             o.id = 7;
             o.deploy = "1_1";
             p.obstacleDatas.assign(4, o);
         }},
        {"lists shrunk",
         [](PlayerData& p) {
             p.clearExplores = {9};
             p.obstacleDatas.pop_back();
             p.characterDatas[104].levelItems.resize(2);
         }},
        {"ordered keys moved",
         [](PlayerData& p) {
             p.hasResources.clear();
             p.hasResources[Resource::Type::MECHANIC_KIT] = 2;
             p.hasResources[Resource::Type::HP_KIT] = 5;
         }},
        {"optional cleared and set",
         [](PlayerData& p) {
             p.id.reset();
             p.arenaFightDay = "2026-01-02";
         }},
        {"everything dropped", [](PlayerData& p) { p = PlayerData(); }},
    };
    for (const auto& [what, edit] : edits) {
        edit(d);
        SaveManager::SaveData(d);
        // Taken after the request but before the next change, so it is the record exactly as asked
        // for.
        const std::string asked = PlayerDataToJson(d);
        // The change stays in d, so the next round starts from a record that differs from the
        // stored one.
        d.coin += 1;  // changed after the request: not in this save
        SaveManager::Flush();
        EXPECT_EQ(SaveCipher::Decrypt(engine::Prefs::GetString(PrefsKey::PLAYERDATA)), asked)
            << what;
    }
}

// A save waiting behind a write in progress, and one asked for while both are in flight, are
// not mixed up; the flush at quit stores the newest.
TEST_F(SaveManagerTest, SavesInFlightAtQuitAreWritten) {
    std::mutex m;
    std::condition_variable cv;
    bool release = false, started = false;
    // Holds the writer's thread in a write of another key.
    SaveStore::StoreText("SLOW_RECORD", [&] {
        std::unique_lock lock(m);
        started = true;
        cv.notify_all();
        cv.wait(lock, [&] { return release; });
        return std::string("{}");
    });
    {
        // Waits until the worker is inside the slow write. Only then is it certain that the saves
        // below have to queue.
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return started; });
    }
    PlayerData d;
    d.characterDatas[101].level = 2;
    d.coin = 11;
    SaveManager::SaveData(d);
    d.coin = 12;
    d.characterDatas[102].level = 4;
    SaveManager::SaveData(d);  // supersedes the waiting one
    // Describes the second save, with coin 12 and characters 101 and 102, before the record is
    // changed again.
    const std::string newest = PlayerDataToJson(d);
    // These changes are not saved. If the waiting save shared data with d, coin 13 or the missing
    // characters would show up in the store.
    d.coin = 13;
    d.characterDatas.clear();
    {
        std::lock_guard lock(m);
        // Must come before the flush, which would otherwise wait for a job that cannot end.
        release = true;
    }
    cv.notify_all();
    SaveManager::Flush();  // what quit does
    EXPECT_EQ(SaveCipher::Decrypt(engine::Prefs::GetString(PrefsKey::PLAYERDATA)), newest);
}

TEST_F(SaveManagerTest, AnUnreadableRecordIsKeptAsideNotLost) {
    // The cases fail at successive stages: the Base64, the cipher, the type of a value, the JSON
    // syntax, and last well-formed JSON that is not an object.
    const std::string damaged[] = {
        "this is not base64!",
        "AAAAAAAAAAA=",                              // deciphers to nothing valid
        SaveCipher::Encrypt("{\"coin\":\"lots\"}"),  // wrong kind of value
        SaveCipher::Encrypt("{\"coin\":10"),         // cut short
        SaveCipher::Encrypt("null"),
        SaveCipher::Encrypt("[1,2]"),
    };
    for (const auto& text : damaged) {
        // Clears the keys set aside in earlier rounds, which BrokenKeys would still find, as it
        // looks back to the fixture's creation.
        engine::Prefs::DeleteAll();
        errorLines.clear();
        // Goes straight into the preferences, past the manager, as its own saves would store valid
        // text.
        engine::Prefs::SetString(PrefsKey::PLAYERDATA, text);
        SaveManager* save = SaveManager::Instance();
        auto data = save->LoadData();
        ASSERT_TRUE(data) << text;
        EXPECT_EQ(data->coin, 1000);
        auto kept = BrokenKeys("PLAYERDATA");
        ASSERT_EQ(kept.size(), 1u) << text;
        EXPECT_EQ(engine::Prefs::GetString(kept[0]), text) << "the damaged text is kept as it was";
        // The notice names the key that holds the old text, and taking it clears it.
        EXPECT_EQ(save->TakeBrokenRecordNotice(), kept[0]);
        EXPECT_EQ(save->TakeBrokenRecordNotice(), "") << "the player is told once";
        EXPECT_EQ(errorLines.size(), 1u);
        // The new game is stored and reads back on the next start.
        EXPECT_TRUE(SaveCipher::TryDecrypt(engine::Prefs::GetString(PrefsKey::PLAYERDATA)));
    }
}

TEST_F(SaveManagerTest, ArenaRecordIsMadeOnceAndKept) {
    // Supplies the first arena record, with values that the checks below can recognise.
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
    // No flush follows: the load below has to return this save even though it was only just asked
    // for.
    SaveManager::Instance()->SaveArenaData(*a);
    // With the factory gone, the nickname and the cell can only come from the stored record.
    SaveManager::SetArenaDataFactory({});
    auto b = SaveManager::Instance()->LoadPlayerArenaData();
    EXPECT_EQ(b->rank, 12);
    // Comparing the whole JSON covers the fields that are not checked one by one.
    EXPECT_EQ(ToJson(*b).dump(), ToJson(*a).dump());

    engine::Prefs::SetString(PrefsKey::PLAYER_ARENA_DATA, "broken");
    // The record is damaged and no factory is set, yet the load still has to return a record, with
    // the broken text kept aside as for the player data.
    auto c = SaveManager::Instance()->LoadPlayerArenaData();
    ASSERT_TRUE(c);
    EXPECT_EQ(BrokenKeys("PLAYER_ARENA_DATA").size(), 1u);
}

}  // namespace
