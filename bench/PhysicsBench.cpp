// 2D physics: one step of a large battle, a burst of rays, the removal of a lane. Each of these
// three runs the same scene in a Box2D world side by side (fixtures as sensors on bodies moved
// by transform, so the world does what the engine does: overlaps and their notices, no
// dynamics) and fails when the engine takes more than 0.8 of the world's time.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "Alloc.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"

using namespace engine;

namespace {
struct Counter : Component {
    int notices = 0;
    void OnTriggerEnter2D(Collider2D*) override { ++notices; }
    void OnTriggerStay2D(Collider2D*) override { ++notices; }
    void OnTriggerExit2D(Collider2D*) override { ++notices; }
    void OnCollisionEnter2D(const Collision2D&) override { ++notices; }
    void OnCollisionStay2D(const Collision2D&) override { ++notices; }
    void OnCollisionExit2D(const Collision2D&) override { ++notices; }
};

using engine_bench::Rng;

constexpr float kW = 30, kH = 12;  // the battle lane

// Units in a lane `width` long: each side's bodies (solid boxes) and, the first third, their
// recognition areas (trigger circles). 300 in the 30-long lane is a large battle.
struct Battle {
    std::vector<Transform*> movers;
    std::vector<Vector2> velocity;
    float width;
    explicit Battle(int count = 300, float laneWidth = kW, Transform* parent = nullptr)
        : width(laneWidth) {
        Rng rng;
        const int playerBody = LayerMask::NameToLayer("PlayerBody"),
                  enemyBody = LayerMask::NameToLayer("EnemyBody");
        const int player = LayerMask::NameToLayer("Player"),
                  enemy = LayerMask::NameToLayer("Enemy");
        for (int i = 0; i < count; ++i) {
            GameObject* go = GameObject::Create("u", parent);
            bool left = i % 2 == 0;
            go->transform().SetPosition({rng.Range(0, width), rng.Range(0, kH)});
            go->AddComponent<Counter>();
            if (i < count / 3) {
                go->SetLayer(left ? player : enemy);
                auto* c = go->AddComponent<CircleCollider2D>();
                c->radius = 1.5f;
                c->isTrigger = true;
            } else {
                go->SetLayer(left ? playerBody : enemyBody);
                go->AddComponent<BoxCollider2D>()->size = {0.5f, 1};
            }
            movers.push_back(&go->transform());
            velocity.push_back({rng.Range(-0.05f, 0.05f), rng.Range(-0.02f, 0.02f)});
        }
    }
    void Move() {
        for (size_t i = 0; i < movers.size(); ++i) {
            Vector3 p = movers[i]->localPosition();
            p.x += velocity[i].x;
            p.y += velocity[i].y;
            if (p.x < 0 || p.x > width) velocity[i].x = -velocity[i].x;
            if (p.y < 0 || p.y > kH) velocity[i].y = -velocity[i].y;
            movers[i]->SetLocalPosition(p);
        }
    }
};

// A town's obstacles and walls: `count` boxes on a grid that never move.
void PlaceStatics(int count) {
    const int obstacle = LayerMask::NameToLayer("Obstacle"), wall = LayerMask::NameToLayer("Wall");
    const int columns = 40;
    for (int i = 0; i < count; ++i) {
        GameObject* go = GameObject::Create("s");
        go->SetLayer(i % 2 ? obstacle : wall);
        go->transform().SetPosition({(i % columns) * 1.5f, static_cast<float>(i / columns) * 1.6f});
        go->AddComponent<BoxCollider2D>()->size = {0.6f, 0.6f};
    }
}
// The same units in a Box2D world: one body per unit with its fixture as a sensor, filtered by
// the engine's layer matrix; a step moves every body by transform, steps the world (contacts
// found and updated) and walks the touching contacts (the engine's stay notices).
struct WorldBattle {
    b2World world{b2Vec2(0, 0)};
    std::vector<b2Body*> bodies;
    std::vector<Vector2> velocity;
    float width;
    int touching = 0;
    explicit WorldBattle(int count = 300, float laneWidth = kW) : width(laneWidth) {
        Rng rng;
        const int layers[4] = {LayerMask::NameToLayer("Player"), LayerMask::NameToLayer("Enemy"),
                               LayerMask::NameToLayer("PlayerBody"),
                               LayerMask::NameToLayer("EnemyBody")};
        for (int i = 0; i < count; ++i) {
            const bool left = i % 2 == 0;
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(rng.Range(0, width), rng.Range(0, kH));
            b2Body* body = world.CreateBody(&def);
            b2CircleShape circle;
            b2PolygonShape box;
            b2FixtureDef fd;
            fd.isSensor = true;
            const bool area = i < count / 3;
            const int layer = area ? layers[left ? 0 : 1] : layers[left ? 2 : 3];
            if (area) {
                circle.m_radius = 1.5f;
                fd.shape = &circle;
            } else {
                box.SetAsBox(0.25f, 0.5f);
                fd.shape = &box;
            }
            fd.filter.categoryBits = static_cast<uint16_t>(1u << (layer % 16));
            uint16_t mask = 0;
            for (int o : layers)
                if (!Physics2D::GetIgnoreLayerCollision(layer, o))
                    mask = static_cast<uint16_t>(mask | 1u << (o % 16));
            fd.filter.maskBits = mask;
            body->CreateFixture(&fd);
            bodies.push_back(body);
            velocity.push_back({rng.Range(-0.05f, 0.05f), rng.Range(-0.02f, 0.02f)});
        }
    }
    void Step() {
        for (size_t i = 0; i < bodies.size(); ++i) {
            b2Vec2 p = bodies[i]->GetPosition();
            p.x += velocity[i].x;
            p.y += velocity[i].y;
            if (p.x < 0 || p.x > width) velocity[i].x = -velocity[i].x;
            if (p.y < 0 || p.y > kH) velocity[i].y = -velocity[i].y;
            bodies[i]->SetTransform(p, 0);
        }
        world.Step(1 / 60.f, 1, 1);
        touching = 0;
        for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
            touching += c->IsTouching() ? 1 : 0;
    }
};

/// CPU time per call of `step` over `n` calls, in microseconds.
template <class F>
double MicrosPer(int n, F step) {
    const double from = engine_bench::ThreadCpuMs();
    for (int i = 0; i < n; ++i) step();
    return (engine_bench::ThreadCpuMs() - from) * 1e3 / n;
}

/// The engine's and the world's times side by side, and the goal on their ratio.
void Compare(benchmark::State& state, double engineUs, double worldUs) {
    state.counters["engine_us"] = engineUs;
    state.counters["b2World_us"] = worldUs;
    const double ratio = worldUs > 0 ? engineUs / worldUs : 0;
    state.counters["x_b2World"] = ratio;
    if (ratio > 0.8) {
        engine_bench::GoalMissed() = true;
        // An error hides the counters: the two times go in its text.
        char text[128];
        std::snprintf(text, sizeof text,
                      "over the goal: %.3fx a b2World (0.8), %.1f us against %.1f", ratio, engineUs,
                      worldUs);
        state.SkipWithError(text);
    }
}
}  // namespace

