// Collider geometry and queries: rays against each shape kind, masks, rays from inside and of no
// length, overlap and pick tests, bounds and closest points, non-convex polygons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"

using namespace engine;

namespace {

struct ColliderTest : ::testing::Test {
    void SetUp() override { Debug::SetEchoToStderr(false); }
    void TearDown() override { Physics2D::queriesHitTriggers = true; }

    template <class C>
    C* Make(const std::string& name, Vector3 at, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        go->SetLayer(layer);
        return go->AddComponent<C>();
    }
    PolygonCollider2D* Poly(const std::string& name, Vector3 at, std::vector<Vector2> pts) {
        auto* p = Make<PolygonCollider2D>(name, at);
        p->points = std::move(pts);
        return p;
    }
    Runtime rt;
};

// A U open to the top: x 0..3, y 0..3, with the notch x 1..2, y 1..3.
std::vector<Vector2> UShape() {
    return {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
}

// Directions round a full turn, ray 0 up.
Vector2 RaycastHitFanDir(int i, int n) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    return {std::sin(a), std::cos(a)};
}

void ExpectNear(Vector2 got, Vector2 want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

}  // namespace

TEST_F(ColliderTest, RaysHitEachShapeKindWithItsTransform) {
    struct Case {
        const char* name;
        std::function<Collider2D*(ColliderTest&)> make;
        Vector2 origin, dir;
        Vector2 point, normal;
    };
    const Case cases[] = {
        {"circle",
         [](ColliderTest& t) {
             return t.Make<CircleCollider2D>("c", {5, 0});
         },
         {0, 0},
         {1, 0},
         {4.5f, 0},
         {-1, 0}},
        {"circle scaled by its larger axis",
         [](ColliderTest& t) {
             auto* c = t.Make<CircleCollider2D>("c", {5, 0});
             c->transform().SetLocalScale({1, 4, 1});
             return c;
         },
         {0, 0},
         {1, 0},
         {3, 0},
         {-1, 0}},
        {"box with offset",
         [](ColliderTest& t) {
             auto* b = t.Make<BoxCollider2D>("b", {5, 0});
             b->offset = {0, 1};
             b->size = {2, 1};
             return b;
         },
         {0, 1},
         {1, 0},
         {4, 1},
         {-1, 0}},
        {"box turned 90 degrees",
         [](ColliderTest& t) {
             auto* b = t.Make<BoxCollider2D>("b", {5, 0});
             b->size = {4, 1};
             b->transform().SetRotation(90);
             return b;
         },
         {0, 0},
         {1, 0},
         {4.5f, 0},
         {-1, 0}},
        {"box under a scaled parent",
         [](ColliderTest&) {
             auto* parent = GameObject::Create("parent");
             parent->transform().SetLocalScale({2, 2, 1});
             auto* child = GameObject::Create("child", &parent->transform());
             child->transform().SetLocalPosition({3, 0, 0});  // world x = 6
             return child->AddComponent<BoxCollider2D>();     // world size 2
         },
         {0, 0},
         {1, 0},
         {5, 0},
         {-1, 0}},
        {"triangle hit on its flat top",
         [](ColliderTest& t) {
             return t.Poly("p", {0, 0}, {{-1, 2}, {1, 2}, {0, 0}});
         },
         {0, 5},
         {0, -1},
         {0, 2},
         {0, 1}},
        {"U shape: the ray passes the notch and meets the bottom",
         [](ColliderTest& t) {
             return t.Poly("p", {0, 0}, UShape());
         },
         {1.5f, 5},
         {0, -1},
         {1.5f, 1},
         {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime local;
        Collider2D* col = c.make(*this);
        RaycastHit2D hit =
            Physics2D::Raycast(c.origin, c.dir * 3.f, 10);  // direction is normalised
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.collider, col);
        ExpectNear(hit.point, c.point);
        ExpectNear(hit.normal, c.normal);
        EXPECT_NEAR(hit.distance, (hit.point - c.origin).magnitude(), 1e-4f);
        EXPECT_NEAR(hit.fraction, hit.distance / 10, 1e-5f);
        EXPECT_FALSE(Physics2D::Raycast(c.origin, c.dir, hit.distance - 0.01f));  // too short
    }
}

TEST_F(ColliderTest, RayTakesTheNearestColliderOfTheMask) {
    int wall = LayerMask::NameToLayer("Wall"), body = LayerMask::NameToLayer("PlayerBody");
    auto* nearBody = Make<BoxCollider2D>("body", {2, 0}, body);
    auto* farWall = Make<BoxCollider2D>("wall", {6, 0}, wall);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider, nearBody);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, LayerMask::GetMask({"Wall"})).collider,
              farWall);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 10, LayerMask::GetMask({"Enemy"})));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}, 10));  // behind the origin
}

