// Recognition and reactions on units of the game's templates: the target chosen by side
// priority, the keep-away step, the attack reaction standing while its weapon has a target, the
// patrol relative to its transform, and battle mode.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/core/LayerMask.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "units/RaycastHitCollider.h"
#include "units/UnitFixture.h"

namespace vosk::test {
namespace {

using Side = HPObject::Side;
using Reaction = CharacterPatrol::EnemyReacion;

// Shared stage for the patrol tests: one unit built from a template meets still figures, and time
// moves just as far as a test asks through Frames or RunUntil. SetUp fills model_ first; a test
// that wants other numbers changes model_ before it builds its unit, not afterwards.
class CharacterPatrolTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        SetScene(1);
        MakeBattle()->isStartGame = true;
        // The expected positions below are worked from these numbers: units recognise out to 5,
        // and a weapon range of 1.5 gives a reach of 1.49.
        model_.recognizeRange = 5;
        model_.chaseSpeed = 1;
        model_.attackRange = 1.5f;
        model_.attackCool = 1;
    }

    /// A still figure with a body at `at`; survivors, barricades and mechanics stand on
    /// "PlayerBody", zombies on "EnemyBody".
    HPObject* Figure(Side side, engine::Vector3 at, const std::string& id) {
        // The id also keys the figure in the patrol's target list, so two figures of one side in a
        // test need different ids.
        auto* go = engine::GameObject::Create("figure_" + id);
        go->SetLayer(
            engine::LayerMask::NameToLayer(side == Side::ZOMBIE ? "EnemyBody" : "PlayerBody"));
        go->transform().SetPosition(at);
        auto* body = go->AddComponent<engine::BoxCollider2D>();
        // The body reaches 0.2 from its centre, so a figure placed at x 4 has its nearest point at
        // x 3.8 for a unit coming from the origin.
        body->size = {0.4f, 0.4f};
        auto* hp = go->AddComponent<HPObject>();
        hp->side = side;
        hp->ID = id;
        hp->bodyCollider = body;
        hp->SetHP(1000, 1);
        return hp;
    }
    Character* Zombie(Reaction reaction) {
        Character* z = Field("Prefabs/Character/Zombie/zombie_normal", Record(60, 8), false);
        z->patrol->enemyReaction = reaction;
        return z;
    }
    Character* Survivor(Reaction reaction) {
        saved = Saved(100);
        // The record gets the address of the fixture's member rather than of a local, so the entry
        // outlives this call. One test can hold one survivor this way; a second call would
        // overwrite the first one's entry.
        Character* s =
            Field("Prefabs/Character/Survivor/survivor_pistol", Record(100, 10, &saved), true);
        s->patrol->enemyReaction = reaction;
        return s;
    }
    /// A pistol survivor with a bare weapon of its own, set up but not yet in battle mode.
    Character* ArmedSurvivor() {
        Character* s = Copy("Prefabs/Character/Survivor/survivor_pistol");
        // The weapon hangs under the unit's transform and so travels with it. It is in place
        // before SetCharacterData and Init run, which lets them find a weapon to work with.
        s->currentWeapon =
            engine::GameObject::Create("weapon", &s->transform())->AddComponent<Weapon>();
        saved = Saved(100);
        s->SetCharacterData(Record(100, 10, &saved));
        s->SetLayer(true);
        s->Init();
        return s;
    }
    // Steps the whole runtime by a fixed time, so a count of frames means the same stretch of game
    // time on any machine.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt_.Step(kDt);
    }
    // Entry behind the survivor's record. It is a member because the unit is still in use after
    // the helper that built it has returned.
    Character::CurrentData saved;
};

// --- Target choice -------------------------------------------------------------------------------