static void BM_Physics300(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    Runtime rt;
    Battle battle;
    Physics2D& physics = Physics2D::Install(rt);
    for (int i = 0; i < 50; ++i) {  // settle the tree and the buffers
        battle.Move();
        physics.OnFixedStep();
    }
    size_t before = engine_bench::AllocCount();
    for (auto _ : state) {
        battle.Move();
        physics.OnFixedStep();
    }
    BENCH_REPORT_ALLOCS(state, before);
    state.counters["pairs"] = static_cast<double>(physics.pairCount());
    // Side by side, in turns, so both see the same machine.
    WorldBattle world;
    for (int i = 0; i < 50; ++i) world.Step();
    double ours = 0, theirs = 0;
    for (int round = 0; round < 5; ++round) {
        ours += MicrosPer(200, [&] {
            battle.Move();
            physics.OnFixedStep();
        });
        theirs += MicrosPer(200, [&] { world.Step(); });
    }
    state.counters["b2World_pairs"] = world.touching;
    Compare(state, ours / 5, theirs / 5);
}
BENCHMARK(BM_Physics300)->Unit(benchmark::kMicrosecond);

static void BM_Raycast1000(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    Runtime rt;
    Battle battle;
    Physics2D::Install(rt).OnFixedStep();
    Rng rng;
    std::vector<Vector2> origins, dirs;
    for (int i = 0; i < 1000; ++i) {
        origins.push_back({rng.Range(0, kW), rng.Range(0, kH)});
        float a = rng.Range(0, 2 * Mathf::PI);
        dirs.push_back({std::cos(a), std::sin(a)});
    }
    const uint32_t mask = LayerMask::GetMask({"PlayerBody", "EnemyBody"});
    size_t before = engine_bench::AllocCount();
    int hits = 0;
    auto ours = [&] {
        for (int i = 0; i < 1000; ++i)
            hits += Physics2D::Raycast(origins[i], dirs[i], 3, mask) ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    };
    for (auto _ : state) ours();
    BENCH_REPORT_ALLOCS(state, before);

    // The world's closest hit among the bodies of the mask.
    WorldBattle world;
    world.Step();
    struct Closest : b2RayCastCallback {
        uint16_t mask = 0;
        bool hit = false;
        float ReportFixture(b2Fixture* f, const b2Vec2&, const b2Vec2&, float fraction) override {
            if (!(f->GetFilterData().categoryBits & mask)) return -1;
            hit = true;
            return fraction;
        }
    };
    uint16_t worldMask = 0;
    for (const char* name : {"PlayerBody", "EnemyBody"})
        worldMask = static_cast<uint16_t>(worldMask | 1u << (LayerMask::NameToLayer(name) % 16));
    auto theirs = [&] {
        for (int i = 0; i < 1000; ++i) {
            Closest cb;
            cb.mask = worldMask;
            const b2Vec2 from{origins[static_cast<size_t>(i)].x, origins[static_cast<size_t>(i)].y};
            const b2Vec2 to =
                from + 3 * b2Vec2{dirs[static_cast<size_t>(i)].x, dirs[static_cast<size_t>(i)].y};
            world.world.RayCast(&cb, from, to);
            hits += cb.hit ? 1 : 0;
        }
        benchmark::DoNotOptimize(hits);
    };
    double a = 0, b = 0;
    for (int round = 0; round < 5; ++round) {
        a += MicrosPer(20, ours);
        b += MicrosPer(20, theirs);
    }
    Compare(state, a / 5, b / 5);
}
BENCHMARK(BM_Raycast1000)->Unit(benchmark::kMicrosecond);

