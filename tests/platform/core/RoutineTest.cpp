#include <gtest/gtest.h>

#include "platform/Recorder.h"
#include "platform/core/Log.h"

using namespace engine;

namespace {
struct Host : Component {
    std::vector<std::string> log;
};

struct RoutineTest : ::testing::Test {
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        go = GameObject::Create("Host");
        host = go->AddComponent<Host>();
    }
    void Frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) rt.Step(dt);
    }
    Runtime rt;
    GameObject* go = nullptr;
    Host* host = nullptr;
};

Routine Waits(Host* h, float s) {
    h->log.push_back("begin");
    co_await WaitForSeconds(s);
    h->log.push_back("scaled");
}
Routine WaitsReal(Host* h, float s) {
    co_await WaitForSecondsRealtime(s);
    h->log.push_back("real");
}
Routine Counter(Host* h, int* n) {
    for (;;) {
        ++*n;
        co_await NextFrame();
    }
    h->log.push_back("unreachable");
}
}  // namespace

TEST_F(RoutineTest, FirstStepRunsAtOnceAndEndedRoutineLeavesNoHandle) {
    auto instant = [](Host* h) -> Routine {
        h->log.push_back("ran");
        co_return;
    };
    Coroutine c = host->StartCoroutine(instant(host));
    EXPECT_EQ(host->log, (std::vector<std::string>{"ran"}));
    EXPECT_FALSE(c);
    Coroutine w = host->StartCoroutine(Waits(host, 1));
    EXPECT_TRUE(w);
    EXPECT_TRUE(rt.routines().IsRunning(w));
}

// Scaled waits stand still at time scale 0; real-time waits do not.
TEST_F(RoutineTest, ScaledAndRealWaitsAtTimeScaleOneAndZero) {
    struct Case {
        float scale;
        bool scaledDone, realDone;
    };
    for (Case c : {Case{1, true, true}, Case{0, false, true}}) {
        host->log.clear();
        Time::SetTimeScale(c.scale);
        host->StartCoroutine(Waits(host, 0.5f));
        host->StartCoroutine(WaitsReal(host, 0.5f));
        Frames(8);
        auto has = [&](const char* s) {
            return std::count(host->log.begin(), host->log.end(), s) == 1;
        };
        EXPECT_EQ(has("scaled"), c.scaledDone) << "scale " << c.scale;
        EXPECT_EQ(has("real"), c.realDone) << "scale " << c.scale;
        host->StopAllCoroutines();
    }
}

TEST_F(RoutineTest, WaitForSecondsResumesOnTheFrameTheTimeIsReached) {
    host->StartCoroutine(Waits(host, 0.3f));
    Frames(2);
    EXPECT_EQ(host->log.size(), 1u);
    Frames(1);  // 0.3 s reached (with float slack, within the next frame)
    Frames(1);
    EXPECT_EQ(host->log.back(), "scaled");
}

TEST_F(RoutineTest, NextFrameEndOfFrameFixedAndCondition) {
    std::vector<std::string>& log = host->log;
    struct Probe : Component {
        std::vector<std::string>* log;
        void Update() override { log->push_back("Update"); }
        void LateUpdate() override { log->push_back("LateUpdate"); }
    };
    auto* p = go->AddComponent<Probe>();
    p->log = &log;
    rt.Step(0.1f);
    log.clear();
    bool flag = false;
    auto r = [](std::vector<std::string>* l, bool* f) -> Routine {
        co_await NextFrame();
        l->push_back("next");
        co_await WaitForEndOfFrame();
        l->push_back("eof");
        co_await WaitForFixedUpdate();
        l->push_back("fixed");
        co_await WaitUntil([f] { return *f; });
        l->push_back("until");
    };
    host->StartCoroutine(r(&log, &flag));
    rt.Step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"Update", "next", "LateUpdate", "eof"}));
    log.clear();
    rt.Step(0.1f);
    EXPECT_EQ(log.front(), "fixed");  // fixed steps run before Update
    rt.Step(0.1f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "until"), 0);
    flag = true;
    rt.Step(0.1f);
    EXPECT_EQ(log.back(), "LateUpdate");
    EXPECT_EQ(std::count(log.begin(), log.end(), "until"), 1);
}

TEST_F(RoutineTest, NoFixedStepsAtTimeScaleZero) {
    Time::SetTimeScale(0);
    auto r = [](Host* h) -> Routine {
        co_await WaitForFixedUpdate();
        h->log.push_back("fixed");
    };
    host->StartCoroutine(r(host));
    Frames(10);
    EXPECT_TRUE(host->log.empty());
    Time::SetTimeScale(1);
    Frames(1);
    EXPECT_EQ(host->log.size(), 1u);
}

