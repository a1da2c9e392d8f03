// Contact notices of the 2D physics: enter / stay / exit across steps, switching, destruction,
// the layer matrix and the trigger rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"

using namespace engine;
using Ev = std::vector<std::string>;

namespace {

Ev& Log() {
    static Ev e;
    return e;
}
Ev Take() {
    Ev e = Log();
    Log().clear();
    return e;
}

// Records every physics notice as "<own object>.<notice>(<other object>)".
class Contacts : public Component {
public:
    std::function<void(Collider2D*)> onTriggerEnter, onTriggerExit;
    Collision2D lastCollision;
    void OnTriggerEnter2D(Collider2D* o) override {
        Add("TriggerEnter", o);
        if (onTriggerEnter) onTriggerEnter(o);
    }
    void OnTriggerStay2D(Collider2D* o) override { Add("TriggerStay", o); }
    void OnTriggerExit2D(Collider2D* o) override {
        Add("TriggerExit", o);
        if (onTriggerExit) onTriggerExit(o);
    }
    void OnCollisionEnter2D(const Collision2D& c) override { AddC("CollisionEnter", c); }
    void OnCollisionStay2D(const Collision2D& c) override { AddC("CollisionStay", c); }
    void OnCollisionExit2D(const Collision2D& c) override { AddC("CollisionExit", c); }

private:
    void Add(const char* what, Collider2D* o) {
        Log().push_back(name() + "." + what + "(" + o->name() + ")");
    }
    void AddC(const char* what, const Collision2D& c) {
        lastCollision = c;
        Log().push_back(name() + "." + what + "(" + c.gameObject->name() + ")");
    }
};

struct Physics2DTest : ::testing::Test {
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        Take();
    }
    void StepPhysics() { rt.Step(rt.time().fixedDeltaTime); }

    template <class C>
    C* Make(const std::string& name, Vector2 at, bool trigger,
            const std::string& layer = "Default") {
        GameObject* go = GameObject::Create(name);
        go->transform().SetPosition(at);
        go->SetLayer(LayerMask::NameToLayer(layer));
        go->AddComponent<Contacts>();
        C* c = go->AddComponent<C>();
        c->isTrigger = trigger;
        return c;
    }
    Runtime rt;
};

}  // namespace

TEST_F(Physics2DTest, FirstColliderInstallsPhysicsOnTheRuntime) {
    EXPECT_EQ(rt.FindSystem<Physics2D>(), nullptr);
    Make<CircleCollider2D>("A", {0, 0}, true);
    EXPECT_NE(rt.FindSystem<Physics2D>(), nullptr);
    EXPECT_EQ(Physics2D::Current(), rt.FindSystem<Physics2D>());
}

// One scenario per row: a change before each step and the notices that step (or the change) gives.
struct SequenceCase {
    const char* name;
    Vector2 startB;
    std::vector<std::function<void(CircleCollider2D* a, BoxCollider2D* b)>> changes;
    std::vector<Ev> expected;  // per change: its immediate notices plus those of the step after it
};

