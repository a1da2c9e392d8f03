/*
 * Checks a colour tween that swings a sprite between red and blue while its component is enabled.
 * The fixture holds the component and the renderer beside it; tests advance whole frames and
 * compare the renderer's colour.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "foundation/BlingSprite.h"
#include "platform/render/SpriteRenderer.h"

namespace vosk {
namespace {

using engine::Color;

class BlingSpriteTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        bling = SpawnWith<BlingSprite>("bling");
        sr = bling->GetComponent<engine::SpriteRenderer>();
    }
    static void Near(Color a, Color b) {
        EXPECT_NEAR(a.r, b.r, 1e-5);
        EXPECT_NEAR(a.g, b.g, 1e-5);
        EXPECT_NEAR(a.b, b.b, 1e-5);
        EXPECT_NEAR(a.a, b.a, 1e-5);
    }
    BlingSprite* bling = nullptr;
    engine::SpriteRenderer* sr = nullptr;
};

TEST_F(BlingSpriteTest, PulsesBetweenItsTwoColoursEndlessly) {
    EXPECT_EQ(bling->spriteRenderer.get(), sr);
    // A leg lasts two frames: red at frame 2, the even mix at frame 3, blue at frame 4, red again
    // at frame 6.
    Frames(2);
    Near(sr->color(), Color(1, 0, 0, 1));
    Frames(1);
    Near(sr->color(), Color(0.5f, 0, 0.5f, 1));
    Frames(1);
    Near(sr->color(), Color(0, 0, 1, 1));
    Frames(2);
    Near(sr->color(), Color(1, 0, 0, 1));
    Frames(40);
    EXPECT_TRUE(bling->tweener.IsActive());
}

TEST_F(BlingSpriteTest, DisablingEndsOnTheFirstColourAndPulsesNoMore) {
    Frames(3);
    // Frame 3 is halfway between the colours, so a tween merely frozen here would leave the mix
    // and fail the check.
    bling->SetEnabled(false);
    Frames(2);
    Near(sr->color(), Color(1, 0, 0, 1));
    Frames(10);
    Near(sr->color(), Color(1, 0, 0, 1));
    EXPECT_FALSE(bling->tweener.IsActive());

    bling->SetEnabled(true);
    Frames(2);
    Near(sr->color(), Color(1, 0, 0, 1));
    Frames(2);
    Near(sr->color(), Color(0, 0, 1, 1));
}

}  // namespace
}  // namespace vosk
