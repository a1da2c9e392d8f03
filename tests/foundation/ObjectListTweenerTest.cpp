/*
 * Plays ObjectListTweener sequences frame by frame and checks the order of steps, the loops and
 * the completion count. Each step starts when the one before it ends, currentIdx names the running
 * step, and completeEvent fires at the end of a whole pass. The tooltip template scales, moves and
 * fades in three steps of two frames, so one pass takes six frames.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "foundation/ObjectListTweener.h"
#include "platform/input/PointerEventData.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

namespace vosk {
namespace {

using engine::Vector3;

class ObjectListTweenerTest : public PresentationFixture {
protected:
    ObjectListTweener* Tooltip() {
        auto* t = SpawnWith<ObjectListTweener>("tooltip");
        t->completeEvent.AddListener([this] { ++completions; });
        return t;
    }
    int completions = 0;
};

TEST_F(ObjectListTweenerTest, ThreeStepsInOrderThenOneCompletion) {
    ObjectListTweener* t = Tooltip();
    ASSERT_EQ(t->events.size(), 3u);
    auto* image = t->GetComponent<engine::Image>();
    t->Play();
    // The start value of the first step is applied by Play itself, before a frame has run.
    EXPECT_EQ(t->transform().localScale(), Vector3(0, 0, 1));
    Frames(2);
    EXPECT_EQ(t->transform().localScale(), Vector3(1, 1, 1));
    // The index moves on in the frame that ends a step, while completeEvent waits for the last
    // one.
    EXPECT_EQ(t->currentIdx, 1);
    EXPECT_EQ(completions, 0);
    Frames(2);
    EXPECT_EQ(t->transform().localPosition(), Vector3(0, 140, 0));
    EXPECT_EQ(t->currentIdx, 2);
    Frames(1);
    EXPECT_FLOAT_EQ(image->color().a, 0.5f);
    EXPECT_EQ(completions, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(image->color().a, 0);
    EXPECT_EQ(completions, 1);
    // Another six frames would be enough for a second pass, so an unwanted loop would show here.
    Frames(6);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(t->tweener.IsActive());
}

TEST_F(ObjectListTweenerTest, LoopsRestartFromTheFirstStep) {
    struct Case {
        int loopCount;
        int completions;
    };
    // loopCount is the number of repeats after the first pass, so 1 gives two completions and 2
    // gives three.
    for (const Case& c : {Case{1, 2}, Case{2, 3}}) {
        SCOPED_TRACE(testing::Message() << "loopCount " << c.loopCount);
        completions = 0;
        ObjectListTweener* t = Tooltip();
        t->loop = true;
        t->loopCount = c.loopCount;
        t->Play();
        // Room for six passes, twice what the longer case needs.
        Frames(6 * 6);
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(t->currentLoopCount, c.loopCount + 1);
        // Destroyed at once, so that nothing of this object is left in the next case.
        engine::DestroyImmediate(t->gameObject());
    }
}

TEST_F(ObjectListTweenerTest, PlaysWhileDisabled) {
    ObjectListTweener* t = Tooltip();
    // A disabled component still plays when asked, unlike the single-step ObjectTweener.
    t->SetEnabled(false);
    t->Play();
    Frames(6);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(t->transform().localPosition(), Vector3(0, 140, 0));
}

TEST_F(ObjectListTweenerTest, AFadeOfImageAndSpriteAdvancesTheSequenceOnce) {
    auto* t = SpawnWith<ObjectListTweener>("reward_box");
    t->completeEvent.AddListener([this] { ++completions; });
    auto* image = t->GetComponent<engine::Image>();
    auto* sprite = t->GetComponent<engine::SpriteRenderer>();
    t->Play();
    Frames(2);
    // One step runs two tweens here, for the image and for the sprite. If both reported their end,
    // the index would skip the scale step.
    EXPECT_FLOAT_EQ(image->color().a, 0);
    EXPECT_FLOAT_EQ(sprite->color().a, 0);
    EXPECT_EQ(t->currentIdx, 1);  // on the scale step, not past it
    Frames(1);
    EXPECT_EQ(t->transform().localScale(), Vector3(2, 2, 2));
    Frames(1);
    EXPECT_EQ(t->transform().localScale(), Vector3(3, 3, 3));
    EXPECT_EQ(completions, 1);
}

TEST_F(ObjectListTweenerTest, PressStepsAdvanceTheSequenceAsWell) {
    ObjectListTweener* t = Tooltip();
    // A scale step of two frames, set on the press and not in the list.
    t->downEvent = {ObjectTweener::Type::SCALE, false, {}, {2, 2, 2}, 0.25f,
                    engine::Ease::Linear,       0};
    engine::PointerEventData e;
    t->OnPointerDown(e);
    Frames(2);
    // The press was step 0's place: the sequence goes on with step 1.
    EXPECT_EQ(t->currentIdx, 1);
    // Step 1, the move, has now run its two frames.
    Frames(2);
    EXPECT_EQ(t->transform().localPosition(), Vector3(0, 140, 0));
}

TEST_F(ObjectListTweenerTest, AnEmptySequencePlaysNothing) {
    ObjectListTweener* t = Tooltip();
    // With no steps there is no last step either, so not even a completion is raised.
    t->events.clear();
    t->Play();
    Frames(4);
    EXPECT_FALSE(t->tweener.IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(ObjectListTweenerTest, ASequenceOfAPooledObjectStopsAndRaisesNothing) {
    ObjectListTweener* t = Tooltip();
    t->SetEnabled(false);  // playing while disabled: switching the object off does not stop it
    t->Play();
    Frames(1);
    t->gameObject()->SetActive(false);
    Frames(12);
    // The first step was cut off halfway, so the sequence did not move on.
    EXPECT_EQ(t->currentIdx, 0);
    EXPECT_EQ(completions, 0);
    t->gameObject()->SetActive(true);
    Frames(12);
    EXPECT_EQ(completions, 0);
    // The move step would have ended at 140; the panel still stands where it was spawned.
    EXPECT_EQ(t->transform().localPosition(), Vector3(0, 100, 0));
}

}  // namespace
}  // namespace vosk