TEST_F(Physics2DTest, EnterStayExitSequences) {
    auto move = [](float x) {
        return [x](CircleCollider2D*, BoxCollider2D* b) { b->transform().SetPosition({x, 0}); };
    };
    auto resize = [](float w) {
        return [w](CircleCollider2D*, BoxCollider2D* b) { b->size = {w, 1}; };
    };
    auto none = [](CircleCollider2D*, BoxCollider2D*) {};
    const Ev enter{"A.TriggerEnter(B)", "B.TriggerEnter(A)"};
    const Ev stay{"A.TriggerStay(B)", "B.TriggerStay(A)"};
    const Ev exit{"A.TriggerExit(B)", "B.TriggerExit(A)"};
    const SequenceCase cases[] = {
        {"moving", {5, 0}, {none, move(0.8f), none, move(5)}, {{}, enter, stay, exit}},
        // Circle radius 0.5 at 0; a box at x=2 reaches it only when wider than 3.
        {"resized", {2, 0}, {none, resize(3.2f), resize(3.5f), resize(1)}, {{}, enter, stay, exit}},
        {"radius grows",
         {2, 0},
         {none, [](CircleCollider2D* a, BoxCollider2D*) { a->radius = 2; }, none},
         {{}, enter, stay}},
        {"box switched off and on",
         {0, 0},
         {none, [](CircleCollider2D*, BoxCollider2D* b) { b->SetEnabled(false); }, none,
          [](CircleCollider2D*, BoxCollider2D* b) { b->SetEnabled(true); }},
         {enter, {"A.TriggerExit(B)"}, {}, enter}},
        {"area switched on over a body",
         {0, 0},
         {[](CircleCollider2D* a, BoxCollider2D*) { a->SetEnabled(false); }, none,
          [](CircleCollider2D* a, BoxCollider2D*) { a->SetEnabled(true); }},
         {{}, {}, enter}},
        {"object deactivated",
         {0, 0},
         {none, [](CircleCollider2D*, BoxCollider2D* b) { b->gameObject()->SetActive(false); },
          none, [](CircleCollider2D*, BoxCollider2D* b) { b->gameObject()->SetActive(true); }},
         {enter, {"A.TriggerExit(B)"}, {}, enter}},
        {"trigger flag flipped",
         {0, 0},
         {none, [](CircleCollider2D* a, BoxCollider2D*) { a->isTrigger = false; }, none},
         {enter,
          {"A.TriggerExit(B)", "B.TriggerExit(A)", "A.CollisionEnter(B)", "B.CollisionEnter(A)"},
          {"A.CollisionStay(B)", "B.CollisionStay(A)"}}},
        {"layer moved out of the matrix and back, nothing moving",
         {0, 0},
         {none,
          [](CircleCollider2D* a, BoxCollider2D* b) {
              a->gameObject()->SetLayer(LayerMask::NameToLayer("Player"));
              b->gameObject()->SetLayer(LayerMask::NameToLayer("Player"));
          },
          none,
          [](CircleCollider2D* a, BoxCollider2D* b) {
              a->gameObject()->SetLayer(0);
              b->gameObject()->SetLayer(0);
          }},
         {enter, exit, {}, enter}},
        // The same changes to a pair already past its enter, whose step found nothing moved.
        {"trigger flag flipped after a stay",
         {0, 0},
         {none, none, [](CircleCollider2D* a, BoxCollider2D*) { a->isTrigger = false; }, none},
         {enter,
          stay,
          {"A.TriggerExit(B)", "B.TriggerExit(A)", "A.CollisionEnter(B)", "B.CollisionEnter(A)"},
          {"A.CollisionStay(B)", "B.CollisionStay(A)"}}},
        {"layer moved out of the matrix after a stay",
         {0, 0},
         {none, none,
          [](CircleCollider2D*, BoxCollider2D* b) {
              b->gameObject()->SetLayer(LayerMask::NameToLayer("Player"));
          },
          none},
         {enter, stay, exit, {}}},
        {"box switched off after a stay and on again",
         {0, 0},
         {none, none, [](CircleCollider2D*, BoxCollider2D* b) { b->SetEnabled(false); },
          [](CircleCollider2D*, BoxCollider2D* b) { b->SetEnabled(true); }, none},
         {enter, stay, {"A.TriggerExit(B)"}, enter, stay}},
        {"offset moved away and back",
         {0, 0},
         {none,
          [](CircleCollider2D*, BoxCollider2D* b) {
              b->offset = {4, 0};
          },
          [](CircleCollider2D*, BoxCollider2D* b) {
              b->offset = {0, 0};
          }},
         {enter, exit, enter}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* a = Make<CircleCollider2D>("A", {0, 0}, true);
        auto* b = Make<BoxCollider2D>("B", c.startB, false);
        for (size_t i = 0; i < c.changes.size(); ++i) {
            SCOPED_TRACE("change " + std::to_string(i));
            c.changes[i](a, b);
            StepPhysics();
            EXPECT_EQ(Take(), c.expected[i]);
        }
        DestroyImmediate(a->gameObject());
        DestroyImmediate(b->gameObject());
        Take();
    }
}

TEST_F(Physics2DTest, SwitchingOffSendsExitAtOnceToTheOtherSideOnly) {
    Make<CircleCollider2D>("A", {0, 0}, true);
    auto* b = Make<BoxCollider2D>("B", {0, 0}, false);
    StepPhysics();
    Take();
    b->SetEnabled(false);
    EXPECT_EQ(Take(), (Ev{"A.TriggerExit(B)"}));
}

TEST_F(Physics2DTest, DestroyedColliderReportsExitAtTheEndOfItsFrame) {
    Make<CircleCollider2D>("A", {0, 0}, true);
    auto* b = Make<BoxCollider2D>("B", {0, 0}, false);
    StepPhysics();
    Take();
    Destroy(b->gameObject());
    EXPECT_TRUE(Take().empty());
    StepPhysics();  // the step still sees B (B, going, hears nothing); its exit comes when it
                    // really goes
    EXPECT_EQ(Take(), (Ev{"A.TriggerStay(B)", "A.TriggerExit(B)"}));
    StepPhysics();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Physics2D::Current()->pairCount(), 0u);
}

