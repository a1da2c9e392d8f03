/*
 * Checks sprite animations by stepping the engine in exact fractions of a second and noting which
 * picture is on show. The fixture spawns a prefab and counts completions, and a recorder turns
 * many engine frames into a short list of pictures. The tests cover timing, pausing, changed frame
 * lists, and pooled objects that are switched off and used again. The component starts by itself
 * when spawned, so many tests record without calling Play.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PresentationFixture.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace vosk {
namespace {

// 16 frames a second is 4 engine frames of 1/64 s: both exact, so frame times land exactly.
constexpr float kFrame = 1.f / 64;

class UI2DSpriteAnimationTest : public PresentationFixture {
protected:
    // The prefab holds four pictures and plays once, forwards at 16 a second, unless a test
    // changes it. The counter belongs to the fixture, so it adds up over several animations and is
    // reset where that matters.
    UI2DSpriteAnimation* Explosion() {
        auto* a = SpawnWith<UI2DSpriteAnimation>("explosion");
        a->CompleteAction([this] { ++completions; });
        return a;
    }
    /// Index in `frames` of the picture shown; -1 for none.
    static int Shown(const UI2DSpriteAnimation* a) {
        const engine::SpritePtr* s = nullptr;
        if (auto* sr = a->GetComponent<engine::SpriteRenderer>())
            s = &sr->sprite();
        else if (auto* img = a->GetComponent<engine::Image>())
            s = img->enabled() ? &img->sprite() : nullptr;
        if (!s || !*s) return -1;
        for (size_t i = 0; i < a->frames.size(); ++i)
            if (a->frames[i] == *s) return static_cast<int>(i);
        return -1;
    }
    /// Steps `n` engine frames; the pictures shown, each once per run, and the shortest run.
    std::vector<int> Record(const UI2DSpriteAnimation* a, int n, int* shortest = nullptr) {
        std::vector<int> seen;
        // A run is measured only when the next picture replaces it, so the last one, cut off by
        // the end of recording, does not count. With a single picture the result stays at 1 << 30.
        int run = 0, minRun = 1 << 30;
        for (int i = 0; i < n; ++i) {
            rt.Step(kFrame);
            int s = Shown(a);
            if (seen.empty() || seen.back() != s) {
                if (!seen.empty()) minRun = std::min(minRun, run);
                seen.push_back(s);
                run = 0;
            }
            ++run;
        }
        if (shortest) *shortest = minRun;
        return seen;
    }
    int completions = 0;
};

TEST_F(UI2DSpriteAnimationTest, FrameTimingByRateAndLoop) {
    struct Case {
        const char* what;
        int rate;
        bool loop;
        std::vector<int> shown;
        int completions;
        bool playingAfter;
    };
    // Six pictures in 30 engine frames is about five frames each, one more than the four that make
    // 1/16 s. A rate of 0 holds the first picture and goes on "playing" without ever completing,
    // even when not looping.
    const Case cases[] = {
        {"forwards, looping", 16, true, {0, 1, 2, 3, 0, 1}, 0, true},
        {"backwards, looping", -16, true, {3, 2, 1, 0, 3, 2}, 0, true},
        {"forwards, once", 16, false, {0, 1, 2, 3}, 1, false},
        {"backwards, once", -16, false, {3, 2, 1, 0}, 1, false},
        {"held, looping", 0, true, {0}, 0, true},
        {"held, once", 0, false, {0}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        completions = 0;
        UI2DSpriteAnimation* a = Explosion();
        a->framerate = c.rate;
        a->loop = c.loop;
        // The component is already playing with the prefab's settings. The reset picks the first
        // picture for the new direction: 3 when the rate is negative, else 0.
        a->ResetToBeginning();
        int shortest = 0;
        EXPECT_EQ(Record(a, 30, &shortest), c.shown);
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(a->isPlaying(), c.playingAfter);
        // Held cases show a single picture and have no finished run to measure.
        if (c.shown.size() > 2) {
            EXPECT_GE(shortest * kFrame, 1.f / 16);  // each at least 1/16 s
        }
        if (!c.loop && c.rate != 0) {
            EXPECT_EQ(a->frameIndex, c.shown.back());  // stays on it
        }
        engine::DestroyImmediate(a->gameObject());
    }
}

TEST_F(UI2DSpriteAnimationTest, FinishedOneShotStartsOverOnPlayAndKeepsItsAction) {
    UI2DSpriteAnimation* a = Explosion();
    Record(a, 30);
    ASSERT_EQ(completions, 1);
    a->Play();
    // The picture changes inside Play itself, before any engine frame is stepped.
    EXPECT_EQ(Shown(a), 0);
    EXPECT_EQ(Record(a, 30), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(completions, 2);
}

TEST_F(UI2DSpriteAnimationTest, PausedOneShotContinuesWhereItStopped) {
    UI2DSpriteAnimation* a = Explosion();
    Record(a, 6);
    ASSERT_EQ(a->frameIndex, 1);
    a->Pause();
    EXPECT_FALSE(a->isPlaying());
    // Twenty frames would be enough for several pictures, so seeing only 1 proves the pause. Play
    // then goes on from 1, unlike after a finished run, where it starts over at 0.
    EXPECT_EQ(Record(a, 20), (std::vector<int>{1}));
    a->Play();
    EXPECT_EQ(Record(a, 30), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(completions, 1);
}

TEST_F(UI2DSpriteAnimationTest, RealOrGameTimeUnderPause) {
    for (bool ignore : {true, false}) {
        SCOPED_TRACE(ignore ? "real time" : "game time");
        UI2DSpriteAnimation* a = Explosion();
        a->ignoreTimeScale = ignore;
        a->loop = true;
        // One frame lets the animation get going before time is stopped.
        Record(a, 1);
        engine::Time::SetTimeScale(0);
        const std::vector<int> paused = Record(a, 12);
        // Twelve frames of 1/64 s reach three pictures in real time; in game time nothing
        // advances.
        EXPECT_EQ(paused.size(), ignore ? 3u : 1u);
        // Put back before the next pass, because the scale is global.
        engine::Time::SetTimeScale(1);
        engine::DestroyImmediate(a->gameObject());
    }
}

TEST_F(UI2DSpriteAnimationTest, AtMostOneFramePerEngineFrame) {
    UI2DSpriteAnimation* a = Explosion();
    // One picture would last 1 ms while an engine frame lasts about 15.6 ms, yet the index moves
    // by one each time. Even the 0.3 s step only goes from 2 to 3 and skips nothing.
    a->framerate = 1000;
    a->loop = true;
    Record(a, 1);
    EXPECT_EQ(Record(a, 6), (std::vector<int>{1, 2, 3, 0, 1, 2}));
    rt.Step(0.3f);  // a slow engine frame
    EXPECT_EQ(a->frameIndex, 3);
}

TEST_F(UI2DSpriteAnimationTest, AScreenImageHidesForAFrameOfNone) {
    auto* a = SpawnWith<UI2DSpriteAnimation>("reward_icon");
    auto* img = a->GetComponent<engine::Image>();
    auto* rect = a->GetComponent<engine::RectTransform>();
    rt.Step(kFrame);
    EXPECT_TRUE(img->enabled());
    const engine::Vector2 first = rect->sizeDelta();
    // The ratio is compared, not the size, so any common scale is allowed. The third picture is 40
    // by 70, which shows that the rectangle follows each picture.
    EXPECT_FLOAT_EQ(first.y / first.x, 60.f / 40.f);  // the frame's own size
    Record(a, 5);
    EXPECT_EQ(a->frameIndex, 1);
    // The second entry of this prefab is empty. The image is switched off for its turn, while the
    // index goes on counting.
    EXPECT_FALSE(img->enabled());
    Record(a, 5);
    EXPECT_EQ(a->frameIndex, 2);
    EXPECT_TRUE(img->enabled());
    EXPECT_FLOAT_EQ(rect->sizeDelta().y / rect->sizeDelta().x, 70.f / 40.f);
}

TEST_F(UI2DSpriteAnimationTest, NothingToDrawOnDisablesOnTheFirstPlay) {
    auto* go = engine::GameObject::Create("Bare");
    auto* a = go->AddComponent<UI2DSpriteAnimation>();
    a->frames = {Frame(0), Frame(1)};
    rt.Step(kFrame);
    // The object has neither a sprite renderer nor an image, so the first play stops itself.
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(UI2DSpriteAnimationTest, NoFramesPlaysNothingAndStops) {
    UI2DSpriteAnimation* a = Explosion();
    a->frames.clear();
    // Reset and Play are both called on the empty list, at the normal rate and then at 0, since
    // each has to choose a first picture. The index stays 0 and nothing completes.
    a->ResetToBeginning();
    a->Play();
    rt.Step(kFrame);
    EXPECT_FALSE(a->isPlaying());
    a->framerate = 0;
    a->Play();
    a->ResetToBeginning();
    Record(a, 4);
    EXPECT_EQ(a->frameIndex, 0);
    EXPECT_EQ(completions, 0);
}

TEST_F(UI2DSpriteAnimationTest, AShorterFrameListNeverReadsPastItsEnd) {
    UI2DSpriteAnimation* a = Explosion();
    a->loop = true;
    Record(a, 16);
    ASSERT_EQ(a->frameIndex, 3);
    a->frames = {Frame(2), Frame(3)};  // a pooled unit gets a shorter animation
    a->Play();
    // The stored index 3 no longer exists in a list of two, so Play goes back to 0.
    EXPECT_EQ(a->frameIndex, 0);
    EXPECT_EQ(Shown(a), 0);
    EXPECT_EQ(Record(a, 9), (std::vector<int>{0, 1}));

    a->framerate = -16;
    a->frameIndex = 7;
    a->Play();
    // Playing backwards, an index past the end becomes the last valid one, 1, where a backward run
    // starts.
    EXPECT_EQ(a->frameIndex, 1);
}

TEST_F(UI2DSpriteAnimationTest, AOneShotOnAPooledObjectNeverEndsIntoItsNextUse) {
    UI2DSpriteAnimation* a = Explosion();
    Record(a, 6);
    ASSERT_EQ(a->frameIndex, 1);
    a->gameObject()->SetActive(false);  // back to its pool mid-run
    // Forty frames would be enough to finish the run, so a completion here or after the return
    // would mean the old run was still alive.
    Record(a, 40);
    a->gameObject()->SetActive(true);  // taken again
    Record(a, 40);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(a->isPlaying());
    // The next user's Play runs the whole animation once, from its first frame.
    a->Play();
    // Switching off drops the stopped position, unlike Pause: the run starts at 0, not at 1.
    EXPECT_EQ(Record(a, 30), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(completions, 1);
}

TEST_F(UI2DSpriteAnimationTest, ALoopOnAPooledObjectGoesOnWhenShownAgain) {
    UI2DSpriteAnimation* a = Explosion();
    a->loop = true;
    Record(a, 6);
    a->gameObject()->SetActive(false);
    a->gameObject()->SetActive(true);
    // A loop starts again by itself when the object is shown; a one-shot waits for Play.
    EXPECT_TRUE(a->isPlaying());
    EXPECT_EQ(Record(a, 12).size(), 3u);
}

TEST_F(UI2DSpriteAnimationTest, ADestroyedAnimationEndsQuietly) {
    UI2DSpriteAnimation* a = Explosion();
    Record(a, 6);
    engine::Destroy(a->gameObject());
    // Destruction is not immediate, so the frames that follow cover both the removal and the time
    // the run would have needed.
    Frames(40, kFrame);
    EXPECT_EQ(completions, 0);
}

TEST_F(UI2DSpriteAnimationTest, AnActionThatHandsTheObjectOnKeepsTheNewUsersAction) {
    UI2DSpriteAnimation* a = Explosion();
    int second = 0;
    a->CompleteAction([&] {
        ++completions;
        // The owner returns it and the next user takes it at once.
        a->gameObject()->SetActive(false);
        a->gameObject()->SetActive(true);
        // The new action is set while the old one is still running. Once the old one returns, the
        // component must neither clear the new action nor call the old one again.
        a->CompleteAction([&] { ++second; });
        a->Play();
    });
    // The first recording covers the end of the first run and the hand-over inside its action; the
    // second gives the new run time to finish.
    Record(a, 30);
    Record(a, 30);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace vosk