TEST_F(ColliderTest, RaysFromInsideAndWithoutLength) {
    auto* c = Make<CircleCollider2D>("c", {0, 0});
    c->radius = 1;
    struct Case {
        const char* name;
        Vector2 origin, dir;
        float distance;
        bool hit;
        Vector2 normal;
    };
    const Case cases[] = {
        {"from inside", {0.2f, 0}, {1, 0}, 5, true, {-1, 0}},
        {"length zero inside", {0.2f, 0}, {0, 1}, 0, true, {0, -1}},
        {"no direction inside (a point test)", {0.2f, 0}, {0, 0}, 100, true, {0, 0}},
        {"no direction outside", {3, 0}, {0, 0}, 100, false, {}},
        {"length zero outside, pointing at it", {3, 0}, {-1, 0}, 0, false, {}},
        {"negative length", {3, 0}, {-1, 0}, -5, false, {}},
        {"NaN origin", {NAN, 0}, {1, 0}, 5, false, {}},
        {"NaN direction", {3, 0}, {NAN, 0}, 5, false, {}},
        {"NaN length", {3, 0}, {-1, 0}, NAN, false, {}},
        {"infinite length", {-1e5f, 0}, {1, 0}, INFINITY, true, {-1, 0}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        RaycastHit2D hit = Physics2D::Raycast(k.origin, k.dir, k.distance);
        ASSERT_EQ(static_cast<bool>(hit), k.hit);
        if (!k.hit) continue;
        EXPECT_EQ(hit.collider, c);
        ExpectNear(hit.normal, k.normal);
        if (std::string(k.name) != "infinite length") {
            ExpectNear(hit.point, k.origin);
            EXPECT_EQ(hit.distance, 0);
            EXPECT_EQ(hit.fraction, 0);
        }
    }
}

TEST_F(ColliderTest, QueriesHitTriggersOnlyWhenAsked) {
    auto* t = Make<CircleCollider2D>("t", {2, 0});
    t->isTrigger = true;
    auto* solid = Make<CircleCollider2D>("s", {4, 0});
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider, t);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), t);
    Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider, solid);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), nullptr);
}

TEST_F(ColliderTest, QueriesFollowMovesAndSwitches) {
    auto* b = Make<BoxCollider2D>("b", {0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), b);
    b->transform().SetPosition({10, 0});
    rt.Step(0.016f);  // a new frame sees the move
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), b);
    b->transform().SetPosition({20, 0});
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({20, 0}), b);
    b->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({20, 0}), nullptr);
    EXPECT_TRUE(b->OverlapPoint({20, 0}));  // the collider's own geometry still answers
}

TEST_F(ColliderTest, OverlapCircleAndPointWithMasks) {
    int wall = LayerMask::NameToLayer("Wall");
    auto* w = Make<BoxCollider2D>("w", {3, 0}, wall);  // x 2.5..3.5
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 2.4f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 2.6f), w);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 2.6f, LayerMask::GetMask({"Player"})), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({3, 0}, 0), w);  // radius 0: the centre point
    EXPECT_EQ(Physics2D::OverlapCircle({3, 0}, NAN), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({3.5f, 0.5f}), w);  // edges count
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}, LayerMask::GetMask({"Default"})), nullptr);
}

TEST_F(ColliderTest, OverlapTiesGoToTheNearestZThenTheLatest) {
    auto* back = Make<BoxCollider2D>("back", {0, 0, 1});
    auto* front = Make<BoxCollider2D>("front", {0, 0, -1});
    auto* later = Make<BoxCollider2D>("later", {0, 0, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), front);
    EXPECT_EQ(Physics2D::PickObject({0, 0}), front->gameObject());
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider, front);  // all start inside
    front->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), later);
    EXPECT_NE(Physics2D::OverlapPoint({0, 0}), back);
}

