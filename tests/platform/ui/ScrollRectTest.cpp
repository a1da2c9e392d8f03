/*
 * Lets a ScrollRect run for a second over content smaller than its view and checks that the
 * content has not moved. Anchors and pivot share one value per case, so an anchored position of
 * (0, 0) means resting at that side, and drift shows as a distance from zero.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

using namespace engine;

namespace {
struct ShortContentCase {
    const char* name;
    Vector2 anchor;  // the content's anchors and pivot: the side it is placed at
    MovementType movement;
};

void PrintTo(const ShortContentCase& c, std::ostream* os) {
    *os << c.name;
}

class ScrollShortContent : public ::testing::TestWithParam<ShortContentCase> {};

// A list shorter than its view stays at the side it is placed at, whatever that side is.
TEST_P(ScrollShortContent, StaysAtTheSideItIsPlacedAt) {
    const ShortContentCase& c = GetParam();
    Runtime rt;
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* view = GameObject::Create("View", &canvas->transform());
    view->AddComponent<RectTransform>()->SetSizeDelta({300, 600});
    auto* content = GameObject::Create("Content", &view->transform());
    auto* crt = content->AddComponent<RectTransform>();
    crt->SetAnchorMin(c.anchor);
    crt->SetAnchorMax(c.anchor);
    crt->SetPivot(c.anchor);
    // Smaller than the 300 x 600 view on both axes, leaving 100 and 450 units in which it could
    // wrongly slide.
    crt->SetSizeDelta({200, 150});
    crt->SetAnchoredPosition({0, 0});
    auto* sr = view->AddComponent<ScrollRect>();
    sr->content = crt;
    sr->movementType = c.movement;
    sr->horizontal = true;
    // A full second of frames gives slow elastic movement time to show, which a single step might
    // hide within the tolerance.
    rt.Run(1.f);
    EXPECT_NEAR(crt->anchoredPosition().x, 0, 0.5f) << c.name;
    EXPECT_NEAR(crt->anchoredPosition().y, 0, 0.5f) << c.name;
}

// The case names hold spaces and commas, which GoogleTest does not allow in test names, so the
// index is used.
INSTANTIATE_TEST_SUITE_P(
    Sides, ScrollShortContent,
    ::testing::Values(ShortContentCase{"top left, clamped", {0, 1}, MovementType::Clamped},
                      ShortContentCase{"top left, elastic", {0, 1}, MovementType::Elastic},
                      ShortContentCase{"bottom right, clamped", {1, 0}, MovementType::Clamped},
                      ShortContentCase{"middle, elastic", {0.5f, 0.5f}, MovementType::Elastic}),
    [](const auto& info) { return std::to_string(info.index); });
}  // namespace
