// Screen markers drawn in the running game's town, off-screen: icons and coins in mid-flight,
// a radial timer and a check point marker held at the screen edge. The picture is kept beside
// the build (markers_in_game.png).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "foundation/RandomPick.h"
#include "game/GameManager.h"
#include "game/SceneFlow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/Prefs.h"
#include "platform/input/Input.h"
#include "platform/present/ScreenQueries.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "ui/GameUIManager.h"
#include "ui/InGameFixture.h"
#include "ui/PopupManager.h"
#include "ui/TimeIndicator.h"

namespace vosk {
namespace {

class MarkersInGameTest : public test::InGameTest {
protected:
    MarkersInGameTest() : InGameTest("vosk_markers") {}
    /// The colour drawn at the centre of an object's on-screen rectangle.
    std::optional<engine::Color> ColourAt(const engine::Texture2D& frame,
                                          const engine::GameObject* go) const {
        auto rect = engine::ScreenQueries::RectOf(go);
        if (!rect) return std::nullopt;
        engine::Vector2 c = rect->center();
        return frame.GetPixel(static_cast<int>(c.x), frame.height() - 1 - static_cast<int>(c.y));
    }
};

TEST_F(MarkersInGameTest, FlightsTimerAndEdgeMarkerDrawOverTheTown) {
    // The coins' flight times are drawn at random: some draws put a coin under another marker.
    RandomPick::SetRandomSeed(7);
    GameManager* gm = GameManager::Instance();
    GameUIManager* hud = gm->gameUIManager.get();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(EnterTown());
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);

    size_t townMarkers = hud->markers().currentIndicators.size();  // the buildings' names
    auto spot = [](const char* name, engine::Vector3 at) {
        auto* go = engine::GameObject::Create(name);
        go->transform().SetPosition(at);
        return &go->transform();
    };
    hud->ChargeResource(Resource::Type::WOOD, 120, spot("sawmill", {1.2f, -2, 0}), cam);
    for (int i = 0; i < 3; ++i) hud->ChargeCoin(spot("coin", {-1.5f + 0.4f * i, -3, 0}));
    hud->UseResource(Resource::Type::IRON, 30, spot("factory", {-1.6f, 1.5f, 0}), cam);
    auto* timer = dynamic_cast<TimeIndicator*>(hud->GetIndicator("reloading"));
    ASSERT_NE(timer, nullptr);
    timer->SetTarget(spot("pickup", {0.8f, 0.5f, 0}), cam);
    timer->SetTime(2);
    Indicator* edge = hud->GetIndicator("check_point");
    ASSERT_NE(edge, nullptr);
    edge->SetTarget(spot("truck", {40, 0, 0}), cam);
    ASSERT_EQ(hud->markers().currentIndicators.size(), townMarkers + 7);

    rt.Run(0.35f);
    engine::Texture2D frame = Capture("markers_in_game.png");
    ASSERT_GT(frame.width(), 0);

    for (const engine::Ref<Indicator>& m : hud->markers().currentIndicators) {
        ASSERT_TRUE(m);
        if (m->gameObject()->name() != "coin_charge") continue;
        std::optional<engine::Color> c = ColourAt(frame, m->gameObject());
        ASSERT_TRUE(c.has_value()) << "the coin is on screen";
        EXPECT_GT(c->r, 0.6f) << "a gold coin where the marker stands";
        EXPECT_GT(c->r, c->b + 0.2f);
    }
    EXPECT_NEAR(edge->transform().localRotation(), 90, 1) << "turned toward the truck";
    EXPECT_GT(edge->transform().localPosition().x, 200) << "held at the right edge";
}

}  // namespace
}  // namespace vosk
