// The pickups a unit applies: a coin pickup grants its whole coins and the run counts every
// coin it granted; confusion and darkness act on an explore run only.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "modes/ExploreManager.h"
#include "platform/core/GameObject.h"
#include "platform/device/Prefs.h"
#include "ui/GameUIManager.h"
#include "units/CharacterItem.h"
#include "units/UnitFixture.h"

namespace vosk::test {
namespace {

// Applies pickups to a survivor and reads what they changed: the coins in the player's data, the
// run's coin count on the display, and the calls an explore run receives. SetUp links a game
// manager, fresh player data and a display, and puts the item component on a unit in the field.
// Saved data goes to a temporary directory of its own, which TearDown removes after the manager is
// gone and the store is closed.
class CharacterItemTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        namespace fs = std::filesystem;
        // The process id keeps test processes that run side by side out of each other's directory,
        // and leftovers under the same name are removed first.
        dir_ = fs::temp_directory_path() / ("vosk-items-data-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // Has to come before Reopen, so that the store is opened again with this directory in
        // force.
        setenv("VOSK_DATA_DIR", dir_.c_str(), 1);
        engine::Prefs::Reopen();
        engine::GameObject* go = engine::GameObject::Create("GameManager");
        // The object is off while the component is added and is switched on only once it is
        // complete. The display's object below stays off and is handed to the manager directly.
        go->SetActive(false);
        gm = go->AddComponent<GameManager>();
        go->SetActive(true);
        gm->SetPlayerData(std::make_shared<PlayerData>());
        engine::GameObject* hudGo = engine::GameObject::Create("GameUIManager");
        hudGo->SetActive(false);
        hud = hudGo->AddComponent<GameUIManager>();
        gm->gameUIManager = hud;
        item = Field("Prefabs/Character/Survivor/survivor_pistol", Record(100, 10), true)
                   ->gameObject()
                   ->AddComponent<CharacterItem>();
    }
    void TearDown() override {
        // The manager goes first, while the store is still open. The directory is deleted only
        // after the store is closed and the variable that names it is unset.
        engine::DestroyImmediate(gm->gameObject());
        engine::Prefs::Close();
        unsetenv("VOSK_DATA_DIR");
        std::filesystem::remove_all(dir_);
        UnitTest::TearDown();
    }
    static ItemData Item(ItemType type, float amount, float duration = 0) {
        ItemData d;
        d.type = type;
        d.amount = amount;
        d.duration = duration;
        return d;
    }
    int Coins() const { return gm->GetPlayerData()->coin; }

    GameManager* gm = nullptr;
    GameUIManager* hud = nullptr;
    CharacterItem* item = nullptr;
    std::filesystem::path dir_;
};

TEST_F(CharacterItemTest, ACoinPickupCountsTheCoinsItGranted) {
    MakeBattle();  // the run's display counts through the scene's manager
    const int before = Coins();
    // 2.7 grants 2 whole coins. The wallet and the run's count must rise by the same rounded
    // amount, so the next pickup of 5 brings both to 7.
    item->GetItem(Item(ItemType::COIN, 2.7f));
    EXPECT_EQ(Coins(), before + 2) << "rounded down";
    EXPECT_EQ(hud->markers().battleGetCoinAmount, 2) << "two coins picked up, not one pickup";
    item->GetItem(Item(ItemType::COIN, 5));
    EXPECT_EQ(Coins(), before + 7);
    EXPECT_EQ(hud->markers().battleGetCoinAmount, 7);
    // Nothing to grant, nothing counted.
    item->GetItem(Item(ItemType::COIN, 0.9f));
    // A negative amount takes nothing away: neither the wallet nor the count may drop from 7 to 4.
    item->GetItem(Item(ItemType::COIN, -3));
    EXPECT_EQ(Coins(), before + 7);
    EXPECT_EQ(hud->markers().battleGetCoinAmount, 7);
}

TEST_F(CharacterItemTest, OtherPickupsLeaveTheWalletAndTheCountAlone) {
    const int before = Coins();
    // There is no explore run in this scene, so confusion and darkness have nothing to act on and
    // must pass without effect.
    item->GetItem(Item(ItemType::CONFUSION, 3, 2));
    item->GetItem(Item(ItemType::DARKNESS, 0.5f, 2));
    item->GetItem(Item(ItemType::BREAD, 4));
    EXPECT_EQ(Coins(), before);
    EXPECT_EQ(hud->markers().battleGetCoinAmount, 0);
}

// Writes each call into the fixture's event list instead of acting on it, so the test can check
// which values arrive and in what order.
struct RecordingExplore : ExploreManager {
    void SetConfusion(float duration) override {
        Events().push_back("confusion " + std::to_string(duration));
    }
    void SetShadowColor(float amount, float duration) override {
        Events().push_back("darkness " + std::to_string(amount) + " " + std::to_string(duration));
    }
};

TEST_F(CharacterItemTest, ConfusionAndDarknessGoToTheExploreRun) {
    // Nothing links this run to the item; its presence in the scene is enough for the pickups to
    // reach it.
    engine::GameObject::Create("ExploreManager")->AddComponent<RecordingExplore>();
    item->GetItem(Item(ItemType::CONFUSION, 1, 2.5f));
    item->GetItem(Item(ItemType::DARKNESS, 0.5f, 3));
    ASSERT_EQ(Events().size(), 2u);
    // Confusion passes on its duration alone, so the amount of 1 does not appear. `std::to_string`
    // prints six decimals, and 2.5, 0.5 and 3 are exact as floats, which makes the texts
    // predictable.
    EXPECT_EQ(Events()[0], "confusion 2.500000");
    EXPECT_EQ(Events()[1], "darkness 0.500000 3.000000");
}

}  // namespace
}  // namespace vosk::test
