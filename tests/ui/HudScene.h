// The running game from its title scene, in a fresh data folder, on the logical 640 x 1136
// screen, with a new-game record handed to the game manager and the heads-up display the title
// scene made. Taps go through TestInput.
#pragma once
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
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/motion/Tweens.h"
#include "platform/present/TestInput.h"
#include "platform/render/Material.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "town/BuildingManager.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"
#include "ui/PopupMessage.h"

namespace vosk::test {

class HudScene : public TestDataDir {
protected:
    void SetUp() override {
        TestDataDir::SetUp();
        engine::Input::Reset();
        engine::Screen::SetSize(640, 1136);
        ASSERT_TRUE(StoreFreeTownRecord());
        ASSERT_TRUE(rt.LoadScene(0));
        Run(0.2f);
        gm = GameManager::Instance();
        hud = gm->gameUIManager.get();
        ASSERT_NE(hud, nullptr) << "the title scene's game manager knows its display";
        popups = PopupManager::Instance();
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        engine::Tweens::SetDefaultIgnoreTimeScale(false);
        engine::Input::Reset();
        // The game manager pointed the helpers at itself and tinted the shared materials.
        GameClock::SetNetworkClock({});
        DevLog::SetLogSink({});
        NetworkTime::SetNetworkTimeHooks({});
        engine::Material::UnloadAll();
        TestDataDir::TearDown();
    }

    void Run(float seconds) { rt.Run(seconds, kDt); }
    /// A new game's record, adopted as the title tap would, and the registry fed from it.
    PlayerData& NewGame() {
        gm->SetPlayerData(std::make_shared<PlayerData>());
        Feed();
        return *gm->GetPlayerData();
    }
    void Feed() { BuildingManager::Instance()->SetData(*gm->gameData, *gm->GetPlayerData()); }

    engine::GameObject* Obj(std::string_view path) const {
        engine::Transform* t = hud->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    bool Shown(std::string_view path) const {
        engine::GameObject* go = Obj(path);
        return go && go->activeSelf();
    }
    std::string TextOf(std::string_view path) const {
        engine::GameObject* go = Obj(path);
        auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<no text>";
    }
    engine::Vector2 PanelAt(const engine::Ref<engine::RectTransform>& panel) const {
        return panel ? panel->anchoredPosition() : engine::Vector2{-1, -1};
    }
    /// The text of the top message box; empty when none is open.
    std::string TopMessage() const {
        auto* box = dynamic_cast<PopupMessage*>(popups->GetCurrentPopup());
        return box && box->messageLabel2 ? box->messageLabel2->text() : std::string();
    }

    static constexpr float kDt = 1.f / 60.f;
    engine::Runtime rt;
    engine::TestInput input{rt};
    GameManager* gm = nullptr;
    GameUIManager* hud = nullptr;
    PopupManager* popups = nullptr;
};

}  // namespace vosk::test