// A handler of A's enter notice removes B in various ways: B's side hears nothing more and A
// hears B's exit (at once, or when the deferred destruction happens at the end of the frame).
TEST_F(Physics2DTest, HandlerRemovingTheOtherObjectInsideANotice) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> remove;
    };
    const Case cases[] = {
        {"Destroy", [](GameObject* go) { Destroy(go); }},
        {"DestroyImmediate", [](GameObject* go) { DestroyImmediate(go); }},
        {"deactivate", [](GameObject* go) { go->SetActive(false); }},
        {"collider off", [](GameObject* go) { go->GetComponent<Collider2D>()->SetEnabled(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* a = Make<CircleCollider2D>("A", {0, 0}, true);
        auto* b = Make<BoxCollider2D>("B", {0, 0}, false);
        Ref<GameObject> bRef(b->gameObject());
        a->GetComponent<Contacts>()->onTriggerEnter = [&](Collider2D* o) {
            c.remove(o->gameObject());
        };
        StepPhysics();
        EXPECT_EQ(Take(), (Ev{"A.TriggerEnter(B)", "A.TriggerExit(B)"}));
        StepPhysics();
        EXPECT_TRUE(Take().empty());
        DestroyImmediate(a->gameObject());
        if (bRef) DestroyImmediate(bRef.get());
        Take();
    }
}

// X goes off beside two areas; the first area's exit handler destroys X outright. The second
// area's exit has no collider left to name, so it is not sent (and X is not read once freed).
TEST_F(Physics2DTest, ExitHandlerDestroyingTheColliderGoingOff) {
    auto* x = Make<BoxCollider2D>("X", {0, 0}, false);
    auto* a = Make<CircleCollider2D>("A", {0, 0}, true);
    Make<CircleCollider2D>("B", {0, 0}, true);
    StepPhysics();
    Take();
    Ref<GameObject> xRef(x->gameObject());
    a->GetComponent<Contacts>()->onTriggerExit = [](Collider2D* o) {
        DestroyImmediate(o->gameObject());
    };
    x->gameObject()->SetActive(false);
    EXPECT_FALSE(xRef);
    EXPECT_EQ(Take(), (Ev{"A.TriggerExit(X)"}));
    StepPhysics();
    EXPECT_EQ(Take(), (Ev{"A.TriggerStay(B)", "B.TriggerStay(A)"}));
}

TEST_F(Physics2DTest, TriggerRuleDecidesTheNoticeKind) {
    struct Case {
        bool aTrigger, bTrigger;
        Ev expected;
    };
    const Case cases[] = {
        {true, true, {"A.TriggerEnter(B)", "B.TriggerEnter(A)"}},
        {true, false, {"A.TriggerEnter(B)", "B.TriggerEnter(A)"}},
        {false, true, {"A.TriggerEnter(B)", "B.TriggerEnter(A)"}},
        {false, false, {"A.CollisionEnter(B)", "B.CollisionEnter(A)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.aTrigger) + std::to_string(c.bTrigger));
        auto* a = Make<CircleCollider2D>("A", {0, 0}, c.aTrigger);
        auto* b = Make<BoxCollider2D>("B", {0.8f, 0}, c.bTrigger);
        StepPhysics();
        EXPECT_EQ(Take(), c.expected);
        DestroyImmediate(a->gameObject());
        DestroyImmediate(b->gameObject());
        Take();
    }
}

TEST_F(Physics2DTest, CollisionNamesBothSidesWithContactAndNormalTowardTheReceiver) {
    auto* a = Make<CircleCollider2D>("A", {0, 0}, false);
    auto* b = Make<BoxCollider2D>("B", {0.9f, 0}, false);  // box spans 0.4..1.4, circle reaches 0.5
    StepPhysics();
    const Collision2D& ca = a->GetComponent<Contacts>()->lastCollision;
    EXPECT_EQ(ca.collider, b);
    EXPECT_EQ(ca.otherCollider, a);
    EXPECT_EQ(ca.gameObject, b->gameObject());
    EXPECT_NEAR(ca.normal.x, -1, 1e-4f);  // from B toward A
    EXPECT_NEAR(ca.normal.y, 0, 1e-4f);
    EXPECT_NEAR(ca.point.x, 0.45f, 0.06f);
    EXPECT_NEAR(ca.point.y, 0, 1e-4f);
    const Collision2D& cb = b->GetComponent<Contacts>()->lastCollision;
    EXPECT_EQ(cb.collider, a);
    EXPECT_NEAR(cb.normal.x, 1, 1e-4f);
}

TEST_F(Physics2DTest, LayerMatrixFromSettings) {
    struct Case {
        const char *a, *b;
        bool meet;
    };
    const Case cases[] = {
        {"Player", "EnemyBody", true},    {"Enemy", "PlayerBody", true},
        {"Player", "PlayerBody", false},  {"Enemy", "EnemyBody", false},
        {"Player", "Player", false},      {"Enemy", "Enemy", false},
        {"Player", "Enemy", false},       {"PlayerBody", "EnemyBody", true},
        {"Default", "Default", true},     {"Default", "Player", false},
        {"PlayerItem", "Default", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "/" + c.b);
        int la = LayerMask::NameToLayer(c.a), lb = LayerMask::NameToLayer(c.b);
        ASSERT_GE(la, 0);
        ASSERT_GE(lb, 0);
        EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(la, lb), !c.meet);
        EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(lb, la), !c.meet);
        auto* x = Make<CircleCollider2D>("X", {0, 0}, true, c.a);
        auto* y = Make<CircleCollider2D>("Y", {0.2f, 0}, false, c.b);
        StepPhysics();
        EXPECT_EQ(Take().size(), c.meet ? 2u : 0u);
        DestroyImmediate(x->gameObject());
        DestroyImmediate(y->gameObject());
        Take();
    }
}

TEST_F(Physics2DTest, IgnoreLayerCollisionChangesTheMatrixBothWays) {
    int body = LayerMask::NameToLayer("PlayerBody"), enemy = LayerMask::NameToLayer("EnemyBody");
    Physics2D::IgnoreLayerCollision(enemy, body);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(body, enemy));
    Make<BoxCollider2D>("A", {0, 0}, false, "PlayerBody");
    Make<BoxCollider2D>("B", {0, 0}, false, "EnemyBody");
    StepPhysics();
    EXPECT_TRUE(Take().empty());
    Physics2D::IgnoreLayerCollision(body, enemy, false);
    StepPhysics();
    EXPECT_EQ(Take(), (Ev{"A.CollisionEnter(B)", "B.CollisionEnter(A)"}));
    Physics2D::ReloadSettings();
}

TEST_F(Physics2DTest, CollidersOfOneObjectNeverMeet) {
    auto* a = Make<CircleCollider2D>("A", {0, 0}, true);
    a->gameObject()->AddComponent<BoxCollider2D>();
    StepPhysics();
    EXPECT_TRUE(Take().empty());
}

TEST_F(Physics2DTest, SwitchedOffReceiverComponentGetsNothing) {
    auto* a = Make<CircleCollider2D>("A", {0, 0}, true);
    Make<BoxCollider2D>("B", {0, 0}, false);
    a->GetComponent<Contacts>()->SetEnabled(false);
    StepPhysics();
    EXPECT_EQ(Take(), (Ev{"B.TriggerEnter(A)"}));
}

TEST_F(Physics2DTest, DegenerateShapesTouchNothingAndNeverCrash) {
    auto* a = Make<BoxCollider2D>("A", {0, 0}, true);
    const std::vector<std::vector<Vector2>> paths = {
        {},
        {{0, 0}},
        {{0, 0}, {1, 0}},
        {{0, 0}, {1, 0}, {2, 0}},
        {{1, 1}, {1, 1}, {1, 1}},
        {{0, 0}, {1, 0}, {NAN, 1}},
        {{0, 0}, {2, 0}, {1, 0}},  // a spike: no area
    };
    for (const auto& path : paths) {
        auto* p = Make<PolygonCollider2D>("P", {0, 0}, false);
        p->points = path;
        StepPhysics();
        EXPECT_FALSE(p->hasShape());
        EXPECT_TRUE(Take().empty());
        DestroyImmediate(p->gameObject());
    }
    // Zero sizes and non-finite placement.
    a->size = {0, 1};
    auto* c = Make<CircleCollider2D>("C", {0, 0}, false);
    c->radius = 0;
    StepPhysics();
    EXPECT_TRUE(Take().empty());
    a->size = {1, 1};
    c->radius = 1;
    c->transform().SetPosition({NAN, 0});
    StepPhysics();
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(c->hasShape());
    c->transform().SetPosition({0, 0});
    StepPhysics();
    EXPECT_EQ(Take(), (Ev{"A.TriggerEnter(C)", "C.TriggerEnter(A)"}));
}

// The line-of-sight area: a fan polygon rebuilt each step, non-convex, over a body that stays
// inside it, gives one enter and then stays only.
TEST_F(Physics2DTest, PolygonRebuiltEveryStepKeepsItsContact) {
    auto* area = Make<PolygonCollider2D>("Area", {0, 0}, true);
    Make<BoxCollider2D>("Body", {1.5f, 0}, false)->size = {0.4f, 0.4f};
    const int n = 24;
    for (int step = 0; step < 4; ++step) {
        area->points.clear();
        for (int i = 0; i < n; ++i) {
            float a = (360.f / n) * i * 0.017453292f;
            float r = (i % 2 ? 3.f : 2.f) + 0.1f * step;  // a star: non-convex
            area->points.push_back({std::sin(a) * r, std::cos(a) * r});
        }
        StepPhysics();
        EXPECT_GT(area->shapeCount(), 1);
        EXPECT_EQ(Take(), step == 0 ? (Ev{"Area.TriggerEnter(Body)", "Body.TriggerEnter(Area)"})
                                    : (Ev{"Area.TriggerStay(Body)", "Body.TriggerStay(Area)"}));
    }
    area->points.clear();  // no rays: an empty outline
    StepPhysics();
    EXPECT_EQ(Take(), (Ev{"Area.TriggerExit(Body)", "Body.TriggerExit(Area)"}));
}

// Colliders that do not move are placed once; whatever moves them in the world (a parent, a new
// parent, a scale) still reaches the next step.
TEST_F(Physics2DTest, StillCollidersFollowTheirParents) {
    Make<CircleCollider2D>("A", {0, 0}, true);
    GameObject* p = GameObject::Create("P");
    GameObject* q = GameObject::Create("Q");
    p->transform().SetPosition({5, 0});
    q->transform().SetPosition({-5, 0});
    auto* b = Make<BoxCollider2D>("B", {0, 0}, false);
    b->transform().SetParent(&p->transform(), false);
    const Ev enter{"A.TriggerEnter(B)", "B.TriggerEnter(A)"};
    const Ev stay{"A.TriggerStay(B)", "B.TriggerStay(A)"};
    const Ev exit{"A.TriggerExit(B)", "B.TriggerExit(A)"};
    const struct {
        const char* name;
        std::function<void()> change;
        Ev expected;
    } steps[] = {
        {"apart", [] {}, {}},
        {"parent moved over",
         [&] {
             p->transform().SetPosition({0.5f, 0});
         },
         enter},
        {"nothing moved", [] {}, stay},
        {"new parent", [&] { b->transform().SetParent(&q->transform(), false); }, exit},
        {"parent of the new parent scaled",
         [&] {
             p->transform().SetPosition({0, 0});
             q->transform().SetParent(&p->transform(), false);
             p->transform().SetLocalScale({0.1f, 0.1f, 1});
         },
         enter},
    };
    for (const auto& st : steps) {
        SCOPED_TRACE(st.name);
        st.change();
        StepPhysics();
        EXPECT_EQ(Take(), st.expected);
    }
}

// A pair new to a step that comes before every old one in pair order (its first collider was
// made first) moves the whole list along by one: the old pairs go on as they were, however many
// more of them there are than new ones in any step so far.
TEST_F(Physics2DTest, ANewPairAheadOfAllTheOldOnesLeavesThemAsTheyWere) {
    // "Enemy" does not meet itself: the pairs are the bodies' with A, and F's once it is there.
    auto* f = Make<BoxCollider2D>("F", {10, 0}, false, "Enemy");
    Make<CircleCollider2D>("A", {0, 0}, true, "PlayerBody");
    const int batches = 12, perBatch = 10;
    for (int b = 0; b < batches; ++b) {
        for (int i = 0; i < perBatch; ++i)
            Make<BoxCollider2D>("B" + std::to_string(b * perBatch + i), {0.001f * i, 0}, false,
                                "Enemy");
        StepPhysics();
    }
    StepPhysics();
    Take();
    f->transform().SetPosition({0, 0});
    StepPhysics();
    Ev got = Take();
    Ev want{"A.TriggerEnter(F)", "F.TriggerEnter(A)"};
    for (int i = 0; i < batches * perBatch; ++i) {
        const std::string b = "B" + std::to_string(i);
        want.push_back("A.TriggerStay(" + b + ")");
        want.push_back(b + ".TriggerStay(A)");
    }
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    EXPECT_EQ(Physics2D::Current()->pairCount(), 1u + batches * perBatch);
}

// A lane of colliders destroyed at once: each survivor hears each exit once, the lane hears
// nothing, and the survivors' own contact goes on as before (no new enter, no exit), for the
// queries too.
TEST_F(Physics2DTest, DestroyingALaneAtOnceSendsEachExitOnceAndKeepsTheRest) {
    auto* s1 = Make<CircleCollider2D>("S1", {0, 0}, true, "PlayerBody");
    Make<BoxCollider2D>("S2", {0.3f, 0}, false, "PlayerBody");
    GameObject* lane = GameObject::Create("Lane");
    const int n = 100;
    for (int i = 0; i < n; ++i) {
        // "Enemy" meets "PlayerBody" but not itself: the lane's pairs are all with S1 and S2.
        auto* c =
            Make<BoxCollider2D>("L" + std::to_string(i), {-0.2f + 0.004f * i, 0}, false, "Enemy");
        c->transform().SetParent(&lane->transform());
    }
    StepPhysics();
    EXPECT_EQ(Take().size(), 2u + 4u * n);
    EXPECT_EQ(Physics2D::Current()->pairCount(), 1u + 2u * n);

    DestroyImmediate(lane);
    Ev exits = Take();
    EXPECT_EQ(exits.size(), 2u * n);
    std::sort(exits.begin(), exits.end());
    EXPECT_EQ(std::unique(exits.begin(), exits.end()), exits.end()) << "each exit once";
    for (const std::string& e : exits)
        EXPECT_TRUE(e.starts_with("S1.TriggerExit(L") || e.starts_with("S2.CollisionExit(L")) << e;
    EXPECT_EQ(Physics2D::Current()->pairCount(), 1u);
    EXPECT_EQ(Physics2D::OverlapPoint({-0.4f, 0}), s1) << "queries before the next step";

    StepPhysics();
    EXPECT_EQ(Take(), (Ev{"S1.TriggerStay(S2)", "S2.TriggerStay(S1)"}));
    s1->transform().SetPosition({3, 0});
    StepPhysics();
    EXPECT_EQ(Take(), (Ev{"S1.TriggerExit(S2)", "S2.TriggerExit(S1)"}));
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), s1);
}

