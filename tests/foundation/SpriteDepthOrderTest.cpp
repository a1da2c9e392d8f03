/*
 * Checks how SpriteDepthOrder turns a height into a depth: on a straight line that takes -7 to 1
 * and 7 to 1000 and runs on past both ends without clamping.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "foundation/SpriteDepthOrder.h"

namespace vosk {
namespace {

using SpriteDepthOrderTest = PresentationFixture;

TEST_F(SpriteDepthOrderTest, DepthFromHeightWithTheDefaults) {
    auto* order = engine::GameObject::Create("Field")->AddComponent<SpriteDepthOrder>();
    struct Case {
        float y;
        int depth;
    };
    // Right before Start as well as after it.
    for (int started = 0; started < 2; ++started) {
        // For y 3.5 the height above the bottom is 10.5; divided by 14 / 999 it gives 749.25, plus
        // the first depth 1 makes 750.25, rounded up to 751.
        for (const Case& c : {Case{-7, 1}, Case{0, 501}, Case{7, 1000}, Case{8, 1072},
                              Case{-8, -70}, Case{-6.99f, 2}, Case{3.5f, 751}}) {
            SCOPED_TRACE(testing::Message() << "y " << c.y);
            EXPECT_EQ(order->GetDepth(c.y), c.depth);
        }
        rt.Step(kDt);
    }
    EXPECT_NEAR(order->depthRate, 14.f / 999.f, 1e-9);
}

TEST_F(SpriteDepthOrderTest, ARangeOfNoHeightGivesTheFirstDepth) {
    auto* order = engine::GameObject::Create("Flat")->AddComponent<SpriteDepthOrder>();
    order->yPositionMin = order->yPositionMax = 2;
    rt.Step(kDt);
    EXPECT_EQ(order->GetDepth(2), 1);
    EXPECT_EQ(order->GetDepth(50), 1);
}

}  // namespace
}  // namespace vosk
