/*
 * Checks that Sprite2DAnimation::Play lays out the frame chosen by frameIndex: it shows the
 * sprite, takes over the sprite's pivot and preferred size, and puts the rect back at its own
 * place. Each test sets the index first and then calls Play, with no frame run in between.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "foundation/Sprite2DAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace vosk {
namespace {

using Sprite2DAnimationTest = PresentationFixture;

TEST_F(Sprite2DAnimationTest, UnevenFramesStayAnchoredAtTheirOwnPivot) {
    auto* a = SpawnWith<Sprite2DAnimation>("shop_portrait");
    auto* rect = a->GetComponent<engine::RectTransform>();
    auto* img = a->GetComponent<engine::Image>();
    ASSERT_EQ(a->rt.get(), rect);
    ASSERT_EQ(a->frames.size(), 4u);
    rect->SetAnchoredPosition({300, 300});  // moved by a layout: each frame puts it back
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << i);
        a->frameIndex = i;
        a->Play();
        const engine::SpritePtr& f = a->frames[static_cast<size_t>(i)];
        EXPECT_EQ(img->sprite(), f);
        EXPECT_EQ(rect->pivot(), f->normalizedPivot());
        // The place is the same for all four frames although their pivots differ, and the (300,
        // 300) set above is gone.
        EXPECT_EQ(rect->anchoredPosition(), engine::Vector2(-40, -60));
        EXPECT_EQ(rect->sizeDelta(), img->preferredSize());
    }
    // Pivots from the sprites' descriptions: (0.5, 0), (0.2, 0.1), (0.5, 0.5), (1, 1).
    EXPECT_EQ(rect->pivot(), engine::Vector2(1, 1));
}

TEST_F(Sprite2DAnimationTest, WithoutARectTransformSetTheImagesOwnIsUsed) {
    auto* a = SpawnWith<Sprite2DAnimation>("shop_portrait");
    a->rt.reset();
    a->frameIndex = 1;
    a->Play();
    // Frame 1 has another pivot than frame 0, so a rect left on the first frame would fail here.
    EXPECT_EQ(a->GetComponent<engine::RectTransform>()->pivot(), engine::Vector2(0.2f, 0.1f));
}

}  // namespace
}  // namespace vosk