// A tree whose colliders meet each other and an object outside it: destroyed outright or at the
// end of the frame, its own objects hear nothing from each other as they go, and the outside one
// hears each exit once. Their switch-off handlers already see them as going.
TEST_F(Physics2DTest, ATreeDestroyedHearsNoExitsFromItself) {
    struct Case {
        const char* name;
        bool immediate;
    };
    for (const Case& c : {Case{"DestroyImmediate", true}, Case{"Destroy", false}}) {
        SCOPED_TRACE(c.name);
        auto* out = Make<CircleCollider2D>("Out", {0, 0}, true);
        GameObject* tree = GameObject::Create("Tree");
        std::vector<bool> pendingAtDisable;
        struct Watch : Component {
            std::vector<bool>* seen = nullptr;
            void OnDisable() override { seen->push_back(gameObject()->IsDestroyPending()); }
        };
        for (int i = 0; i < 3; ++i) {
            auto* m = Make<BoxCollider2D>("T" + std::to_string(i), {0.1f * i, 0}, false);
            m->transform().SetParent(&tree->transform());
            m->gameObject()->AddComponent<Watch>()->seen = &pendingAtDisable;
        }
        StepPhysics();
        Take();
        if (c.immediate) {
            DestroyImmediate(tree);
        } else {
            Destroy(tree);
            StepPhysics();  // its step still sees the tree, which goes at the frame's end
        }
        Ev exits = Take();
        std::erase_if(exits, [](const std::string& e) { return e.find("Stay") != e.npos; });
        std::sort(exits.begin(), exits.end());
        EXPECT_EQ(exits, (Ev{"Out.TriggerExit(T0)", "Out.TriggerExit(T1)", "Out.TriggerExit(T2)"}));
        EXPECT_EQ(pendingAtDisable, (std::vector<bool>{true, true, true}));
        EXPECT_EQ(Physics2D::Current()->pairCount(), 0u);
        DestroyImmediate(out->gameObject());
    }
}

