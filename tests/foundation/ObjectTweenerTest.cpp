/*
 * Plays single ObjectTweener steps frame by frame and checks values, pass counts and what stops a
 * step. Play starts the default or a given step, and pointer events play the press and release
 * steps. completeEvent fires at the end of each pass, and loop and loopCount decide whether
 * another follows. Switching off the component or its object stops the tween where it stands,
 * without a completion. A frame lasts an eighth of a second, so a step of 0.25 takes two frames.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "foundation/ObjectTweener.h"
#include "platform/input/PointerEventData.h"
#include "platform/motion/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vosk {
namespace {

using engine::Vector3;

class ObjectTweenerTest : public PresentationFixture {
protected:
    // Spawns a mark whose default step scales it from 1 to 2 in two frames, and counts its passes.
    ObjectTweener* Mark(bool loop, int loopCount) {
        auto* t = SpawnWith<ObjectTweener>("pulse_mark");
        t->loop = loop;
        t->loopCount = loopCount;
        t->completeEvent.AddListener([this] { ++passes; });
        return t;
    }
    engine::PointerEventData e;
    int passes = 0;
};

TEST_F(ObjectTweenerTest, TemplateSetsStepsByName) {
    // The step fields come from the template by name; downEvent is not set there and so stays
    // NONE.
    auto* t = SpawnWith<ObjectTweener>("blink_prompt");
    EXPECT_TRUE(t->auto_);
    EXPECT_TRUE(t->loop);
    EXPECT_EQ(t->defaultEvent.type, ObjectTweener::Type::FADE);
    EXPECT_TRUE(t->defaultEvent.init);
    EXPECT_FLOAT_EQ(t->defaultEvent.duration, 0.5f);
    EXPECT_FLOAT_EQ(t->defaultEvent.delay, 0.25f);
    EXPECT_EQ(t->defaultEvent.ease, engine::Ease::InOutSine);
    EXPECT_EQ(t->downEvent.type, ObjectTweener::Type::NONE);
}

TEST_F(ObjectTweenerTest, PassesAndCompletionsByLoopSettings) {
    // A pass takes two frames; 24 frames leave room for far more passes than any finite case.
    struct Case {
        bool loop;
        int loopCount;
        int passes;
    };
    // Without loop the count is ignored and one pass runs. With loop the count is the number of
    // repeats, so 1 gives two passes and 3 gives four.
    const Case cases[] = {{false, 0, 1}, {false, 3, 1}, {true, 1, 2}, {true, 3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << " loopCount " << c.loopCount);
        passes = 0;
        ObjectTweener* t = Mark(c.loop, c.loopCount);
        t->Play();
        Frames(24);
        EXPECT_EQ(passes, c.passes);
        EXPECT_FALSE(t->tweener.IsActive());
        // The mark rests at the end value of its last pass.
        EXPECT_EQ(t->transform().localScale(), Vector3(2, 2, 2));
        // Removed at once, so that it cannot add to the next case's count.
        engine::DestroyImmediate(t->gameObject());
    }
}

TEST_F(ObjectTweenerTest, EndlessLoopRunsUntilTheObjectIsSwitchedOff) {
    // A loopCount of 0 together with loop means no limit.
    ObjectTweener* t = Mark(true, 0);
    t->Play();
    Frames(20);
    // Twenty frames at two frames a pass make ten passes.
    EXPECT_EQ(passes, 10);
    EXPECT_EQ(t->currentLoopCount, 10);
    // One frame more leaves the eleventh pass halfway, at scale 1.5, when the object is switched
    // off.
    Frames(1);
    t->gameObject()->SetActive(false);
    const int seen = passes;
    Frames(10);
    EXPECT_EQ(passes, seen);
    EXPECT_FALSE(t->tweener.IsActive());
    // Stopped mid-pass, not completed.
    EXPECT_FLOAT_EQ(t->transform().localScale().x, 1.5f);
}

TEST_F(ObjectTweenerTest, DisabledPlaysNothingAndDisablingStopsWithoutCompleting) {
    ObjectTweener* t = Mark(false, 0);
    t->SetEnabled(false);
    t->Play();
    Frames(4);
    EXPECT_EQ(passes, 0);
    // The scale is untouched, so Play on a disabled component does not apply a start value either.
    EXPECT_EQ(t->transform().localScale(), Vector3(1, 1, 1));

    t->SetEnabled(true);
    t->Play();
    Frames(1);
    t->SetEnabled(false);
    Frames(4);
    EXPECT_EQ(passes, 0);
    // Halfway between 1 and 2: the running step was stopped, neither finished nor wound back.
    EXPECT_FLOAT_EQ(t->transform().localScale().x, 1.5f);
}

TEST_F(ObjectTweenerTest, EnablingWithAutoStartsTheDefaultStepWithPassesReset) {
    auto* t = SpawnWith<ObjectTweener>("blink_prompt");
    auto* text = t->GetComponent<engine::Text>();
    // auto_ is set in the template, so the step starts when the object is enabled, without a call
    // to Play.
    EXPECT_TRUE(t->tweener.IsActive());
    EXPECT_FLOAT_EQ(text->color().a, 1);  // init applied at once
    Frames(2);                            // the delay
    EXPECT_FLOAT_EQ(text->color().a, 1);
    Frames(2);
    // Two of the four frames of the fade have run, and InOutSine is at exactly one half there.
    EXPECT_NEAR(text->color().a, 0.5f, 1e-5);
    Frames(2);  // the pass ends and the next one starts from its start value
    EXPECT_EQ(t->currentLoopCount, 1);
    EXPECT_FLOAT_EQ(text->color().a, 1);

    t->gameObject()->SetActive(false);
    t->gameObject()->SetActive(true);
    // Enabling starts over: the pass count returns to 0 and the text to its start value.
    EXPECT_EQ(t->currentLoopCount, 0);
    EXPECT_FLOAT_EQ(text->color().a, 1);
}

TEST_F(ObjectTweenerTest, MovingStepsAreOffsetsFromThePositionAtCreation) {
    auto* t = SpawnWith<ObjectTweener>("truck");
    EXPECT_EQ(t->defaultPosition, Vector3(3, 1, 0));
    // Moves the object well away, to show that the step does not depend on where it stands now.
    t->gameObject()->transform().SetLocalPosition({100, 100, 0});
    ObjectTweener::Data in{ObjectTweener::Type::MOVING, true, {-10, 0, 0}, {0, 0, 0}, 0.25f,
                           engine::Ease::Linear,        0};
    t->Play(in);
    // The start offset is applied at once: 3 - 10 = -7 in x, with y back at 1.
    EXPECT_EQ(t->transform().localPosition(), Vector3(-7, 1, 0));
    Frames(1);
    // Halfway through the two frames, x has covered 5 of the 10 units.
    EXPECT_EQ(t->transform().localPosition(), Vector3(-2, 1, 0));
    Frames(1);
    EXPECT_EQ(t->transform().localPosition(), Vector3(3, 1, 0));
}

TEST_F(ObjectTweenerTest, ReleaseAfterLeavePlaysTheUpStepOnce) {
    auto* t = SpawnWith<ObjectTweener>("press_button");
    t->completeEvent.AddListener([this] { ++passes; });
    t->OnPointerDown(e);
    EXPECT_TRUE(t->isDown);
    Frames(2);
    EXPECT_EQ(t->transform().localScale(), Vector3(0.5f, 0.5f, 1));
    // Leaving while pressed plays the release step and clears isDown, so the later release has
    // nothing to do.
    t->OnPointerExit(e);
    EXPECT_FALSE(t->isDown);
    Frames(1);
    t->OnPointerUp(e);  // already left: nothing new
    Frames(1);
    EXPECT_EQ(t->transform().localScale(), Vector3(1, 1, 1));
    // One completion is for the press step and one for the release step; a second release step
    // would have restarted the tween and changed the count or the scale.
    EXPECT_EQ(passes, 2);

    // A release without a leave plays it too.
    t->OnPointerDown(e);
    Frames(2);
    t->OnPointerUp(e);
    Frames(2);
    EXPECT_EQ(t->transform().localScale(), Vector3(1, 1, 1));
    EXPECT_EQ(passes, 4);
}

TEST_F(ObjectTweenerTest, FadeReachesImageAndTextOnlyAndEndsOncePerPass) {
    // For a fade the first component of each vector is the alpha, here from 1 to 0.25.
    ObjectTweener::Data fade{ObjectTweener::Type::FADE, true,  {1, 0, 0}, {0.25f, 0, 0}, 0.25f,
                             engine::Ease::Linear,      0.125f};
    // Neither a screen image nor a text: nothing, and no completion.
    ObjectTweener* bare = Mark(false, 0);
    bare->Play(fade);
    EXPECT_FALSE(bare->tweener.IsActive());
    Frames(4);
    EXPECT_EQ(passes, 0);

    // Image and text on one object fade together, with the step's delay, and end the step once.
    auto* t = SpawnWith<ObjectTweener>("press_button");
    auto* image = t->GetComponent<engine::Image>();
    // The text is added after the spawn and still takes part in the fade.
    auto* text = t->gameObject()->AddComponent<engine::Text>();
    text->SetColor({1, 1, 1, 0.5f});
    t->completeEvent.AddListener([this] { ++passes; });
    t->Play(fade);
    // The start value is applied before the delay has run; the text had an alpha of 0.5 until now.
    EXPECT_FLOAT_EQ(image->color().a, 1);
    EXPECT_FLOAT_EQ(text->color().a, 1);
    Frames(2);
    // One frame went to the delay and one to half of the fade: 1 - 0.75 * 0.5 = 0.625.
    EXPECT_FLOAT_EQ(image->color().a, 0.625f);
    EXPECT_FLOAT_EQ(text->color().a, 0.625f);
    Frames(2);
    EXPECT_FLOAT_EQ(image->color().a, 0.25f);
    // Two tweens ran, but the step counts as one pass.
    EXPECT_EQ(passes, 1);

    // An image alone keeps the step's delay and its end too.
    auto* alone = SpawnWith<ObjectTweener>("press_button");
    auto* only = alone->GetComponent<engine::Image>();
    alone->completeEvent.AddListener([this] { ++passes; });
    alone->Play(fade);
    Frames(1);
    EXPECT_FLOAT_EQ(only->color().a, 1);
    Frames(2);
    EXPECT_FLOAT_EQ(only->color().a, 0.25f);
    // passes is shared with the object above, so the second completion belongs to the lone image.
    EXPECT_EQ(passes, 2);
}

TEST_F(ObjectTweenerTest, ANewStepStopsEveryTweenOfTheRunningFade) {
    auto* t = SpawnWith<ObjectTweener>("press_button");
    auto* image = t->GetComponent<engine::Image>();
    auto* text = t->gameObject()->AddComponent<engine::Text>();
    // A long fade to 0 over four frames, running on the image and the text together.
    t->Play({ObjectTweener::Type::FADE, false, {}, {0, 0, 0}, 0.5f, engine::Ease::Linear, 0});
    Frames(1);
    t->Play({ObjectTweener::Type::FADE, false, {}, {1, 0, 0}, 0.125f, engine::Ease::Linear, 0});
    // The second fade takes one frame. A tween left over from the first would have pulled its
    // alpha back to 0 by now.
    Frames(4);
    EXPECT_FLOAT_EQ(image->color().a, 1);
    EXPECT_FLOAT_EQ(text->color().a, 1);
}

TEST_F(ObjectTweenerTest, SetCompleteEventLeavesOneListener) {
    ObjectTweener* t = Mark(false, 0);
    int mine = 0;
    // Replaces the listener added by Mark as well, which is why passes stays at 0.
    t->SetCompleteEvent([&] { ++mine; });
    t->Play();
    Frames(2);
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(passes, 0);
}

TEST_F(ObjectTweenerTest, AStepOfAPooledObjectNeverEndsIntoItsNextUse) {
    ObjectTweener* t = Mark(true, 0);
    t->Play();
    Frames(1);
    // An endless loop is the hard case: a tween that survived would go on raising passes in the
    // object's next use.
    t->gameObject()->SetActive(false);  // back to its pool mid-pass
    Frames(4);
    t->gameObject()->SetActive(true);  // reused; its new owner plays nothing yet
    Frames(6);
    EXPECT_EQ(passes, 0);
    EXPECT_FALSE(t->tweener.IsActive());
}

TEST_F(ObjectTweenerTest, EachTweenKeepsTheTimeScaleModeItWasMadeWith) {
    struct Case {
        bool ignoreWhenMade;
        bool moves;
    };
    // Each case is made under one default, which is then reversed while the tween runs.
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.ignoreWhenMade ? "made ignoring the time scale" : "made following it");
        // At a time scale of 0, only a tween that ignores the scale can move.
        engine::Time::SetTimeScale(0);
        engine::Tweens::SetDefaultIgnoreTimeScale(c.ignoreWhenMade);
        ObjectTweener* t = Mark(false, 0);
        t->Play();
        engine::Tweens::SetDefaultIgnoreTimeScale(!c.ignoreWhenMade);  // the intro ends
        Frames(2);
        // After two frames the tween that ignores the scale has finished at 2, and the other still
        // stands at 1.
        EXPECT_EQ(t->transform().localScale().x, c.moves ? 2.f : 1.f);
        EXPECT_EQ(passes, c.moves ? 1 : 0);
        engine::Time::SetTimeScale(1);
        Frames(2);
        // With time running again the held tween finishes, and the finished one does not play a
        // second time; both cases end with one pass.
        EXPECT_EQ(passes, 1);
        passes = 0;
        engine::DestroyImmediate(t->gameObject());
    }
    // The default is global, so it is put back for the tests that follow.
    engine::Tweens::SetDefaultIgnoreTimeScale(false);
}

}  // namespace
}  // namespace vosk
