/*
 * Checks that SpriteDepth gives its renderer the sorting order that a SpriteDepthOrder above it
 * works out from the world height. The tests move objects, step one frame and read the result
 * back, through Order for the children of the spawned field.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "foundation/SpriteDepth.h"
#include "foundation/SpriteDepthOrder.h"
#include "platform/render/SpriteRenderer.h"

namespace vosk {
namespace {

class SpriteDepthTest : public PresentationFixture {
protected:
    int Order(engine::GameObject* field, const char* child) {
        return field->transform()
            .Find(child)
            ->gameObject()
            ->GetComponent<engine::SpriteRenderer>()
            ->sortingOrder();
    }
};

TEST_F(SpriteDepthTest, SortingOrderFollowsTheWorldHeightEveryFrame) {
    engine::GameObject* field = Spawn("depth_field");
    rt.Step(kDt);
    EXPECT_EQ(Order(field, "Front"), 1);
    EXPECT_EQ(Order(field, "Middle"), 501);
    EXPECT_EQ(Order(field, "Back"), 1000);

    // Heights are world heights: moving the field moves every depth.
    field->transform().SetPosition({0, 1, 0});
    field->transform().Find("Back")->SetLocalPosition({0, 7.5f, 0});
    rt.Step(kDt);
    // Front rises from -7 to -6: 1 / (14 / 999) is 71.36, plus 1 and rounded up gives 73. Back
    // stands at 1 + 7.5 = 8.5, which gives 1107.04 and so 1108.
    EXPECT_EQ(Order(field, "Front"), 73);
    EXPECT_EQ(Order(field, "Back"), 1108);
}

TEST_F(SpriteDepthTest, WithoutAnOrderAboveItLeavesTheSortingOrder) {
    auto* go = engine::GameObject::Create("Loose");
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->SetSortingOrder(12);
    go->AddComponent<SpriteDepth>();
    rt.Step(kDt);
    EXPECT_EQ(sr->sortingOrder(), 12);
}

}  // namespace
}  // namespace vosk
