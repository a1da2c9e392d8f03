#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/present/Presentation.h"
#include "platform/render/Camera.h"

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
}  // namespace