// Colliders of a clump switched off one by one, in orders other than the order they were made
// (and across a step): every pair's exit goes once, to the one switched off later.
TEST_F(Physics2DTest, SwitchingAClumpOffInAnyOrderSendsEveryExitToTheLaterOne) {
    struct Order {
        const char* name;
        std::vector<int> first, afterAStep;  // indexes into the clump
    };
    const int n = 12;  // all of one layer: every two meet
    std::vector<int> up(n), down(n), evensThenOdds;
    for (int i = 0; i < n; ++i)
        up[static_cast<size_t>(i)] = i, down[static_cast<size_t>(i)] = n - 1 - i;
    for (int i = 0; i < n; i += 2) evensThenOdds.push_back(i);
    for (int i = 1; i < n; i += 2) evensThenOdds.push_back(i);
    for (const Order& o : {Order{"as made", up, {}}, Order{"backward", down, {}},
                           Order{"evens, then odds", evensThenOdds, {}},
                           Order{"the later half, a step, then the rest backward",
                                 {6, 7, 8, 9, 10, 11},
                                 {5, 4, 3, 2, 1, 0}}}) {
        SCOPED_TRACE(o.name);
        std::vector<GameObject*> clump;
        for (int i = 0; i < n; ++i)
            clump.push_back(
                Make<BoxCollider2D>("C" + std::to_string(i), {0.01f * i, 0}, false)->gameObject());
        StepPhysics();
        Take();
        std::vector<int> when(n);
        Ev want, got;
        int turn = 0;
        auto off = [&](const std::vector<int>& order) {
            for (int i : order) {
                when[static_cast<size_t>(i)] = turn++;
                clump[static_cast<size_t>(i)]->SetActive(false);
            }
        };
        off(o.first);
        got = Take();
        StepPhysics();
        for (const std::string& e : Take())
            EXPECT_NE(e.find("Stay"), std::string::npos) << "the step only goes on: " << e;
        off(o.afterAStep);
        for (const std::string& e : Take()) got.push_back(e);
        for (int a = 0; a < n; ++a)
            for (int b = a + 1; b < n; ++b) {
                const auto [early, late] =
                    when[static_cast<size_t>(a)] < when[static_cast<size_t>(b)] ? std::pair{a, b}
                                                                                : std::pair{b, a};
                want.push_back("C" + std::to_string(late) + ".CollisionExit(C" +
                               std::to_string(early) + ")");
            }
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        EXPECT_EQ(Physics2D::Current()->pairCount(), 0u);
        for (GameObject* g : clump) DestroyImmediate(g);
        StepPhysics();
    }
}

