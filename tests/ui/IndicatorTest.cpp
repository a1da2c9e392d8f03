// Screen markers over world objects: placed from the target's screen point in logical units
// from the screen's centre, following it every frame, kept inside the screen when asked, and
// handed back to the display's pool by their close, once.
#include <gtest/gtest.h>

#include <algorithm>

#include "town/TownFixture.h"
#include "ui/Indicator.h"

namespace vosk {
namespace {

class IndicatorTest : public test::TownSceneTest {
protected:
    Indicator& Take() {
        Indicator* m = hud->GetIndicator("building_name");
        EXPECT_NE(m, nullptr);
        return *m;
    }
    static engine::Vector2 At(const Indicator& m) {
        engine::Vector3 p = m.transform().position();  // the display's root stands at the origin
        return {p.x, p.y};
    }
    bool Current(const Indicator& m) const {
        return std::any_of(hud->currentIndicators.begin(), hud->currentIndicators.end(),
                           [&](const engine::Ref<Indicator>& r) { return r.get() == &m; });
    }
};

TEST_F(IndicatorTest, FollowsItsTargetThroughTheCamera) {
    auto* target = engine::GameObject::Create("Target");
    Indicator& m = Take();
    m.offset = {0, 40};
    m.SetTarget(target, camera);
    EXPECT_EQ(At(m), engine::Vector2(0, 40)) << "a target at the view's centre";
    // Half the view's height up: a quarter of the logical screen's height.
    target->transform().SetPosition({0, 2.5f, 0});
    rt.Step(1.f / 60.f);
    EXPECT_NEAR(At(m).y, 1136 / 4.f + 40, 0.5f) << "placed again every frame";

    m.SetTarget(engine::Vector3{-2.5f, 0, 0}, camera);
    EXPECT_NEAR(At(m).x, -1136 / 4.f, 0.5f) << "a fixed point";
    target->transform().SetPosition({3, 3, 0});
    rt.Step(1.f / 60.f);
    EXPECT_NEAR(At(m).x, -1136 / 4.f, 0.5f) << "stays while it stands over a point";
}

TEST_F(IndicatorTest, StaysInsideTheScreenWhenAsked) {
    auto* target = engine::GameObject::Create("Target");
    target->transform().SetPosition({-40, 40, 0});  // far off the top left
    Indicator& m = Take();
    m.alwaysScreen = true;
    m.size = {200, 100};
    m.screenSize = {10, 20};
    m.SetTarget(target, camera);
    EXPECT_EQ(At(m), engine::Vector2(-(320 - 10 - 100), 568 - 20 - 50));
    m.alwaysScreen = false;
    m.SetTarget(target, camera);
    EXPECT_LT(At(m).x, -320) << "off the screen when not asked";
}

TEST_F(IndicatorTest, CloseReturnsItOnce) {
    Indicator& m = Take();
    m.SetTarget(engine::Vector3{}, camera);
    ASSERT_TRUE(Current(m));
    m.Close();
    EXPECT_FALSE(m.gameObject()->activeSelf());
    EXPECT_FALSE(Current(m));
    m.Close();
    EXPECT_EQ(hud->GetIndicator("building_name"), &m);
    EXPECT_NE(hud->GetIndicator("building_name"), &m) << "in the pool once, not twice";
}

TEST_F(IndicatorTest, TheResetReturnsEveryCurrentMarker) {
    Indicator& a = Take();
    Indicator& b = Take();
    a.SetTarget(engine::Vector3{}, camera);
    b.SetTarget(engine::Vector3{}, camera);
    hud->ResetCurrentIndicators();
    EXPECT_TRUE(hud->currentIndicators.empty());
    EXPECT_FALSE(a.gameObject()->activeSelf());
    EXPECT_FALSE(b.gameObject()->activeSelf());
}

}  // namespace
}  // namespace vosk
