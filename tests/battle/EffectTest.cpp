// The pooled effects: starts and completions, reuse mid-flight, time-outs of effects missing a
// part, the sprite animation's two ways to end, the tweens with the caller's offsets, the hit
// effect's three parts and colours, and the segment gauge.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/Effect.h"
#include "battle/EffectSpriteAnimation.h"
#include "battle/EffectTween.h"
#include "battle/GaugeObject.h"
#include "battle/HitEffect.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "platform/core/Transform.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace vosk::test {
namespace {

// The shared pattern is Make() for a hidden effect, its parts and tween data filled in, Init()
// with a counting completion, then Run() for a stretch of play. The counters show both that a
// completion came and that it came once.
class EffectTest : public BattleTest {
protected:
    template <class T>
    T* Make(const char* name) {
        auto* go = engine::GameObject::Create(name, &field->transform());
        // The object is hidden before the component is added, so the effect stays idle while a
        // test fills in its fields. Init() shows it.
        go->SetActive(false);
        return go->AddComponent<T>();
    }
    /// A counting completion.
    EffectCompleteAction Count(int& n) {
        // The counter is captured by reference, so it has to outlive every call the effect may
        // still make.
        return [&n] { ++n; };
    }
    /// An animation of `frames` frames at 10 a second.
    static UI2DSpriteAnimation* Anim(engine::GameObject* go, int frames, bool loop) {
        go->AddComponent<engine::SpriteRenderer>();
        auto* a = go->AddComponent<UI2DSpriteAnimation>();
        a->frames = engine::Sprite::LoadFrames("Graphics/Effect/hit");
        // The loaded hit frames are cut to the wanted number, which fixes the playing time: 3
        // frames at 10 a second last 0.3 s.
        a->frames.resize(frames);
        a->framerate = 10;
        a->loop = loop;
        a->ignoreTimeScale = false;
        return a;
    }
    // Sets a linear tween of one second, so that the end times can be worked out by hand. It
    // returns the effect to let Make() and the setup stand in one expression, and it must run
    // before Init(), which reads these values.
    static EffectTween* Tween(EffectTween* e, TweenType type, engine::Vector3 from,
                              engine::Vector3 to) {
        e->tweenData.type = type;
        e->tweenData.initValue = from;
        e->tweenData.finishValue = to;
        e->tweenData.initDuration = 1;
        e->tweenData.initEase = engine::Ease::Linear;
        return e;
    }
};

TEST_F(EffectTest, AHitEffectWithoutPartsCompletesInsideItsStart) {
    auto* hit = Make<HitEffect>("hit");
    int done = 0;
    // With no bloods, no animation and no colours there is nothing to wait for, so the callback
    // runs before Init() returns. No frame is stepped before the check.
    hit->Init({1, 2, 0}, {1, 2, 0}, Count(done));
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(hit->gameObject()->activeSelf()) << "completion hides it";
    EXPECT_EQ(hit->transform().position(), (engine::Vector3{1, 2, 0}));
}

TEST_F(EffectTest, AHitEffectWaitsForItsBloodsItsAnimationAndItsWholeBlink) {
    auto* hit = Make<HitEffect>("hit");
    hit->frameColors = {{1, 1, 1, 1}, {1, 1, 1, 0.5f}, {1, 1, 1, 0}};
    // Despite its name the value is used as seconds per colour: 3 colours x 0.25 = 0.75 s.
    hit->framePerSecond = 0.25f;  // the blink lasts 0.75 s
    auto* blood = engine::GameObject::Create("Blood", &hit->transform())
                      ->AddComponent<EffectSpriteAnimation>();
    Anim(blood->gameObject(), 3, false);  // 0.3 s
    auto* spark = engine::GameObject::Create("Spark", &hit->transform())
                      ->AddComponent<EffectSpriteAnimation>();
    // A looping animation has no end of its own, so `duration` decides when this part is finished.
    Anim(spark->gameObject(), 2, true);
    spark->duration = 1;  // the longest part
    hit->bloods = {blood};
    hit->hitEffect = spark;
    int done = 0;
    // The second use shows that Init() clears the three completion flags. If one stayed set from
    // the first use, the effect would finish too early.
    for (int use = 0; use < 2; ++use) {
        hit->Init({0, 0, 0}, {0, 0, 0}, Count(done));
        // 0.8 s is past the blood (0.3 s) and the blink (0.75 s) but short of the spark (1 s). The
        // next 0.25 s brings the total to 1.05 s.
        Run(0.8f);
        EXPECT_TRUE(hit->completeBlood);
        EXPECT_TRUE(hit->completeBlingEffect);
        EXPECT_FALSE(hit->completeHitEffect);
        EXPECT_EQ(done, use) << "the hit animation still plays";
        Run(0.25f);
        EXPECT_EQ(done, use + 1) << "use " << use << ": all three parts have finished";
    }
}

TEST_F(EffectTest, AHitEffectStartedAgainMidBlinkCompletesOnceForItsLatestStart) {
    auto* hit = Make<HitEffect>("hit");
    hit->frameColors = {{1, 1, 1, 1}, {1, 1, 1, 0}};
    // Two colours at 0.25 s each make a blink of 0.5 s.
    hit->framePerSecond = 0.25f;
    int first = 0, second = 0;
    hit->Init({0, 0, 0}, {0, 0, 0}, Count(first));
    Run(0.25f);
    hit->Init({0, 0, 0}, {0, 0, 0}, Count(second));
    // The first start is now a little over 0.5 s old, so its blink would have ended, while the
    // second is only a little over 0.25 s in. A timer left over from the first start would show up
    // here.
    Run(0.25f + 2 * kDt);
    EXPECT_EQ(first + second, 0) << "the first blink's end does not end the second start";
    Run(0.25f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    Run(2);
    EXPECT_EQ(second, 1);
}

TEST_F(EffectTest, SetColorChangesTheBlinkColoursButKeepsTheirAlphas) {
    auto* hit = Make<HitEffect>("hit");
    hit->frameColors = {{1, 1, 1, 1}, {1, 1, 1, 0.5f}, {1, 1, 1, 0}};
    // The alpha of 1 passed in is ignored; each colour keeps its own, which is what makes the
    // blink fade.
    hit->SetColor({0.7f, 0, 0, 1});
    EXPECT_EQ(hit->frameColors[0], (engine::Color{0.7f, 0, 0, 1}));
    EXPECT_EQ(hit->frameColors[1], (engine::Color{0.7f, 0, 0, 0.5f}));
    EXPECT_EQ(hit->frameColors[2], (engine::Color{0.7f, 0, 0, 0}));
}

TEST_F(EffectTest, ALoopingAnimationWithoutDurationEndsOnTheNextFrame) {
    auto* e = Make<EffectSpriteAnimation>("loop");
    Anim(e->gameObject(), 4, true);
    int done = 0;
    // Init() must not call back by itself here. The completion waits for the next update, so a
    // caller can finish its own work after Init() first.
    e->Init(Count(done));
    EXPECT_EQ(done, 0);
    rt.Step(kDt);
    EXPECT_EQ(done, 1);
}

TEST_F(EffectTest, AOneShotAnimationEndsWithTheFirstFrameItNoLongerPlays) {
    auto* e = Make<EffectSpriteAnimation>("once");
    UI2DSpriteAnimation* a = Anim(e->gameObject(), 4, false);
    int done = 0;
    e->Init(Count(done));
    bool endedTogether = false;
    // The limit of 64 steps keeps the test finite if the completion never comes.
    for (int i = 0; i < 64 && !done; ++i) {
        // The state is read before the step. The animation playing before it and stopped after it,
        // with `done` set in between, proves that both happened within one frame.
        const bool playedBefore = a->isPlaying();
        rt.Step(kDt);
        if (done) endedTogether = playedBefore && !a->isPlaying();
    }
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(endedTogether) << "completed at the end of the frame the animation stopped";
}

TEST_F(EffectTest, TheBaseMoveRunsTwoRelativeLegsThenCompletes) {
    auto* e = Make<Effect>("move");
    e->tweenData.type = TweenType::MOVE;
    e->tweenData.targetValue = {1, 0, 0};
    e->tweenData.initDuration = 0.5f;
    e->tweenData.finishValue = {0, 2, 0};
    e->tweenData.finishDuration = 0.5f;
    int done = 0;
    // The legs are relative to the first position: x goes from 3 to 3 + 1 = 4, then y from 0 to 0
    // + 2 = 2. The second position, {9, 9, 0}, has no part in these results.
    e->Init({3, 0, 0}, {9, 9, 0}, Count(done));
    // The two extra frames leave room for the change of legs. The second leg has then barely
    // begun, so only x is checked.
    Run(0.5f + 2 * kDt);
    EXPECT_NEAR(e->transform().localPosition().x, 4, 1e-4);
    EXPECT_EQ(done, 0);
    Run(0.5f);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(e->transform().localPosition().y, 2, 1e-4);
}

// The legs' calls hold the effect by pointer: an effect removed from its living object ends
// them, so nothing moves the object or calls back afterwards. The second leg is the one the
// start read, whatever the template says by the time the first ends.
TEST_F(EffectTest, AMoveRemovedMidLegEndsItsTweensAndTheSecondLegIsTheStartsOwn) {
    // The pass without removal is the control: it shows that the same move does finish when
    // nothing interrupts it.
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove);
        auto* e = Make<Effect>("move");
        e->tweenData.type = TweenType::MOVE;
        e->tweenData.targetValue = {1, 0, 0};
        e->tweenData.initDuration = 0.5f;
        e->tweenData.finishValue = {0, 2, 0};
        e->tweenData.finishDuration = 0.5f;
        // The object is kept apart from the effect, because `e` may not be used once the component
        // has been destroyed.
        engine::GameObject* go = e->gameObject();
        int done = 0;
        e->Init({3, 0, 0}, {9, 9, 0}, Count(done));
        Run(0.25f);
        // Changed after the start on purpose. The second leg still ends at y = 2, not -5, because
        // its values were taken in Init().
        e->tweenData.finishValue = {0, -5, 0};
        // Destroys the component and leaves its object alive, so a tween that ran on would still
        // have something to move.
        if (remove) engine::Destroy(e);
        Run(0.25f + 2 * kDt);
        // Taken after the first leg's due end. In the removed case the object must still be at
        // this very place a second later.
        const engine::Vector3 at = go->transform().localPosition();
        Run(1);
        EXPECT_EQ(done, remove ? 0 : 1);
        if (remove)
            EXPECT_EQ(go->transform().localPosition(), at) << "no leg runs on";
        else
            EXPECT_NEAR(go->transform().localPosition().y, 2, 1e-4);
    }
}