struct PriorityCase {
    const char* name;
    // Replaces the fixture's range of 5, so that a case can place its figure far out and still
    // have it recognised.
    float recognizeRange;
    std::vector<std::pair<Side, float>> figures;  // side and x of each
    int expectedDirection;                        // +1 toward +x, -1 toward -x, 0 stays
};
// GoogleTest finds this overload through the argument's namespace and prints the case's name in a
// failure instead of its raw bytes.
void PrintTo(const PriorityCase& c, std::ostream* os) {
    *os << c.name;
}

class PatrolPriorityTest : public CharacterPatrolTest,
                           public ::testing::WithParamInterface<PriorityCase> {};

// The choice is read from where the zombie walks: it starts at x 0 with figures on either side, so
// the sign of its x after 60 frames names the target. Side is compared first: a survivor at
// distance 3 wins over a barricade at distance 1. Within one side distance decides, so a barricade
// at 1.5 wins over one at 3.
TEST_P(PatrolPriorityTest, AChasingZombieGoesForTheLowestSideThenTheNearest) {
    const PriorityCase& c = GetParam();
    // Must be set before the zombie is built on the next line.
    model_.recognizeRange = c.recognizeRange;
    Character* z = Zombie(Reaction::CHASE);
    int n = 0;
    for (const auto& [side, x] : c.figures) Figure(side, {x, 0, 0}, "f" + std::to_string(n++));
    Frames(60);
    // Holds for the case that stays put as well: with a range of 150 the figure at 120 is
    // recognised and the zombie reacts, yet it is not taken as a target. Without this check,
    // standing still could simply mean that nothing was seen.
    ASSERT_EQ(z->patrol->state, Reaction::CHASE) << "recognised, reacting";
    const float x = z->transform().position().x;
    if (c.expectedDirection > 0) {
        EXPECT_GT(x, 0.3f);
    } else if (c.expectedDirection < 0) {
        EXPECT_LT(x, -0.3f);
    } else {
        EXPECT_NEAR(x, 0, 1e-4f) << "stays";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PatrolPriorityTest,
    ::testing::Values(
        PriorityCase{
            "SurvivorBeforeANearerBarricade", 5, {{Side::PLAYER, 3}, {Side::OBSTACLE, -1}}, 1},
        PriorityCase{"TheNearestOfOneSide", 5, {{Side::OBSTACLE, 3}, {Side::OBSTACLE, -1.5f}}, -1},
        PriorityCase{"BarricadeAloneIsChosen", 5, {{Side::OBSTACLE, 2.5f}}, 1},
        PriorityCase{"NeverATarget100UnitsAway", 150, {{Side::PLAYER, 120}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Keep-away -----------------------------------------------------------------------------------

TEST_F(CharacterPatrolTest, AKeepingAwaySurvivorStepsToTheMirroredPointUnlessFlanked) {
    Character* s = Survivor(Reaction::CHASE);
    // The zombie placed next stands at 1.5, inside this distance, which is what makes the survivor
    // back off instead of closing in.
    s->patrol->enemyDistance = 2;
    HPObject* z = Figure(Side::ZOMBIE, {1.5f, 0, 0}, "z1");
    Frames(3);
    ASSERT_EQ(s->patrol->state, Reaction::CHASE);
    const engine::Vector3 p = s->transform().position();
    // The zombie's position mirrored through the survivor: with the survivor at x 0 and the zombie
    // at 1.5 the step goes to -1.5. The position is read after the frames have run, so the
    // tolerance leaves room for a little movement.
    EXPECT_NEAR(s->move->currentTarget.x, 2 * p.x - z->transform().position().x, 0.05f);
    EXPECT_NEAR(s->move->currentTarget.y, 0, 1e-4f);

    // A second zombie close on the other side: it no longer backs off but approaches.
    Figure(Side::ZOMBIE, {-1.2f, 0.3f, 0}, "z2");
    Frames(3);
    EXPECT_GT(s->move->currentTarget.x, s->transform().position().x - 2)
        << "toward the nearest one, not the mirrored point";
    // The second zombie is about 1.24 from the origin (1.2 across, 0.3 up), nearer than the first
    // at 1.5, so it is the one approached. Backing off from it would aim to the right, near x 1.2;
    // a target left of the unit rules that out.
    EXPECT_LT(s->move->currentTarget.x, s->transform().position().x);
}

// --- The attack reaction -------------------------------------------------------------------------

TEST_F(CharacterPatrolTest, TheAttackReactionWalksIntoWeaponReachThenStandsAndLetsItStrike) {
    Character* s = ArmedSurvivor();
    Weapon* weapon = s->currentWeapon.get();
    // Battle mode gives this survivor the attack reaction; the test does not set it by hand, and
    // the next line confirms it.
    s->BattleMode(true);
    ASSERT_EQ(s->patrol->enemyReaction, Reaction::ATTACK);
    HPObject* z = Figure(Side::ZOMBIE, {4, 0, 0}, "z1");
    Frames(3);
    ASSERT_EQ(s->patrol->state, Reaction::ATTACK);
    // The zombie at 4 is inside the recognition range of 5 but outside weapon reach, so the unit
    // is reacting and still has to walk.
    ASSERT_FALSE(weapon->HasEnemy());
    // The weapon's reach (1.5 - 0.01) short of the body's nearest point (x 3.8).
    EXPECT_NEAR(s->move->currentTarget.x, 3.8f - 1.49f, 1e-3f);
    // Waits for the weapon itself to report a target, as that, not arrival at a point, is what
    // makes the unit stand. The few frames afterwards let the stop take effect.
    RunUntil([&] { return weapon->HasEnemy(); }, 5);
    Frames(5);
    EXPECT_FALSE(s->move->IsMoving());
    // The same 3.8 - 1.49 = 2.31 as the move target above: the unit stands at the edge of its
    // reach and does not press on to the body.
    EXPECT_NEAR(s->transform().position().x, 2.31f, 0.05f);
    // The figure starts with 1000 hit points, so one strike shows as a drop. The limit of 2 is
    // twice the attackCool set in SetUp.
    RunUntil([&] { return z->currentHP < 1000; }, 2);
    EXPECT_LT(z->currentHP, 1000) << "the weapon strikes while the unit stands";
}

// --- Patrol --------------------------------------------------------------------------------------

TEST_F(CharacterPatrolTest, PatrolPointsFollowThePatrolTransformEveryFrameWithZeroPauses) {
    // With no reaction to enemies the move target comes from the patrol alone.
    Character* s = Survivor(Reaction::NONE);
    auto* leader = engine::GameObject::Create("leader");
    leader->transform().SetPosition({5, 5, 0});
    s->patrol->SetPatrolArea(engine::Vector2{1, 0});
    s->patrol->SetPatrolTransform(&leader->transform());
    Frames(2);
    // The area is an offset from the patrol transform: 5 + 1 gives x 6, and y stays at the
    // leader's 5.
    EXPECT_EQ(s->move->currentTarget, (engine::Vector3{6, 5, 0}));
    leader->transform().SetPosition({7, 5, 0});
    Frames(1);
    // One frame after the leader moved the target is already 7 + 1 = 8, although the unit is
    // nowhere near the old point: it is renewed without waiting for arrival.
    EXPECT_EQ(s->move->currentTarget, (engine::Vector3{8, 5, 0}));

    // A patrol target replaces the transform: every move goes into weapon reach of it.
    auto* gate = Figure(Side::OBSTACLE, {-4, 0, 0}, "gate");
    s->patrol->SetPatrolTarget(gate->bodyCollider.get());
    // The two ways to anchor a patrol exclude each other; a transform left in place would go on
    // pulling the unit towards the leader on the right.
    EXPECT_FALSE(s->patrol->patrolTransform);
    Frames(1);
    // The gate is at x -4 while the unit had been walking to the right, so a target on its left
    // can come from the gate alone.
    EXPECT_LT(s->move->currentTarget.x, s->transform().position().x);
}

// A broken barricade holds nobody back: the zombie walks through where it stood and on, never
// turning back to its far side.
TEST_F(CharacterPatrolTest, AZombieWalksOnThroughASwitchedOffPatrolTarget) {
    Character* z = Zombie(Reaction::NONE);
    // No pause between two patrol moves, so standing still means held by the wall and not waiting
    // for the next move.
    z->patrol->minPatrolTime = z->patrol->maxPatrolTime = 0;
    // One unit above the gate's centre line, so that walking straight through differs from walking
    // to the centre.
    z->transform().SetPosition({3, 1, 0});
    HPObject* gate = Figure(Side::OBSTACLE, {0, 0, 0}, "gate");
    // The cast holds because Figure gives each figure a box as its body.
    auto* wall = static_cast<engine::BoxCollider2D*>(gate->bodyCollider.get());
    // The faces are at x 0.3 and -0.3, and the wall spans y -3 to 3, so it stands across the
    // zombie's path at y 1.
    wall->size = {0.6f, 6};
    z->patrol->SetPatrolTarget(wall);
    // Not moving is also true before the first step, at x 3. The second condition makes sure that
    // the zombie has walked before its stop counts.
    RunUntil([&] { return !z->move->IsMoving() && z->transform().position().x < 2.9f; }, 8);
    EXPECT_GT(z->transform().position().x, 0.29f) << "it stops at the standing wall";

    // The wall's collider goes off while its object and the patrol target stay as they are, so the
    // zombie still has the gate as its goal.
    wall->SetEnabled(false);
    RunUntil([&] { return z->transform().position().x < -2; }, 15);
    const float past = z->transform().position().x;
    EXPECT_LT(past, -2) << "through the wall and beyond its far side (x -0.3)";
    Frames(60);
    // Some 60 frames later it must have gained at least another 0.2 to the left. A zombie that
    // turned back or stopped beyond the wall would fail here.
    EXPECT_LT(z->transform().position().x, past - 0.2f) << "still walking on, away from it";
    EXPECT_NEAR(z->transform().position().y, 1, 0.05f) << "straight through, not to its centre";
}

// Follows the recognition area through its switches: battle mode off holds it off even against a
// direct request, battle mode on brings it back, and a range of 0 takes it away again.
TEST_F(CharacterPatrolTest, OutsideBattleModeTheAreaStaysOffAndRecognitionIsRefusedAtRangeZero) {
    Character* s = Survivor(Reaction::ATTACK);
    Frames(1);
    ASSERT_NE(s->patrol->circleCollider.get(), nullptr);
    s->BattleMode(false);
    // Leaving battle mode also drops the reaction, although the unit was built with ATTACK.
    EXPECT_EQ(s->patrol->enemyReaction, Reaction::NONE);
    EXPECT_FALSE(s->patrol->circleCollider->enabled());
    s->patrol->SetEnableCollider(true);
    EXPECT_FALSE(s->patrol->circleCollider->enabled()) << "ignored while battle mode is off";

    s->BattleMode(true);
    EXPECT_TRUE(s->patrol->circleCollider->enabled());
    s->patrol->SetRange(0);
    EXPECT_FALSE(s->patrol->circleCollider->enabled());
    Figure(Side::ZOMBIE, {0.5f, 0, 0}, "z1");
    // Goes round the component's own SetEnableCollider and switches on the collider itself. With
    // the area live and a zombie at 0.5, the refusal has to come from the recognition and not from
    // a missing contact.
    s->patrol->circleCollider->SetEnabled(true);  // even with the area forced on
    Frames(3);
    EXPECT_FALSE(s->patrol->HasEnemy()) << "a range of 0 recognises nothing";
}

TEST_F(CharacterPatrolTest, OnExploreRunsAreasAreLinesOfSightAndSurvivorsSeeAndFightByNight) {
    // Replaces the scene chosen in SetUp. Like the night range below, it is set before the unit
    // exists, as the kind of area and its size depend on them.
    SetScene(2);
    model_.nightRange = 1.2f;  // recognition 5 and weapon 1.5 against a night range of 1.2
    Character* s = ArmedSurvivor();
    Weapon* weapon = s->currentWeapon.get();
    Frames(2);
    CharacterPatrol* p = s->patrol.get();
    ASSERT_NE(p->recognizeCollider.get(), nullptr);
    // The area is a polygon here, so the circle is missing both as a reference and as a component
    // on the object.
    EXPECT_FALSE(p->circleCollider);
    EXPECT_EQ(p->GetComponent<engine::CircleCollider2D>(), nullptr);
    EXPECT_NE(p->GetComponent<engine::PolygonCollider2D>(), nullptr);
    // 1.2 x 0.65 = 0.78, far below the model's recognition range of 5.
    EXPECT_FLOAT_EQ(p->recognizeCollider->radius, 1.2f * 0.65f) << "a survivor sees by night";
    ASSERT_NE(weapon->attackCollider.get(), nullptr);
    EXPECT_EQ(weapon->GetComponent<engine::CircleCollider2D>(), nullptr);
    EXPECT_FLOAT_EQ(weapon->attackData.range, 1.2f * 0.65f) << "1.5 exceeds the night range";
    // The reach keeps its usual 0.01 margin under the shortened range: 0.78 - 0.01 = 0.77.
    EXPECT_NEAR(weapon->GetDistance(), 1.2f * 0.65f - 0.01f, 1e-5f);

    // About 0.67 from the unit, inside the 0.78 that recognition and weapon share here.
    Figure(Side::ZOMBIE, {0.6f, 0.3f, 0}, "z1");
    Frames(3);
    EXPECT_TRUE(p->HasEnemy()) << "the polygon area recognises";
    EXPECT_TRUE(weapon->HasEnemy());
}

// The component and the unit hold one walk each and exchange them when a reaction starts. The
// exchange back depends on the unit's own walk having forward frames, and the template has none.
TEST_F(CharacterPatrolTest, AReactionPutsOnTheReactingWalkWhichASideOnlyWalkKeepsAfterwards) {
    Character* s = Survivor(Reaction::CHASE);
    const auto own = s->movingSprite.right.frames;
    Character::DirectionSprite reacting = s->dieSprite;  // any other frames, sides only
    // If both sets had the same frames, the checks below could not tell whether the exchange took
    // place.
    ASSERT_NE(reacting.left.frames, own);
    ASSERT_TRUE(s->movingSprite.forward.frames.empty()) << "the templates walk sideways only";
    s->patrol->recognizeSprite = reacting;
    HPObject* z = Figure(Side::ZOMBIE, {1, 0, 0}, "z1");
    Frames(3);
    ASSERT_EQ(s->patrol->state, Reaction::CHASE);
    EXPECT_EQ(s->movingSprite.left.frames, reacting.left.frames) << "the reacting walk is on";
    // The unit's own walk is not lost: it now lies where the reacting one was.
    EXPECT_EQ(s->patrol->recognizeSprite.right.frames, own) << "the component keeps the other";

    // With its one enemy dead the unit goes back to patrolling, the moment at which the walks
    // could be exchanged again.
    z->Dead(DamageType::NORMAL);
    Frames(3);
    EXPECT_EQ(s->patrol->state, Reaction::NONE) << "patrolling again";
    EXPECT_EQ(s->movingSprite.left.frames, reacting.left.frames)
        << "its own set has no forward frames: the reacting walk stays";
}

// --- Contacts that stay
// ---------------------------------------------------------------------------

// A contact's stay files its figure whenever the figure is not filed. Once every contact is
// filed their stays are not looked at, so each way of leaving one unfiled must be noticed.
class PatrolUnfiledTest;
// Each case is one way to break the filing, given as a plain function, so the lambdas in the table
// must not capture anything and receive the test and the patrol as arguments.
struct UnfiledCase {
    const char* name;
    // Leaves a figure touching the area unfiled (`filed` has stood filed for a while); the one
    // that its stays must file.
    HPObject* (*leave)(PatrolUnfiledTest& test, CharacterPatrol& patrol, HPObject* filed);
};
void PrintTo(const UnfiledCase& c, std::ostream* os) {
    *os << c.name;
}

// The using lines make two protected helpers public, because the lambdas of the table are not
// members of the fixture and call them from outside.
class PatrolUnfiledTest : public CharacterPatrolTest,
                          public ::testing::WithParamInterface<UnfiledCase> {
public:
    using CharacterPatrolTest::Figure;
    using CharacterPatrolTest::Frames;
};

// First brings the patrol to rest with one filed figure, then lets the case leave a touching
// figure unfiled, and expects it filed and the list at rest again within three frames.
TEST_P(PatrolUnfiledTest, AStayFilesAFigureThatTouchesTheAreaUnfiled) {
    Character* z = Zombie(Reaction::NONE);
    HPObject* filed = Figure(Side::PLAYER, {2, 0, 0}, "s1");
    Frames(6);
    CharacterPatrol& patrol = *z->patrol;
    // Precondition of the test: unless stays are being ignored at this point, filing the figure
    // later would prove nothing about noticing it.
    ASSERT_TRUE(patrol.targetList.Settled()) << "the stays of filed contacts are not looked at";
    EXPECT_TRUE(patrol.staysQuiet()) << "nor delivered";
    HPObject* unfiled = GetParam().leave(*this, patrol, filed);
    // Checks that the two agree and not which value they have: stays may be held back exactly as
    // long as the list counts as settled.
    EXPECT_EQ(patrol.staysQuiet(), patrol.targetList.Settled());
    Frames(3);
    const TargetMap::Target* entry = patrol.targetList[Side::PLAYER].find(unfiled->ID);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->second.get(), unfiled);
    EXPECT_TRUE(patrol.targetList.Settled()) << "and settles again";
    EXPECT_TRUE(patrol.staysQuiet());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PatrolUnfiledTest,
    ::testing::Values(UnfiledCase{"RemovedOtherThanByItsExit",
                                  [](PatrolUnfiledTest&, CharacterPatrol& p, HPObject* filed) {
                                      // The figure has not moved, so its body keeps touching the
                                      // area and no new enter will follow; a stay has to put it
                                      // back.
                                      p.targetList.Remove(*filed);
                                      return filed;
                                  }},
                      UnfiledCase{"AllForgotten",
                                  [](PatrolUnfiledTest&, CharacterPatrol& p, HPObject* filed) {
                                      p.targetList.clear();
                                      return filed;
                                  }},
                      UnfiledCase{"MetWhileTheComponentWasOff",
                                  [](PatrolUnfiledTest& t, CharacterPatrol& p, HPObject*) {
                                      p.SetEnabled(false);
                                      HPObject* late = t.Figure(Side::PLAYER, {-2, 0, 0}, "s2");
                                      // The contact begins during these frames, while the
                                      // component is off. Once it is on again the enter has passed
                                      // and the stay is all that is left to file the figure.
                                      t.Frames(3);
                                      p.SetEnabled(true);
                                      return late;
                                  }},
                      UnfiledCase{"RefusedWhileItsHealthWasOff",
                                  [](PatrolUnfiledTest& t, CharacterPatrol&, HPObject*) {
                                      HPObject* late = t.Figure(Side::PLAYER, {-2, 0, 0}, "s2");
                                      // Only the health component goes off; the body still touches
                                      // the area, so the contact begins with a figure that cannot
                                      // be accepted yet.
                                      late->SetEnabled(false);
                                      t.Frames(3);
                                      late->SetEnabled(true);
                                      return late;
                                  }},
                      UnfiledCase{
                          "ItsFirstBodyLeftAndASecondStays",
                          [](PatrolUnfiledTest& t, CharacterPatrol&, HPObject* filed) {
                              auto* second =
                                  filed->gameObject()->AddComponent<engine::BoxCollider2D>();
                              second->size = {0.4f, 0.4f};
                              // The second body needs to be touching before the first one goes.
                              // The first one's exit then takes the figure off the list although
                              // part of it is still inside the area.
                              t.Frames(3);
                              filed->bodyCollider->SetEnabled(false);
                              return filed;
                          }}),
    [](const auto& info) { return std::string(info.param.name); });

// A unit standing by its weapon needs no nearest target, but a figure filed and not alive may be
// that nearest one, whose choice drops the dead: so it is dropped at the end of each frame.
struct NotAliveCase {
    const char* name;
    bool diesWhileFiled;  // else filed without ever having lived
};
void PrintTo(const NotAliveCase& c, std::ostream* os) {
    *os << c.name;
}
class PatrolNotAliveTest : public CharacterPatrolTest,
                           public ::testing::WithParamInterface<NotAliveCase> {};

// Two zombies stand within weapon reach, so the unit stays where it is throughout. The nearer one
// is dead, either from a moment while filed or from before it was met, and must be gone from the
// list after each frame while the farther one remains.
TEST_P(PatrolNotAliveTest, AStandingUnitDropsTheNearestFigureThatIsNotAlive) {
    Character* s = ArmedSurvivor();
    Weapon* weapon = s->currentWeapon.get();
    s->BattleMode(true);
    Figure(Side::ZOMBIE, {1, 0, 0}, "far");
    HPObject* near = Figure(Side::ZOMBIE, {0.5f, 0, 0}, "near");
    // Its body is not the health's own, so a death leaves it touching the area.
    near->bodyCollider = nullptr;
    if (!GetParam().diesWhileFiled) {
        near->Dead(DamageType::NORMAL);
        // Switched off so that it makes no contact yet; it enters the area already dead when it is
        // switched on further down.
        near->gameObject()->SetActive(false);
    }
    Frames(10);
    ASSERT_EQ(s->patrol->state, Reaction::ATTACK);
    ASSERT_TRUE(weapon->HasEnemy());
    if (GetParam().diesWhileFiled) {
        // Confirms that it was filed before it dies; otherwise not finding it later would say
        // nothing about dropping it.
        ASSERT_NE(s->patrol->targetList[Side::ZOMBIE].find("near"), nullptr);
        near->Dead(DamageType::NORMAL);
    } else {
        near->gameObject()->SetActive(true);
    }
    // Looks after each of the three frames and not just the last, because the dead body keeps
    // touching the area and a stay could file it again.
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        EXPECT_EQ(s->patrol->targetList[Side::ZOMBIE].find("near"), nullptr) << "frame " << i;
        EXPECT_NE(s->patrol->targetList[Side::ZOMBIE].find("far"), nullptr);
    }
    EXPECT_FALSE(s->move->IsMoving()) << "standing by the other";
}

INSTANTIATE_TEST_SUITE_P(Ways, PatrolNotAliveTest,
                         ::testing::Values(NotAliveCase{"DiesWhileFiled", true},
                                           NotAliveCase{"FiledDead", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterPatrolTest, DeathForgetsTheTargetsAndSwitchesTheAreaOff) {
    Character* s = Survivor(Reaction::CHASE);
    Figure(Side::ZOMBIE, {1, 0, 0}, "z1");
    Frames(3);
    ASSERT_TRUE(s->patrol->HasEnemy());
    s->GetHPObj()->Dead(DamageType::NORMAL);
    // No frame runs between the death and these checks, so the death itself has to empty the list
    // and switch the area off.
    EXPECT_FALSE(s->patrol->HasEnemy());
    EXPECT_FALSE(s->patrol->circleCollider->enabled());
}

}  // namespace
}  // namespace vosk::test