TEST_F(ColliderTest, BoundsOfEachKindInWorldSpace) {
    struct Case {
        const char* name;
        std::function<Collider2D*(ColliderTest&)> make;
        Vector3 center, extents;
    };
    const float r2 = std::sqrt(2.f);
    const Case cases[] = {
        {"circle scaled (2, 3): radius 1 -> 3",
         [](ColliderTest& t) {
             auto* c = t.Make<CircleCollider2D>("c", {1, 2, 5});
             c->radius = 1;
             c->transform().SetLocalScale({2, 3, 1});
             return c;
         },
         {1, 2, 5},
         {3, 3, 0}},
        {"box turned 45 degrees",
         [](ColliderTest& t) {
             auto* b = t.Make<BoxCollider2D>("b", {1, 2});
             b->size = {2, 2};
             b->transform().SetRotation(45);
             return b;
         },
         {1, 2, 0},
         {r2, r2, 0}},
        {"box offset and scaled",
         [](ColliderTest& t) {
             auto* b = t.Make<BoxCollider2D>("b", {0, 0});
             b->offset = {1, 0};
             b->size = {1, 2};
             b->transform().SetLocalScale({2, 1, 1});
             return b;
         },
         {2, 0, 0},
         {1, 1, 0}},
        {"U polygon",
         [](ColliderTest& t) {
             return t.Poly("p", {1, 1}, UShape());
         },
         {2.5f, 2.5f, 0},
         {1.5f, 1.5f, 0}},
        {"degenerate polygon: a point at its centre",
         [](ColliderTest& t) {
             return t.Poly("p", {4, 4}, {});
         },
         {4, 4, 0},
         {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bounds b = c.make(*this)->bounds();
        EXPECT_NEAR(b.center.x, c.center.x, 1e-4f);
        EXPECT_NEAR(b.center.y, c.center.y, 1e-4f);
        EXPECT_NEAR(b.center.z, c.center.z, 1e-4f);
        EXPECT_NEAR(b.extents.x, c.extents.x, 1e-4f);
        EXPECT_NEAR(b.extents.y, c.extents.y, 1e-4f);
        EXPECT_EQ(b.extents.z, 0);
        EXPECT_NEAR(b.size().x, 2 * c.extents.x, 1e-4f);
        EXPECT_NEAR(b.max().x - b.min().x, 2 * c.extents.x, 1e-4f);
    }
}

TEST_F(ColliderTest, CircleRadiusReadsBackAsSetWhileTheWorldShapeScales) {
    auto* c = Make<CircleCollider2D>("c", {0, 0});
    c->radius = 2.5f;
    c->transform().SetLocalScale({2, 2, 1});
    EXPECT_EQ(c->radius, 2.5f);
    EXPECT_NEAR(c->bounds().extents.x, 5, 1e-5f);
}

TEST_F(ColliderTest, ClosestPointOnTheShapeAndOnItsBounds) {
    auto* circle = Make<CircleCollider2D>("c", {0, 0});
    circle->radius = 1;
    auto* u = Poly("u", {10, 0}, UShape());
    struct Case {
        const char* name;
        Collider2D* col;
        Vector2 from, onShape, onBounds;
    };
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        {"circle, diagonal", circle, {5, 5}, {h, h}, {1, 1}},
        {"circle, inside", circle, {0.3f, 0.2f}, {0.3f, 0.2f}, {0.3f, 0.2f}},
        {"U, in the notch: nearest arm", u, {11.2f, 2}, {11, 2}, {11.2f, 2}},
        {"U, below", u, {11.5f, -2}, {11.5f, 0}, {11.5f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(c.col->ClosestPoint(c.from), c.onShape, 1e-3f);
        Vector3 b = c.col->bounds().ClosestPoint(Vector3(c.from));
        ExpectNear({b.x, b.y}, c.onBounds);
    }
}

TEST_F(ColliderTest, NonConvexPolygonsSplitIntoSmallConvexPieces) {
    // A 40-point star in either winding, and the U.
    std::vector<Vector2> star;
    for (int i = 0; i < 40; ++i) {
        float a = i * 2 * Mathf::PI / 40;
        float r = i % 2 ? 1.f : 3.f;
        star.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    std::vector<Vector2> reversed(star.rbegin(), star.rend());
    for (const auto* pts : {&star, &reversed}) {
        auto* p = Poly("star", {0, 0}, *pts);
        EXPECT_GT(p->shapeCount(), 1);
        EXPECT_TRUE(p->OverlapPoint({0, 0}));
        for (int i = 0; i < 40; i += 2) {
            float tip = i * 2 * Mathf::PI / 40, gap = (i + 1) * 2 * Mathf::PI / 40;
            EXPECT_TRUE(p->OverlapPoint({std::cos(tip) * 2.8f, std::sin(tip) * 2.8f}))
                << "tip " << i;
            EXPECT_FALSE(p->OverlapPoint({std::cos(gap) * 2.f, std::sin(gap) * 2.f}))
                << "gap " << i;
        }
        DestroyImmediate(p->gameObject());
    }
    auto* u = Poly("u", {0, 0}, UShape());
    EXPECT_GE(u->shapeCount(), 2);
    EXPECT_TRUE(u->OverlapPoint({0.5f, 2.5f}));
    EXPECT_TRUE(u->OverlapPoint({2.5f, 2.5f}));
    EXPECT_FALSE(u->OverlapPoint({1.5f, 2}));  // the notch
    // A path that crosses itself is covered as far as it goes, without a crash.
    auto* bow = Poly("bow", {0, 0}, {{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    EXPECT_NO_FATAL_FAILURE(bow->bounds());
}

// The circle-against-polygon overlap answers as Box2D's contact manifold does, on and around
// the boundary too: faces, corners, inside, and just out of reach.
TEST(ColliderShapeTest, CircleAgainstPolygonAgreesWithBox2DsManifold) {
    b2Transform id;
    id.SetIdentity();
    uint32_t seed = 99;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.f;
    };
    int touching = 0, apart = 0;
    for (int i = 0; i < 4000; ++i) {
        ColliderShape box, circle;
        const float w = 0.2f + 2 * next(), h = 0.2f + 2 * next(), turn = 6.3f * next();
        const Vector2 c{next() * 4 - 2, next() * 4 - 2};
        Vector2 pts[4];
        const Vector2 corner[4] = {{-w, -h}, {w, -h}, {w, h}, {-w, h}};
        for (int k = 0; k < 4; ++k)
            pts[k] = {c.x + corner[k].x * std::cos(turn) - corner[k].y * std::sin(turn),
                      c.y + corner[k].x * std::sin(turn) + corner[k].y * std::cos(turn)};
        box.AddConvex(pts, 4);
        box.Finish(0);
        // Centres around the box; every fourth exactly one radius off a face or a corner.
        const float r = 0.05f + next();
        Vector2 centre{next() * 8 - 4, next() * 8 - 4};
        if (i % 4 == 0) {
            const b2PolygonShape& p = box.firstPoly;
            const int k = static_cast<int>(next() * 4) % 4;
            const b2Vec2 v =
                i % 8 == 0 ? p.m_vertices[k] : 0.5f * (p.m_vertices[k] + p.m_vertices[(k + 1) % 4]);
            const b2Vec2 n = i % 8 == 0 ? (v - p.m_centroid) : p.m_normals[k];
            const float len = n.Length();
            centre = {v.x + n.x / len * r, v.y + n.y / len * r};
        }
        circle.SetCircle(centre, r);
        circle.Finish(0);
        ASSERT_FALSE(box.empty());
        ASSERT_FALSE(circle.empty());
        b2Manifold m;
        m.pointCount = 0;
        b2CollidePolygonAndCircle(&m, &box.firstPoly, id, &circle.circle, id);
        const bool expected = m.pointCount > 0;
        SCOPED_TRACE(i);
        EXPECT_EQ(box.Overlaps(circle), expected);
        EXPECT_EQ(circle.Overlaps(box), expected);
        (expected ? touching : apart) += 1;
    }
    // Both answers came up plenty (the table is not one-sided).
    EXPECT_GT(touching, 500);
    EXPECT_GT(apart, 500);
}

// A fan answers each ray as Raycast does, over a field of every kind: walls and bodies on two
// layers, a U-shaped polygon, a trigger, stacked colliders tied on distance, one around the
// origin, fans long enough to fall back to single rays, and rays without direction.
TEST_F(ColliderTest, AFanAnswersEachRayAsASingleRay) {
    const int wall = LayerMask::NameToLayer("Wall"), body = LayerMask::NameToLayer("PlayerBody");
    for (int i = 0; i < 12; ++i) {
        auto* w =
            Make<BoxCollider2D>("w" + std::to_string(i),
                                {-6.f + 1.1f * static_cast<float>(i),
                                 (i % 3 == 0 ? 2.5f : -2.f) + 0.3f * static_cast<float>(i % 4), 0},
                                wall);
        w->size = i % 2 ? Vector2{0.3f, 2.f} : Vector2{2.f, 0.3f};
    }
    Make<CircleCollider2D>("round", {1.5f, 1.5f}, body)->radius = 0.6f;
    auto* trigger = Make<CircleCollider2D>("trigger", {-1.5f, 1}, body);
    trigger->isTrigger = true;
    Poly("u", {-2, -4.5f}, UShape())->gameObject()->SetLayer(wall);
    Make<BoxCollider2D>("tie back", {0, 3, 1}, wall);
    Make<BoxCollider2D>("tie front", {0, 3, -1}, wall);
    Make<CircleCollider2D>("around", {4, -1}, wall)->radius = 1.5f;
    rt.Step(0.016f);

    std::vector<Vector2> dirs;
    for (int i = 0; i < 24; ++i) dirs.push_back(RaycastHitFanDir(i, 24));
    dirs.push_back({0, 0});    // a point test at the origin
    dirs.push_back({NAN, 1});  // no ray at all
    dirs.push_back({0, 5});    // not of unit length
    const uint32_t masks[] = {LayerMask::GetMask({"Wall"}), Physics2D::kDefaultRaycastLayers,
                              LayerMask::GetMask({"Enemy"})};
    const Vector2 origins[] = {{0, 0}, {4.2f, -1}, {-1.5f, 1}, {1.9f, -1.9f}};
    const float distances[] = {3, 0.5f, 100, INFINITY, 0, -1, NAN};
    std::vector<RaycastHit2D> hits(dirs.size());
    int hitsSeen = 0;
    for (bool triggers : {true, false}) {
        Physics2D::queriesHitTriggers = triggers;
        for (Vector2 o : origins)
            for (float d : distances)
                for (uint32_t m : masks) {
                    SCOPED_TRACE(testing::Message()
                                 << "origin (" << o.x << ", " << o.y << ") distance " << d
                                 << " mask " << m << " triggers " << triggers);
                    Physics2D::RaycastFan(o, dirs, d, m, hits);
                    for (size_t i = 0; i < dirs.size(); ++i) {
                        SCOPED_TRACE(i);
                        const RaycastHit2D one = Physics2D::Raycast(o, dirs[i], d, m);
                        ASSERT_EQ(hits[i].collider, one.collider);
                        if (!one) continue;
                        ++hitsSeen;
                        EXPECT_EQ(hits[i].point, one.point);
                        EXPECT_EQ(hits[i].normal, one.normal);
                        EXPECT_EQ(hits[i].distance, one.distance);
                        EXPECT_EQ(hits[i].fraction, one.fraction);
                    }
                }
    }
    EXPECT_GT(hitsSeen, 300);  // the field is hit from every origin, not missed throughout

    // Without physics, nothing is hit and stale answers are cleared.
    Runtime other;
    RaycastHit2D stale;
    stale.collider = trigger;
    hits.assign(dirs.size(), stale);
    Physics2D::RaycastFan({0, 0}, dirs, 3, Physics2D::kAllLayers, hits);
    for (const RaycastHit2D& h : hits) EXPECT_FALSE(h);
}

// The fan skips colliders by distance and by direction before casting: on a crowded field of
// every shape kind, from origins in the open, on edges and inside shapes, each ray still gets
// exactly the single ray's answer (ties at one distance included: walls side by side).
TEST_F(ColliderTest, AFanInACrowdAnswersEachRayAsASingleRay) {
    uint32_t seed = 7;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.f;
    };
    const int wall = LayerMask::NameToLayer("Wall"), body = LayerMask::NameToLayer("PlayerBody");
    std::vector<Vector2> origins;
    for (int i = 0; i < 60; ++i) {
        const Vector3 at{next() * 12, next() * 8, 0};
        const int layer = i % 5 == 0 ? body : wall;
        const std::string name = "c" + std::to_string(i);
        if (i % 3 == 0) {
            Make<CircleCollider2D>(name, at, layer)->radius = 0.2f + next();
        } else if (i % 3 == 1) {
            auto* box = Make<BoxCollider2D>(name, at, layer);
            box->size = next() < 0.5f ? Vector2{0.3f, 2.f} : Vector2{2.f, 0.3f};
            box->transform().SetRotation(next() < 0.3f ? 30.f : 0.f);
        } else {
            Poly(name, at, UShape())->gameObject()->SetLayer(layer);
        }
        origins.push_back({at.x, at.y});  // inside the collider just made
    }
    // Two walls face to face on one line: a ray along it meets both at one distance.
    Make<BoxCollider2D>("twin a", {6, -2, 0}, wall);
    Make<BoxCollider2D>("twin b", {6, -2, 0}, wall);
    origins.push_back({6, -4});
    for (int i = 0; i < 40; ++i) origins.push_back({next() * 14 - 1, next() * 10 - 1});
    rt.Step(0.016f);

    std::vector<Vector2> dirs;
    for (int i = 0; i < 32; ++i) dirs.push_back(RaycastHitFanDir(i, 32));
    std::vector<RaycastHit2D> hits(dirs.size());
    const uint32_t masks[] = {LayerMask::GetMask({"Wall"}), Physics2D::kDefaultRaycastLayers};
    int hitsSeen = 0, missesSeen = 0;
    for (Vector2 o : origins)
        for (float d : {0.7f, 3.f, 9.f})
            for (uint32_t m : masks) {
                SCOPED_TRACE(testing::Message() << "origin (" << o.x << ", " << o.y << ") distance "
                                                << d << " mask " << m);
                Physics2D::RaycastFan(o, dirs, d, m, hits);
                for (size_t i = 0; i < dirs.size(); ++i) {
                    SCOPED_TRACE(i);
                    const RaycastHit2D one = Physics2D::Raycast(o, dirs[i], d, m);
                    ASSERT_EQ(hits[i].collider, one.collider);
                    if (!one) {
                        ++missesSeen;
                        continue;
                    }
                    ++hitsSeen;
                    EXPECT_EQ(hits[i].point, one.point);
                    EXPECT_EQ(hits[i].normal, one.normal);
                    EXPECT_EQ(hits[i].fraction, one.fraction);
                }
            }
    EXPECT_GT(hitsSeen, 2000);
    EXPECT_GT(missesSeen, 500);
}

// A query at one layer places only what it can see: a body moved after a ray at the walls in
// the same frame is still found where it is now by the first query that looks at bodies.
TEST_F(ColliderTest, AQueryAtOneLayerLeavesTheOthersToTheQueryThatSeesThem) {
    const int wall = LayerMask::NameToLayer("Wall"), body = LayerMask::NameToLayer("PlayerBody");
    Make<BoxCollider2D>("wall", {3, 0}, wall);
    auto* unit = Make<BoxCollider2D>("unit", {0, 5}, body);
    rt.Step(0.016f);
    unit->transform().SetPosition({1, 0});
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 10, LayerMask::GetMask({"Wall"})).collider->name(),
              "wall");
    unit->transform().SetPosition({2, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}, LayerMask::GetMask({"PlayerBody"})), unit);
    // Once placed for this frame, it stays as placed until the next frame or step.
    unit->transform().SetPosition({0, 5});
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}, LayerMask::GetMask({"PlayerBody"})), unit);
    rt.Step(0.016f);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}, LayerMask::GetMask({"PlayerBody"})), nullptr);
}

