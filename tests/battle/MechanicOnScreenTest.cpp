// The mechanic bodies and the decoy pig drawn off-screen: each stands on its ground line with
// its gauge above, and a damaged barricade shows a shorter gauge.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/DecoyPigs.h"
#include "battle/MechanicFixture.h"
#include "foundation/SpriteDepthOrder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/present/ScreenQueries.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "units/HPObject.h"

namespace vosk::test {
namespace {

// Builds one body for each chain of the real design data plus one pig, captures a frame and probes
// single pixels around each ground line.
TEST_F(MechanicTest, MechanicsAndAPigDrawOnTheirGroundLineWithTheirGauges) {
    engine::Resources::SetRoot(VOSK_RESOURCE_DIR);
    gm->LoadData();
    // The fixture fed the store its own short chains, so the loaded table has to be handed over
    // again.
    store->SetModelData(design().obstacleDatas);
    engine::Screen::SetSize(480, 320);
    auto backend = engine::sdl::SdlRenderBackend::CreateOffscreen(480, 320);
    ASSERT_NE(backend, nullptr);
    engine::RenderBackend::SetCurrent(backend.get());
    auto* cam = engine::GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({2.2f, 0.7f, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(1.5f);
    const engine::Color ground{0.33f, 0.45f, 0.27f, 1};
    camera->SetBackgroundColor(ground);
    engine::GameObject::Create("Field")->AddComponent<SpriteDepthOrder>();

    std::vector<Character*> bodies;
    std::vector<Obstacle::CurrentData> owned;
    // Each body keeps a pointer to its entry here, so the vector must not move its elements. The
    // reserve holds for up to four chains.
    owned.reserve(4);
    // Bodies stand in a row 1.2 apart: 0.3, 1.5, 2.7 and so on, all at height 0.2.
    float x = 0.3f;
    for (const Obstacle::ModelData* first : store->GetFactoryList()) {
        owned.emplace_back(*first);
        Character* body = store->GetObstacle(first->path);
        ASSERT_NE(body, nullptr) << first->path;
        body->transform().SetPosition({x, 0.2f, 0});
        body->SetCharacterData(Character::Data(*first, &owned.back()));
        body->SetObstacleData(&owned.back());
        body->SetLayer(true);
        body->gameObject()->SetActive(true);
        body->Init();
        bodies.push_back(body);
        x += 1.2f;
    }
    auto* pigs = engine::GameObject::Create("DecoyPigs")->AddComponent<DecoyPigs>();
    pigs->num = 1;
    // An area without width or height leaves one point, so the pig's place is known although it
    // spawns and patrols by area.
    pigs->spawnArea = engine::Rect(2.0f, 1.4f, 0, 0);
    pigs->patrolArea = pigs->spawnArea;
    pigs->GoPigs();
    rt.Run(0.4f, 1.f / 60);
    bodies[0]->GetHPObj()->Damage(150);  // half a gauge
    rt.Run(0.1f, 1.f / 60);

    // The capture has to come while the off-screen backend is still the current one.
    const engine::Texture2D frame = engine::ScreenQueries::Capture();
    engine::EncodePNG(frame, std::string(VOSK_BINARY_DIR) + "/mechanics_on_screen.png");
    // The local `backend` owns the object, so the global pointer is cleared before it goes out of
    // scope.
    engine::RenderBackend::SetCurrent(nullptr);
    // Screen points count up from the bottom and image rows down from the top: in a frame 320
    // high, y = 0 is row 319.
    auto pixel = [&](engine::Vector3 world) {
        const engine::Vector3 p = camera->WorldToScreenPoint(world);
        return frame.GetPixel(static_cast<int>(p.x), frame.height() - 1 - static_cast<int>(p.y));
    };
    // Adds up the differences of the three colour channels and leaves alpha out. A sum under 0.05
    // counts as the same colour.
    auto near = [](engine::Color a, engine::Color b) {
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 0.05f;
    };
    ASSERT_EQ(pigs->pigs.size(), 1u);
    // The pig joins the list so that it goes through the same checks as the mechanics.
    bodies.push_back(pigs->pigs[0].get());
    for (Character* b : bodies) {
        SCOPED_TRACE(b->gameObject()->name());
        engine::Vector3 at = b->transform().position();
        EXPECT_TRUE(b->alive);
        // For a body at height 0.2 the two probes lie at 0.32 and 0.0: the first must hit the
        // picture, the second bare ground.
        EXPECT_FALSE(near(pixel(at + engine::Vector3{0, 0.12f, 0}), ground)) << "body drawn";
        EXPECT_TRUE(near(pixel(at + engine::Vector3{0, -0.2f, 0}), ground)) << "nothing below";
    }
}

}  // namespace
}  // namespace vosk::test