TEST_F(EffectTest, ATweenReusedMidFlightCompletesOnceAndNeverKeepsAnOffset) {
    // MOVE also runs the base's relative legs: two completions for every start.
    auto* e = Tween(Make<EffectTween>("arc"), TweenType::MOVE, {0, 1, 0}, {0, 2, 0});
    int first = 0, second = 0;
    e->Init({1, 0, 0}, {2, 0, 0}, Count(first));
    // Init() adds the caller's position to the stored start value: {0, 1, 0} + {1, 0, 0} = {1, 1,
    // 0}. The template is therefore altered while a tween runs and has to be restored.
    EXPECT_EQ(e->tweenData.initValue, (engine::Vector3{1, 1, 0}));
    Run(0.5f);
    e->Init({5, 0, 0}, {6, 0, 0}, Count(second));
    // If the old offset had stayed in, x would be 1 + 5 = 6.
    EXPECT_EQ(e->tweenData.initValue, (engine::Vector3{5, 1, 0}))
        << "the first start's offset was taken out before the second's went in";
    // The first start is now 1.25 s old and its one-second tween would have ended; the second is
    // at 0.75 s. After the next half second the second has passed its end too.
    Run(0.75f);
    EXPECT_EQ(first + second, 0) << "the first tween's end is not the second's";
    Run(0.5f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    Run(2);
    EXPECT_EQ(second, 1) << "the start's second completion changes nothing";
    EXPECT_EQ(e->tweenData.initValue, (engine::Vector3{0, 1, 0}));
    EXPECT_EQ(e->tweenData.finishValue, (engine::Vector3{0, 2, 0}));
}

TEST_F(EffectTest, ConsecutiveStartsRestoreTheTemplateValuesAfterEachCompletion) {
    auto* e = Tween(Make<EffectTween>("size"), TweenType::SIZE, {0.5f, 0.5f, 1}, {1, 1, 1});
    // The second round catches an offset left behind: with the finish value stuck at 3, it would
    // end at 3 + 2 = 5 instead of 3.
    for (int i = 1; i <= 2; ++i) {
        int done = 0;
        e->Init({1, 1, 0}, {2, 2, 0}, Count(done));
        Run(1.25f);
        EXPECT_EQ(done, 1);
        // For SIZE the second position serves as an offset to the scale: 1 + 2 = 3.
        EXPECT_NEAR(e->transform().localScale().x, 3, 1e-4) << "end value plus the offset";
        EXPECT_EQ(e->tweenData.initValue, (engine::Vector3{0.5f, 0.5f, 1}));
        EXPECT_EQ(e->tweenData.finishValue, (engine::Vector3{1, 1, 1}));
    }
}

TEST_F(EffectTest, AJumpArcsOverItsPeakToItsLandingPoint) {
    auto* e = Tween(Make<EffectTween>("jump"), TweenType::JUMP, {0, 0, 0}, {0, 0, 0});
    e->tweenData.targetValue = {0, 1, 0};
    // Replaces the one second set by Tween(): half a second up and half a second down.
    e->tweenData.initDuration = 0.5f;
    e->tweenData.finishDuration = 0.5f;
    int done = 0;
    // The second position is the landing point, while targetValue gives the height of the peak.
    e->Init({0, 0, 0}, {2, -0.5f, 0}, Count(done));
    // Starts below every height on the path, so the first sample replaces it.
    float peak = -10;
    for (int i = 0; i < 70 && !done; ++i) {
        rt.Step(kDt);
        peak = std::max(peak, e->transform().localPosition().y);
    }
    EXPECT_EQ(done, 1);
    // The peak is sampled once per frame and may fall between two samples, hence the wide
    // tolerance. The landing is exact because the tween sets its end value.
    EXPECT_NEAR(peak, 1, 0.05);
    EXPECT_NEAR(e->transform().localPosition().x, 2, 1e-4);
    EXPECT_NEAR(e->transform().localPosition().y, -0.5f, 1e-4);
}

TEST_F(EffectTest, FadesSetTheirStartAlphaAndEndAtTheOther) {
    for (TweenType type : {TweenType::FADE_IN, TweenType::FADE_OUT}) {
        auto* e = Tween(Make<EffectTween>("fade"), type, {}, {});
        // A fade needs a sprite to act on, so the renderer has to be there before Init(). The case
        // without one is covered by the time-out test.
        auto* sr = e->gameObject()->AddComponent<engine::SpriteRenderer>();
        int done = 0;
        e->Init({0, 0, 0}, {0, 0, 0}, Count(done));
        const bool in = type == TweenType::FADE_IN;
        // Checked before any frame has run: Init() itself sets the starting alpha, so the sprite
        // never shows a frame with the wrong one.
        EXPECT_FLOAT_EQ(sr->color().a, in ? 0.f : 1.f);
        Run(1.25f);
        EXPECT_EQ(done, 1);
        EXPECT_FLOAT_EQ(sr->color().a, in ? 1.f : 0.f);
    }
}

TEST_F(EffectTest, TheEffectsUnitsNameArePooledAndPlayToTheirEnd) {
    for (const char* name : {"hit", "zombie_death", "repair", "spawn"}) {
        // An ASSERT, because Init() is called through the pointer. A name without a template would
        // otherwise crash the test instead of failing it.
        Effect* e = bm->effectPooler.Get(name, &field->transform());
        ASSERT_NE(e, nullptr) << name;
        int done = 0;
        e->Init({0, 0, 0}, {0, 0, 0}, Count(done));
        Run(1.5f);
        EXPECT_EQ(done, 1) << name;
        EXPECT_FALSE(e->gameObject()->activeSelf()) << name;
    }
    // The message is only evaluated when the check fails, and then `errors` holds at least one
    // entry, so front() is valid.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// One way for an effect to have no end of its own; `name` becomes the test's name.
struct MissingCase {
    const char* name;
    int kind;  // 0 plain effect, 1 animation effect without animation, 2 fade without sprite,
               // 3 tween of type NONE
};
// Makes a failing case print its name instead of its raw bytes.
void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.name;
}

class MissingPartTest : public EffectTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingPartTest, AnEffectThatCannotFinishCompletesAfterItsTimeOutAndOnce) {
    Effect* e = nullptr;
    switch (GetParam().kind) {
        case 0:
            e = Make<Effect>("plain");
            break;
        case 1:
            e = Make<EffectSpriteAnimation>("noanim");
            break;
        case 2:
            e = Tween(Make<EffectTween>("nosprite"), TweenType::FADE_OUT, {}, {});
            break;
        default:
            e = Tween(Make<EffectTween>("none"), TweenType::NONE, {}, {});
            break;
    }
    // Set before Init(), which starts the clock. One second keeps the two checks one frame either
    // side of the limit.
    e->completeTimeout = 1;
    int done = 0;
    e->Init({0, 0, 0}, {0, 0, 0}, Count(done));
    // Stops one frame short of the time-out, and the two frames that follow carry it past. This
    // pins the moment instead of only proving that the effect ends some day.
    Run(1 - kDt);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(e->gameObject()->activeSelf());
    Run(2 * kDt);
    EXPECT_EQ(done, 1) << "it goes back to its owner's pool after all";
    EXPECT_FALSE(e->gameObject()->activeSelf());
    // The time-out must not fire again, since a second completion would hand the same effect back
    // twice.
    Run(2);
    EXPECT_EQ(done, 1);
}

