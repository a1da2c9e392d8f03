// The unit's life cycle on the game's unit templates and the recording walker (tests/units/data):
// a spawner's pool round trip recorded in order, the entry (once for a pooled unit, restarted by
// a second reset, held by a trigger), health from the record, states by facing and the
// animation rules, the death with its drops, burn, listeners and revival, weapons, depth, night
// mode, the explore culling, and every unit template of the design data.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <ostream>
#include <set>

#include "battle/BattleManager.h"
#include "foundation/RandomPick.h"
#include "foundation/ShownScene.h"
#include "foundation/SpriteDepth.h"
#include "foundation/SpriteDepthOrder.h"
#include "foundation/SpriteRendererShadow.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "game/GameManager.h"
#include "modes/ExploreManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/device/Prefs.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/present/ScreenQueries.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "units/UnitFixture.h"

using namespace vosk;
using namespace vosk::test;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using State = Character::State;

namespace {

/// The events that matter here: the recorder's per-frame and start-up notes left out.
std::vector<std::string> Take() {
    // The log is emptied on the way out, so each call returns what happened since the previous
    // one. The unit's Awake, OnEnable and OnDisable notes are kept, because the order of the life
    // cycle is checked by them.
    std::vector<std::string> out;
    for (const std::string& e : Events())
        if (e != "unit.Update" && e != "unit.LateUpdate" && e != "unit.Start" && e != "unit.Resume")
            out.push_back(e);
    Events().clear();
    return out;
}

class CharacterUnitTest : public UnitTest {
protected:
    // Record(60, 8) carries no saved data, so a zombie from here starts at its full 60 hit points.
    // Later numbers such as Damage(100) are chosen to exceed that.
    Character* Zombie(const std::string& kind = "zombie_normal") {
        return Field("Prefabs/Character/Zombie/" + kind, Record(60, 8), false);
    }
    // The record keeps the address of saved and damage is written back through it, so saved has to
    // outlive the unit. That is why each test declares it as a local before calling this.
    Character* Survivor(Character::CurrentData& saved, const std::string& kind = "survivor_rifle") {
        return Field("Prefabs/Character/Survivor/" + kind, Record(100, 10, &saved), true);
    }
    static UI2DSpriteAnimation* Anim(Character* u) { return u->anim.get(); }
};

/// A game manager in a fresh data folder, for the rules that ask it (coin drops, switches).
class WithGameManager {
public:
    // Order matters here: the folder is emptied and made, then the variable points at it, and
    // Prefs reopens last so that it reads the new place. The process ID in the name keeps test
    // processes running side by side out of each other's data.
    WithGameManager() {
        namespace fs = std::filesystem;
        dir_ = fs::temp_directory_path() / ("vosk-units-data-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        setenv("VOSK_DATA_DIR", dir_.c_str(), 1);
        engine::Prefs::Reopen();
        auto* go = engine::GameObject::Create("GameManager");
        // The component is added while the object is off, so its start-up hooks wait for
        // SetActive(true). By then gm is already assigned.
        go->SetActive(false);
        gm = go->AddComponent<GameManager>();
        go->SetActive(true);
    }
    // Teardown runs in reverse: the manager goes while Prefs is still open, and Prefs closes
    // before its folder is deleted.
    ~WithGameManager() {
        if (gm) engine::DestroyImmediate(gm->gameObject());
        engine::Prefs::Close();
        unsetenv("VOSK_DATA_DIR");
        std::filesystem::remove_all(dir_);
    }
    GameManager* gm = nullptr;

private:
    std::filesystem::path dir_;
};

// --- A spawner's round trip, recorded -----------------------------------------------------

TEST_F(CharacterUnitTest,
       ASpawnerTakesAUnitFromItsPoolAndTheUnitLivesEntersDiesAndGoesBackInOrder) {
    SetScene(1);
    MakeBattle();
    ObjectPooler<Character> pool{"Prefabs/Test/"};
    engine::GameObject* field = engine::GameObject::Create("Field");
    // One spawner's work in the order the unit needs it: take from the pool, give data, side, ID
    // and listeners, then Init. The parameter x serves as both position and ID, so spawn(2) makes
    // "z2".
    auto spawn = [&](float x) {
        Character* u = pool.Get("walker", &field->transform(), engine::Vector3::one(), {x, 0, 0});
        EXPECT_FALSE(u->gameObject()->activeSelf()) << "pools hand units out switched off";
        // A reused unit still carries the recorder from its first life. Adding another would log
        // every hook twice and break the second comparison.
        if (!u->GetComponent<enginetest::Recorder>())
            enginetest::AddRecorder(u->gameObject(), "unit");
        u->SetCharacterData(Record(60, 8));
        u->SetLayer(false);
        u->SetID("z" + std::to_string(static_cast<int>(x)));
        u->SetDeadEvent([](Character*) { Events().push_back("spawner.dead"); });
        // The unit goes back to the pool from inside its own dead-complete step. The pool is
        // captured by reference and so must live as long as units can still finish dying.
        u->SetDeadCompleteEvent([&pool](Character* c) {
            Events().push_back("spawner.deadComplete");
            pool.Put(c);
        });
        // The two marks around the call split the log: events between them ran inside Init itself,
        // and events after "Init returned" came from later frames.
        Events().push_back("Init");
        u->Init();
        Events().push_back("Init returned");
        return u;
    };
    // The reset up to switching the unit on; switching it on runs its enable hook, which is
    // the whole reset, once (the unit's own hooks come before the recorder's, added later), and
    // the patrol's, which sets it up and starts patrolling (a unit not alive yet does not go).
    const std::vector<std::string> reset = {
        "patrol.Collider off", "patrol.Collider off", "patrol.Collider off", "weapon.Active off",
        "unit.Awake",          "unit.OnEnable",       "patrol.Init",         "patrol.StartPatrol"};
    // What the end of the entry adds, for both lives alike: the effect first, then the patrol is
    // set up again with its collider on, then the weapon is shown and set up.
    const std::vector<std::string> entry = {"effect spawn",       "patrol.Init",
                                            "patrol.Collider on", "patrol.StartPatrol",
                                            "weapon.Active on",   "weapon.Init"};

    Character* u = spawn(1);
    std::vector<std::string> first = {"Init"};
    first.insert(first.end(), reset.begin(), reset.end());
    first.push_back("Init returned");
    EXPECT_THAT(Take(), ElementsAreArray(first));
    EXPECT_FALSE(u->alive) << "entering: the entry animation plays";
    // Init only begins the entry. The unit becomes alive some frames later, which is why the list
    // for the entry is taken after this wait and not together with the reset.
    ASSERT_TRUE(RunUntil([&] { return u->alive; }));
    EXPECT_THAT(Take(), ElementsAreArray(entry));
    EXPECT_EQ(u->GetHPObj()->currentHP, 60);
    EXPECT_TRUE(u->GetHPObj()->bodyCollider->enabled());

    // 100 damage against 60 hit points kills in one blow. The patrol and the weapon are told
    // before the spawner's listener, so a listener finds both already stopped.
    u->GetHPObj()->Damage(100);
    EXPECT_THAT(Take(), ElementsAre("patrol.Dead", "weapon.Dead", "spawner.dead",
                                    "effect zombie_death", "effect hit"));
    EXPECT_EQ(u->state(), State::DIE);
    ASSERT_TRUE(RunUntil([&] { return !u->gameObject()->activeSelf(); }, 1));
    // The unit is switched off before its dead-complete listener runs, so the pool receives it
    // already inactive, as it must be when handed out again.
    EXPECT_THAT(Take(),
                ElementsAre("unit.OnDisable", "revival zombie_revival_a", "spawner.deadComplete"));
    EXPECT_EQ(u->GetComponent<RecordingZombies>(), nullptr);

    // Reused: the second life enters once, with the second spawner's listeners only.
    Character* again = spawn(2);
    EXPECT_EQ(again, u) << "the unit came back from the pool";
    // The same list as the first reset except for "unit.Awake": that hook runs once in a
    // component's life, while OnEnable runs at each switching on.
    std::vector<std::string> second = {"Init",
                                       "patrol.Collider off",
                                       "patrol.Collider off",
                                       "patrol.Collider off",
                                       "weapon.Active off",
                                       "unit.OnEnable",
                                       "patrol.Init",
                                       "patrol.StartPatrol",
                                       "Init returned"};
    EXPECT_THAT(Take(), ElementsAreArray(second));
    ASSERT_TRUE(RunUntil([&] { return again->alive; }));
    // Half a second beyond the entry gives a second, overlapping entry time to show itself in the
    // log before the comparison.
    Run(0.5f);
    EXPECT_THAT(Take(), ElementsAreArray(entry)) << "one entry: one effect, one patrol start";
    again->GetHPObj()->Damage(100);
    // spawn set the dead listener twice on this same unit. A count of 2 would mean that the first
    // life's listener had survived the reuse.
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "spawner.dead"), 1);
}

