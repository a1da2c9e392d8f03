// The per-frame ray fan that tells its listeners when a collider starts and stops being hit.
#include <gmock/gmock.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/BoxCollider2D.h"
#include "units/CharacterRaycastHit.h"
#include "units/UnitFixture.h"

namespace vosk::test {
namespace {

class CharacterRaycastHitTest : public UnitTest {};

TEST_F(CharacterRaycastHitTest, AColliderHitByManyRaysEntersOnceAndExitsOnceWhenNoRayHitsIt) {
    auto* self = engine::GameObject::Create("self");
    auto* box = self->AddComponent<engine::BoxCollider2D>();
    box->size = {0.2f, 0.2f};
    auto* fan = self->AddComponent<CharacterRaycastHit>();
    fan->hitCollider = box;
    fan->hitDistance = 3;
    fan->hitNum = 8;
    fan->hitLayer = engine::LayerMask::GetMask({"Wall"});
    std::vector<std::string> heard;
    // Both listeners write to one list, so the checks below cover the order of the events as well
    // as their number.
    fan->enterEvent.AddListener(
        [&](engine::Collider2D* c) { heard.push_back("enter " + c->name()); });
    fan->exitEvent.AddListener(
        [&](engine::Collider2D* c) { heard.push_back("exit " + c->name()); });

    auto* wall = engine::GameObject::Create("wall");
    wall->SetLayer(engine::LayerMask::NameToLayer("Wall"));
    // The near face is at x 1 (1.5 - 0.5), well inside the ray length of 3.
    wall->transform().SetPosition({1.5f, 0, 0});
    wall->AddComponent<engine::BoxCollider2D>()->size = {1, 10};  // rays 1, 2 and 3 hit it

    // The wall is hit in several frames in a row; a report per frame or per ray would leave more
    // than one line.
    for (int i = 0; i < 3; ++i) rt_.Step(kDt);
    EXPECT_THAT(heard, ::testing::ElementsAre("enter wall"));
    ASSERT_EQ(fan->colliders.size(), 1u);

    // The near face is now at x 9.5, beyond the reach of the rays, so the wall drops out though it
    // still exists.
    wall->transform().SetPosition({10, 0, 0});
    for (int i = 0; i < 3; ++i) rt_.Step(kDt);
    EXPECT_THAT(heard, ::testing::ElementsAre("enter wall", "exit wall"));
    EXPECT_TRUE(fan->colliders.empty());
}

}  // namespace
}  // namespace vosk::test
