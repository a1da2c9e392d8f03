#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/present/Presentation.h"
#include "platform/present/ScreenQueries.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;

namespace {
// Modules below present reach it only through the runtime's slot, which this module fills.
TEST(Presentation, LowerModulesInstallItThroughTheRuntimeSlotOncePerRuntime) {
    EXPECT_EQ(Runtime::EnsureSystem(SystemSlot::Presentation), nullptr);  // no runtime
    {
        Runtime rt;
        EXPECT_EQ(rt.FindSystem<Presentation>(), nullptr);
        GameObject::Create("Main Camera")->AddComponent<Camera>();
        Presentation* p = rt.FindSystem<Presentation>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Runtime::EnsureSystem(SystemSlot::Presentation), p);
        EXPECT_EQ(Presentation::Ensure(), p);
    }
    Runtime other;
    Input::Reset();
    Input::QueueKey(KeyCode::Back, true);  // queued input installs it too
    EXPECT_NE(other.FindSystem<Presentation>(), nullptr);
    Input::Reset();
}

// Draws nothing; keeps what it was asked to draw.
struct ListBackend : RenderBackend {
    void OutputSize(int& w, int& h) const override { w = 64, h = 64; }
    void Render(const DrawList& l) override { ++rendered, lastCommands = l.commands.size(); }
    bool RenderToPixels(const DrawList& l, Texture2D& out) override {
        captured = l.commands.size();
        out.Resize(64, 64);
        return true;
    }
    bool presents() const override { return seen; }
    bool seen = true;
    int rendered = 0;
    size_t lastCommands = 0, captured = 0;
};

// Frames nobody sees (off-screen runs, a minimised window) are not drawn; a capture still
// draws the frame as it stands.
TEST(Presentation, DrawsOnlyTheFramesSomeoneSeesAndEveryCapture) {
    ListBackend backend;
    RenderBackend::SetCurrent(&backend);
    {
        Runtime rt;
        auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
        cam->transform().SetPosition({0, 0, -10});
        auto tex = std::make_shared<Texture2D>(4, 4);
        GameObject::Create("Box")->AddComponent<SpriteRenderer>()->SetSprite(
            Sprite::Create(tex, {0, 0, 4, 4}));
        rt.Step(1.f / 60);
        EXPECT_EQ(backend.rendered, 1);
        size_t frame = backend.lastCommands;
        EXPECT_GT(frame, 1u);  // the clears and the sprite

        backend.seen = false;
        for (int i = 0; i < 5; ++i) rt.Step(1.f / 60);
        EXPECT_EQ(backend.rendered, 1);
        EXPECT_EQ(ScreenQueries::Capture().width(), 64);
        EXPECT_EQ(backend.captured, frame);

        backend.seen = true;
        rt.Step(1.f / 60);
        EXPECT_EQ(backend.rendered, 2);
        EXPECT_EQ(backend.lastCommands, frame);
    }
    RenderBackend::SetCurrent(nullptr);
}
}  // namespace
