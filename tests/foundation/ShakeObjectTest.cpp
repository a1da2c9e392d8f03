/*
 * Drives a spawned ShakeObject frame by frame and checks that its shake moves it along x alone and
 * leaves it exactly where it began. SetUp runs one frame after the spawn, so a test starts from
 * the resting place (5, -1, 0). Swing does the stepping where the movement itself matters, and the
 * pooling test switches the object off in the middle of a shake.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "PresentationFixture.h"
#include "foundation/ShakeObject.h"

namespace vosk {
namespace {

using engine::Vector3;

class ShakeObjectTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        shake = SpawnWith<ShakeObject>("shake");
        Frames(1);
    }
    Vector3 At() const { return shake->transform().position(); }
    /// Steps through a shake: the largest sideways swing; fails on any other movement.
    float Swing(int frames, Vector3 from) {
        float most = 0;
        for (int i = 0; i < frames; ++i) {
            rt.Step(1.f / 60);
            EXPECT_FLOAT_EQ(At().y, from.y);
            EXPECT_FLOAT_EQ(At().z, from.z);
            most = std::max(most, std::fabs(At().x - from.x));
        }
        return most;
    }
    ShakeObject* shake = nullptr;
};

TEST_F(ShakeObjectTest, ShakesSidewaysAndComesBackToItsPlace) {
    shake->Shake();
    const float swing = Swing(40, {5, -1, 0});
    // The lower bound shows that the object moved at all: standing still would pass the other
    // checks.
    EXPECT_GT(swing, 0.01f);
    EXPECT_LE(swing, 0.3f + 1e-4f);
    EXPECT_EQ(At(), Vector3(5, -1, 0));
    EXPECT_FALSE(shake->tweener.IsActive());
}

TEST_F(ShakeObjectTest, ASecondShakeEndsTheFirstAtItsStartAndShakesFromThere) {
    shake->Shake(2);
    Frames(1, 1.f / 60);
    Frames(1, 1.f / 60);
    ASSERT_NE(At(), Vector3(5, -1, 0));
    shake->Shake(2);
    // No frame runs between the second Shake and this check, so the call itself has to put the
    // object back.
    EXPECT_EQ(At(), Vector3(5, -1, 0));
    Swing(40, {5, -1, 0});
    EXPECT_EQ(At(), Vector3(5, -1, 0));
}

TEST_F(ShakeObjectTest, APooledObjectIsNotMovedBackIntoItsNextUse) {
    shake->Shake(2);
    Frames(2, 1.f / 60);
    shake->gameObject()->SetActive(false);  // returned mid-shake
    EXPECT_EQ(At(), Vector3(5, -1, 0));
    shake->transform().SetPosition({-3, 2, 0});  // taken again elsewhere
    shake->gameObject()->SetActive(true);
    Frames(40, 1.f / 60);
    EXPECT_EQ(At(), Vector3(-3, 2, 0));
}

}  // namespace
}  // namespace vosk