// Outlines like a line of sight's (a fan of rays, some cut short by walls) and spiky stars split
// into convex pieces of at most Box2D's vertex count that tile the outline exactly: their areas
// add up to its area, so none is lost or laid twice.
TEST_F(ColliderTest, DecomposedOutlinesAreTiledByConvexPieces) {
    uint32_t seed = 99;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.f;
    };
    auto cross = [](Vector2 o, Vector2 a, Vector2 b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    auto area = [&](const Vector2* p, int n) {
        float a = 0;
        for (int i = 1; i + 1 < n; ++i) a += cross(p[0], p[i], p[i + 1]);
        return a * 0.5f;
    };
    ColliderShape::Scratch scratch;
    std::vector<Vector2> outline, pieces;
    std::vector<int> counts;
    for (int round = 0; round < 220; ++round) {
        SCOPED_TRACE(round);
        // The last rounds are longer than the split's edge table holds.
        const int n = round < 200 ? 5 + round % 28 : 129 + round % 40;
        outline.clear();
        for (int i = 0; i < n; ++i) {
            // Clockwise, as the fan's rays go round; half the rounds cut rays short.
            const float a = -6.2831853f * static_cast<float>(i) / static_cast<float>(n);
            const float r = round % 2 ? 3.f : 0.4f + 2.6f * next();
            outline.push_back({r * std::cos(a), r * std::sin(a)});
        }
        ColliderShape::Decompose(outline, scratch, pieces, counts);
        ASSERT_FALSE(counts.empty());
        float total = 0;
        size_t at = 0;
        for (int c : counts) {
            ASSERT_GE(c, 3);
            ASSERT_LE(c, b2_maxPolygonVertices);
            const Vector2* p = pieces.data() + at;
            for (int i = 0; i < c; ++i)
                EXPECT_GE(cross(p[i], p[(i + 1) % c], p[(i + 2) % c]), -1e-5f) << "not convex";
            total += area(p, c);
            at += static_cast<size_t>(c);
        }
        EXPECT_EQ(at, pieces.size());
        EXPECT_NEAR(total, -area(outline.data(), n), 1e-3f);
        if (round % 2) {
            EXPECT_LE(counts.size(), static_cast<size_t>((n - 2 + 5) / 6 + 2));
        }
    }
}