// 100 units walking among `statics` colliders that never move (a town under attack); the
// statics' own cost per step is (this - BM_PhysicsMoving100) / 1000.
static void PhysicsAmongStatics(benchmark::State& state, int statics) {
    Debug::SetEchoToStderr(false);
    Runtime rt;
    PlaceStatics(statics);
    Battle units(100, 60);
    Physics2D& physics = Physics2D::Install(rt);
    for (int i = 0; i < 50; ++i) {
        units.Move();
        physics.OnFixedStep();
    }
    size_t before = engine_bench::AllocCount();
    for (auto _ : state) {
        units.Move();
        physics.OnFixedStep();
    }
    BENCH_REPORT_ALLOCS(state, before);
    state.counters["pairs"] = static_cast<double>(physics.pairCount());
}

static void BM_PhysicsStatic1000(benchmark::State& state) {
    PhysicsAmongStatics(state, 1000);
}
BENCHMARK(BM_PhysicsStatic1000)->Unit(benchmark::kMicrosecond);

static void BM_PhysicsMoving100(benchmark::State& state) {
    PhysicsAmongStatics(state, 0);
}
BENCHMARK(BM_PhysicsMoving100)->Unit(benchmark::kMicrosecond);

// Destroying a lane of 3,000 units at the density of BM_Physics300 (a lane ten times as long),
// with their contacts in place, and the physics step after: every pair's exit goes to the side
// still there.
// The measured removal, by name for profilers.
[[gnu::noinline]] static void RemoveLane(GameObject* lane, Physics2D& physics) {
    DestroyImmediate(lane);
    physics.OnFixedStep();       // what the removal left for the next step counts too
    benchmark::ClobberMemory();  // no tail call: profiles see the step under this frame
}
[[gnu::noinline]] static void RemoveWorldLane(WorldBattle& world) {
    for (b2Body* b : world.bodies) world.world.DestroyBody(b);
    world.world.Step(1 / 60.f, 1, 1);
    benchmark::ClobberMemory();
}

static void BM_DestroyLane3000(benchmark::State& state) {
    Debug::SetEchoToStderr(false);
    Runtime rt;
    Physics2D& physics = Physics2D::Install(rt);
    double pairs = 0, ours = 0, theirs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameObject* lane = GameObject::Create("Lane");
        {
            Battle battle(3000, 10 * kW, &lane->transform());
            rt.Step(1 / 60.f);  // the units have started, as in a battle under way
            battle.Move();
            physics.OnFixedStep();
        }
        pairs = static_cast<double>(physics.pairCount());
        state.ResumeTiming();
        const double from = engine_bench::ThreadCpuMs();
        RemoveLane(lane, physics);
        ours += engine_bench::ThreadCpuMs() - from;
        state.PauseTiming();
        {
            WorldBattle world(3000, 10 * kW);
            world.Step();
            const double start = engine_bench::ThreadCpuMs();
            RemoveWorldLane(world);
            theirs += engine_bench::ThreadCpuMs() - start;
        }
        state.ResumeTiming();
    }
    state.counters["pairs"] = pairs;
    Compare(state, ours * 1e3 / 20, theirs * 1e3 / 20);
}
BENCHMARK(BM_DestroyLane3000)->Unit(benchmark::kMillisecond)->Iterations(20);