TEST_F(CharacterUnitTest, ASecondResetDuringTheEntryRestartsItRatherThanAddingASecondOne) {
    SetScene(1);
    MakeBattle();
    Character* u = Copy("Prefabs/Test/walker");
    u->SetCharacterData(Record(60, 8));
    u->SetLayer(false);
    u->Init();
    // One frame between the two resets puts the first entry under way, so the second Init has
    // something to restart.
    rt_.Step(kDt);
    u->Init();
    // Both resets log a patrol start of their own. Clearing here leaves just the entry's events
    // for the counts of one below.
    Events().clear();
    ASSERT_TRUE(RunUntil([&] { return u->alive; }));
    Run(0.5f);
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "effect spawn"), 1);
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "patrol.StartPatrol"), 1);
}

TEST_F(CharacterUnitTest, ATriggeredEntryHoldsItsIdlePoseUntilTheTriggerAndEntersAfterTheDelay) {
    SetScene(1);
    MakeBattle();
    Character* u = Copy("Prefabs/Test/gated");
    u->SetCharacterData(Record(60, 8));
    u->SetLayer(false);
    u->Init();
    EXPECT_TRUE(u->initTriggerObj->activeSelf());
    // A full second without the trigger: an entry that merely took its time would be over by now,
    // so still not being alive shows that it is held.
    Run(1);
    EXPECT_FALSE(u->alive);
    EXPECT_EQ(Anim(u)->frames, u->initIdleSprite.left.frames) << "facing left: the left pose";
    Events().clear();
    // The trigger object disappears at once, but the entry waits out the 0.25 seconds. The check
    // after 0.2 seconds falls inside that delay, with 0.05 seconds to spare.
    u->InitTrigger(0.25f);
    EXPECT_FALSE(u->initTriggerObj->activeSelf());
    Run(0.2f);
    EXPECT_FALSE(u->alive);
    EXPECT_EQ(Anim(u)->frames, u->initIdleSprite.left.frames) << "waiting out the delay";
    ASSERT_TRUE(RunUntil([&] { return u->alive; }, 1));
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "effect spawn"), 1);
}

// --- Health from the record ---------------------------------------------------------------

TEST_F(CharacterUnitTest, UnitsEnterWithTheirSavedHitPointsAndZombiesFull) {
    // The two numbers come from different places: the maximum of 100 from the record, the current
    // 37 from the saved data.
    Character::CurrentData saved = Saved(37);
    Character* s = Survivor(saved);
    EXPECT_EQ(s->GetHPObj()->defaultHP(), 100);
    EXPECT_EQ(s->GetHPObj()->currentHP, 37);
    Character* z = Zombie();
    EXPECT_EQ(z->GetHPObj()->currentHP, 60);

    // This unit gets neither record nor side before Init, and it is alive as soon as Init returns,
    // with no frames run.
    Character* blank = Copy("Prefabs/Character/Zombie/zombie_fat");
    blank->Init();
    EXPECT_TRUE(blank->alive);
    EXPECT_EQ(blank->GetHPObj()->currentHP, blank->GetHPObj()->defaultHP())
        << "no record: full at whatever maximum it has";
}