// A collider made where a removed one was, before the step: a contact of its own, never the
// removed one's (the removed one's place is not handed on while its pairs are remembered).
// The same holds for colliders made and removed many times while no step runs.
TEST_F(Physics2DTest, AColliderMadeWhereOneWasRemovedStartsItsOwnContact) {
    Make<CircleCollider2D>("A", {0, 0}, true);
    auto* b = Make<BoxCollider2D>("B", {0, 0}, false);
    StepPhysics();
    Take();
    DestroyImmediate(b->gameObject());
    for (int i = 0; i < 600; ++i)
        DestroyImmediate(Make<BoxCollider2D>("X", {0, 0}, false)->gameObject());
    Make<BoxCollider2D>("C", {0, 0}, false);
    EXPECT_EQ(Take(), (Ev{"A.TriggerExit(B)"}));
    StepPhysics();
    EXPECT_EQ(Take(), (Ev{"A.TriggerEnter(C)", "C.TriggerEnter(A)"}));
    StepPhysics();
    EXPECT_EQ(Take(), (Ev{"A.TriggerStay(C)", "C.TriggerStay(A)"}));
}

// A collider's own queries (bounds, ClosestPoint) rebuild its shape when it moved; the step
// after must still move it in the tree, for contacts and for world queries alike.
TEST_F(Physics2DTest, AMoveSeenFirstByTheCollidersOwnQueryStillReachesTheWorld) {
    const struct {
        const char* name;
        std::function<void(Collider2D*)> look;
    } looks[] = {
        {"bounds", [](Collider2D* c) { (void)c->bounds(); }},
        {"closest point",
         [](Collider2D* c) {
             (void)c->ClosestPoint({0, 0});
         }},
        {"own point test",
         [](Collider2D* c) {
             (void)c->OverlapPoint({0, 0});
         }},
    };
    for (const auto& l : looks) {
        SCOPED_TRACE(l.name);
        GameObject* a = Make<CircleCollider2D>("A", {0, 0}, true)->gameObject();
        auto* b = Make<BoxCollider2D>("B", {6, 0}, false);
        StepPhysics();
        EXPECT_EQ(Take(), Ev{});
        b->transform().SetPosition({0.2f, 0});
        l.look(b);
        StepPhysics();
        EXPECT_EQ(Take(), (Ev{"A.TriggerEnter(B)", "B.TriggerEnter(A)"}));
        EXPECT_EQ(Physics2D::OverlapPoint({0.6f, 0.4f}, Physics2D::kAllLayers), b);
        EXPECT_EQ(Physics2D::OverlapPoint({6, 0}, Physics2D::kAllLayers), nullptr);
        DestroyImmediate(a);
        DestroyImmediate(b->gameObject());
        Take();
    }
}

namespace {
struct StayCounter : Component {
    int stays = 0;
    void OnTriggerStay2D(Collider2D*) override { ++stays; }
};
// Handles the stay through its base.
struct InheritedStay : StayCounter {};
struct EnterCounter : Component {
    int enters = 0;
    void OnTriggerEnter2D(Collider2D*) override { ++enters; }
};
}  // namespace

