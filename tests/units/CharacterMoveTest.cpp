// Unit movement on a small obstacle fixture: a walker with a 0.4 x 0.4 body, rays of 0.3 spaced
// 0.15 apart against the "Wall" layer, and walls placed per test. Straight moves, blocking and
// sliding, the ray count, the battle boundary, knock-back, stick steps, confusion and the weapon
// hold; then the trail follower.
#include <gtest/gtest.h>

#include "battle/BattleManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/BoxCollider2D.h"
#include "units/UnitFixture.h"
#include "units/WayFollowObject.h"

using namespace vosk;
using namespace vosk::test;
using engine::Vector3;
using State = Character::State;

namespace {

// Walks units over an empty plane with walls placed by each test, and compares positions with what
// speed and time give. Walker builds a unit with a body, hit points and a mover; Moving sets a
// target that later steps walk to, Force pushes over time, and SetSpeed takes one stick step
// within the call itself. Stop and Resume lock and free target moves. Since movement is spread
// over steps, the checks come after Run, RunUntil or single steps, often with an extra step for
// the arrival to register.
class CharacterMoveTest : public UnitTest {
protected:
    // The object stays off until its components have their speed, collider and ray settings, so
    // nothing runs on a half-built unit. Init then switches it on. A caller can give speed 0 for a
    // unit that cannot move, or the zombie side, which changes the number of rays in the town.
    Character* Walker(Vector3 at, float speed = 2, HPObject::Side side = HPObject::Side::PLAYER) {
        auto* go = engine::GameObject::Create("walker");
        go->SetActive(false);
        go->transform().SetPosition(at);
        auto* body = go->AddComponent<engine::BoxCollider2D>();
        body->size = {0.4f, 0.4f};
        auto* hp = go->AddComponent<HPObject>();
        hp->side = side;
        hp->SetDefaultHP(100);
        hp->bodyCollider = body;
        auto* mv = go->AddComponent<CharacterMove>();
        mv->defaultSpeed = speed;
        mv->hitCollider = body;
        // Only objects on this layer stop the rays, so walkers never block each other and several
        // can share a spot in one test.
        mv->hitLayer = engine::LayerMask::GetMask({"Wall"});
        mv->hitGap = {0.15f, 0.15f};
        mv->hitDistance = {0.3f, 0.3f};
        auto* unit = go->AddComponent<Character>();
        unit->Init();  // switches it on: it enters at once
        EXPECT_TRUE(unit->alive);
        mv->Init();  // as its first move would
        return unit;
    }
    /// A wall filling the rectangle x0..x1, y0..y1.
    engine::GameObject* Wall(float x0, float y0, float x1, float y1) {
        auto* go = engine::GameObject::Create("wall");
        go->SetLayer(engine::LayerMask::NameToLayer("Wall"));
        go->transform().SetPosition({(x0 + x1) / 2, (y0 + y1) / 2, 0});
        go->AddComponent<engine::BoxCollider2D>()->size = {x1 - x0, y1 - y0};
        return go;
    }
    static CharacterMove* Move(Character* u) { return u->GetComponent<CharacterMove>(); }
    static Vector3 At(Character* u) { return u->transform().position(); }
};

// --- Straight moves -----------------------------------------------------------------------

TEST_F(CharacterMoveTest, AMoveGoesStraightAtTheUnitsSpeedAndEndsIdle) {
    Character* u = Walker({0, 0});
    CharacterMove* m = Move(u);
    m->Moving({1, 0, 0});
    EXPECT_TRUE(m->IsMoving());
    Run(0.25f);
    EXPECT_NEAR(At(u).x, 0.5f, 1e-4f);
    EXPECT_EQ(u->state(), State::MOVING);
    EXPECT_EQ(u->direction, FaceDirection::RIGHT);
    Run(0.25f);
    EXPECT_NEAR(At(u).x, 1, 1e-4f);
    // After 0.5 s at speed 2 the unit stands on its target, but the move ends and the state turns
    // idle only in the step after that.
    rt_.Step(kDt);
    EXPECT_FALSE(m->IsMoving());
    EXPECT_EQ(u->state(), State::IDLE);

    // The unit stands at (1, 0), so this target lies straight below it and the facing depends on
    // the vertical direction alone.
    m->Moving({1, -2, 0});
    rt_.Step(kDt);
    EXPECT_EQ(u->direction, FaceDirection::FORWARD) << "down the screen faces the viewer";
}

TEST_F(CharacterMoveTest, AMoveToWhereTheUnitStandsChangesNothingNotEvenTheState) {
    Character* u = Walker({0.5f, 0.5f});
    CharacterMove* m = Move(u);
    m->Moving({2, 0.5f, 0});
    rt_.Step(kDt);
    // After Stop and Resume the state still reads MOVING although the unit has not arrived. That
    // makes it a useful marker: if the empty move below touched the state, it would show.
    m->Stop();
    m->Resume();
    ASSERT_EQ(u->state(), State::MOVING);
    m->Moving(At(u));
    EXPECT_FALSE(m->IsMoving());
    EXPECT_EQ(u->state(), State::MOVING);
}

TEST_F(CharacterMoveTest, ALockedOrDeadUnitDoesNotWalk) {
    Character* u = Walker({0, 0});
    CharacterMove* m = Move(u);
    m->Stop();
    m->Moving({1, 0, 0});
    Run(0.2f);
    EXPECT_EQ(At(u), Vector3(0, 0, 0));
    m->Resume();
    m->Moving({1, 0, 0});
    // Death comes after the move was given but before any step ran, so the unit must not take even
    // the first step of it.
    u->GetHPObj()->Dead(DamageType::NORMAL);
    Run(0.2f);
    EXPECT_EQ(At(u), Vector3(0, 0, 0));
}

// --- Blocking and sliding -----------------------------------------------------------------

TEST_F(CharacterMoveTest, AWallOnTheRightStopsTheXAxisAndTheUnitSlidesDownAtFullSpeed) {
    Wall(0.5f, -5, 1.5f, 5);
    Character* u = Walker({0, 0});
    CharacterMove* m = Move(u);
    m->Moving({2, -2, 0});
    ASSERT_TRUE(RunUntil([&] { return m->hitRight; }, 1));
    // The wall starts at 0.5 and the rays are 0.3 long, so they first touch it with the unit at
    // about x = 0.2. The upper bound adds 0.1 for the distance covered in the step that finds the
    // wall.
    const float x = At(u).x;
    EXPECT_GT(x, 0.19f) << "blocked once the rays reach the wall";
    EXPECT_LE(x, 0.2f + 0.1f);
    EXPECT_FLOAT_EQ(m->currentTarget.x, x) << "the target is pulled onto the unit's own line";
    // The distance left is y + 2. From y = -0.2 that is 1.8, or 0.9 s at speed 2, and the run
    // stops one frame short of it. A slide that kept only the diagonal's share of the speed, about
    // 1.41, would be near -1.47 by then and fail the check.
    const float y = At(u).y;
    // The rest of the way straight down at the full speed of 2.
    Run((y + 2) / 2 - kDt);
    EXPECT_FLOAT_EQ(At(u).x, x);
    EXPECT_NEAR(At(u).y, -2, 0.04f);
    rt_.Step(kDt);
    rt_.Step(kDt);
    EXPECT_FLOAT_EQ(At(u).y, -2);
    EXPECT_EQ(u->state(), State::IDLE);
}

TEST_F(CharacterMoveTest, AnObstacleAboveStopsTheYAxisAndTheUnitSlidesSideways) {
    Wall(-5, 0.5f, 5, 1.5f);
    Character* u = Walker({0, 0});
    CharacterMove* m = Move(u);
    m->Moving({-1.5f, 2, 0});
    ASSERT_TRUE(RunUntil([&] { return !m->IsMoving(); }, 3));
    EXPECT_FLOAT_EQ(At(u).x, -1.5f);
    // Half the body is 0.2, so its top edge meets the obstacle at 0.5 when the centre is at 0.3;
    // 0.05 is tolerance.
    EXPECT_LT(At(u).y, 0.5f - 0.2f + 0.05f) << "the body stays below the obstacle";
    // Accepts either a hit still flagged above or a climb close to the obstacle, so a unit that
    // never went up at all fails.
    EXPECT_TRUE(m->hitBack || At(u).y > 0.15f);
}

TEST_F(CharacterMoveTest, OneRayASideMissesAnObstacleBesideTheCentreThatThreeRaysMeet) {
    SetScene(1);  // town: zombies cast one ray a side
    // The obstacle spans x from 0.12 to 0.18. With rays 0.15 apart, the side ray at x = 0.15 meets
    // it, while the centre ray at x = 0 passes to its left.
    Wall(0.12f, 0.3f, 0.18f, 0.35f);
    Character* survivor = Walker({0, 0}, 2, HPObject::Side::PLAYER);
    Move(survivor)->Moving({0, 2, 0});
    Run(1.5f);
    EXPECT_LT(At(survivor).y, 0.3f) << "three rays: the side ray meets it";

    EXPECT_EQ(Move(survivor)->verticalHitNum, 3);
    Character* zombie = Walker({0, 0}, 2, HPObject::Side::ZOMBIE);
    EXPECT_EQ(Move(zombie)->verticalHitNum, 1);
    Move(zombie)->Moving({0, 2, 0});
    Run(1.5f);
    EXPECT_FLOAT_EQ(At(zombie).y, 2) << "the centre ray passes beside it";
}

TEST_F(CharacterMoveTest, AUnitBoxedInACornerStandsIdleInsteadOfWalkingOnTheSpot) {
    // Walls to the right and above block both axes of a move to (2, 2), so there is no free axis
    // left to slide along and the move has to end.
    Wall(0.45f, -5, 1.5f, 5);
    Wall(-5, 0.45f, 5, 1.5f);
    Character* u = Walker({0, 0});
    CharacterMove* m = Move(u);
    m->Moving({2, 2, 0});
    ASSERT_TRUE(RunUntil([&] { return !m->IsMoving(); }, 2));
    rt_.Step(kDt);
    EXPECT_EQ(u->state(), State::IDLE);
    EXPECT_LT(At(u).x, 0.45f);
    EXPECT_LT(At(u).y, 0.45f);
}

// --- The battle boundary ------------------------------------------------------------------

TEST_F(CharacterMoveTest,
       BattleUnitsInTheTownStayInsideTheBoundaryAndAPushOutIsUndoneByTheNextStep) {
    SetScene(1);
    BattleManager* bm = MakeBattle();
    // The rectangle is x, y, width and height, so it runs from -1 to 1 on both axes. The target
    // (5, 0.5) is therefore reached at (1, 0.5): x is cut to the edge and y is kept.
    bm->playerMovingBoundary = {-1, -1, 2, 2};
    Character* u = Walker({0, 0});
    u->isBattle = true;
    CharacterMove* m = Move(u);
    m->Moving({5, 0.5f, 0});
    ASSERT_TRUE(RunUntil([&] { return !m->IsMoving(); }, 4));
    EXPECT_FLOAT_EQ(At(u).x, 1);
    EXPECT_FLOAT_EQ(At(u).y, 0.5f);

    // Pushes from x = 1 by 1 * 2 * 0.5 = 1, to about 2 and so outside the boundary. The first step
    // of the next move has to bring the unit back to 1 or less at once, rather than walk it back
    // at its speed.
    m->Force({1, 0, 0}, 0.5f);
    Run(0.6f);
    EXPECT_GT(At(u).x, 1.5f) << "a knock-back is not clamped";
    m->Moving({0, 0, 0});
    rt_.Step(kDt);
    EXPECT_LE(At(u).x, 1);

    // Same scene and same boundary, but `isBattle` is left unset, which shows that the flag on the
    // unit decides and not the presence of a battle.
    Character* free = Walker({0, 0});
    Move(free)->Moving({3, 0, 0});
    Run(2);
    EXPECT_FLOAT_EQ(At(free).x, 3) << "outside battle mode there is no boundary";
}

// --- Knock-back ---------------------------------------------------------------------------

TEST_F(CharacterMoveTest, AKnockBackPushesForceTimesSpeedTimesDurationAndEndsTheMove) {
    Character* u = Walker({0, 0}, 2);
    CharacterMove* m = Move(u);
    rt_.Step(kDt);
    m->Moving({0, 3, 0});
    m->Force({1, 0, 0}, 0.5f);
    EXPECT_TRUE(m->CC);
    EXPECT_FALSE(m->IsMoving()) << "the running move ends";
    Run(0.25f);
    EXPECT_TRUE(m->CC);
    // Together with the 0.25 s before, this passes the push's 0.5 s, so the flag is checked once
    // during the push and once after it.
    Run(0.3f);
    EXPECT_FALSE(m->CC);
    EXPECT_NEAR(At(u).x, 1 * 2 * 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(At(u).y, 0);

    m->SetConfusion(true);
    // Moves by -1 * 2 * 0.25 = -0.5, from x = 1 to 0.5. Were the push inverted by confusion, the
    // unit would end at 1.5.
    m->Force({-1, 0, 0}, 0.25f);
    Run(0.3f);
    EXPECT_NEAR(At(u).x, 0.5f, 1e-4f) << "a push is not inverted by confusion";
}

TEST_F(CharacterMoveTest, AWallStopsAPushAndUnitsThatAreDeadOrCannotMoveAreNotPushed) {
    Wall(0.5f, -5, 1.5f, 5);
    Character* u = Walker({0, 0}, 2);
    rt_.Step(kDt);
    // Unhindered, this push would carry the unit 2 * 2 * 1 = 4 units. It has to stop where the
    // rays meet the wall, near x = 0.2, with 0.07 allowed for the last step.
    Move(u)->Force({2, 0, 0}, 1);
    Run(1.1f);
    EXPECT_LE(At(u).x, 0.2f + 0.07f);

    Character* still = Walker({0, 3}, 0);
    rt_.Step(kDt);
    Move(still)->Force({1, 0, 0}, 0.5f);
    Run(0.6f);
    EXPECT_EQ(At(still), Vector3(0, 3, 0)) << "speed 0";

    Character* dead = Walker({0, -3}, 2);
    rt_.Step(kDt);
    Move(dead)->Force({1, 0, 0}, 1);
    Run(0.25f);
    const float x = At(dead).x;
    dead->GetHPObj()->Dead(DamageType::NORMAL);
    Run(0.25f);
    EXPECT_FLOAT_EQ(At(dead).x, x) << "the push ends with the unit's death";
    EXPECT_FALSE(Move(dead)->CC);
    Move(dead)->Force({1, 0, 0}, 1);
    EXPECT_FALSE(Move(dead)->CC) << "no push starts on a dead unit";
}

TEST_F(CharacterMoveTest, ASecondPushPushesTooAndTheFirstEndingClearsTheFlag) {
    Character* u = Walker({0, 0}, 2);
    CharacterMove* m = Move(u);
    rt_.Step(kDt);
    m->Force({1, 0, 0}, 0.25f);
    Run(0.125f);
    m->Force({1, 0, 0}, 0.5f);
    // The first push has now run 0.265 s of its 0.25 and is over, while the second is only 0.14 s
    // into its 0.5. Both share the one CC flag, so the end of the first clears it for both.
    Run(0.14f);
    EXPECT_FALSE(m->CC) << "cleared when the first push ended";
    const float x = At(u).x;
    m->SetSpeed({0, 1});
    EXPECT_GT(At(u).y, 0) << "stick steps resume then";
    // Brings the second push to 0.44 s, still short of its end, so x has to keep growing even
    // though the flag is clear.
    Run(0.3f);
    EXPECT_GT(At(u).x, x) << "the second push goes on";
}

// --- Stick steps and confusion ------------------------------------------------------------

TEST_F(CharacterMoveTest, AResttingStickKeepsTheLastFacingAndAConfusedStickWalksTheOtherWay) {
    Character* u = Walker({0, 0}, 2);
    CharacterMove* m = Move(u);
    rt_.Step(kDt);
    m->SetSpeed({-0.5f, 0});
    EXPECT_EQ(u->state(), State::MOVING);
    EXPECT_EQ(u->direction, FaceDirection::LEFT);
    // No step of the runtime has run since the call: SetSpeed itself moves the unit, by stick
    // value times speed times one frame.
    EXPECT_NEAR(At(u).x, -0.5f * 2 * kDt, 1e-6f);
    EXPECT_TRUE(m->IsLock) << "target moves wait for Resume";
    m->SetSpeed({0, 0});
    EXPECT_EQ(u->state(), State::IDLE);
    EXPECT_EQ(u->direction, FaceDirection::LEFT);

    m->SetConfusion(true);
    const float x = At(u).x;
    m->SetSpeed({0.5f, 0});
    EXPECT_LT(At(u).x, x) << "pushing right walks left";
    // The facing follows the direction walked, not the direction the stick is pushed.
    EXPECT_EQ(u->direction, FaceDirection::LEFT);
}

TEST_F(CharacterMoveTest, AWeaponThatHoldsTheUnitKeepsItStandingUntilItLetsGo) {
    Character* u = Walker({0, 0}, 2);
    auto* arm = engine::GameObject::Create("weapon", &u->transform());
    auto* w = arm->AddComponent<Weapon>();
    u->currentWeapon = w;
    CharacterMove* m = Move(u);
    w->attackAnimation = true;
    m->Moving({1, 0, 0});
    Run(0.25f);
    EXPECT_EQ(At(u), Vector3(0, 0, 0));
    // The held move is dropped rather than paused, so the target has to be given again once the
    // weapon lets go.
    EXPECT_FALSE(m->IsMoving());
    w->attackAnimation = false;
    m->Moving({1, 0, 0});
    Run(0.25f);
    EXPECT_NEAR(At(u).x, 0.5f, 1e-4f);
}

TEST_F(CharacterMoveTest, ANewModelSpeedWaitsForTheNextSpeedChange) {
    Character* u = Walker({0, 0}, 2);
    CharacterMove* m = Move(u);
    m->Moving({4, 0, 0});
    Character::ModelData fast;
    fast.speed = 4;
    // Stores 4 as the new base speed but leaves the current speed at 2. ChangeSpeed(1.5) then
    // multiplies the new base to 6, and DefaultSpeed returns to 4.
    m->SetStat(fast);
    EXPECT_EQ(m->movingSpeed(), 2);
    m->ChangeSpeed(1.5f);
    EXPECT_EQ(m->movingSpeed(), 6);
    m->DefaultSpeed();
    EXPECT_EQ(m->movingSpeed(), 4);
    m->SetExplore(3, false);
    EXPECT_EQ(m->movingSpeed(), 6) << "a crew member walks at twice the leader's speed";
}

// --- The trail follower -------------------------------------------------------------------

class WayFollowObjectTest : public CharacterMoveTest {};

// In each step the follower covers the length the leader has just moved, but along the leader's
// recorded points. It starts 1 behind him, and that distance, measured along the path, stays the
// same.
TEST_F(WayFollowObjectTest, AFollowerKeepsThePathDistanceItHadToTheLeaderAlongHisPath) {
    Character* leader = Walker({0, 0}, 2);
    auto* marker = engine::GameObject::Create("marker");
    marker->transform().SetPosition({-1, 0, 0});
    auto* f = marker->AddComponent<WayFollowObject>();
    f->SetTarget(leader, 99);
    ASSERT_EQ(f->targetWays.size(), 1u);

    leader->transform().SetPosition({1, 0, 0});
    rt_.Step(kDt);
    EXPECT_EQ(marker->transform().position(), Vector3(0, 0, 0))
        << "first to where the leader stood";
    // The leader turns upwards here. The follower at (0, 0) must go to the corner at (1, 0) first;
    // heading straight for the leader would cut it.
    leader->transform().SetPosition({1, 1, 0});
    rt_.Step(kDt);
    EXPECT_EQ(marker->transform().position(), Vector3(1, 0, 0)) << "then along his path";
    leader->transform().SetPosition({1, 1.5f, 0});
    rt_.Step(kDt);
    EXPECT_EQ(marker->transform().position(), Vector3(1, 0.5f, 0));
    rt_.Step(kDt);
    EXPECT_EQ(marker->transform().position(), Vector3(1, 0.5f, 0)) << "a leader standing still";
}

TEST_F(WayFollowObjectTest, AFollowerStartingOnTheLeaderStopsOnceItCatchesUp) {
    Character* leader = Walker({0, 0}, 2);
    auto* marker = engine::GameObject::Create("marker");
    auto* f = marker->AddComponent<WayFollowObject>();
    f->SetTarget(leader, 1);
    leader->transform().SetPosition({1, 0, 0});
    rt_.Step(kDt);
    // With no distance between them at the start, the follower covers the whole step and lands on
    // the leader, which uses up the last point of the trail.
    EXPECT_EQ(marker->transform().position(), Vector3(1, 0, 0));
    EXPECT_TRUE(f->targetWays.empty());
    leader->transform().SetPosition({2, 0, 0});
    rt_.Step(kDt);
    EXPECT_EQ(marker->transform().position(), Vector3(1, 0, 0))
        << "the empty trail follows nothing";
    // A new SetTarget starts the trail again from the current gap of 1, so following resumes: the
    // leader goes from 2 to 3 and the marker from 1 to 2.
    f->SetTarget(leader, 1);
    leader->transform().SetPosition({3, 0, 0});
    rt_.Step(kDt);
    EXPECT_EQ(marker->transform().position(), Vector3(2, 0, 0));
}

}  // namespace