TEST_F(CharacterUnitTest, ASurvivorSavedAtZeroHitPointsDoesNotStandOnTheMapAlive) {
    Character::CurrentData saved = Saved(0);
    Character* s = Copy("Prefabs/Character/Survivor/survivor_medic");
    s->SetCharacterData(Record(100, 10, &saved));
    s->SetLayer(true);
    int heard = 0;
    // The listener has to be in place before Init, because a unit saved at zero reports its death
    // from within that call and no frame is run afterwards.
    s->SetDeadEvent([&](Character*) { ++heard; });
    s->Init();
    EXPECT_FALSE(s->alive);
    EXPECT_FALSE(s->GetHPObj()->alive);
    EXPECT_EQ(s->state(), State::DIE);
    EXPECT_EQ(heard, 1) << "its deck hears it is down";
    // The start must not write a fresh maximum back into the saved data, or the dead survivor
    // would return with full health next time.
    EXPECT_EQ(saved.currentHp, 0);
}

TEST_F(CharacterUnitTest, TheDeveloperSwitchBuffsSurvivorsTwentyTimesOnSetUpAndFiftyOnEntry) {
    WithGameManager game;
    // The switch has to be on before the record is set, since SetCharacterData already applies the
    // first buff: 100 x 20 = 2000. Init then applies its own to the stat maximum, 100 x 50 = 5000,
    // and does not multiply the 2000.
    game.gm->currentCheats.push_back(Cheat::Type::HP_BUFF);
    Character::CurrentData saved = Saved(40);
    Character* s = Copy("Prefabs/Character/Survivor/survivor_pistol");
    s->SetLayer(true);
    s->SetCharacterData(Record(100, 10, &saved));
    EXPECT_EQ(s->GetHPObj()->defaultHP(), 2000);
    EXPECT_EQ(s->GetHPObj()->currentHP, 2000);
    s->Init();
    EXPECT_EQ(s->GetHPObj()->defaultHP(), 5000);
    s->GetHPObj()->Damage(100);
    // After 100 damage the buffed unit still has far more than 100 hit points, so the write back
    // is capped at the unbuffed maximum. Without the cap a buffed value would stay in the save
    // after the switch is turned off.
    EXPECT_EQ(saved.currentHp, 100) << "the record keeps at most the stat maximum";

    Character* z = Zombie();
    EXPECT_EQ(z->GetHPObj()->defaultHP(), 60) << "the enemy side is not buffed";
}

// --- States, facing and the animation rules -------------------------------------------------

struct FacingCase {
    const char* name;
    // Measured from the positive x axis, counter-clockwise: 0 points right, 90 up, -90 down.
    float degrees;
    // Expected when the set has four facings. BACK stands for moving up and FORWARD for moving
    // down.
    FaceDirection fourWay;
    // Expected when the set has sides alone: the sign of the horizontal part decides, so 89 gives
    // RIGHT and 91 gives LEFT.
    FaceDirection sideOnly;
};
// GoogleTest finds this by argument lookup and prints it in failure messages, in place of the raw
// bytes of the struct.
void PrintTo(const FacingCase& c, std::ostream* os) {
    *os << c.degrees << " degrees";
}

class FacingTest : public CharacterUnitTest, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(FacingTest, TheAngleFromTheLastPointsPicksTheFacingOfTheSet) {
    const FacingCase& c = GetParam();
    Character* u = Zombie();
    // The target lies one unit from the start at the given angle. At 46 degrees the step is about
    // (0.69, 0.72), so the vertical part is larger and the unit faces BACK; at 44 the parts swap
    // and it faces RIGHT. Starting from (1, 1) shows that the difference of the points counts, not
    // the target alone.
    const float rad = c.degrees * engine::Mathf::Deg2Rad;
    const engine::Vector3 from{1, 1, 0}, to{1 + std::cos(rad), 1 + std::sin(rad), 0};
    // The templates come with side-only sets, so the four-way rule has to be switched on for this
    // one set before it can be seen.
    u->movingSprite.side = false;
    u->SetState(State::MOVING, from, to);
    EXPECT_EQ(u->direction, c.fourWay);
    u->SetState(State::IDLE, from, to);  // the idle set is side-only
    EXPECT_EQ(u->direction, c.sideOnly);
    EXPECT_EQ(Anim(u)->frames, u->idleSprite.For(c.sideOnly)->frames);
    EXPECT_EQ(u->GetSprite()->flipX(), c.sideOnly == FaceDirection::LEFT) << "left is the mirror";
}

// The angles stand one degree to either side of each border (45, 90, 135 and their negatives), and
// the borders themselves are left out because rounding would decide them. The names spell out Up
// and Down since GoogleTest does not accept a minus sign in a test name.
INSTANTIATE_TEST_SUITE_P(
    Table, FacingTest,
    ::testing::Values(FacingCase{"East", 0, FaceDirection::RIGHT, FaceDirection::RIGHT},
                      FacingCase{"Up44", 44, FaceDirection::RIGHT, FaceDirection::RIGHT},
                      FacingCase{"Up46", 46, FaceDirection::BACK, FaceDirection::RIGHT},
                      FacingCase{"Up89", 89, FaceDirection::BACK, FaceDirection::RIGHT},
                      FacingCase{"Up91", 91, FaceDirection::BACK, FaceDirection::LEFT},
                      FacingCase{"Up134", 134, FaceDirection::BACK, FaceDirection::LEFT},
                      FacingCase{"Up136", 136, FaceDirection::LEFT, FaceDirection::LEFT},
                      FacingCase{"West", 180, FaceDirection::LEFT, FaceDirection::LEFT},
                      FacingCase{"Down44", -44, FaceDirection::RIGHT, FaceDirection::RIGHT},
                      FacingCase{"Down46", -46, FaceDirection::FORWARD, FaceDirection::RIGHT},
                      FacingCase{"Down89", -89, FaceDirection::FORWARD, FaceDirection::RIGHT},
                      FacingCase{"Down91", -91, FaceDirection::FORWARD, FaceDirection::LEFT},
                      FacingCase{"Down134", -134, FaceDirection::FORWARD, FaceDirection::LEFT},
                      FacingCase{"Down136", -136, FaceDirection::LEFT, FaceDirection::LEFT}),
    [](const ::testing::TestParamInfo<FacingCase>& i) { return std::string(i.param.name); });

