// Contact notices of the 2D physics: enter / stay / exit across steps, switching, destruction,
// the layer matrix and the trigger rule.
#include <gtest/gtest.h>

#include <functional>
#include <string>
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
    std::function<void(Collider2D*)> onTriggerEnter;
    Collision2D lastCollision;
    void OnTriggerEnter2D(Collider2D* o) override {
        Add("TriggerEnter", o);
        if (onTriggerEnter) onTriggerEnter(o);
    }
    void OnTriggerStay2D(Collider2D* o) override { Add("TriggerStay", o); }
    void OnTriggerExit2D(Collider2D* o) override { Add("TriggerExit", o); }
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
        {"layer moved out of the matrix",
         {0, 0},
         {none,
          [](CircleCollider2D* a, BoxCollider2D* b) {
              a->gameObject()->SetLayer(LayerMask::NameToLayer("Player"));
              b->gameObject()->SetLayer(LayerMask::NameToLayer("Player"));
          }},
         {enter, exit}},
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
