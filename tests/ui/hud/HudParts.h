// The display's parts wired to one another as GameUIManager wires them, on a host component of
// their own under an overlay canvas, so each part is tested without the whole display (and,
// unless a test makes one, without a game manager).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/motion/Tweens.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "ui/PopupManager.h"
#include "ui/hud/BattleFlow.h"
#include "ui/hud/DebugLog.h"
#include "ui/hud/Markers.h"
#include "ui/hud/Panels.h"
#include "ui/hud/PlayerBar.h"
#include "ui/hud/SalePackages.h"
#include "ui/hud/StageSelect.h"
#include "ui/hud/TownButtons.h"

namespace vosk::test {

struct HudHost : engine::Component {};

/// Records the popups opened and the messages said instead of showing them.
struct SaidPopups : PopupManager {
    Popup* Open(const std::string& name) override {
        opened.push_back(name);
        return nullptr;
    }
    void Message(const std::string& msg, bool, PopupMessage::MessageCallback callback) override {
        said.push_back(msg);
        answer = std::move(callback);
    }
    std::vector<std::string> opened, said;
    PopupMessage::MessageCallback answer;
};

struct HudParts {
    explicit HudParts(engine::Component& host) : host(host) {}
    HudParts(const HudParts&) = delete;

    engine::Component& host;
    PlayerBar bar{host};
    Panels panels{host, bar};
    StageSelect stages{host, bar};
    SalePackages packages;
    Markers markers{host, panels, bar};
    DebugLog log{host};
    TownButtons town{host, bar, panels, stages, packages};
    BattleFlow battle{host, bar, panels, town, stages, markers};
};

class HudPartsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(640, 1136);
        auto* canvas = engine::GameObject::Create("HUD");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::RectTransform>();
        host = canvas->AddComponent<HudHost>();
        engine::Tweens::Init();
    }
    void TearDown() override { engine::Tweens::SetDefaultIgnoreTimeScale(false); }

    /// A UI object under the display.
    engine::GameObject* Make(const std::string& name) {
        auto* go = engine::GameObject::Create(name, &host->transform());
        go->AddComponent<engine::RectTransform>();
        return go;
    }
    template <class T>
    T* Make(const std::string& name) {
        return Make(name)->AddComponent<T>();
    }
    void Run(float seconds) { rt.Run(seconds, 1.f / 60.f); }

    engine::Runtime rt;
    HudHost* host = nullptr;
    // After the runtime and the host: the parts hold the host.
    std::unique_ptr<HudParts> made;
    HudParts& parts() {
        if (!made) made = std::make_unique<HudParts>(*host);
        return *made;
    }
};

}  // namespace vosk::test
