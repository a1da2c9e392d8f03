// The line-of-sight area: the ray fan, the outline stopping at a wall (and what it lets in), the
// outline measured from the rays' own origin, and the empty area of too few rays or no reach.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "units/RaycastHitCollider.h"
#include "units/UnitFixture.h"

namespace vosk::test {

/// Notes every body that enters the area it sits beside.
struct EnterProbe : engine::Component {
    // Names in order of entry; a body that enters twice is listed twice.
    std::vector<std::string> entered;
    void OnTriggerEnter2D(engine::Collider2D* other) override {
        entered.push_back(other->gameObject()->name());
    }
};
ENGINE_COMPONENT(EnterProbe, "EnterProbe");

namespace {

int Layer(const char* name) {
    return engine::LayerMask::NameToLayer(name);
}

class RaycastHitColliderTest : public UnitTest {
protected:
    /// A body at the origin (its centre there) and the area on a child at `sightAt` (local).
    void MakeUnit(engine::Vector3 sightAt = {}, int rays = 8, float radius = 3) {
        body = engine::GameObject::Create("body");
        body->SetLayer(Layer("EnemyBody"));
        auto* box = body->AddComponent<engine::BoxCollider2D>();
        box->size = {0.4f, 0.4f};
        sight = engine::GameObject::Create("sight", &body->transform());
        sight->SetLayer(Layer("Enemy"));
        sight->transform().SetLocalPosition(sightAt);
        polygon = sight->AddComponent<engine::PolygonCollider2D>();
        probe = sight->AddComponent<EnterProbe>();
        area = sight->AddComponent<RaycastHitCollider>();
        area->bodyCollider = box;
        area->hitNum = rays;
        area->radius = radius;
        // Only walls stop the rays. Figures are on PlayerBody, so they never cut the outline and
        // can be found inside it.
        area->hitLayer = engine::LayerMask::GetMask({"Wall"});
    }
    /// A wall whose left face is at x = `face`, 10 units tall.
    void Wall(float face) {
        auto* wall = engine::GameObject::Create("wall");
        wall->SetLayer(Layer("Wall"));
        // The box is 1 wide and centred on its object, so the centre lies half a unit right of the
        // face.
        wall->transform().SetPosition({face + 0.5f, 0, 0});
        wall->AddComponent<engine::BoxCollider2D>()->size = {1, 10};
    }
    void Figure(const std::string& name, engine::Vector3 at) {
        auto* go = engine::GameObject::Create(name);
        go->SetLayer(Layer("PlayerBody"));
        go->transform().SetPosition(at);
        go->AddComponent<engine::BoxCollider2D>()->size = {0.4f, 0.4f};
    }
    // Advances a counted number of 0.02 s steps, so a test controls how often the outline can be
    // rebuilt.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) rt_.Step(0.02f);
    }

    engine::GameObject* body = nullptr;
    engine::GameObject* sight = nullptr;
    engine::PolygonCollider2D* polygon = nullptr;
    EnterProbe* probe = nullptr;
    RaycastHitCollider* area = nullptr;
};

// Ray i of 8 points i * 45 degrees clockwise from straight up. Ray 1 is therefore (sin 45, cos 45)
// = (0.7071, 0.7071), and ray 2 points right.
TEST_F(RaycastHitColliderTest, EightRaysStartUpAndGoClockwise) {
    struct {
        int ray;
        engine::Vector2 dir;
    } const cases[] = {
        {0, {0, 1}}, {2, {1, 0}}, {4, {0, -1}}, {6, {-1, 0}}, {1, {0.7071f, 0.7071f}}};
    for (const auto& c : cases) {
        const engine::Vector2 d = RaycastHitCollider::RayDirection(c.ray, 8);
        EXPECT_NEAR(d.x, c.dir.x, 1e-4f) << "ray " << c.ray;
        EXPECT_NEAR(d.y, c.dir.y, 1e-4f) << "ray " << c.ray;
    }
}

TEST_F(RaycastHitColliderTest, AWallCutsTheOutlineAndHidesWhatStandsBehindIt) {
    MakeUnit();
    Wall(1);
    // At 2.5 it is within the radius of 3, so only the wall can keep it out. The second figure is
    // its mirror image on the open side and shows that distance is not the reason.
    Figure("behind_wall", {2.5f, 0, 0});
    Figure("in_the_open", {-2.5f, 0, 0});
    Steps(2);
    ASSERT_EQ(polygon->points.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const engine::Vector2 p = polygon->points[static_cast<size_t>(i)];
        // Rays 1 to 3 are the ones leaning right. Ray 1 reaches the face at (1, 1) after about
        // 1.41 units, well within the radius and the wall's height. Rays 0 and 4 run parallel to
        // the face, and 5 to 7 point away from it.
        if (i >= 1 && i <= 3) {
            EXPECT_NEAR(p.x, 1, 1e-3f) << "ray " << i << " stops at the wall";
        } else {
            EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 3, 1e-3f) << "ray " << i << " is free";
        }
    }
    // The list must match exactly, so the unit's own body may not show up in it either.
    EXPECT_THAT(probe->entered, ::testing::ElementsAre("in_the_open"));
}