// A convex outline (a fan no wall cut short) takes the fewest pieces: runs of six triangles
// fanned from one corner, each piece holding that corner, in either winding.
TEST_F(ColliderTest, ConvexOutlinesSplitIntoTheFewestPiecesFannedFromOneCorner) {
    struct Case {
        int points;
        size_t pieces;
    };
    ColliderShape::Scratch scratch;
    std::vector<Vector2> outline, pieces;
    std::vector<int> counts;
    for (const Case c :
         {Case{3, 1}, Case{8, 1}, Case{9, 2}, Case{14, 2}, Case{16, 3}, Case{33, 6}}) {
        for (const float turn : {1.f, -1.f}) {
            SCOPED_TRACE(testing::Message() << c.points << " points, turn " << turn);
            outline.clear();
            for (int i = 0; i < c.points; ++i) {
                const float a =
                    turn * 6.2831853f * static_cast<float>(i) / static_cast<float>(c.points);
                outline.push_back({2 + 3 * std::sin(a), -1 + 3 * std::cos(a)});
            }
            ColliderShape::Decompose(outline, scratch, pieces, counts);
            ASSERT_EQ(counts.size(), c.pieces);
            // The corner every piece shares.
            std::vector<int> holding(outline.size(), 0);
            size_t at = 0;
            for (int n : counts) {
                for (int k = 0; k < n; ++k)
                    for (size_t q = 0; q < outline.size(); ++q)
                        if (pieces[at + static_cast<size_t>(k)].x == outline[q].x &&
                            pieces[at + static_cast<size_t>(k)].y == outline[q].y)
                            ++holding[q];
                at += static_cast<size_t>(n);
            }
            EXPECT_EQ(*std::max_element(holding.begin(), holding.end()),
                      static_cast<int>(c.pieces));
            EXPECT_EQ(std::count(holding.begin(), holding.end(), 0), 0) << "a corner lost";
        }
    }
}