INSTANTIATE_TEST_SUITE_P(Parts, MissingPartTest,
                         ::testing::Values(MissingCase{"PlainEffect", 0},
                                           MissingCase{"AnimationEffectWithoutAnimation", 1},
                                           MissingCase{"FadeWithoutSprite", 2},
                                           MissingCase{"TweenOfTypeNone", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

struct GaugeCase {
    float percent;
    int shown;
    bool full;
};
void PrintTo(const GaugeCase& c, std::ostream* os) {
    *os << c.percent;
}

class GaugeTest : public EffectTest, public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(GaugeTest, SegmentsShowUpToTheShareAndTheMarkOnceFull) {
    auto* g = Make<GaugeObject>("gauge");
    for (int i = 0; i < 5; ++i)
        g->gauges.emplace_back(engine::GameObject::Create("seg", &g->transform()));
    g->fullObj = engine::GameObject::Create("full", &g->transform());
    g->SetPercent(GetParam().percent);
    int shown = 0;
    for (int i = 0; i < 5; ++i) {
        // Segments light from the first one on without gaps, so it matters which are on as well as
        // how many.
        EXPECT_EQ(g->gauges[i]->activeSelf(), i < GetParam().shown) << i;
        shown += g->gauges[i]->activeSelf();
    }
    EXPECT_EQ(shown, GetParam().shown);
    EXPECT_EQ(g->fullObj->activeSelf(), GetParam().full);
}

// Shares outside the range count as its nearest end: 3 is full and -1 is empty. NAN shows nothing.
// The cases are named by index because a share such as 0.5 or -1 contains characters a test name
// may not have.
INSTANTIATE_TEST_SUITE_P(Shares, GaugeTest,
                         ::testing::Values(GaugeCase{0.5f, 2, false}, GaugeCase{1, 5, true},
                                           GaugeCase{0, 0, false}, GaugeCase{0.99f, 4, false},
                                           GaugeCase{3, 5, true}, GaugeCase{-1, 0, false},
                                           GaugeCase{NAN, 0, false}),
                         [](const auto& info) { return "Index" + std::to_string(info.index); });

}  // namespace
}  // namespace vosk::test