TEST_F(RoutineTest, WaitsForAnotherRoutineNestedOrByHandle) {
    auto inner = [](Host* h) -> Routine {
        h->log.push_back("inner start");
        co_await WaitForSeconds(0.2f);
        h->log.push_back("inner end");
    };
    auto outer = [inner](Host* h) -> Routine {
        co_await inner(h);
        h->log.push_back("outer after nested");
        Coroutine c = h->StartCoroutine(Waits(h, 0.2f));
        co_await WaitForRoutine(c);
        h->log.push_back("outer after handle");
    };
    host->StartCoroutine(outer(host));
    EXPECT_EQ(host->log, (std::vector<std::string>{"inner start"}));
    Frames(10);
    EXPECT_EQ(host->log, (std::vector<std::string>{"inner start", "inner end", "outer after nested",
                                                   "begin", "scaled", "outer after handle"}));
}

// A nested routine belongs to the routine awaiting it: stopping that one by handle stops the
// whole chain, while a routine awaited only by handle goes on.
TEST_F(RoutineTest, StoppingARoutineStopsTheNestedRoutinesItAwaitsButNotOneAwaitedByHandle) {
    int inner = 0, innermost = 0, byHandle = 0;
    auto deepest = [](int* n) -> Routine {
        for (;;) {
            ++*n;
            co_await NextFrame();
        }
    };
    auto middle = [deepest](int* n, int* m) -> Routine {
        ++*n;
        co_await deepest(m);
    };
    auto outer = [middle](int* n, int* m) -> Routine { co_await middle(n, m); };
    Coroutine chain = host->StartCoroutine(outer(&inner, &innermost));
    auto waiter = [](Host* h, int* n) -> Routine {
        Coroutine other = h->StartCoroutine(Counter(h, n));
        co_await WaitForRoutine(other);
    };
    Coroutine watching = host->StartCoroutine(waiter(host, &byHandle));
    EXPECT_EQ(rt.routines().LiveCount(), 5u);
    Frames(2);
    host->StopCoroutine(chain);
    host->StopCoroutine(watching);
    EXPECT_EQ(rt.routines().LiveCount(), 1u) << "only the routine awaited by handle is left";
    Frames(3);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(innermost, 3) << "first step and two frames, then stopped with its chain";
    EXPECT_EQ(byHandle, 6);
}

TEST_F(RoutineTest, DeactivationAndDestroyStopRoutinesButDisablingComponentDoesNot) {
    int n = 0;
    host->StartCoroutine(Counter(host, &n));
    Frames(2);
    EXPECT_EQ(n, 3);
    host->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(n, 5);  // a disabled component's routines go on
    host->SetEnabled(true);
    go->SetActive(false);
    Frames(2);
    EXPECT_EQ(n, 5);
    go->SetActive(true);  // a stopped routine does not come back
    Frames(2);
    EXPECT_EQ(n, 5);
    host->StartCoroutine(Counter(host, &n));
    Destroy(go);
    Frames(3);
    EXPECT_EQ(n, 7);  // first step, then one resume in the destroy frame
    EXPECT_EQ(rt.routines().LiveCount(), 0u);
}

TEST_F(RoutineTest, StoppingItselfInsideItsStepAndStartingNestedIsSafe) {
    Coroutine self;
    int after = 0;
    auto r = [](Host* h, Coroutine* me, int* after) -> Routine {
        co_await NextFrame();
        h->StopCoroutine(*me);
        // Restart from inside: the new routine's first step runs here, nested.
        h->StartCoroutine(Waits(h, 0.1f));
        ++*after;  // the stopped routine still finishes this step
        co_await NextFrame();
        ++*after;  // ...and never resumes
    };
    self = host->StartCoroutine(r(host, &self, &after));
    Frames(5);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"begin", "scaled"}));
}

TEST_F(RoutineTest, InvokeRunsAfterDelayUnlessCancelled) {
    int fired = 0;
    host->Invoke("A", 0.25f, [&] { ++fired; });
    host->Invoke("B", 0.25f, [&] { fired += 10; });
    EXPECT_TRUE(host->IsInvoking("B"));
    host->CancelInvoke("B");
    EXPECT_FALSE(host->IsInvoking("B"));
    Frames(5);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(host->IsInvoking("A"));
}

TEST_F(RoutineTest, ExceptionInRoutineIsLoggedAndEndsOnlyThatRoutine) {
    int exceptions = 0;
    int id = Debug::AddLogListener([&](const std::string&, const std::string&, LogType t) {
        exceptions += t == LogType::Exception;
    });
    auto bad = [](Host*) -> Routine {
        co_await NextFrame();
        throw std::runtime_error("bad routine");
    };
    int n = 0;
    host->StartCoroutine(bad(host));
    host->StartCoroutine(Counter(host, &n));
    Frames(3);
    Debug::RemoveLogListener(id);
    EXPECT_EQ(exceptions, 1);
    EXPECT_EQ(n, 4);
}