TEST_F(Physics2DTest, StaysReachEveryHandlerAlsoOneInheritedOrAddedDuringTheContact) {
    GameObject* a = GameObject::Create("A");
    a->AddComponent<CircleCollider2D>()->isTrigger = true;
    auto* inherited = a->AddComponent<InheritedStay>();
    auto* enters = a->AddComponent<EnterCounter>();
    GameObject* b = GameObject::Create("B");
    b->AddComponent<BoxCollider2D>();
    for (int i = 0; i < 3; ++i) StepPhysics();  // enter, stay, stay
    EXPECT_EQ(inherited->stays, 2);
    EXPECT_EQ(enters->enters, 1);

    // B had no handler so far; one added now hears the very next stay.
    auto* late = b->AddComponent<StayCounter>();
    StepPhysics();
    EXPECT_EQ(late->stays, 1);
    EXPECT_EQ(inherited->stays, 3);
    late->SetEnabled(false);
    StepPhysics();
    EXPECT_EQ(late->stays, 1);
    EXPECT_EQ(inherited->stays, 4);
    EXPECT_EQ(enters->enters, 1);
}

namespace {
// Runs `act` on its object's first stay.
struct StayActor : Component {
    std::function<void(StayActor*, Collider2D*)> act;
    void OnTriggerStay2D(Collider2D* o) override {
        if (auto f = std::exchange(act, nullptr)) f(this, o);
    }
};
}  // namespace

