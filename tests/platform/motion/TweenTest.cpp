#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/motion/Tweens.h"

using namespace engine;

namespace {
// Coarse on purpose of the arithmetic: five frames are 0.5 s, half of a one-second tween.
constexpr float kTweenDt = 0.1f;

// Stands in for any component with a colour (sprite renderer, image, text).
class Tinted : public Component {
public:
    // The Color and Fade shortcuts reach the component through this getter and setter pair, so
    // both names must stay as they are.
    engine::Color color() const { return c_; }
    void SetColor(engine::Color c) { c_ = c; }

private:
    engine::Color c_ = engine::Color::white();
};
// Stands in for group alpha.
class Group : public Component {
public:
    // With alpha() and SetAlpha() present, Fade tweens the alpha directly instead of going through
    // a colour.
    float alpha() const { return a_; }
    void SetAlpha(float a) { a_ = a; }

private:
    float a_ = 1;
};
// Stands in for a rect transform.
class Rect2 : public Component {
public:
    Vector2 anchoredPosition() const { return p_; }
    void SetAnchoredPosition(Vector2 p) { p_ = p; }

private:
    Vector2 p_;
};

struct TweenTest : ::testing::Test {
    Runtime rt;
    GameObject* go = GameObject::Create("T");
    // Refers into go, so it must be declared after it and must not be used once a test has
    // destroyed the object.
    Transform& tr = go->transform();
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Step(kTweenDt);
    }
};
}  // namespace

TEST(Ease, KnownValuesAtStartMiddleEnd) {
    struct Case {
        Ease e;
        float mid;
    };
    // Values at t = 0.5. InQuad gives 0.5 squared = 0.25 and OutQuad mirrors it as 1 - 0.25 =
    // 0.75; the InOut curves cross at 0.5. Back and Elastic leave the 0 to 1 range on the way.
    // Unset gives the same 0.75 as OutQuad.
    const Case cases[] = {
        {Ease::Linear, 0.5f},       {Ease::InSine, 0.292893f},     {Ease::OutSine, 0.707107f},
        {Ease::InOutSine, 0.5f},    {Ease::InQuad, 0.25f},         {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},    {Ease::InCubic, 0.125f},       {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},   {Ease::InQuart, 0.0625f},      {Ease::OutQuart, 0.9375f},
        {Ease::InOutQuart, 0.5f},   {Ease::InQuint, 0.03125f},     {Ease::OutQuint, 0.96875f},
        {Ease::InOutQuint, 0.5f},   {Ease::InExpo, 0.03125f},      {Ease::OutExpo, 0.96875f},
        {Ease::InOutExpo, 0.5f},    {Ease::InCirc, 0.133975f},     {Ease::OutCirc, 0.866025f},
        {Ease::InOutCirc, 0.5f},    {Ease::InBack, -0.0876975f},   {Ease::OutBack, 1.0876975f},
        {Ease::InOutBack, 0.5f},    {Ease::InElastic, -0.015625f}, {Ease::OutElastic, 1.015625f},
        {Ease::InOutElastic, 0.5f}, {Ease::InBounce, 0.234375f},   {Ease::OutBounce, 0.765625f},
        {Ease::InOutBounce, 0.5f},  {Ease::Unset, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.e)));
        // Even curves that overshoot must hit 0 and 1 at the ends, or a tween would start or
        // finish off its mark.
        EXPECT_FLOAT_EQ(Evaluate(c.e, 0), 0);
        EXPECT_NEAR(Evaluate(c.e, 0.5f), c.mid, 1e-5);
        EXPECT_FLOAT_EQ(Evaluate(c.e, 1), 1);
    }
}

TEST(Ease, NamesRoundTrip) {
    Ease e{};
    // Lower case is accepted for InOutQuad, so matching ignores case; an unknown name returns
    // false.
    EXPECT_TRUE(ParseEase("inoutquad", e));
    EXPECT_EQ(e, Ease::InOutQuad);
    EXPECT_FALSE(ParseEase("wobble", e));
}