namespace {
/// Waits `count` times `seconds` (of the real-time clock with `real`), noting each wake time.
Routine Repeats(std::vector<double>* woke, float seconds, int count, bool real = false) {
    for (int i = 0; i < count; ++i) {
        if (real)
            co_await WaitForSecondsRealtime(seconds);
        else
            co_await WaitForSeconds(seconds);
        woke->push_back(real ? Time::State().realtimeSinceStartup : Time::State().time);
    }
}
}  // namespace

// Intervals that are no whole number of frames: the twentieth wait of 0.6 s and the fourth of
// 3 s end on the same frame, the one at 12 s, at any frame rate and on either clock.
TEST_F(RoutineTest, RepeatedWaitsKeepTheirPaceAtAnyFrameRate) {
    for (bool real : {false, true})
        for (int fps : {60, 64, 144}) {
            std::vector<double> fast, slow;
            host->StartCoroutine(Repeats(&fast, 0.6f, 20, real));
            host->StartCoroutine(Repeats(&slow, 3.0f, 4, real));
            const double start = real ? Time::State().realtimeSinceStartup : Time::State().time;
            const float dt = 1.f / static_cast<float>(fps);
            Frames(fps * 13, dt);
            ASSERT_EQ(fast.size(), 20u) << fps;
            ASSERT_EQ(slow.size(), 4u) << fps;
            EXPECT_EQ(fast.back(), slow.back()) << fps << (real ? " real" : " scaled");
            EXPECT_GE(fast.back() - start, 12.0 - 1e-4) << fps;
            EXPECT_LT(fast.back() - start, 12.0 + dt) << fps << (real ? " real" : " scaled");
            // Each wake lands on the first frame at or after its own share of the time.
            for (size_t i = 0; i < fast.size(); ++i)
                EXPECT_LT(fast[i] - start, 0.6 * static_cast<double>(i + 1) + dt)
                    << fps << " " << i;
            host->StopAllCoroutines();
        }
}

// Waits shorter than a frame wake once a frame and leave no debt: the wait after them is whole.
TEST_F(RoutineTest, ShortWaitsCannotCutTheNextWaitShort) {
    double before = 0, after = 0;
    auto routine = [](double* before, double* after) -> Routine {
        for (int i = 0; i < 30; ++i) co_await WaitForSeconds(0.001f);
        *before = Time::State().time;
        co_await WaitForSeconds(1.0f);
        *after = Time::State().time;
    };
    host->StartCoroutine(routine(&before, &after));
    const float dt = 1.f / 60;
    Frames(120, dt);
    ASSERT_GT(after, 0);
    EXPECT_GE(after - before, 1.0 - dt - 1e-4) << "at most the frame the last short wait overran";
}

// The frame's end runs its routines in the order they were started, whatever the order they
// began to wait in; one stopped or gone to another wait is not run, and one that begins to wait
// while the frame ends waits for the next frame's end.
TEST_F(RoutineTest, EndOfFrameRunsInStartOrderOnlyThoseStillWaiting) {
    std::vector<std::string>& log = host->log;
    // `late` waits one frame first, so it begins waiting for the end after the others do.
    auto eof = [](std::vector<std::string>* l, const char* name, bool late) -> Routine {
        if (late) co_await NextFrame();
        for (int i = 0; i < 2; ++i) {
            co_await WaitForEndOfFrame();
            l->push_back(name);
        }
    };
    auto switches = [](std::vector<std::string>* l) -> Routine {
        co_await WaitForEndOfFrame();
        l->push_back("switch");
        co_await WaitForSeconds(10);
        co_await WaitForEndOfFrame();
        l->push_back("switch again");
    };
    host->StartCoroutine(eof(&log, "a", true));
    Coroutine b = host->StartCoroutine(eof(&log, "b", false));
    host->StartCoroutine(switches(&log));
    host->StartCoroutine(eof(&log, "c", false));
    // Started at the frame's end: its first wait is for the next one.
    struct Starter : Component {
        std::vector<std::string>* log;
        bool started = false;
        Routine Late() {
            co_await WaitForEndOfFrame();
            log->push_back("started late");
        }
        Routine Start2() {
            co_await WaitForEndOfFrame();
            if (!started) StartCoroutine(Late());
            started = true;
        }
    };
    auto* starter = go->AddComponent<Starter>();
    starter->log = &log;
    starter->StartCoroutine(starter->Start2());
    rt.Step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "switch", "c"}));
    log.clear();
    host->StopCoroutine(b);
    rt.Step(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "started late"}));
}