// A stay handler that removes its own object, its collider or the other side: the handlers after
// it on the same object hear nothing of that stay, and the next step brings only the exits.
TEST_F(Physics2DTest, AStayHandlerRemovingEitherSideSilencesTheHandlersAfterIt) {
    struct Case {
        const char* name;
        std::function<void(StayActor*, Collider2D*)> act;
        int laterStays;  // stays the later handler hears at that step
    };
    const Case cases[] = {
        {"own object destroyed at once",
         [](StayActor* s, Collider2D*) { DestroyImmediate(s->gameObject()); }, 0},
        {"own object destroyed", [](StayActor* s, Collider2D*) { Destroy(s->gameObject()); }, 0},
        {"own object deactivated",
         [](StayActor* s, Collider2D*) { s->gameObject()->SetActive(false); }, 0},
        {"own collider off",
         [](StayActor* s, Collider2D*) { s->GetComponent<Collider2D>()->SetEnabled(false); }, 0},
        {"other side destroyed at once",
         [](StayActor*, Collider2D* o) { DestroyImmediate(o->gameObject()); }, 0},
        {"other collider off", [](StayActor*, Collider2D* o) { o->SetEnabled(false); }, 0},
        {"nothing removed", [](StayActor*, Collider2D*) {}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* a = GameObject::Create("A");
        a->AddComponent<CircleCollider2D>()->isTrigger = true;
        a->AddComponent<StayActor>()->act = c.act;
        Ref<StayCounter> later(a->AddComponent<StayCounter>());
        Ref<GameObject> aRef(a);
        GameObject* b = GameObject::Create("B");
        b->AddComponent<BoxCollider2D>();
        Ref<GameObject> bRef(b);
        StepPhysics();  // enter
        StepPhysics();  // the first stay: the actor acts
        EXPECT_EQ(later ? later->stays : 0, c.laterStays);
        StepPhysics();
        if (later) {
            EXPECT_EQ(later->stays, c.laterStays + (c.laterStays ? 1 : 0));
        }
        if (aRef) DestroyImmediate(aRef.get());
        if (bRef) DestroyImmediate(bRef.get());
    }
}

namespace {
struct QuietCounter : Component {
    int stays = 0, enters = 0, exits = 0;
    void OnTriggerEnter2D(Collider2D*) override { ++enters; }
    void OnTriggerStay2D(Collider2D*) override { ++stays; }
    void OnTriggerExit2D(Collider2D*) override { ++exits; }
};
}  // namespace

// A handler quiet for stays hears none of them, alone on its object or beside another handler,
// but its enters and exits; woken by a handler called before its turn in a step, it hears that
// step's stay, and woken after its turn, the next step's. A handler added to its object before
// its turn hears that step's stay.
TEST_F(Physics2DTest, AQuietHandlerHearsEntersAndExitsAndTheStaysAfterItWakes) {
    enum class Act { WakeBefore, WakeAfter, AddBefore };
    for (const bool alone : {true, false})
        for (const Act act : {Act::WakeBefore, Act::WakeAfter, Act::AddBefore}) {
            SCOPED_TRACE(std::string(alone ? "alone" : "beside another handler") + ", act " +
                         std::to_string(static_cast<int>(act)));
            const bool before = act != Act::WakeAfter;
            // X and A (radius 0.5) stand either side of B (a unit box), apart from each other;
            // the pair of the one made first comes first.
            auto area = [](const char* name, float x) {
                GameObject* g = GameObject::Create(name);
                g->transform().SetPosition({x, 0});
                g->AddComponent<CircleCollider2D>()->isTrigger = true;
                return g;
            };
            GameObject* first = area(before ? "X" : "A", before ? 0 : 1.6f);
            GameObject* second = area(before ? "A" : "X", before ? 1.6f : 0);
            GameObject* x = before ? first : second;
            GameObject* a = before ? second : first;
            auto* waker = x->AddComponent<StayActor>();
            auto* quiet = a->AddComponent<QuietCounter>();
            StayCounter* beside = alone ? nullptr : a->AddComponent<StayCounter>();
            GameObject* b = GameObject::Create("B");
            b->transform().SetPosition({0.8f, 0});
            b->AddComponent<BoxCollider2D>();
            quiet->SetStaysQuiet(true);
            for (int i = 0; i < 3; ++i) StepPhysics();  // enter, stay, stay
            EXPECT_EQ(quiet->enters, 1);
            EXPECT_EQ(quiet->stays, 0);
            if (beside) {
                EXPECT_EQ(beside->stays, 2);
            }
            StayCounter* added = nullptr;
            if (act == Act::AddBefore)
                waker->act = [a, &added](StayActor*, Collider2D*) {
                    added = a->AddComponent<StayCounter>();
                };
            else
                waker->act = [quiet](StayActor*, Collider2D*) { quiet->SetStaysQuiet(false); };
            StepPhysics();
            if (act == Act::AddBefore) {
                ASSERT_NE(added, nullptr);
                EXPECT_EQ(added->stays, 1);
                EXPECT_EQ(quiet->stays, 0);
                for (GameObject* g : {x, a, b}) DestroyImmediate(g);
                continue;
            }
            EXPECT_EQ(quiet->stays, before ? 1 : 0);
            StepPhysics();
            EXPECT_EQ(quiet->stays, before ? 2 : 1);
            quiet->SetStaysQuiet(true);
            b->transform().SetPosition({50, 0});
            StepPhysics();
            EXPECT_EQ(quiet->exits, 1);
            EXPECT_EQ(quiet->stays, before ? 2 : 1);
            for (GameObject* g : {x, a, b}) DestroyImmediate(g);
        }
}

// A stay reaches a handler behind many components (also past the first 32, and with handlers
// among the first 32 of a longer list), and one that a stay handler adds to its own object hears
// that same stay.
TEST_F(Physics2DTest, StaysReachHandlersPastManyComponentsAndOnesAddedMidDelivery) {
    for (int fillers : {9, 31, 40}) {
        SCOPED_TRACE(fillers);
        GameObject* a = GameObject::Create("A");
        a->AddComponent<CircleCollider2D>()->isTrigger = true;
        auto* near = a->AddComponent<StayCounter>();
        for (int i = 0; i < fillers; ++i) a->AddComponent<EnterCounter>();
        auto* far = a->AddComponent<StayCounter>();
        Ref<StayCounter> added;
        a->AddComponent<StayActor>()->act = [&](StayActor* s, Collider2D*) {
            added = s->gameObject()->AddComponent<StayCounter>();
        };
        GameObject* b = GameObject::Create("B");
        b->AddComponent<BoxCollider2D>();
        StepPhysics();  // enter
        StepPhysics();  // the actor adds a counter after itself: it hears this stay too
        EXPECT_EQ(near->stays, 1);
        EXPECT_EQ(far->stays, 1);
        ASSERT_TRUE(added);
        EXPECT_EQ(added->stays, 1);
        StepPhysics();
        EXPECT_EQ(near->stays, 2);
        EXPECT_EQ(far->stays, 2);
        EXPECT_EQ(added->stays, 2);
        // One removed from the front moves every handler up a place: each still hears it.
        Destroy(a->GetComponent<EnterCounter>());
        StepPhysics();  // gone at the end of this frame
        StepPhysics();
        EXPECT_EQ(near->stays, 4);
        EXPECT_EQ(far->stays, 4);
        EXPECT_EQ(added->stays, 4);
        DestroyImmediate(a);
        DestroyImmediate(b);
    }
}

// Pairs end two ways in one step: boxes that parted (the candidate goes) and shapes that no longer
// touch within their boxes (the candidate stays, tested again). Either way the exits go first, in
// pair order, then the enters and stays in pair order; the pair that parted can meet again.
TEST_F(Physics2DTest, ExitsOfPartedAndRetestedPairsGoFirstInPairOrder) {
    // "Enemy" meets "PlayerBody" but not itself: the boxes meet only the circle (radius 0.5).
    Make<CircleCollider2D>("A", {0, 0}, true, "PlayerBody");
    auto* b = Make<BoxCollider2D>("B", {0.3f, 0}, false, "Enemy");  // parts
    auto* c = Make<BoxCollider2D>("C", {0.9f, 0}, false, "Enemy");  // shrinks inside its box
    Make<BoxCollider2D>("D", {-0.3f, 0}, false, "Enemy");           // stays
    auto* e = Make<BoxCollider2D>("E", {0, 0.3f}, false, "Enemy");  // parts
    auto* f = Make<BoxCollider2D>("F", {20, 0}, false, "Enemy");    // comes in
    StepPhysics();
    EXPECT_EQ(Take().size(), 8u);
    EXPECT_EQ(Physics2D::Current()->pairCount(), 4u);

    b->transform().SetPosition({10, 0});
    c->size = {0.6f, 0.6f};  // 0.6 .. 1.2: clear of the circle, inside the old box
    e->transform().SetPosition({-10, 0});
    f->transform().SetPosition({0, -0.3f});
    StepPhysics();
    EXPECT_EQ(Take(),
              (Ev{"A.TriggerExit(B)", "B.TriggerExit(A)", "A.TriggerExit(C)", "C.TriggerExit(A)",
                  "A.TriggerExit(E)", "E.TriggerExit(A)", "A.TriggerStay(D)", "D.TriggerStay(A)",
                  "A.TriggerEnter(F)", "F.TriggerEnter(A)"}));
    EXPECT_EQ(Physics2D::Current()->pairCount(), 2u);

    b->transform().SetPosition({0.3f, 0});
    c->size = {1, 1};
    StepPhysics();
    EXPECT_EQ(Take(), (Ev{"A.TriggerEnter(B)", "B.TriggerEnter(A)", "A.TriggerEnter(C)",
                          "C.TriggerEnter(A)", "A.TriggerStay(D)", "D.TriggerStay(A)",
                          "A.TriggerStay(F)", "F.TriggerStay(A)"}));
}