TEST_F(TweenTest, MovesToTheEndAndCompletesOnce) {
    int done = 0;
    Tweens::LocalMove(tr, {2, 4, 0}, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Frames(5);
    EXPECT_NEAR(tr.localPosition().x, 1.f, 1e-4);
    EXPECT_NEAR(tr.localPosition().y, 2.f, 1e-4);
    // Five of these frames fall after the end, which would expose a second completion call.
    Frames(10);
    EXPECT_EQ(tr.localPosition(), Vector3(2, 4, 0));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Each axis tween writes its own coordinate. After half the time Linear stands at 0.5 and InQuad
// at 0.25, and neither undoes the other.
TEST_F(TweenTest, AxisTweensRunSideBySideWithOwnEases) {
    Tweens::LocalMoveX(tr, 1.f, 1.f).SetEase(Ease::Linear);
    Tweens::LocalMoveY(tr, 1.f, 1.f).SetEase(Ease::InQuad);
    Frames(5);
    EXPECT_NEAR(tr.localPosition().x, 0.5f, 1e-4);
    EXPECT_NEAR(tr.localPosition().y, 0.25f, 1e-4);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    tr.SetLocalPosition({1, 1, 0});
    Tweens::LocalMoveY(tr, 2.f, 0.5f).SetRelative();
    Frames(6);
    // The start of 1 plus the offset of 2 gives 3; taken as an absolute end it would be 2.
    EXPECT_FLOAT_EQ(tr.localPosition().y, 3.f);
}

TEST_F(TweenTest, LoopsAndYoyoEndWhereTheyShould) {
    struct Case {
        int loops;
        LoopType type;
        float end;
    };
    // A yoyo with an even number of passes ends at the start value, one with an odd number at the
    // end value. Restart ends at the end value.
    for (Case c : {Case{3, LoopType::Restart, 1.f}, Case{2, LoopType::Yoyo, 0.f},
                   Case{3, LoopType::Yoyo, 1.f}}) {
        tr.SetLocalScale({0, 0, 0});
        int done = 0;
        Tween t = Tweens::Scale(tr, 1.f, 1.f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        t.OnComplete([&] { ++done; });
        Frames(12);  // 0.2 s into the second pass
        // The second pass has run for 0.2 s: Restart has climbed again to 0.2, while Yoyo has come
        // down from 1 to 0.8.
        EXPECT_NEAR(tr.localScale().x, c.type == LoopType::Yoyo ? 0.8f : 0.2f, 1e-4);
        EXPECT_TRUE(t.IsActive());
        // Adds 2 or 3 s to the 1.2 s already run, enough to finish each case.
        Frames(10 * c.loops);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(done, 1);
        EXPECT_FLOAT_EQ(tr.localScale().x, c.end);
    }
}

TEST_F(TweenTest, EndlessYoyoKeepsGoing) {
    Tween t = Tweens::LocalMoveX(tr, 1.f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Frames(1000);
    EXPECT_TRUE(t.IsActive());
    // The tolerance allows for rounding built up over a thousand float steps.
    EXPECT_NEAR(tr.localPosition().x, 0.f, 1e-3);  // 100 s = 200 passes: back at the start
}

TEST_F(TweenTest, DelayThenStartThenComplete) {
    std::vector<std::string> log;
    tr.SetLocalPosition({5, 0, 0});
    // Delay and duration add up to 0.7 s. The fifth step crosses 0.5 s and the seventh reaches 0.7
    // s; as the count is 0 during the first step, the log shows frames 4 and 6.
    Tween t = Tweens::LocalMoveX(tr, 6.f, 0.2f).SetDelay(0.5f);
    t.OnStart([&] { log.push_back("start@" + std::to_string(Time::frameCount())); });
    t.OnComplete([&] { log.push_back("complete@" + std::to_string(Time::frameCount())); });
    tr.SetLocalPosition({0, 0, 0});  // the start value is read after the delay
    Frames(4);
    EXPECT_TRUE(log.empty());
    // A waiting tween is active but not yet playing.
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    Frames(4);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "start@4");
    EXPECT_EQ(log[1], "complete@6");
    EXPECT_FLOAT_EQ(tr.localPosition().x, 6.f);
}

TEST_F(TweenTest, KillStopsWhereItIsCompleteJumpsToTheEnd) {
    int done = 0;
    Tween a = Tweens::LocalMoveX(tr, 10.f, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Frames(3);
    // Kill leaves x at 3 after three of ten frames and skips the completion callback.
    a.Kill();
    Frames(3);
    EXPECT_NEAR(tr.localPosition().x, 3.f, 1e-4);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(a.IsActive());

    Tween b = Tweens::LocalMoveY(tr, 7.f, 1.f).OnComplete([&] { ++done; });
    // Complete writes the end value and calls the callback at once, with no frame in between.
    b.Complete();  // before it even started
    EXPECT_FLOAT_EQ(tr.localPosition().y, 7.f);
    EXPECT_EQ(done, 1);
    b.Complete();  // stale handle: nothing
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, KillByTargetReachesOnlyThatTarget) {
    GameObject* other = GameObject::Create("O");
    int done = 0;
    Tweens::LocalMoveX(tr, 1.f, 1.f).OnComplete([&] { ++done; });
    Tweens::Scale(tr, 2.f, 1.f);
    Tween keep = Tweens::LocalMoveX(other->transform(), 1.f, 1.f);
    // The second argument asks for completion, so both tweens jump to their ends before they go.
    // The count is 2, but done is 1 because only the move has a callback.
    EXPECT_EQ(Tweens::Kill(&tr, true), 2);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(tr.localScale().x, 2.f);
    EXPECT_TRUE(keep.IsActive());
    EXPECT_EQ(Tweens::Kill(other), 1);  // the object reaches its transform's tweens
    EXPECT_FALSE(keep.IsActive());
}

TEST_F(TweenTest, TimeScaleZeroStopsScaledTweensOnly) {
    GameObject* b = GameObject::Create("B");
    // SetUpdate(true) makes a tween run on real time, and false ties it to the time scale.
    Tween scaled = Tweens::LocalMoveX(tr, 1.f, 0.5f).SetUpdate(false);
    Tween real = Tweens::LocalMoveX(b->transform(), 1.f, 0.5f).SetUpdate(true);
    Time::SetTimeScale(0);
    // One second of real time, twice what the unscaled tween needs.
    Frames(10);
    EXPECT_FLOAT_EQ(tr.localPosition().x, 0.f);
    EXPECT_TRUE(scaled.IsActive());
    EXPECT_FLOAT_EQ(b->transform().localPosition().x, 1.f);
    EXPECT_FALSE(real.IsActive());
}

TEST_F(TweenTest, DefaultModeAppliesToNewTweensOnly) {
    GameObject* b = GameObject::Create("B");
    Tween before = Tweens::LocalMoveX(tr, 1.f, 0.5f);
    // The default is taken when a tween is created: the one made before this keeps scaled time,
    // and the one made after keeps real time even though the default is switched back.
    Tweens::SetDefaultIgnoreTimeScale(true);
    Tween after = Tweens::LocalMoveX(b->transform(), 1.f, 0.5f);
    Tweens::SetDefaultIgnoreTimeScale(false);
    Time::SetTimeScale(0);
    Frames(10);
    EXPECT_TRUE(before.IsActive());
    EXPECT_FALSE(after.IsActive());
    EXPECT_FLOAT_EQ(b->transform().localPosition().x, 1.f);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenQuietly) {
    int done = 0;
    auto* tint = go->AddComponent<Tinted>();
    Tween a = Tweens::LocalMoveX(tr, 1.f, 1.f).OnComplete([&] { ++done; });
    Tween b = Tweens::Fade(tint, 0.f, 1.f).OnComplete([&] { ++done; });
    Frames(2);
    Destroy(go);
    // Two seconds pass, twice the tweens' length, so a completion callback would have had its
    // chance to run.
    Frames(20);  // under the sanitizer build a touch of the freed object would fail here
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    EXPECT_EQ(done, 0);
}

TEST_F(TweenTest, ColourAlphaAndRectShortcuts) {
    auto* tint = go->AddComponent<Tinted>();
    auto* group = go->AddComponent<Group>();
    auto* rect = go->AddComponent<Rect2>();
    Tweens::Color(tint, engine::Color(0, 0, 1, 1), 0.5f);
    Tweens::Fade(group, 0.f, 0.5f);
    Tweens::AnchorPos(rect, {10, -20}, 0.5f);
    Frames(6);
    EXPECT_EQ(tint->color(), engine::Color(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(10, -20));
    Tweens::Fade(tint, 0.25f, 0.5f);  // colour kept, alpha tweened
    Frames(6);
    EXPECT_EQ(tint->color(), engine::Color(0, 0, 1, 0.25f));
}

TEST_F(TweenTest, ValueTweenThroughGetterAndSetter) {
    float limit = -5;
    Tween t = Tweens::To([&] { return limit; }, [&](float v) { limit = v; }, 5.f, 0.5f)
                  .SetEase(Ease::Linear);
    Frames(3);
    // After 0.3 of 0.5 s, 60 percent of the way from -5 to 5 gives 1.
    EXPECT_NEAR(limit, 1.f, 1e-4);
    Frames(3);
    EXPECT_FLOAT_EQ(limit, 5.f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ValueTweenTiedToAnObjectStopsWithIt) {
    float v = 0;
    // The lambdas touch only a local value, so SetTarget is what ties this tween's life to the
    // object.
    Tween t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.f, 1.f).SetTarget(go);
    Frames(1);
    Destroy(go);
    Frames(2);
    // Taken two frames after Destroy, when the tween must already have stopped; later frames may
    // not change it.
    float held = v;
    Frames(10);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(v, held);
}

TEST_F(TweenTest, SequenceRunsAppendJoinInsertAndCallbacksInOrder) {
    std::vector<std::string> log;
    // Timeline: up and scale from 0 to 0.5 s, "top" at 0.5, down from 0.5 to 1.0, then the
    // interval until 1.3. The x move is inserted at 0.2 and ends at 0.3 without shifting what is
    // appended after it.
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveY(tr, 1.f, 0.5f).OnComplete([&] { log.push_back("up"); }))
        .Join(Tweens::Scale(tr, 2.f, 0.5f))
        .AppendCallback([&] { log.push_back("top"); })
        .Append(Tweens::LocalMoveY(tr, 0.f, 0.5f).OnComplete([&] { log.push_back("down"); }))
        .Insert(0.2f, Tweens::LocalMoveX(tr, 3.f, 0.1f))
        .AppendInterval(0.3f);
    s.OnComplete([&] { log.push_back("end"); });
    Frames(5);
    EXPECT_FLOAT_EQ(tr.localPosition().y, 1.f);
    EXPECT_FLOAT_EQ(tr.localScale().x, 2.f);
    EXPECT_FLOAT_EQ(tr.localPosition().x, 3.f);
    Frames(5);
    EXPECT_FLOAT_EQ(tr.localPosition().y, 0.f);
    EXPECT_TRUE(s.IsActive());  // the interval
    // Reaches 1.4 s, past the end of the interval at 1.3, so "end" comes last.
    Frames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"up", "top", "down", "end"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, RestartingSequenceReplaysFromTheStart) {
    int tops = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveY(tr, 1.f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++tops; })
        .Append(Tweens::LocalMoveY(tr, 0.f, 0.5f).SetEase(Ease::Linear));
    s.SetLoops(2);
    Frames(12);  // 0.2 s into the second pass, going up again
    // A round lasts 1 s, since callbacks take no time. At 0.2 s into the second, the 0.5 s climb
    // has covered 0.2 / 0.5 = 0.4.
    EXPECT_NEAR(tr.localPosition().y, 0.4f, 1e-4);
    Frames(10);
    EXPECT_EQ(tops, 2);
    EXPECT_FALSE(s.IsActive());
}

// A sequence's callback with a large closure is called on each round; one that kills its own
// sequence ends it there, and the next sequence in its slot keeps its own callback.
TEST_F(TweenTest, SequenceCallbacksSurviveRoundsAndTheirOwnKill) {
    std::array<int, 8> big{};  // more than the handle holds in place
    int calls = 0;
    Sequence s = Tweens::NewSequence();
    // big[0] is 0, so each round adds exactly 1. Capturing the array by value is what makes the
    // closure large.
    s.AppendInterval(0.25f).AppendCallback([&, big] { calls += 1 + big[0]; }).AppendInterval(0.25f);
    s.SetLoops(3);
    // Three rounds of 0.5 s end at 1.5 s, within these 2 s.
    Frames(20);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(s.IsActive());

    int ends = 0, later = 0;
    Sequence killer = Tweens::NewSequence();
    killer.AppendInterval(0.25f)
        .AppendCallback([&, big] {
            ++ends;
            // The kill happens while this closure is still running, and the captures are used
            // again on the next line, so the closure has to stay alive until it returns.
            killer.Kill();
            Tweens::NewSequence().AppendInterval(0.25f).AppendCallback([&] { ++later; });
        })
        .AppendInterval(0.25f);
    killer.SetLoops(3);
    Frames(20);
    // One call despite three loops, as the kill cancels the remaining rounds; the sequence started
    // inside the callback still runs its own.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(later, 1);
    EXPECT_FALSE(killer.IsActive());
}

TEST_F(TweenTest, YoyoSequencePlaysBackwards) {
    int tops = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::LocalMoveY(tr, 1.f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++tops; })
        .Append(Tweens::LocalMoveX(tr, 2.f, 0.5f).SetEase(Ease::Linear));
    s.SetLoops(2, LoopType::Yoyo);
    Frames(13);  // 0.3 s into the backward pass: x on its way back, y still up
    // Played backwards, the x move comes first: 0.3 of its 0.5 s is undone, leaving 2 x 0.4 = 0.8.
    // The y move is undone only after that.
    EXPECT_NEAR(tr.localPosition().x, 0.8f, 1e-4);
    EXPECT_FLOAT_EQ(tr.localPosition().y, 1.f);
    Frames(7);
    EXPECT_FLOAT_EQ(tr.localPosition().x, 0.f);
    EXPECT_NEAR(tr.localPosition().y, 0.f, 1e-5);
    // The callback fires on the forward pass and not again on the way back.
    EXPECT_EQ(tops, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, ShakeReturnsToRest) {
    tr.SetLocalPosition({2, 3, 0});
    Tween t = Tweens::ShakePosition(tr, 0.5f, {1, 0, 0});
    float maxOff = 0;
    // Four frames stay inside the 0.5 s shake, so the offset is sampled while it is moving.
    for (int i = 0; i < 4; ++i) {
        rt.Step(kTweenDt);
        maxOff = std::max(maxOff, std::abs(tr.localPosition().x - 2));
        EXPECT_FLOAT_EQ(tr.localPosition().y, 3.f);  // no strength on y
    }
    EXPECT_GT(maxOff, 0.05f);
    Frames(2);
    EXPECT_FALSE(t.IsActive());
    // An exact comparison: the shake must restore the rest position itself, not something close to
    // it.
    EXPECT_EQ(tr.localPosition(), Vector3(2, 3, 0));
}

TEST_F(TweenTest, CallbacksMayStartTweensAndKillOthers) {
    Tween other = Tweens::Scale(tr, 3.f, 5.f);
    Tween next;
    // Lasts a single frame, so its callback kills one tween and starts another while the engine is
    // in the middle of its update.
    Tweens::LocalMoveX(tr, 1.f, 0.1f).OnComplete([&] {
        other.Kill();
        next = Tweens::LocalMoveX(tr, 0.f, 0.1f);
    });
    Frames(1);
    EXPECT_FALSE(other.IsActive());
    EXPECT_TRUE(next.IsActive());
    EXPECT_FLOAT_EQ(tr.localPosition().x, 1.f);  // the new tween waits for the next frame
    Frames(2);
    EXPECT_FLOAT_EQ(tr.localPosition().x, 0.f);
}

TEST_F(TweenTest, RecordsAreReusedWithoutStaleHandlesWakingUp) {
    Tween first = Tweens::LocalMoveX(tr, 1.f, 0.1f);
    // The 0.1 s tween is over after this, which frees its record before the second tween is
    // created.
    Frames(2);
    Tween second = Tweens::LocalMoveX(tr, 2.f, 1.f);
    EXPECT_FALSE(first.IsActive());
    first.Kill();  // must not reach the record's new owner
    EXPECT_TRUE(second.IsActive());
}
