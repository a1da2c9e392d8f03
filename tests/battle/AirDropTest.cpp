/*
 * Checks an AirDrop flight by stepping it by hand and comparing what it releases with exact
 * expectations. RecordingPlane and RecordingBattle are the two observation points: the first
 * stamps each release with the flight time and lets it go on, the second notes each missile path
 * asked for and hands none back. FlyOut moves the plane's clock and its Step together, so the
 * timing tests need no running scene. Only the test of delayed drops runs the runtime, because a
 * release there must wait before it lands.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "battle/AirDrop.h"
#include "battle/BattleManager.h"
#include "battle/Missile.h"
#include "foundation/RandomPick.h"
#include "foundation/Targeting.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace vosk::test {
namespace {

constexpr float kDt = 1.f / 64;  // exact in binary: the flight's sums stay exact

/// Notes each release at its flight time and each missile asked of the battle.
struct RecordingPlane : AirDrop {
    // Passes the call on after noting it, so the drop still goes through its delay and reaches the
    // battle as it would in play.
    void ReleaseDrop(engine::Vector3 at) override {
        releases.push_back(clock);
        AirDrop::ReleaseDrop(at);
    }
    std::vector<float> releases;
    float clock = 0;
};

struct RecordingBattle : BattleManager {
    // The null answer keeps real missiles out of the tests: what counts is that the path was asked
    // for, once per missile.
    Missile* GetMissile(const std::string& path) override {
        asked.push_back(path);
        return nullptr;
    }
    std::vector<std::string> asked;
};

class AirDropTest : public ::testing::Test {
protected:
    // Rects are x, y, width, height, so planes start on a border of -10..10 by -6..6 and drops
    // count within -5..5 both ways. The fixed seed makes the random start points the same in each
    // run.
    void SetUp() override {
        engine::Debug::SetEchoToStderr(false);
        RandomPick::SetRandomSeed(3);
        plane = engine::GameObject::Create("plane")->AddComponent<RecordingPlane>();
        plane->spawnRect = engine::Rect(-10, -6, 20, 12);
        plane->centerPosition = {0, 0, 0};
        plane->distance = 8;
        plane->dropArea = engine::Rect(-5, -5, 10, 10);
        plane->missileData.missilePath = "bomb";
    }
    /// Steps the flight until it ends (at most `limit` seconds).
    void FlyOut(float limit = 20) {
        // The clock moves before Step, so a release in the n-th step is stamped n/64: the 32nd
        // step gives 0.5. The limit stops a flight that never clears `fly`; 20 seconds is 1280
        // steps.
        for (plane->clock = 0; plane->fly && plane->clock < limit;) {
            plane->clock += kDt;
            plane->Step(kDt);
        }
    }

    engine::Runtime rt;
    RecordingPlane* plane = nullptr;
};

struct DropTimes {
    std::string name;
    float startDelay, dropTerm, speed;
    std::vector<float> releases;
};
void PrintTo(const DropTimes& c, std::ostream* os) {
    *os << c.name;
}

class AirDropTimes : public AirDropTest, public ::testing::WithParamInterface<DropTimes> {};

TEST_P(AirDropTimes, DropsAreReleasedEveryTermOnceDroppingBegan) {
    const DropTimes& c = GetParam();
    plane->missileData.startDelay = c.startDelay;
    plane->dropTerm = c.dropTerm;
    plane->speed = c.speed;
    plane->Fly();
    FlyOut();
    // Must be fatal: the loop below indexes both lists by the expected size.
    ASSERT_EQ(plane->releases.size(), c.releases.size());
    // The tolerance is far below one step (about 0.0156), so a drop that comes a single step early
    // or late fails.
    for (size_t i = 0; i < c.releases.size(); ++i)
        EXPECT_NEAR(plane->releases[i], c.releases[i], 1e-4f) << i;
    EXPECT_FALSE(plane->gameObject()->activeSelf()) << "the plane hides when its flight ends";
}

// At speed 0.5 the flight is over soon after 2 seconds. With the start delay of 1 the drops come
// at 1.0156 and 1.5156, and the one due at 2.0156 is never made. At speed 1 the flight ends before
// a term of 1.5 is up, so the list is empty.
INSTANTIATE_TEST_SUITE_P(
    Table, AirDropTimes,
    ::testing::Values(
        // Dropping begins at the first step; the first drop a term into the flight.
        DropTimes{"NoStartDelay", 0, 0.5f, 0.5f, {0.5f, 1.0f, 1.5f, 2.0f}},
        // The term counts from the flight's start, not from the start delay.
        DropTimes{"StartDelayBelowTheTerm", 0.25f, 0.5f, 0.5f, {0.5f, 1.0f, 1.5f, 2.0f}},
        // A start delay of a term or more: the first drop follows at the next step.
        DropTimes{"StartDelayOverTheTerm", 1.0f, 0.5f, 0.5f, {1.0f + kDt, 1.5f + kDt}},
        DropTimes{"FlightTooShort", 0, 1.5f, 1.0f, {}}),
    [](const ::testing::TestParamInfo<DropTimes>& info) { return info.param.name; });

TEST_F(AirDropTest, TheBattleFlightCrossesTheCentreAndFliesOnForTheDistance) {
    // The start is picked at random, so several flights are checked. This also shows that a plane
    // whose flight has ended can fly again.
    for (int run = 0; run < 8; ++run) {
        plane->Fly();
        engine::Vector3 from = plane->currentFrom, to = plane->currentTarget;
        SCOPED_TRACE("from " + std::to_string(from.x) + "," + std::to_string(from.y));
        const engine::Rect& r = plane->spawnRect;
        bool onEdge = std::abs(from.x - r.xMin()) < 1e-4f || std::abs(from.x - r.xMax()) < 1e-4f ||
                      std::abs(from.y - r.yMin()) < 1e-4f;
        EXPECT_TRUE(onEdge) << "left, right or bottom edge, never the top";
        // The length of `to` is its distance from the centre only because SetUp puts the centre at
        // the origin.
        EXPECT_NEAR(std::hypot(to.x, to.y), plane->distance, 1e-3f);
        // The centre lies on the segment: the directions to it and past it agree.
        float cross = (0 - from.x) * (to.y - from.y) - (0 - from.y) * (to.x - from.x);
        EXPECT_NEAR(cross, 0, 1e-2f);
        EXPECT_NEAR(plane->transform().localRotation(),
                    Targeting::GetAngle({from.x, from.y}, {to.x, to.y}), 1e-3f);
        FlyOut();
        engine::Vector3 end = plane->transform().localPosition();
        EXPECT_NEAR(end.x, to.x, 1e-3f);
        EXPECT_NEAR(end.y, to.y, 1e-3f);
    }
}

// The 6 sizes both the flight and the area: the target is 20 + 6 = 26, and the area reaches 3 to
// each side of the point, from 20 - 3 = 17 in x and up to 3 + 3 = 6 in y. It replaces the area
// given in SetUp.
TEST_F(AirDropTest, TheExploreFlightIsLevelAndDropsAroundThePoint) {
    plane->Fly({20, 3, 0}, 6);
    EXPECT_NEAR(plane->currentFrom.x, 15, 1e-4f);
    EXPECT_NEAR(plane->currentTarget.x, 26, 1e-4f);
    EXPECT_NEAR(plane->currentTarget.y, 3, 1e-4f);
    EXPECT_NEAR(plane->currentAngle, 0, 1e-4f);
    EXPECT_FLOAT_EQ(plane->dropArea.xMin(), 17);
    EXPECT_FLOAT_EQ(plane->dropArea.yMax(), 6);
}

TEST_F(AirDropTest, ADropLinesItsMissilesUpAcrossTheFlightPath) {
    plane->Fly({0, 0, 0}, 6);  // flying along +x: the line runs along y
    plane->missileData.lineDistance = 0.5f;
    struct Line {
        int lineNum;
        std::vector<float> ys;
    };
    // Missile i sits at (i - lineNum / 2) * 0.5 with whole-number division. Three give -0.5, 0,
    // 0.5; four start at (0 - 2) * 0.5 = -1, so an even line leans to the negative side.
    for (Line l : {Line{1, {0}}, Line{3, {-0.5f, 0, 0.5f}}, Line{4, {-1, -0.5f, 0, 0.5f}}}) {
        plane->missileData.lineNum = l.lineNum;
        auto points = plane->DropPoints({2, 0, 7});
        ASSERT_EQ(points.size(), l.ys.size()) << l.lineNum;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].x, 2, 1e-4f);
            EXPECT_NEAR(points[i].y, l.ys[i], 1e-4f);
        }
        EXPECT_FLOAT_EQ(points[0].z, l.lineNum == 1 ? 7 : 0) << "one missile keeps the z";
    }
}

// No flight is started, so the area from SetUp applies. The plane is not handed the battle either:
// Drop finds the one created here.
TEST_F(AirDropTest, OnlyPointsInsideTheDropAreaMakeMissiles) {
    auto* battle = engine::GameObject::Create("BattleManager")->AddComponent<RecordingBattle>();
    plane->Drop({4.9f, 5, 0});  // on the edge: inside
    plane->Drop({5.1f, 0, 0});  // outside
    plane->Drop({-5, -5, 0});   // the corner
    EXPECT_EQ(battle->asked, (std::vector<std::string>{"bomb", "bomb"}));
}

TEST_F(AirDropTest, ReleasedDropsOfAFinishedFlightMakeNothing) {
    auto* battle = engine::GameObject::Create("BattleManager")->AddComponent<RecordingBattle>();
    plane->Fly({0, 0, 0}, 6);
    plane->missileData.dropDelay = 0.5f;
    plane->missileData.lineNum = 1;
    plane->ReleaseDrop({1, 0, 0});
    rt.Run(0.6f, kDt);
    EXPECT_EQ(battle->asked.size(), 1u) << "the plane still flies: the drop lands";
    plane->ReleaseDrop({1, 0, 0});
    // The flight ends after the release but before the half-second delay is up, so `fly` has to be
    // looked at when the drop lands, not when it is released.
    plane->fly = false;
    rt.Run(0.6f, kDt);
    EXPECT_EQ(battle->asked.size(), 1u);
}

}  // namespace
}  // namespace vosk::test
