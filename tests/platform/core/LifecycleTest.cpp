#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/Recorder.h"
#include "platform/core/Log.h"

using namespace engine;
using enginetest::AddRecorder;
using enginetest::Recorder;
using enginetest::Take;
using Ev = std::vector<std::string>;

namespace {
struct LifecycleTest : ::testing::Test {
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        Take();
    }
    Runtime rt;
};

class Thrower : public Component {
public:
    void Update() override { throw std::runtime_error("boom"); }
};

class SelfDisabler : public Component {
public:
    GameObject* other = nullptr;
    void OnEnable() override {
        if (other) other->SetActive(false);
    }
};
}  // namespace

TEST_F(LifecycleTest, HooksRunInEngineOrderAcrossFrames) {
    auto* go = GameObject::Create("A");
    AddRecorder(go, "a");
    EXPECT_EQ(Take(), (Ev{"a.Awake", "a.OnEnable"}));  // synchronous inside AddComponent
    rt.Step(0.016f);
    EXPECT_EQ(Take(), (Ev{"a.Start", "a.Resume", "a.Update", "a.LateUpdate"}));
    rt.Step(0.016f);
    EXPECT_EQ(Take(), (Ev{"a.Update", "a.LateUpdate"}));
    Destroy(go);
    EXPECT_TRUE(Take().empty());  // deferred to the end of the frame
    rt.Step(0.016f);
    EXPECT_EQ(Take(), (Ev{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilFirstActivation) {
    auto* parent = GameObject::Create("P");
    parent->SetActive(false);
    auto* child = GameObject::Create("C", &parent->transform());
    AddRecorder(child, "c");
    rt.Step(0.016f);
    EXPECT_TRUE(Take().empty());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Ev{"c.Awake", "c.OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Ev{"c.OnDisable"}));
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Ev{"c.OnEnable"}));  // Awake only once
    rt.Step(0.016f);
    EXPECT_EQ(Take(), (Ev{"c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, SwitchedOffMidFrameSkipsUpdateAndComponentAddedMidFrameStartsNextFrame) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    AddRecorder(a, "a");
    AddRecorder(b, "b");
    rt.Step(0.016f);
    Take();

    // a's update switches b off and adds a recorder to a third object.
    struct Switcher : Component {
        GameObject* target = nullptr;
        GameObject* host = nullptr;
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            target->SetActive(false);
            AddRecorder(host, "n");
        }
    };
    auto* host = GameObject::Create("H");
    auto* sw = a->AddComponent<Switcher>();
    sw->target = b;
    sw->host = host;
    rt.Step(0.016f);  // Switcher is new: starts this frame, updates from this frame (started before
                      // Update)
    Ev ev = Take();
    EXPECT_NE(std::find(ev.begin(), ev.end(), "b.OnDisable"), ev.end());
    EXPECT_NE(std::find(ev.begin(), ev.end(), "n.Awake"), ev.end());
    // b was switched off before its update in that frame or after it; never after OnDisable.
    auto dis = std::find(ev.begin(), ev.end(), "b.OnDisable");
    EXPECT_EQ(std::find(dis, ev.end(), "b.Update"), ev.end());
    EXPECT_EQ(std::find(ev.begin(), ev.end(), "n.Update"), ev.end());  // starts next frame
    rt.Step(0.016f);
    ev = Take();
    EXPECT_EQ(ev.front(), "n.Start");
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "b.Update"), 0);
}

// The start queue: a component gone before its Start never starts; the others start in the
// order they were enabled, and one enabled by a Start starts in the same pass.
TEST_F(LifecycleTest, StartQueueSkipsTheDestroyedAndKeepsTheOrder) {
    struct Spawner : Component {
        std::function<void()> onStart, onUpdate;
        void Start() override {
            if (onStart) onStart();
        }
        void Update() override {
            if (onUpdate) onUpdate();
        }
    };
    std::vector<GameObject*> gos;
    for (int i = 0; i < 5; ++i) {
        gos.push_back(GameObject::Create("o" + std::to_string(i)));
        AddRecorder(gos.back(), "r" + std::to_string(i));
    }
    auto* spawner = GameObject::Create("S")->AddComponent<Spawner>();
    spawner->onStart = [] { AddRecorder(GameObject::Create("N"), "n"); };
    DestroyImmediate(gos[1]);
    DestroyImmediate(gos[3]);
    Take();
    rt.Step(0.016f);
    Ev ev = Take();
    Ev starts;
    for (const std::string& e : ev)
        if (e.ends_with(".Start")) starts.push_back(e);
    EXPECT_EQ(starts, (Ev{"r0.Start", "r2.Start", "r4.Start", "n.Start"}));

    // Made and destroyed within one frame's Update (shots, effects): never started, torn down
    // at the end of the frame.
    bool spawned = false;
    spawner->onUpdate = [&spawned] {
        if (std::exchange(spawned, true)) return;
        for (int i = 0; i < 3; ++i) {
            GameObject* go = GameObject::Create("shot");
            AddRecorder(go, "x" + std::to_string(i));
            Destroy(go);
        }
    };
    rt.Step(0.016f);
    rt.Step(0.016f);
    ev = Take();
    for (const char* x : {"x0", "x1", "x2"}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(std::count(ev.begin(), ev.end(), std::string(x) + ".Start"), 0);
        EXPECT_EQ(std::count(ev.begin(), ev.end(), std::string(x) + ".OnDestroy"), 1);
    }
}

// Roots destroyed together leave the scene in one pass: the others keep their order, and a
// destruction hook that walks the scene or moves another root being destroyed is safe.
TEST_F(LifecycleTest, RootsDestroyedTogetherLeaveTheOthersInOrder) {
    struct Mover : Component {
        GameObject* reparent = nullptr;
        GameObject* under = nullptr;
        GameObject* keep = nullptr;
        std::vector<std::string>* seen = nullptr;
        void OnDestroy() override {
            ForEachSceneObject([this](GameObject* g) { seen->push_back(g->name()); });
            reparent->transform().SetParent(&under->transform());
            DontDestroyOnLoad(keep);
        }
    };
    std::vector<GameObject*> roots;
    for (int i = 0; i < 8; ++i) roots.push_back(GameObject::Create("R" + std::to_string(i)));
    std::vector<std::string> seen;
    auto* m = roots[2]->AddComponent<Mover>();
    m->reparent = roots[4];
    m->under = roots[7];
    m->keep = roots[5];
    m->seen = &seen;
    rt.Step(0.016f);
    for (int i : {2, 4, 5, 6}) Destroy(roots[i]);
    rt.Step(0.016f);
    EXPECT_EQ(seen, (std::vector<std::string>{"R0", "R1", "R3", "R7"}))
        << "objects being destroyed are not walked";
    std::vector<std::string> left;
    for (GameObject* r : rt.activeScene().roots) left.push_back(r->name());
    EXPECT_EQ(left, (std::vector<std::string>{"R0", "R1", "R3", "R7"}));
    EXPECT_TRUE(rt.keepAliveScene().roots.empty());
    EXPECT_EQ(roots[7]->transform().childCount(), 0);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesButKeepsObjectActive) {
    auto* go = GameObject::Create("A");
    auto* r = AddRecorder(go, "a");
    rt.Step(0.016f);
    Take();
    r->SetEnabled(false);
    EXPECT_EQ(Take(), (Ev{"a.OnDisable"}));
    rt.Step(0.016f);
    EXPECT_TRUE(Take().empty());
    r->SetEnabled(true);
    EXPECT_EQ(Take(), (Ev{"a.OnEnable"}));
    EXPECT_TRUE(go->activeInHierarchy());
}

TEST_F(LifecycleTest, HookThatDeactivatesAnotherObjectDuringActivationIsSafe) {
    auto* victim = GameObject::Create("V");
    AddRecorder(victim, "v");
    auto* go = GameObject::Create("A");
    go->SetActive(false);
    go->AddComponent<SelfDisabler>()->other = victim;
    Take();
    go->SetActive(true);
    EXPECT_EQ(Take(), (Ev{"v.OnDisable"}));
    EXPECT_FALSE(victim->activeInHierarchy());
}

TEST_F(LifecycleTest, ExceptionInHookIsLoggedAndFrameGoesOn) {
    std::vector<std::string> logged;
    int id = Debug::AddLogListener([&](const std::string& m, const std::string&, LogType t) {
        if (t == LogType::Exception) logged.push_back(m);
    });
    auto* go = GameObject::Create("Bad");
    go->AddComponent<Thrower>();
    AddRecorder(GameObject::Create("Good"), "g");
    rt.Step(0.016f);
    rt.Step(0.016f);
    Debug::RemoveLogListener(id);
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_NE(logged[0].find("Thrower"), std::string::npos);
    EXPECT_NE(logged[0].find("boom"), std::string::npos);
    Ev ev = Take();
    EXPECT_EQ(std::count(ev.begin(), ev.end(), "g.Update"), 2);
}

TEST_F(LifecycleTest, RefReadsEmptyOnlyOnceDestroyTakesEffect) {
    auto* go = GameObject::Create("A");
    auto* r = AddRecorder(go, "a");
    auto* child = GameObject::Create("C", &go->transform());
    Ref<GameObject> refGo(go), refChild(child);
    Ref<Recorder> refComp(r);
    Destroy(go);
    EXPECT_TRUE(refGo);  // still there this frame
    rt.Step(0.016f);
    EXPECT_FALSE(refGo);
    EXPECT_FALSE(refChild);
    EXPECT_FALSE(refComp);
    EXPECT_EQ(refComp.get(), nullptr);
    EXPECT_THROW(refComp->updates++, MissingReferenceException);
    // A new object reusing the freed slot is not mistaken for the old one.
    auto* fresh = GameObject::Create("B");
    EXPECT_FALSE(refGo);
    EXPECT_TRUE(Ref<GameObject>(fresh));
}

TEST_F(LifecycleTest, DestroyComponentLeavesObject) {
    auto* go = GameObject::Create("A");
    auto* r = AddRecorder(go, "a");
    Ref<Recorder> ref(r);
    Destroy(r);
    rt.Step(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(Ref<GameObject>(go));
}

TEST_F(LifecycleTest, PauseAndQuitReachEveryLiveComponentIncludingInactive) {
    auto* a = GameObject::Create("A");
    AddRecorder(a, "a");
    auto* b = GameObject::Create("B");
    AddRecorder(b, "b");
    b->SetActive(false);
    rt.Step(0.016f);
    Take();
    rt.SendApplicationPause(true);
    Ev ev = Take();
    EXPECT_EQ(ev, (Ev{"a.Pause", "b.Pause"}));
    rt.Quit();
    EXPECT_EQ(Take(), (Ev{"a.Quit", "b.Quit"}));
    EXPECT_TRUE(rt.quitRequested());
}

TEST_F(LifecycleTest, FindObjectOfTypeSeesActiveObjectsOnly) {
    auto* a = GameObject::Create("A");
    auto* r = AddRecorder(a, "a");
    EXPECT_EQ(FindObjectOfType<Recorder>(), r);
    a->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    auto* b = GameObject::Create("B");
    auto* c = GameObject::Create("C", &b->transform());
    auto* rc = AddRecorder(c, "c");
    EXPECT_EQ(FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{rc}));
    EXPECT_EQ(FindObjectByPath("B/C"), c);
    EXPECT_EQ(FindObjectByPath("A"), nullptr);  // inactive

    // Pooled copies share a name: a switched-off one earlier among the siblings (a closed
    // popup) does not hide the active one, at any depth of the path.
    auto* popups = GameObject::Create("Popups");
    auto* closed = GameObject::Create("dialogue", &popups->transform());
    GameObject::Create("Box", &closed->transform());
    auto* open = GameObject::Create("dialogue", &popups->transform());
    auto* box = GameObject::Create("Box", &open->transform());
    closed->SetActive(false);
    EXPECT_EQ(FindObjectByPath("Popups/dialogue"), open);
    EXPECT_EQ(FindObjectByPath("Popups/dialogue/Box"), box);
    auto* empty = GameObject::Create("dialogue", &popups->transform());
    empty->transform().SetAsFirstSibling();  // active, but without the rest of the path
    EXPECT_EQ(FindObjectByPath("Popups/dialogue/Box"), box);
    open->SetActive(false);
    EXPECT_EQ(FindObjectByPath("Popups/dialogue/Box"), nullptr);
}

TEST_F(LifecycleTest, HierarchyLookupsAndSiblingOrder) {
    auto* root = GameObject::Create("Root");
    auto* panel = GameObject::Create("Panel", &root->transform());
    auto* title = GameObject::Create("Title", &panel->transform());
    auto* other = GameObject::Create("Other", &panel->transform());
    AddRecorder(root, "root");
    EXPECT_EQ(root->Find("Panel/Title"), title);
    EXPECT_EQ(title->GetComponentInParent<Recorder>(), root->GetComponent<Recorder>());
    EXPECT_EQ(other->transform().GetSiblingIndex(), 1);
    other->transform().SetAsFirstSibling();
    EXPECT_EQ(panel->transform().GetChild(0), &other->transform());
    EXPECT_EQ(title->Path(), "Root/Panel/Title");
    // Reparenting keeps the world position by default.
    panel->transform().SetLocalPosition({10, 0, 0});
    title->transform().SetLocalPosition({1, 2, 0});
    title->transform().SetParent(nullptr);
    EXPECT_EQ(title->transform().position(), (Vector3{11, 2, 0}));
}

namespace {
// Destroys `target` (its own object when null) at once from OnDestroy or the resume notice.
class ImmediateDestroyer : public Component {
public:
    bool onResume = false;
    GameObject* target = nullptr;
    void OnDestroy() override {
        if (!onResume) Fire();
    }
    void OnApplicationPause(bool paused) override {
        if (!paused && onResume) Fire();
    }
    void Fire() { DestroyImmediate(target ? target : gameObject()); }
};

// Moves its own object to the scene root, or switches `other` off, from OnEnable.
class ActivationMover : public Component {
public:
    GameObject* other = nullptr;
    void OnEnable() override {
        if (other)
            other->SetActive(false);
        else
            transform().SetParent(nullptr);
    }
};

struct WalkGuardTest : LifecycleTest {
    void SetUp() override {
        LifecycleTest::SetUp();
        listener =
            Debug::AddLogListener([this](const std::string& m, const std::string&, LogType t) {
                if (t == LogType::Error) errors.push_back(m);
            });
    }
    void TearDown() override { Debug::RemoveLogListener(listener); }
    int listener = 0;
    std::vector<std::string> errors;
};
}  // namespace

TEST_F(WalkGuardTest, ImmediateDestroyInsideAWalkOfTheSameTreeIsLoggedAndDeferred) {
    // Tree P > C, plus an unrelated U. Each case destroys P at once and, from inside that walk,
    // asks for another immediate destruction; the walk would step onto freed objects.
    struct Case {
        const char* name;
        const char* hookOn;  // "P" or "C": where the destroyer sits
        const char* target;  // what it destroys at once ("" for its own object)
        const char* walk;    // the walk named in the error
    };
    const Case cases[] = {
        {"own object from its OnDestroy", "P", "", "the destruction of 'P'"},
        {"parent from a child's OnDestroy", "C", "P", "the destruction of 'P'"},
        {"child from the parent's OnDestroy", "P", "C", "the destruction of 'P'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errors.clear();
        auto* p = GameObject::Create("P");
        auto* ch = GameObject::Create("C", &p->transform());
        AddRecorder(p, "p");
        AddRecorder(ch, "c");
        GameObject* host = std::string(c.hookOn) == "P" ? p : ch;
        auto* d = host->AddComponent<ImmediateDestroyer>();
        d->target = std::string(c.target) == "P" ? p : std::string(c.target) == "C" ? ch : nullptr;
        Ref<GameObject> pRef(p), cRef(ch);
        Take();
        DestroyImmediate(p);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(std::string("during ") + c.walk), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("destroyed at the end of the frame instead"), std::string::npos);
        rt.Step(0.016f);
        EXPECT_FALSE(pRef);
        EXPECT_FALSE(cRef);
        Ev ev = Take();
        EXPECT_EQ(std::count(ev.begin(), ev.end(), "p.OnDestroy"), 1);
        EXPECT_EQ(std::count(ev.begin(), ev.end(), "c.OnDestroy"), 1);
        EXPECT_EQ(errors.size(), 1u);
    }
}

TEST_F(WalkGuardTest, ImmediateDestroyOfAnotherTreeFromOnDestroyStillHappensAtOnce) {
    auto* p = GameObject::Create("P");
    auto* u = GameObject::Create("U");
    AddRecorder(u, "u");
    p->AddComponent<ImmediateDestroyer>()->target = u;
    Ref<GameObject> uRef(u);
    Take();
    DestroyImmediate(p);
    EXPECT_FALSE(uRef);
    EXPECT_EQ(Take(), (Ev{"u.OnDisable", "u.OnDestroy"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(WalkGuardTest, ImmediateDestroyFromTheFirstFrameResumeNoticeWaitsForTheWalk) {
    auto* a = GameObject::Create("A");
    auto* child = GameObject::Create("Child", &a->transform());
    AddRecorder(child, "child");
    a->AddComponent<ImmediateDestroyer>()->onResume = true;
    AddRecorder(GameObject::Create("B"), "b");
    Ref<GameObject> aRef(a);
    Take();
    rt.Step(0.016f);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("DestroyImmediate('A') during a walk over the scene objects"),
              std::string::npos)
        << errors[0];
    EXPECT_FALSE(aRef);
    Ev ev = Take();
    // The walk went on past A's tree (going, so skipped) to B; A's child went with A.
    EXPECT_EQ(std::find(ev.begin(), ev.end(), "child.Resume"), ev.end());
    EXPECT_NE(std::find(ev.begin(), ev.end(), "b.Resume"), ev.end());
    EXPECT_NE(std::find(ev.begin(), ev.end(), "child.OnDestroy"), ev.end());
}

TEST_F(WalkGuardTest, ActivationReachesEverySiblingWhenAHookMovesTheTree) {
    // The first child leaves its parent from OnEnable; the sibling after it is still switched on.
    auto* p = GameObject::Create("P");
    p->SetActive(false);
    auto* mover = GameObject::Create("Mover", &p->transform());
    mover->AddComponent<ActivationMover>();
    auto* next = GameObject::Create("Next", &p->transform());
    AddRecorder(next, "next");
    Take();
    p->SetActive(true);
    EXPECT_EQ(mover->transform().parent(), nullptr);
    EXPECT_TRUE(mover->activeInHierarchy());
    EXPECT_TRUE(next->activeInHierarchy());
    EXPECT_EQ(Take(), (Ev{"next.Awake", "next.OnEnable"}));

    // A child switching its parent off from OnEnable leaves the later siblings off too.
    auto* q = GameObject::Create("Q");
    q->SetActive(false);
    GameObject::Create("Switch", &q->transform())->AddComponent<ActivationMover>()->other = q;
    auto* late = GameObject::Create("Late", &q->transform());
    AddRecorder(late, "late");
    Take();
    q->SetActive(true);
    EXPECT_FALSE(q->activeSelf());
    EXPECT_FALSE(late->activeInHierarchy());
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(errors.empty());
}