TEST_F(CharacterUnitTest, InTheTownZombiesEnterFacingLeftAndSurvivorsRight) {
    SetScene(1);
    Character* z = Zombie();
    EXPECT_EQ(z->direction, FaceDirection::LEFT);
    Character::CurrentData saved = Saved(100);
    Character* s = Survivor(saved);
    EXPECT_EQ(s->direction, FaceDirection::RIGHT);

    SetScene(2);  // elsewhere the first facing follows the last recorded points
    z->lastTarget = {-3, 0, 0};
    s->lastTarget = {-3, 0, 0};
    // Init picks the first facing again. The survivor, which faced right in the town, now turns to
    // its last target at x = -3, so here the recorded points win over the side.
    s->Init();
    EXPECT_EQ(s->direction, FaceDirection::LEFT);
}

TEST_F(CharacterUnitTest,
       WalkingKeepsPlayingWhileAnAttackRestartsAndAnAttackAnimationHoldsIdleAndWalk) {
    Character* u = Zombie();
    // Only the requests here choose the animation: no patrol, no movement reporting idle.
    u->patrol->gameObject()->SetActive(false);
    u->move->SetEnabled(false);
    // A bare weapon is enough: the rule under test reads its attackAnimation flag, which this test
    // sets by hand.
    auto* w = engine::GameObject::Create("weapon", &u->transform())->AddComponent<Weapon>();
    u->currentWeapon = w;
    u->SetState(State::MOVING, {0, 0, 0}, {1, 0, 0});
    Run(0.25f);
    const int walking = Anim(u)->frameIndex;
    ASSERT_GT(walking, 0);
    // Another target but the same facing, so the request resolves to the frames already playing
    // and must not reset the index. Otherwise a walking unit would be stuck near its first frame,
    // as movement asks again and again.
    u->SetState(State::MOVING, {0, 0, 0}, {2, 0, 0});
    EXPECT_EQ(Anim(u)->frameIndex, walking) << "the same animation goes on";

    u->SetState(State::ATTACK, {0, 0, 0}, {1, 0, 0});
    w->attackAnimation = true;
    // The attack has to move past frame 0 first, or finding 0 after the next request would prove
    // nothing.
    Run(0.1f);
    ASSERT_GT(Anim(u)->frameIndex, 0);
    u->SetState(State::ATTACK, {0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(Anim(u)->frameIndex, 0) << "every attack restarts";
    // Both requests point left, yet state, facing and frames stay those of the attack. A held
    // request is dropped whole, so the unit does not turn round in mid-blow.
    u->SetState(State::IDLE, {0, 0, 0}, {-1, 0, 0});
    u->SetState(State::MOVING, {0, 0, 0}, {-1, 0, 0});
    EXPECT_EQ(u->state(), State::ATTACK);
    EXPECT_EQ(u->direction, FaceDirection::RIGHT);
    EXPECT_EQ(Anim(u)->frames, u->attackSprite.right.frames);
    // With the flag down the very same idle request goes through, which shows that the flag was
    // what held it.
    w->attackAnimation = false;
    u->SetState(State::IDLE, {0, 0, 0}, {-1, 0, 0});
    EXPECT_EQ(u->state(), State::IDLE);
    EXPECT_EQ(u->direction, FaceDirection::LEFT);
}

TEST_F(CharacterUnitTest, ChangeSpriteSwapsTheFourMainSetsAndLeavesBurnAlone) {
    Character* u = Zombie();
    Character::DirectionSprite other = u->attackSprite;
    // An empty result says that nothing was swapped. Callers can tell a refused state from a
    // replaced set by it.
    EXPECT_FALSE(u->ChangeSprite(State::BURN, other).has_value());
    const auto walk = u->movingSprite;
    u->SetState(State::MOVING, {0, 0, 0}, {1, 0, 0});
    // The old set is handed back, so a caller can restore it later. walk was copied before the
    // call to compare with it.
    auto replaced = u->ChangeSprite(State::MOVING, other);
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ(replaced->right.frames, walk.right.frames);
    // State and facing are the same as before, but the frames differ, so the rule that keeps a
    // running animation going does not hold the new set back.
    u->SetState(State::MOVING, {0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(Anim(u)->frames, other.right.frames) << "the new set plays at once";
}

// --- The death ----------------------------------------------------------------------------

TEST_F(CharacterUnitTest, AFireKillPlaysTheBurnSetOfUnitsThatBurnAndReadsDieAfterwards) {
    Character* z = Zombie();
    z->GetHPObj()->Damage(100, DamageType::FIRE, false);
    EXPECT_EQ(z->state(), State::DIE);
    EXPECT_EQ(Anim(z)->framerate, z->burnSprite.left.frame) << "the burn set";
    // The check above tells the burn set from the die set by frame rate alone, so it means
    // something only while the two rates differ.
    EXPECT_NE(z->burnSprite.left.frame, z->dieSprite.left.frame);

    Character::CurrentData saved = Saved(100);
    Character* s = Survivor(saved);
    // Survivors have no burn set, so the same kind of kill falls back to the ordinary death
    // frames, facing right as their side does.
    s->GetHPObj()->Damage(100, DamageType::FIRE, false);
    EXPECT_EQ(s->state(), State::DIE);
    EXPECT_EQ(Anim(s)->frames, s->dieSprite.right.frames);
}

TEST_F(CharacterUnitTest, AUnitWithoutADeadCompleteStepStaysInItsDeathPose) {
    SetScene(1);
    MakeBattle();
    Character* u = Copy("Prefabs/Character/Zombie/zombie_revival");
    // Zero means no dead-complete step at all, not one that comes at once: the unit is neither
    // switched off nor reported to the listener.
    u->deadCompleteDuration = 0;
    u->SetCharacterData(Record(60, 8));
    u->SetLayer(false);
    int completed = 0;
    u->SetDeadCompleteEvent([&](Character*) { ++completed; });
    u->Init();
    u->GetHPObj()->Damage(60);
    // The death's own effects are logged by now. Clearing them lets the empty log below speak for
    // the five seconds that follow.
    Events().clear();
    Run(5);
    EXPECT_TRUE(u->gameObject()->activeSelf());
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(Events().empty()) << "nothing revived";
}

TEST_F(CharacterUnitTest, EachDropNameRollsTheCoinChanceOnceAndTheNamesAreSpentByTheDeath) {
    WithGameManager game;
    MakeBattle();
    // A seed whose first three rolls against the drop rate are not all alike.
    const int rate = game.gm->promotions().currentCoinDropRate;
    uint32_t seed = 1;
    int drops = 0;
    // Looks for a seed that gives one or two drops out of three. With none or three, code that
    // rolled once for all the names could pass as well. The loop ends only if the rate lies
    // strictly between 0 and 100.
    for (;; ++seed) {
        RandomPick::SetRandomSeed(seed);
        drops = 0;
        for (int i = 0; i < 3; ++i) drops += RandomPick::RandomRange(0, 100) < rate;
        if (drops == 1 || drops == 2) break;
    }
    Character* z = Zombie();
    z->SetDropItems({"coin", "coin", "coin"});
    Events().clear();
    // Seeded again immediately before the death, so the unit's rolls start where the rehearsal
    // started. A random number drawn in between would shift them and change the count.
    RandomPick::SetRandomSeed(seed);
    z->GetHPObj()->Dead(DamageType::NORMAL);
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "drop coin"), drops);
    EXPECT_TRUE(z->dropItems.empty());

    z->SetDropItems({"coin"});
    z->DeActive();
    EXPECT_TRUE(z->dropItems.empty()) << "a silent removal spends them too";
}

TEST_F(CharacterUnitTest, InTheExploreSceneDropsComeFromTheExploreRun) {
    WithGameManager game;
    MakeBattle();
    auto* explore = engine::GameObject::Create("ExploreManager")->AddComponent<ExploreManager>();
    explore->battleTransform = engine::GameObject::Create("Map");
    // The scene source is swapped for one that reports the explore scene. The earlier source is
    // kept and put back right after the death, before the checks, so that later tests do not
    // inherit it.
    ShownScene::Source before =
        ShownScene::SetSource([] { return std::optional<SceneId>(SceneId::EXPLORE); });
    // A rate of 100 takes chance out of it: the question here is where the coin lands, not whether
    // it drops.
    game.gm->promotions().currentCoinDropRate = 100;
    Character* z = Zombie();
    z->SetDropItems({"coin"});
    z->GetHPObj()->Dead(DamageType::NORMAL);
    ShownScene::SetSource(before);
    EXPECT_NE(explore->battleTransform->transform().Find("coin"), nullptr);
    // MakeBattle supplies a battle field too, so both possible parents exist and the coin could
    // have landed under the wrong one.
    EXPECT_EQ(BattleManager::Instance()->battleTransform->transform().Find("coin"), nullptr);
}

TEST_F(CharacterUnitTest, ASilentRemovalCallsNoListenerAndASpawnerCanClearTheListeners) {
    Character* z = Zombie();
    int heard = 0;
    z->SetDeadEvent([&](Character*) { ++heard; });
    z->SetDeadCompleteEvent([&](Character*) { ++heard; });
    z->DeActive();
    EXPECT_FALSE(z->alive);
    EXPECT_EQ(z->state(), State::DIE);
    EXPECT_EQ(heard, 0);
    // Clears both listeners. The unit is then brought back by Init and killed in the ordinary way,
    // which would have called both, and two seconds are run so that the later one would have its
    // turn.
    z->RemoveDeadEvents();
    z->Init();
    z->GetHPObj()->Damage(100);
    Run(2);
    EXPECT_EQ(heard, 0);
}

// --- Sides, layers, depth, weapons --------------------------------------------------------

TEST_F(CharacterUnitTest, SetLayerPutsTheBodyAndItsAreasOnTheirSidesLayers) {
    Character* u = Copy("Prefabs/Character/Survivor/survivor_axe");
    u->SetLayer(true);
    EXPECT_EQ(engine::LayerMask::LayerToName(u->gameObject()->layer()), "PlayerBody");
    EXPECT_EQ(engine::LayerMask::LayerToName(u->patrol->gameObject()->layer()), "Player");
    EXPECT_EQ(u->side(), HPObject::Side::PLAYER);
    EXPECT_EQ(u->direction, FaceDirection::RIGHT);
    // The same survivor template is moved to the other side: layers, side and facing all follow
    // the argument, not the template. The body and its recognition area get separate layers,
    // EnemyBody and Enemy.
    u->SetLayer(false);
    EXPECT_EQ(engine::LayerMask::LayerToName(u->gameObject()->layer()), "EnemyBody");
    EXPECT_EQ(engine::LayerMask::LayerToName(u->patrol->gameObject()->layer()), "Enemy");
    EXPECT_EQ(u->side(), HPObject::Side::ZOMBIE);
    EXPECT_EQ(u->direction, FaceDirection::LEFT);
    u->SetID("7");
    EXPECT_EQ(u->GetHPObj()->ID, "7");

    // A Character alone on an empty object has nowhere to keep a side or an ID. Setting one has no
    // effect and reading gives NONE or an empty string, so callers need no check of their own.
    auto* bare = engine::GameObject::Create("bare")->AddComponent<Character>();
    bare->SetSide(HPObject::Side::PLAYER);
    EXPECT_EQ(bare->side(), HPObject::Side::NONE);
    EXPECT_EQ(bare->ID(), "");
}

TEST_F(CharacterUnitTest, APositiveDepthFixesTheSortingOrderAndZeroOrLessGivesItBackToHeight) {
    Character* u = Zombie();
    auto* depth = u->GetSprite()->GetComponent<SpriteDepth>();
    // The height-based component has to be off while a fixed order holds, or it would go on
    // setting the order from the unit's position.
    u->SetDepth(5);
    EXPECT_FALSE(depth->enabled());
    EXPECT_EQ(u->GetSprite()->sortingOrder(), 5);
    u->SetDepth(0);
    EXPECT_TRUE(depth->enabled());
    // Fixed once more so that the negative value has something to undo; after SetDepth(0) the
    // component was already on.
    u->SetDepth(5);
    u->SetDepth(-2);
    EXPECT_TRUE(depth->enabled());
}

TEST_F(CharacterUnitTest, PooledWeaponsAreShownOneAtATimeAndChangeInTurn) {
    MakeBattle();
    Character* u = Zombie();
    EXPECT_EQ(u->GetWeaponName(), "");
    // Three weapons are taken from the pool as children of the unit, and the first becomes
    // current. Its attack set replaces the unit's own.
    u->SetWeaponData({{1, "P", "pistol"}, {2, "R", "rifle"}, {3, "K", "knife"}});
    ASSERT_EQ(u->weaponList.size(), 3u);
    EXPECT_TRUE(u->weaponList[0]->gameObject()->activeSelf());
    EXPECT_FALSE(u->weaponList[1]->gameObject()->activeSelf());
    EXPECT_EQ(u->currentWeapon.get(), u->weaponList[0].get());
    EXPECT_EQ(u->weaponList[2]->transform().parent(), &u->transform());
    EXPECT_EQ(u->attackSprite.right.frames, u->weaponList[0]->sprite.right.frames)
        << "the weapon's attack set";
    // Starting from the last slot tests the wrap: index 2 goes to 0, the pistol, and the next
    // change to 1, the rifle.
    u->currentWeaponIdx = 2;
    u->ChangeWeapon();
    EXPECT_EQ(u->currentWeaponIdx, 0);
    EXPECT_EQ(u->GetWeaponName(), "pistol");
    u->ChangeWeapon();
    EXPECT_EQ(u->GetWeaponName(), "rifle");
    EXPECT_TRUE(u->weaponList[1]->gameObject()->activeSelf());
    EXPECT_FALSE(u->weaponList[0]->gameObject()->activeSelf());

    // The new list asks for a knife while the unit holds one. Getting the same object back shows
    // that the old weapons are returned before new ones are taken; the other way round, the pool
    // would need a second knife.
    Weapon* old = u->weaponList[2].get();
    u->SetWeaponData({{4, "K", "knife"}});
    EXPECT_EQ(u->weaponList[0].get(), old) << "the old weapons went back to the pool first";
}

TEST_F(CharacterUnitTest, BattleModeAndTheCollidersSwitchHealthAreasAndWeaponTogether) {
    Character* u = Zombie();
    auto* w = engine::GameObject::Create("weapon", &u->transform())->AddComponent<Weapon>();
    u->currentWeapon = w;
    rt_.Step(kDt);  // the recognition area is made at the first start
    u->SetEnableCollider(false);
    EXPECT_FALSE(u->GetHPObj()->bodyCollider->enabled());
    ASSERT_NE(u->patrol->circleCollider.get(), nullptr);
    EXPECT_FALSE(u->patrol->circleCollider->enabled());
    EXPECT_FALSE(w->gameObject()->activeSelf());
    // One call undoes everything that SetEnableCollider(false) switched off, and also sets the
    // patrol to attack the enemies it meets.
    u->BattleMode(true);
    EXPECT_TRUE(u->GetHPObj()->bodyCollider->enabled());
    EXPECT_TRUE(w->gameObject()->activeSelf());
    EXPECT_TRUE(u->patrol->isBattleMode);
    EXPECT_TRUE(u->patrol->circleCollider->enabled());
    EXPECT_EQ(u->patrol->enemyReaction, CharacterPatrol::EnemyReacion::ATTACK);
    u->ShowHP(false);
    EXPECT_FALSE(u->hpGaugeObj->activeSelf());
}

// --- Explore: night, light, culling, roles ------------------------------------------------

TEST_F(CharacterUnitTest, NightModeShadowsEveryShownSpriteOfTheUnitAndCarriesItsLight) {
    SetScene(2);
    auto* explore = engine::GameObject::Create("ExploreManager")->AddComponent<ExploreManager>();
    (void)explore;
    Character* u = Zombie();
    auto* light = engine::GameObject::Create("light");
    u->SetNightMode(true, light);
    std::vector<SpriteRendererShadow*> shadows;
    u->GetComponentsInChildren(shadows);
    EXPECT_EQ(shadows.size(), 3u) << "body, gauge frame and gauge fill";
    EXPECT_EQ(light->transform().parent(), &u->transform());
    // A repeated call must not stack a second shadow on each sprite. Passing no light leaves the
    // unit with the one it has, as the scale checks further down still follow it.
    u->SetNightMode(true, nullptr);
    shadows.clear();
    u->GetComponentsInChildren(shadows);
    EXPECT_EQ(shadows.size(), 3u) << "once";

    rt_.Step(kDt);  // the unit's parts start with the model's ranges; the light then fits them
    u->LightInit();
    // Runs slightly past the end of the light's growth, so the final scale is compared and not a
    // value on the way.
    Run(ExploreManager::lightInitDuration + 0.1f);
    EXPECT_NEAR(light->transform().localScale().x, model_.nightRange, 1e-4f);
    // Sight follows the light at 0.65 of its range, and darkness stretches the light to 1.5 times.
    // With a night range of 4, for example, the radius is 2.6 and the widened light 6.
    EXPECT_FLOAT_EQ(u->patrol->recognizeRadiusDefault, model_.nightRange * 0.65f);
    u->LightDarkness(true);
    Run(ExploreManager::lightInitDuration + 0.1f);
    EXPECT_NEAR(light->transform().localScale().x, model_.nightRange * 1.5f, 1e-4f);

    u->SetNightMode(false, nullptr);
    // The removed shadows are looked for after one more frame, when their removal has taken
    // effect.
    rt_.Step(kDt);
    shadows.clear();
    u->GetComponentsInChildren(shadows);
    EXPECT_TRUE(shadows.empty());
    EXPECT_EQ(u->GetSprite()->maskInteraction(), engine::SpriteMaskInteraction::None);
}

TEST_F(CharacterUnitTest, InTheExploreSceneEnemiesFarFromTheCameraHideTheirAreasAndSurvivorsNever) {
    SetScene(2);
    auto* explore = engine::GameObject::Create("ExploreManager")->AddComponent<ExploreManager>();
    // The camera stays at the origin. At a distance of exactly 10 an enemy already counts as far,
    // and at 9.99 it is still near, so the limit itself belongs to the hidden side.
    explore->showDistance = 10;
    engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    Character* far = Zombie();
    far->transform().SetPosition({10, 0, 0});
    Character* near = Zombie();
    near->transform().SetPosition({0, 9.99f, 0});
    Character::CurrentData saved = Saved(100);
    Character* friendFar = Survivor(saved);
    friendFar->transform().SetPosition({30, 0, 0});
    rt_.Step(kDt);
    EXPECT_FALSE(far->patrol->gameObject()->activeSelf());
    EXPECT_TRUE(near->patrol->gameObject()->activeSelf());
    EXPECT_TRUE(friendFar->patrol->gameObject()->activeSelf());
    // Only the area is switched off, not the unit, so the unit keeps measuring its distance and
    // can show the area again when it is back in range.
    far->transform().SetPosition({5, 0, 0});
    rt_.Step(kDt);
    EXPECT_TRUE(far->patrol->gameObject()->activeSelf());
}

TEST_F(CharacterUnitTest, ExploreRolesSetMovementPatrolAndLife) {
    Character::CurrentData a = Saved(100), b = Saved(100), c = Saved(100);
    Character* leader = Survivor(a);
    // The leader moves at exactly the speed given, and its patrol is off so that it neither
    // wanders nor reacts to enemies by itself.
    leader->SetExploreLeader(1.5f);
    EXPECT_EQ(leader->GetComponent<CharacterMove>()->movingSpeed(), 1.5f);
    EXPECT_FALSE(leader->patrol->gameObject()->activeSelf());
    EXPECT_EQ(leader->patrol->enemyReaction, CharacterPatrol::EnemyReacion::NONE);

    Character* crew = Survivor(b);
    // The crew member is taken down first to show that joining the crew also brings it back to
    // life.
    crew->DeActive();
    crew->SetExploreCrew(1.5f);
    EXPECT_TRUE(crew->alive);
    // Given the same 1.5 as the leader, the crew moves at 3, which lets followers catch up.
    EXPECT_EQ(crew->GetComponent<CharacterMove>()->movingSpeed(), 3);

    Character* waiting = Survivor(c);
    // A waiting survivor is neither alive nor open to damage, as its health component is off. Its
    // patrol area shrinks to a point at its own position, which leaves it nowhere to walk.
    waiting->ExploreWaitCharacter();
    EXPECT_FALSE(waiting->alive);
    EXPECT_FALSE(waiting->GetHPObj()->enabled());
    EXPECT_EQ(waiting->patrol->enemyReaction, CharacterPatrol::EnemyReacion::NONE);
    const engine::Vector3 at = waiting->transform().position();
    EXPECT_EQ(waiting->patrol->patrolArea, engine::Rect(at.x, at.y, 0, 0))
        << "waits where it stands";
}

// --- The unit templates -------------------------------------------------------------------

TEST_F(CharacterUnitTest, EverySurvivorClassAndZombieKindHasATemplateOnTheSharedBody) {
    const nlohmann::json* data = engine::Resources::LoadJson("Data/Data");
    ASSERT_NE(data, nullptr);
    std::set<std::string> sizes;
    int kinds = 0;
    for (const char* table : {"characterDatas", "zombieDatas"}) {
        // Both tables go through the same checks. This flag picks the folder, the expected side
        // and whether a burn set is expected.
        const bool survivors = std::string(table) == "characterDatas";
        for (const auto& row : data->at(table)) {
            const std::string path = row.at("path").get<std::string>();
            SCOPED_TRACE(path);
            Character* u = Copy(std::string("Prefabs/Character/") +
                                (survivors ? "Survivor/" : "Zombie/") + path);
            ASSERT_NE(u, nullptr);
            ++kinds;
            EXPECT_EQ(u->gameObject()->name(), path) << "pools find it by the model's path";
            HPObject* hp = u->GetHPObj();
            ASSERT_NE(hp, nullptr);
            EXPECT_EQ(hp->side, survivors ? HPObject::Side::PLAYER : HPObject::Side::ZOMBIE);
            EXPECT_TRUE(hp->bodyCollider);
            EXPECT_TRUE(hp->hpGauge);
            EXPECT_NE(u->GetComponent<CharacterMove>(), nullptr);
            EXPECT_EQ(u->hasBurnSprite, !survivors);
            for (const Character::DirectionSprite* set :
                 {&u->idleSprite, &u->movingSprite, &u->attackSprite, &u->dieSprite}) {
                EXPECT_TRUE(set->side);
                EXPECT_FALSE(set->right.frames.empty());
                // Left and right share one list of frames and differ in the flip alone, so a
                // template needs artwork for one side only.
                EXPECT_EQ(set->left.frames, set->right.frames);
                EXPECT_TRUE(set->left.flipX && !set->right.flipX) << "left is the mirror";
                EXPECT_TRUE(set->right.frames.front()->path().find(path) != std::string::npos);
            }
            // A death plays once and holds its last frame, while a walk has to repeat for as long
            // as the unit moves.
            EXPECT_FALSE(u->dieSprite.right.loop);
            EXPECT_TRUE(u->movingSprite.right.loop);
            auto size = u->GetComponent<engine::BoxCollider2D>()->size;
            sizes.insert(std::to_string(size.x) + "x" + std::to_string(size.y));
        }
    }
    // The number of rows in both tables together. Adding or removing a unit in the design data
    // means changing this number too.
    EXPECT_EQ(kinds, 36);
    EXPECT_GT(sizes.size(), 10u) << "bodies sized by kind";
}

// --- On screen ------------------------------------------------------------------------------

TEST_F(CharacterUnitTest, AFewUnitsDrawStandingOnTheirFeetWithTheirGaugesAbove) {
    engine::Screen::SetSize(480, 320);
    auto backend = engine::sdl::SdlRenderBackend::CreateOffscreen(480, 320);
    ASSERT_NE(backend, nullptr);
    // The renderer keeps a plain pointer while backend owns the object. It is set back to null
    // after the capture, before backend goes out of scope.
    engine::RenderBackend::SetCurrent(backend.get());
    auto* cam = engine::GameObject::Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({2, 0.6f, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    // Half the view's height. At 480 x 320 the view is 4.5 x 3 units around (2, 0.6), so x runs
    // from -0.25 to 4.25 and y from -0.9 to 2.1, which holds all six units. One unit is about 107
    // pixels.
    camera->SetOrthographicSize(1.5f);
    const engine::Color ground{0.33f, 0.45f, 0.27f, 1};
    camera->SetBackgroundColor(ground);
    auto* field = engine::GameObject::Create("Field");
    field->AddComponent<SpriteDepthOrder>();

    std::vector<Character*> units;
    Character::CurrentData saved[3] = {Saved(100), Saved(100), Saved(100)};
    const char* survivors[] = {"survivor_rifle", "survivor_bat", "survivor_flame"};
    const char* zombies[] = {"zombie_normal", "zombie_fat", "zombie_dog"};
    for (int i = 0; i < 3; ++i) {
        Character* s = Copy(std::string("Prefabs/Character/Survivor/") + survivors[i]);
        s->transform().SetParent(&field->transform());
        s->transform().SetPosition({0.2f + 0.35f * i, 0.9f - 0.6f * i, 0});
        s->SetPatrolArea(engine::Rect(0.2f + 0.35f * i, 0.9f - 0.6f * i, 0, 0));  // pinned
        s->SetCharacterData(Record(100, 10, &saved[i]));
        s->SetLayer(true);
        s->Init();
        Character* z = Copy(std::string("Prefabs/Character/Zombie/") + zombies[i]);
        z->transform().SetParent(&field->transform());
        z->transform().SetPosition({3.2f + 0.4f * i, 0.9f - 0.6f * i, 0});
        z->SetPatrolArea(engine::Rect(3.2f + 0.4f * i, 0.9f - 0.6f * i, 0, 0));
        z->SetCharacterData(Record(60, 8));
        z->SetLayer(false);
        z->Init();
        // Survivor and zombie alternate, so the odd indices used below are the normal zombie (1),
        // the fat one (3) and the dog (5).
        units.push_back(s);
        units.push_back(z);
    }
    units[1]->GetHPObj()->Damage(30);                           // half a gauge
    // 45 of 60 leaves 15 hit points, so this one stays alive and is still among the units checked
    // on screen.
    units[3]->GetHPObj()->Damage(45, DamageType::FIRE, false);  // a zombie burning
    units[5]->GetHPObj()->Damage(60);                           // the dog down
    Run(0.4f);

    const engine::Texture2D frame = engine::ScreenQueries::Capture();
    engine::EncodePNG(frame, std::string(VOSK_BINARY_DIR) + "/units_on_screen.png");
    engine::RenderBackend::SetCurrent(nullptr);
    ASSERT_EQ(frame.width(), 480);

    auto pixel = [&](engine::Vector3 world) {
        const engine::Vector3 p = camera->WorldToScreenPoint(world);
        // Screen points count y from the bottom and image rows count from the top, hence the flip:
        // screen y 0 is row 319 of 320.
        return frame.GetPixel(static_cast<int>(p.x), frame.height() - 1 - static_cast<int>(p.y));
    };
    auto near = [](engine::Color a, engine::Color b) {
        // The three channel differences are added up and must stay below 0.05, which leaves room
        // for rounding in the renderer but not for a sprite's colour.
        return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b) < 0.05f;
    };
    for (Character* u : units) {
        SCOPED_TRACE(u->gameObject()->name());
        const engine::Vector3 at = u->transform().position();
        // The dog is dead, and a body lying down need not cover the point above its feet.
        if (!u->alive) continue;
        // 0.25 units is about 27 pixels above the feet, and the 0.08 below is about 9, close
        // enough to catch a sprite placed slightly too low.
        EXPECT_FALSE(near(pixel(at + engine::Vector3{0, 0.25f, 0}), ground))
            << "the body stands over its feet";
        EXPECT_TRUE(near(pixel(at + engine::Vector3{0, -0.08f, 0}), ground))
            << "nothing hangs below the feet";
    }
    // The survivors' gauges are green at their left end, the zombies' red.
    for (Character* u : units) {
        if (!u->alive) continue;
        SCOPED_TRACE(u->gameObject()->name());
        // About 3 pixels in from the left end. A gauge empties towards that end, so a damaged unit
        // still shows its own colour there, even the one with a quarter left.
        const engine::Vector3 left =
            u->GetHPObj()->hpGauge->transform().position() + engine::Vector3{0.03f, 0, 0};
        const engine::Color c = pixel(left);
        if (u->side() == HPObject::Side::PLAYER) {
            EXPECT_GT(c.g, c.r + 0.2f);
        } else {
            EXPECT_GT(c.r, c.g + 0.2f);
        }
    }
}

}  // namespace
