/*
 * Checks a hop that moves an object up one unit and back, over and over, around the position it
 * had when the hop began. Heights steps the runtime and samples the local height after each frame,
 * so the expected lists read as one value per frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "PresentationFixture.h"
#include "foundation/BounceTransform.h"

namespace vosk {
namespace {

// Runs `fn` once in the Update phase of the next frame (objects made mid-frame).
struct RunInUpdate : engine::Component {
    std::function<void()> fn;
    void Update() override {
        // Moved out and cleared before the call, so later frames find nothing to run and the
        // callable stays alive while it executes.
        std::function<void()> f = std::move(fn);
        fn = nullptr;
        if (f) f();
    }
};

class BounceTransformTest : public PresentationFixture {
protected:
    std::vector<float> Heights(BounceTransform* b, int n) {
        std::vector<float> ys;
        for (int i = 0; i < n; ++i) {
            rt.Step(kDt);
            ys.push_back(b->transform().localPosition().y);
        }
        return ys;
    }
};

TEST_F(BounceTransformTest, HopsUpAndBackEndlessly) {
    auto* b = SpawnWith<BounceTransform>("hop");
    // One hop is four frames from y = 3: 3.5, 4, 3.5, 3.
    EXPECT_EQ(Heights(b, 8), (std::vector<float>{3.5f, 4, 3.5f, 3, 3.5f, 4, 3.5f, 3}));
    EXPECT_EQ(b->defaultPosition, engine::Vector3(2, 3, 0));
}

TEST_F(BounceTransformTest, MadeMidFrameItHopsFromWhereItStood) {
    // Enabled in a frame's Update, its first hop moves before Start begins it again.
    BounceTransform* b = nullptr;
    auto* runner = engine::GameObject::Create("Runner")->AddComponent<RunInUpdate>();
    runner->fn = [&] { b = SpawnWith<BounceTransform>("hop"); };
    rt.Step(kDt);
    ASSERT_NE(b, nullptr);
    // Sixteen frames are four whole hops, so any drift of the base would show in the next four
    // samples.
    Heights(b, 16);
    EXPECT_EQ(b->defaultPosition, engine::Vector3(2, 3, 0));
    EXPECT_EQ(Heights(b, 4), (std::vector<float>{3.5f, 4, 3.5f, 3}));
}

TEST_F(BounceTransformTest, DisabledMidHopReturnsToWhereTheHopStarted) {
    auto* b = SpawnWith<BounceTransform>("hop");
    Frames(1);
    ASSERT_FLOAT_EQ(b->transform().localPosition().y, 3.5f);
    b->SetEnabled(false);
    // Read without a step in between: disabling itself must put the object back.
    EXPECT_EQ(b->transform().localPosition(), engine::Vector3(2, 3, 0));
    Frames(4);
    EXPECT_EQ(b->transform().localPosition(), engine::Vector3(2, 3, 0));
}

}  // namespace
}  // namespace vosk
