// The running game from its title scene, played by taps as a person would: a new game's farm
// is upgraded from its overlay and the building popup, finished for coins, put to work, and its
// food reaches the bar; the game is quit and started again, and the town is as it was left.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/DevLog.h"
#include "foundation/GameClock.h"
#include "foundation/NetworkTime.h"
#include "foundation/TestDataDir.h"
#include "game/FreeTownRecord.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/TutorialManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/motion/Tweens.h"
#include "platform/present/TestInput.h"
#include "platform/render/Material.h"
#include "platform/render/Screen.h"
#include "platform/ui/Text.h"
#include "town/BuildingManager.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"

namespace vosk {
namespace {

using BT = Building::Type;
using BS = Building::State;
using RT = Resource::Type;

class TownInGameTest : public TestDataDir {
protected:
    void SetUp() override {
        TestDataDir::SetUp();
        engine::Input::Reset();
        engine::Screen::SetSize(640, 1136);
    }
    void TearDown() override {
        input.reset();
        rt.reset();
        engine::Tweens::SetDefaultIgnoreTimeScale(false);
        engine::Input::Reset();
        GameClock::SetNetworkClock({});
        DevLog::SetLogSink({});
        NetworkTime::SetNetworkTimeHooks({});
        engine::Material::UnloadAll();
        TestDataDir::TearDown();
    }
    /// Starts the game and taps the title; true once the town is there.
    bool StartInTown() {
        rt = std::make_unique<engine::Runtime>();
        input = std::make_unique<engine::TestInput>(*rt);
        if (!test::StoreFreeTownRecord() || !rt->LoadScene(0)) return false;
        Run(0.5f);
        input->TapLogical({320, 700});
        for (float t = 0; t < 10 && !InTown(); t += kDt) Run(kDt);
        Run(1.5f);
        // The day's check-in opens on arrival and would cover the town.
        if (PopupManager::HasInstance()) PopupManager::Instance()->CloseAll();
        Run(0.2f);
        return InTown();
    }
    void Quit() {
        rt->Quit();
        input.reset();
        rt.reset();
    }
    bool InTown() const {
        return GameManager::HasInstance() &&
               GameManager::Instance()->CurrentScene() == GameManager::Scene::TOWN;
    }
    void Run(float seconds) { rt->Run(seconds, kDt); }
    bool Tap(const std::string& path) {
        bool tapped = input->TapObject(path);
        EXPECT_TRUE(tapped) << path;
        Run(0.6f);
        return tapped;
    }
    Building::CurrentData& Farm() {
        return *BuildingManager::Instance()->GetData(BT::FARM)->currentData;
    }
    std::string BarText(const char* kind) {
        engine::GameObject* hud = GameManager::Instance()->gameUIManager->gameObject();
        engine::Transform* t =
            hud->transform().Find(std::string("UITop/ResourceFrame/Bar/") + kind + "/Num");
        auto* text = t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : "<none>";
    }

    static constexpr float kDt = 1.f / 60.f;
    static constexpr const char* kFarm = "TownRoot/Town/building_farm/Sprite";
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::TestInput> input;
};

TEST_F(TownInGameTest, UpgradeTheFarmForCoinsAndKeepItAfterARestart) {
    ASSERT_TRUE(StartInTown());
    GameManager* gm = GameManager::Instance();
    ASSERT_EQ(Farm().level, 1) << "a new game's farm";
    int coins = gm->GetPlayerData()->coin;

    ASSERT_TRUE(Tap(kFarm));
    ASSERT_TRUE(Tap("HUD/Indicators/building_upgrade/Upgrade"));
    ASSERT_TRUE(Tap("PopupManager/Popups/building/Frame/Build"));
    EXPECT_EQ(Farm().state, BS::BUILDING);
    EXPECT_EQ(Farm().level, 2);
    int food = gm->GetResource(RT::FOOD);
    EXPECT_EQ(BarText("FOOD"), std::to_string(food) + "/450") << "the costs left the bar";

    ASSERT_TRUE(Tap(kFarm));
    ASSERT_TRUE(Tap("HUD/Indicators/coin_complete/Panel/Coin"));
    EXPECT_EQ(Farm().state, BS::COMPLETE);
    EXPECT_EQ(Farm().level, 2);
    EXPECT_EQ(gm->GetPlayerData()->coin,
              coins - BuildingManager::Instance()->GetCoinCompleteCost(95))
        << "96 seconds left, less the taps' time";

    // A worker in the farm: level 2 brings 8 food a minute.
    ASSERT_TRUE(Tap(kFarm));
    ASSERT_TRUE(Tap("HUD/Indicators/building_upgrade/Action"));
    EXPECT_EQ(Farm().state, BS::PRODUCING);
    Run(31);
    EXPECT_EQ(gm->GetResource(RT::FOOD), food + 4);
    EXPECT_EQ(BarText("FOOD"), std::to_string(food + 4) + "/450") << "arriving in the bar";

    Quit();
    ASSERT_TRUE(StartInTown());
    EXPECT_EQ(Farm().level, 2) << "kept over the restart";
    EXPECT_EQ(Farm().state, BS::PRODUCING);
    EXPECT_EQ(Farm().workerCount, 1);
    EXPECT_GE(GameManager::Instance()->GetResource(RT::FOOD), food + 4);
}

TEST_F(TownInGameTest, TheTutorialsTownReachedAgainShowsItsButtons) {
    // An explore run hides the town's buttons; during the tutorial the town it returns to keeps
    // the camera where the tutorial has it, but its buttons must be up again.
    ASSERT_TRUE(StartInTown());
    GameManager* gm = GameManager::Instance();
    GameUIManager* hud = gm->gameUIManager.get();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(TutorialManager::HasInstance());
    TutorialManager::Instance()->isTutorial = true;
    hud->town().shopButton->SetActive(false);
    gm->GoScene(GameManager::Scene::TOWN);
    Run(0.1f);
    for (float t = 0; t < 10 && !InTown(); t += kDt) Run(kDt);
    Run(1.5f);
    ASSERT_TRUE(InTown());
    EXPECT_TRUE(hud->town().shopButton->activeSelf());
    TutorialManager::Instance()->isTutorial = false;
}

}  // namespace
}  // namespace vosk