namespace {

// Fans like a line of sight's, cast from `centre`: free rays reach `reach`, a share `cut` of
// them stops short by chance, and a wall at x = centre.x + wallAt cuts the rays it meets (their
// ends fall on one line). Clockwise when `clockwise`, as the fan's rays go round.
std::vector<Vector2> FanOutline(Vector2 centre, int n, float reach, float wallAt, float cut,
                                bool clockwise, const std::function<float()>& next) {
    std::vector<Vector2> out;
    for (int i = 0; i < n; ++i) {
        const float a =
            (clockwise ? 1.f : -1.f) * 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
        const Vector2 dir{std::sin(a), std::cos(a)};
        float r = next() < cut ? reach * (0.3f + 0.7f * next()) : reach;
        if (dir.x > 1e-3f && wallAt / dir.x < r) r = wallAt / dir.x;
        out.push_back(centre + dir * r);
    }
    return out;
}

float FanTestCross(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float FanTestArea(const Vector2* p, size_t n) {
    float a = 0;
    for (size_t i = 1; i + 1 < n; ++i) a += FanTestCross(p[0], p[i], p[i + 1]);
    return a * 0.5f;
}

// The shape of an outline as the general split makes it.
void GeneralShape(const std::vector<Vector2>& outline, ColliderShape& out) {
    ColliderShape::Scratch scratch;
    std::vector<Vector2> pieces;
    std::vector<int> counts;
    ColliderShape::Decompose(outline, scratch, pieces, counts);
    out.Clear();
    size_t at = 0;
    for (int c : counts) {
        out.AddConvex(pieces.data() + at, c);
        at += static_cast<size_t>(c);
    }
    out.Finish(0);
}

}  // namespace

// The fan split: runs of triangles from the centre, convex, at most Box2D's vertex count, each
// holding the centre, tiling the outline (their areas add up to its own) in either winding,
// with the rays cut short by a wall or by chance.
TEST(ColliderShapeTest, FanOutlinesAreTiledByConvexRunsFromTheirCentre) {
    uint32_t seed = 7;
    std::function<float()> next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.f;
    };
    ColliderShape::Scratch scratch;
    std::vector<Vector2> pieces;
    std::vector<int> counts;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        const Vector2 centre{next() * 20 - 10, next() * 20 - 10};
        const int n = 3 + round % 30;
        const bool free = round % 3 == 0;
        const auto outline = FanOutline(centre, n, 3, free ? 100.f : 0.3f + 2 * next(),
                                        free ? 0.f : 0.4f, round % 2 == 0, next);
        ColliderShape::DecomposeFan(outline, centre, scratch, pieces, counts);
        ASSERT_FALSE(counts.empty());
        float total = 0;
        size_t at = 0;
        for (int c : counts) {
            ASSERT_GE(c, 3);
            ASSERT_LE(c, b2_maxPolygonVertices);
            const Vector2* p = pieces.data() + at;
            EXPECT_EQ(p[0], centre) << "a run from the centre";
            for (int i = 0; i < c; ++i)
                EXPECT_GE(FanTestCross(p[i], p[(i + 1) % c], p[(i + 2) % c]), -1e-5f)
                    << "not convex";
            total += FanTestArea(p, static_cast<size_t>(c));
            at += static_cast<size_t>(c);
        }
        EXPECT_EQ(at, pieces.size());
        const float area = std::fabs(FanTestArea(outline.data(), outline.size()));
        EXPECT_NEAR(total, area, 1e-4f * area);
        // No wall, no cut: runs of six triangles, once six of them turn less than half a turn.
        if (free && n >= 13) {
            EXPECT_EQ(counts.size(), static_cast<size_t>((n + 5) / 6));
        }
    }
}

