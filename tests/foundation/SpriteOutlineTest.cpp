/*
 * Checks that SpriteOutline keeps the outline of its renderer in step with its own enabled state.
 * The settings travel in the renderer's property block, and effect() tells whether the renderer
 * draws an outline from them. Switching the component shows at once, while a change made to the
 * block or to outlineSize is picked up by the next frame.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "foundation/SpriteOutline.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/SpriteRenderer.h"

namespace vosk {
namespace {

class SpriteOutlineTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        outline = SpawnWith<SpriteOutline>("outlined");
        sr = outline->GetComponent<engine::SpriteRenderer>();
    }
    SpriteOutline* outline = nullptr;
    engine::SpriteRenderer* sr = nullptr;
};

TEST_F(SpriteOutlineTest, OnWhileEnabledOffWhenDisabled) {
    EXPECT_FLOAT_EQ(sr->propertyBlock().GetFloat("_Outline"), 1);
    EXPECT_EQ(sr->propertyBlock().GetColor("_OutlineColor"), engine::Color::FromRGBA(0xFFE000FF));
    EXPECT_FLOAT_EQ(sr->propertyBlock().GetFloat("_OutlineSize"), 3);
    EXPECT_TRUE(sr->effect().outline);

    outline->SetEnabled(false);
    EXPECT_FLOAT_EQ(sr->propertyBlock().GetFloat("_Outline"), 0);
    EXPECT_FALSE(sr->effect().outline);
    outline->SetEnabled(true);
    EXPECT_TRUE(sr->effect().outline);
}

TEST_F(SpriteOutlineTest, SwitchedOnAgainEveryFrameAndSizeKeptInRange) {
    engine::MaterialPropertyBlock other;
    // Stands for other code that has put its own block on the renderer with the outline off.
    other.SetFloat("_Outline", 0);
    sr->SetPropertyBlock(other);
    outline->outlineSize = 99;
    rt.Step(kDt);
    EXPECT_FLOAT_EQ(sr->propertyBlock().GetFloat("_Outline"), 1);
    EXPECT_FLOAT_EQ(sr->propertyBlock().GetFloat("_OutlineSize"), SpriteOutline::kMaxOutlineSize);
}

}  // namespace
}  // namespace vosk
