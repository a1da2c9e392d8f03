// The test battle's recorder: pick times cut (not rounded) to hundredths, the count of each kind
// picked, and the clock it shows.
#include <gtest/gtest.h>

#include <string>

#include "battle/ReplayManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Text.h"

namespace vosk::test {
namespace {

// Both text fields are wired in SetUp, before any test calls StartRecording, because the tests
// read the recorder's output through them.
class ReplayManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEchoToStderr(false);
        recorder = engine::GameObject::Create("Replay")->AddComponent<ReplayManager>();
        recorder->timeText = engine::GameObject::Create("Time")->AddComponent<engine::Text>();
        recorder->zombieCount = engine::GameObject::Create("Count")->AddComponent<engine::Text>();
    }
    engine::Runtime rt;
    ReplayManager* recorder = nullptr;
};

TEST_F(ReplayManagerTest, PickTimesAreCutToHundredthsAndCountedPerKind) {
    recorder->StartRecording();
    struct Pick {
        float at;
        int kind;
        float recorded;
    } picks[] = {{0.f, 3, 0.f}, {1.234f, 3, 1.23f}, {1.236f, 5, 1.23f}, {2.999f, 3, 2.99f}};
    for (const Pick& p : picks) {
        // The clock is set by hand and no frame is stepped, so each pick is stamped from exactly
        // this time. 1.236 must give 1.23 where rounding would give 1.24, and 2.999 must give
        // 2.99, not 3.
        recorder->replayTime.currentTime = p.at;
        recorder->AddZombie(p.kind);
    }
    const auto& spawns = recorder->recordingData.waveData;
    ASSERT_EQ(spawns.size(), 4u);
    for (size_t i = 0; i < spawns.size(); ++i) {
        EXPECT_FLOAT_EQ(spawns[i].time, picks[i].recorded) << picks[i].at;
        EXPECT_EQ(spawns[i].enemyId, picks[i].kind);
    }
    // Kind 5 is picked between two picks of kind 3, yet the later 3 raises the existing line
    // instead of adding a new one.
    EXPECT_EQ(recorder->zombieCount->text(), "\n3 : 3\n5 : 1")
        << "one line per kind in order of its first pick, each after a line break";
}

TEST_F(ReplayManagerTest, TheClockRunsFromTheFirstPickAndShowsHundredthsCut) {
    recorder->StartRecording();
    // Ten frames are 0.156 s, enough to show up if StartRecording itself set the clock going.
    for (int i = 0; i < 10; ++i) rt.Step(1.f / 64);
    EXPECT_FLOAT_EQ(recorder->replayTime.currentTime, 0) << "no pick yet: the clock stands";
    recorder->AddZombie(4);
    rt.Step(1.f / 64);  // the frame of the pick
    // Six frames are stepped after the pick but only these five count, so the clock starts with
    // the frame after the pick's own.
    for (int i = 0; i < 5; ++i) rt.Step(1.f / 64);
    // 5/64 = 0.078125 s: cut, not rounded.
    EXPECT_FLOAT_EQ(recorder->replayTime.currentTime, 5.f / 64);
    EXPECT_EQ(recorder->timeText->text(), "0.07");
}

}  // namespace
}  // namespace vosk::test