// Outlines their centre does not see whole (a U seen from beside its notch, a centre outside,
// a centre on a corner) take the general split: the same pieces.
TEST(ColliderShapeTest, OutlinesNotSeenFromTheCentreTakeTheGeneralSplit) {
    const struct {
        const char* name;
        std::vector<Vector2> outline;
        Vector2 centre;
    } cases[] = {
        {"U from its floor", UShape(), {0.5f, 0.5f}},
        {"square from outside", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {3, 0.5f}},
        {"square from a corner", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {0, 0}},
        {"star from off its middle",
         {{0, 2},
          {0.3f, 0.3f},
          {2, 0},
          {0.3f, -0.3f},
          {0, -2},
          {-0.3f, -0.3f},
          {-2, 0},
          {-0.3f, 0.3f}},
         {1.5f, 0}},
    };
    ColliderShape::Scratch scratch;
    std::vector<Vector2> fan, general;
    std::vector<int> fanCounts, generalCounts;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ColliderShape::DecomposeFan(c.outline, c.centre, scratch, fan, fanCounts);
        ColliderShape::Decompose(c.outline, scratch, general, generalCounts);
        EXPECT_EQ(fan, general);
        EXPECT_EQ(fanCounts, generalCounts);
        ASSERT_FALSE(generalCounts.empty());
    }
}