TEST_F(RaycastHitColliderTest, EveryPointIsMeasuredFromTheBodysCentre) {
    // The rays start at the body's centre, but the polygon stores points relative to its own
    // object. Each point is therefore shifted by the offset between the two, here half a unit up.
    MakeUnit({0, -0.5f, 0});  // the area's object half a unit below the body's centre
    Wall(1);
    Steps(1);
    ASSERT_EQ(polygon->points.size(), 8u);
    // World (0, 3) and (1, 0), seen from the area's object at (0, -0.5).
    EXPECT_NEAR(polygon->points[0].x, 0, 1e-4f);
    EXPECT_NEAR(polygon->points[0].y, 3.5f, 1e-4f) << "a missed ray reaches 3 from the body";
    EXPECT_NEAR(polygon->points[2].x, 1, 1e-4f);
    EXPECT_NEAR(polygon->points[2].y, 0.5f, 1e-4f);
    // Ray 6 ends at world (-3, 0), which is (-3, 0.5) from the area's object.
    EXPECT_NEAR(polygon->points[6].x, -3, 1e-4f);
    EXPECT_NEAR(polygon->points[6].y, 0.5f, 1e-4f);
}

struct EmptyCase {
    const char* name;
    int rays;
    float radius;
};
void PrintTo(const EmptyCase& c, std::ostream* os) {
    *os << c.name;
}
class EmptyAreaTest : public RaycastHitColliderTest,
                      public ::testing::WithParamInterface<EmptyCase> {};

// An outline needs at least three points, so two rays are the largest count that must give
// nothing. A radius of zero or below must give nothing even with enough rays.
TEST_P(EmptyAreaTest, TooFewRaysOrNoReachGiveNoAreaAtAll) {
    MakeUnit({}, GetParam().rays, GetParam().radius);
    polygon->points = {{-1, -1}, {1, -1}, {0, 1}};  // an old outline is dropped too
    // The figure covers x from 0.1 to 0.5, and at y = 0 the old triangle reaches from -0.5 to 0.5.
    // If the old outline survived, the probe would note this figure.
    Figure("close", {0.3f, 0, 0});
    Steps(3);
    EXPECT_TRUE(polygon->points.empty());
    EXPECT_FALSE(polygon->hasShape());
    EXPECT_TRUE(probe->entered.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, EmptyAreaTest,
                         ::testing::Values(EmptyCase{"NoRays", 0, 3}, EmptyCase{"TwoRays", 2, 3},
                                           EmptyCase{"ZeroRadius", 8, 0},
                                           EmptyCase{"NegativeRadius", 8, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaycastHitColliderTest, WithoutABodyTheOutlineStaysAsItIs) {
    MakeUnit();
    // Cleared before the first step, so the area never builds an outline of its own. Unlike too
    // few rays, a missing body leaves the existing points alone instead of emptying them.
    area->bodyCollider = nullptr;
    const std::vector<engine::Vector2> old = {{-1, -1}, {1, -1}, {0, 1}};
    polygon->points = old;
    Steps(2);
    EXPECT_EQ(polygon->points, old);
}

TEST_F(RaycastHitColliderTest, SwitchedOffTheAreaTakesItsPolygonWith) {
    MakeUnit();
    Steps(1);
    area->SetEnabled(false);
    // Checked without a step in between: the polygon has to follow the switch at once, in both
    // directions.
    EXPECT_FALSE(polygon->enabled());
    area->SetEnabled(true);
    EXPECT_TRUE(polygon->enabled());
    // MakeUnit does not set this flag, so the test relies on the components for it. As a solid
    // collider the area would block bodies instead of reporting their entry.
    EXPECT_TRUE(polygon->isTrigger);
}

}  // namespace
}  // namespace vosk::test