// What a line of sight detects does not depend on the split: bodies placed all around fans cut
// by walls (many of them right at the outline) overlap the fan's shape exactly when they
// overlap the general split's.
TEST(ColliderShapeTest, AFanSplitDetectsTheBodiesTheGeneralSplitDoes) {
    uint32_t seed = 4242;
    std::function<float()> next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.f;
    };
    ColliderShape::Scratch scratch;
    int inside = 0, outside = 0;
    for (int round = 0; round < 200; ++round) {
        const Vector2 centre{next() * 30, next() * 12};
        const auto outline = FanOutline(centre, 16, 3, 0.3f + 3 * next(), 0.3f, true, next);
        ColliderShape fan, general;
        fan.AddFan(outline, centre, scratch);
        fan.Finish(0);
        GeneralShape(outline, general);
        ASSERT_FALSE(fan.empty());
        for (int b = 0; b < 40; ++b) {
            SCOPED_TRACE(testing::Message() << "round " << round << " body " << b);
            // Half the bodies with a corner on an outline point or just off it.
            Vector2 at = centre + Vector2{next() * 8 - 4, next() * 8 - 4};
            if (b % 2) {
                const Vector2 p = outline[static_cast<size_t>(next() * 16) % 16];
                at = p + Vector2{0.2f, 0.3f} * (b % 4 == 1 ? 1.f : 1.001f);
            }
            Vector2 box[4] = {at + Vector2{-0.2f, -0.3f}, at + Vector2{0.2f, -0.3f},
                              at + Vector2{0.2f, 0.3f}, at + Vector2{-0.2f, 0.3f}};
            ColliderShape body;
            body.AddConvex(box, 4);
            body.Finish(0);
            const bool seen = general.Overlaps(body);
            EXPECT_EQ(fan.Overlaps(body), seen);
            EXPECT_EQ(body.Overlaps(fan), seen);
            (seen ? inside : outside) += 1;
        }
    }
    EXPECT_GT(inside, 1000);
    EXPECT_GT(outside, 1000);
}

// Polygons against polygons answer as Box2D's distance test: apart, touching along a face or
// at a corner, a hair apart, overlapping, one inside the other, turned.
TEST(ColliderShapeTest, PolygonsTouchExactlyWhenTheDistanceTestSaysSo) {
    b2Transform id;
    id.SetIdentity();
    auto square = [](Vector2 c, float half, float turn) {
        ColliderShape s;
        Vector2 p[4];
        const Vector2 corner[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        for (int k = 0; k < 4; ++k)
            p[k] = {c.x + corner[k].x * std::cos(turn) - corner[k].y * std::sin(turn),
                    c.y + corner[k].x * std::sin(turn) + corner[k].y * std::cos(turn)};
        s.AddConvex(p, 4);
        s.Finish(0);
        return s;
    };
    const struct {
        const char* name;
        Vector2 at;
        float half, turn;
        bool touch;
    } cases[] = {
        {"apart", {3, 0}, 1, 0, false},
        {"face to face", {2, 0}, 1, 0, true},
        {"a hair apart", {2.0005f, 0}, 1, 0, false},
        {"a hair in", {1.9995f, 0}, 1, 0, true},
        {"corner to corner", {2, 2}, 1, 0, true},
        {"overlapping", {1.2f, 0.7f}, 1, 0, true},
        {"inside", {0.1f, 0}, 0.2f, 0.3f, true},
        {"turned, its corner short of the face", {2.5f, 0}, 1, 0.7853982f, false},
        {"turned, its corner past the face", {2.35f, 0}, 1, 0.7853982f, true},
    };
    const ColliderShape a = square({0, 0}, 1, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ColliderShape b = square(c.at, c.half, c.turn);
        EXPECT_EQ(b2TestOverlap(&a.firstPoly, 0, &b.firstPoly, 0, id, id), c.touch);
        EXPECT_EQ(a.Overlaps(b), c.touch);
        EXPECT_EQ(b.Overlaps(a), c.touch);
    }
    // And at random, many near touching.
    uint32_t seed = 5;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.f;
    };
    int touching = 0, apart = 0;
    for (int i = 0; i < 3000; ++i) {
        SCOPED_TRACE(i);
        const float half = 0.2f + next();
        const float gap = i % 3 == 0 ? (next() - 0.5f) * 4e-3f : next() * 2 - 0.5f;
        const ColliderShape b =
            square({1 + half + gap, next() * 2 - 1}, half, i % 2 ? 0.f : next());
        const bool expected = b2TestOverlap(&a.firstPoly, 0, &b.firstPoly, 0, id, id);
        EXPECT_EQ(a.Overlaps(b), expected);
        (expected ? touching : apart) += 1;
    }
    EXPECT_GT(touching, 500);
    EXPECT_GT(apart, 500);
}
