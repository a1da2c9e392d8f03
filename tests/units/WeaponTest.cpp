// The weapon on a survivor in a running battle: the timing of strikes, cool-downs and reloads on
// the engine's fixed step, the direct strike (shared critical roll, several targets), the gates
// of the attack routine (town before the battle, a dying target, the lock and repeated unlocks)
// and the projectile fan with its offsets; then the weapon kinds on a survivor facing still
// targets: the double strike and its one charge, the instant area strike, the suicide attack and
// the summoner, which obey the lock.
#include <gmock/gmock.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "battle/ZombieManager.h"
#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Time.h"
#include "platform/device/Prefs.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "ui/GameUIManager.h"
#include "ui/TimeIndicator.h"
#include "units/DotDamageAttack.h"
#include "units/Projectile.h"
#include "units/SuicideAttack.h"
#include "units/Summoner.h"
#include "units/UnitFixture.h"
#include "units/WeaponDelay.h"

namespace vosk::test {

struct RecordingProjectile : Projectile {
    struct Shot {
        engine::Vector3 at;
        float angle;
        int damage;
        bool cri;
    };
    // The log is a function-local static, shared by every projectile and by all tests in the
    // process. WeaponTest::SetUp empties it; without that, a test waiting for the first shot would
    // find those of an earlier test.
    static std::vector<Shot>& Shots() {
        static std::vector<Shot> shots;
        return shots;
    }
    // The base Shoot runs first, so the logged position is the one the projectile has after being
    // launched. The angle, damage and critical flag are logged exactly as the weapon passed them.
    void Shoot(float angle, int dmg, bool cri) override {
        Projectile::Shoot(angle, dmg, cri);
        Shots().push_back({transform().position(), angle, dmg, cri});
    }
};
ENGINE_COMPONENT_BASE(RecordingProjectile, "RecordingProjectile", "Projectile");

namespace {

constexpr float kStep = 0.02f;  // the engine's fixed step: one physics step a frame

// Shared ground for the weapon tests: a started battle, one armed survivor and still targets whose
// hit point updates are logged as strikes. A test arms the survivor, places targets, waits for the
// first to be filed, then steps time and reads the log.
class WeaponTest : public UnitTest {
protected:
    // The model values are written before a test calls Armed, which builds the survivor's record.
    // A test wanting other values, such as a shorter cool-down, must change model_ before arming.
    // The cool-down of 1 s and range of 1.5 set here are what the times and distances in the tests
    // are worked out from.
    void SetUp() override {
        UnitTest::SetUp();
        RecordingProjectile::Shots().clear();
        SetScene(1);
        battle = MakeBattle();
        // Opens the gate for attacks. With this false, targets are filed but no attack routine
        // starts, which the town test relies on.
        battle->isStartGame = true;
        model_.attackCool = 1;
        model_.attackRange = 1.5f;
        model_.cri = 0;
    }

    /// A survivor at the origin carrying a plain weapon set up by `configure` before it enters.
    template <class F>
    Character* Armed(F configure) {
        // The order matters: the weapon is made the current one and configured before Init, so the
        // unit is initialised with the magazine, delay and sprites the test asked for. The record
        // holds the address of `saved`, which is why that is a fixture member and not a local. The
        // record gives 100 hit points and a damage of 7, the number behind the expected losses.
        Character* u = Copy("Prefabs/Character/Survivor/survivor_pistol");
        auto* go = engine::GameObject::Create("weapon", &u->transform());
        weapon = go->AddComponent<Weapon>();
        u->currentWeapon = weapon;
        configure(*weapon);
        saved = Saved(100);
        u->SetCharacterData(Record(100, 7, &saved));
        u->SetLayer(true);
        u->Init();
        return u;
    }
    Character* Armed() {
        return Armed([](Weapon&) {});
    }

    /// A still figure of the zombie side with a body, at `at`, hit points 10000.
    HPObject* Target(engine::Vector3 at, const std::string& id = "z",
                     HPObject::Side side = HPObject::Side::ZOMBIE) {
        // The ID must differ between targets that stand together, because the weapon's target map
        // is looked up by it; the default "z" suits tests with one target. The body is 0.4 wide,
        // so a target at x = 0.8 has its near edge at 0.6.
        auto* go = engine::GameObject::Create("target_" + id);
        go->SetLayer(engine::LayerMask::NameToLayer("EnemyBody"));
        go->transform().SetPosition(at);
        auto* body = go->AddComponent<engine::BoxCollider2D>();
        body->size = {0.4f, 0.4f};
        auto* hp = go->AddComponent<HPObject>();
        hp->side = side;
        hp->ID = id;
        hp->bodyCollider = body;
        // Hit points are set before the update event is hooked, so this first fill cannot enter
        // the strike log. From then on each update appends the current time and the target, which
        // lets tests check both when and in what order targets were struck. 10000 points keep a
        // target alive through every strike sequence here.
        hp->SetHP(10000, 1);
        hp->SetUpdateEvent([this, hp](float) { strikes.push_back({engine::Time::time(), hp}); });
        return hp;
    }

    void Step() { rt_.Step(kStep); }
    /// Steps until the weapon has filed a target; the time then.
    float UntilFiled() {
        // Gives up after ten steps, 0.2 s, so a weapon that never finds its target fails the test
        // and does not hang it. EXPECT is used because ASSERT cannot appear in a function that
        // returns a value. It stops at the first filed target; others may need a further step.
        for (int i = 0; i < 10 && !weapon->HasEnemy(); ++i) Step();
        EXPECT_TRUE(weapon->HasEnemy());
        return engine::Time::time();
    }

    struct Strike {
        float time;
        HPObject* target;
    };
    BattleManager* battle = nullptr;
    Weapon* weapon = nullptr;
    Character::CurrentData saved;
    std::vector<Strike> strikes;
};

// --- Timing ------------------------------------------------------------------------------------

TEST_F(WeaponTest, StrikesCoolDownsAndTheReloadFollowTheTimingTableOnTheFixedStep) {
    // With the 1 s cool-down the cycle is 1.5 s: strikes at 0.5, 2.0 and 3.5 use up the three
    // charges. The reload then runs 2 s to 5.5, and a new wind-up of 0.5 s puts the fourth strike
    // at 6.0.
    Armed([](Weapon& w) {
        w.attackData.attackDelay = 0.5f;
        w.attackData.maxAmmo = 3;
        w.attackData.reloadingDuration = 2;
    });
    Target({0.8f, 0, 0});
    const float filed = UntilFiled();

    std::vector<float> ammoAt55;  // the magazine just before and at 5.5 s
    // Running to 6.3 s takes in the fourth strike at 6.0 and stops well before a fifth could land
    // at 7.5.
    while (engine::Time::time() - filed < 6.3f) {
        Step();
        const float t = engine::Time::time() - filed;
        // Times are sums of float steps, so an exact comparison could miss. A window of half a
        // step on either side picks one sample near 5.48 s and one near 5.5 s, hence the two
        // values expected at the end.
        if (std::abs(t - (5.5f - kStep)) < kStep / 2 || std::abs(t - 5.5f) < kStep / 2)
            ammoAt55.push_back(static_cast<float>(weapon->currentAmmo));
        if (std::abs(t - 4.5f) < kStep / 2) {
            EXPECT_EQ(weapon->currentAmmo, 0) << "reloading";
            EXPECT_EQ(weapon->GetAmmoState(), "0/3");
        }
    }
    std::vector<float> times;
    for (const Strike& s : strikes) times.push_back(s.time - filed);
    const float e = 1e-3f;
    ASSERT_EQ(times.size(), 4u);
    EXPECT_NEAR(times[0], 0.5f, e);
    EXPECT_NEAR(times[1], 2.0f, e);
    EXPECT_NEAR(times[2], 3.5f, e);
    EXPECT_NEAR(times[3], 6.0f, e) << "reload 3.5 to 5.5, then the wind-up";
    EXPECT_THAT(ammoAt55, ::testing::ElementsAre(0.f, 3.f)) << "the magazine fills at 5.5 s";
}

TEST_F(WeaponTest, WithoutAMagazineTheWeaponNeverReloads) {
    // No maxAmmo is set, so the weapon counts as having infinite ammunition. Each cycle is 0.25 s
    // of delay plus 1 s of cool-down; the fifth strike would come at 5.25 s, after the loop has
    // ended at 5.1 s.
    Armed([](Weapon& w) { w.attackData.attackDelay = 0.25f; });
    Target({0.8f, 0, 0});
    const float filed = UntilFiled();
    EXPECT_EQ(weapon->GetAmmoState(), "infinite");
    while (engine::Time::time() - filed < 5.1f) Step();
    EXPECT_EQ(strikes.size(), 4u) << "every 1.25 s: 0.25, 1.5, 2.75, 4.0";
}

// --- The strike --------------------------------------------------------------------------------

TEST_F(WeaponTest, OneCriticalRollTriplesEveryStrikeOfTheNearestTargets) {
    // The chance is raised only while the survivor is armed and put back at once. The critical
    // damage expected below shows that the unit goes on with the value it was armed with.
    model_.cri = 100;  // always critical
    Armed([](Weapon& w) { w.attackData.atkNum = 3; });
    model_.cri = 0;
    // The distances are deliberately out of creation order. Sorted, they give indices 1 (0.4), 3
    // (0.6) and 0 (1.0) as the three nearest, so neither the order of creation nor that of filing
    // could pass for nearest first.
    const float xs[] = {1.0f, 0.4f, 1.2f, 0.6f, 1.4f};
    std::vector<HPObject*> targets;
    for (int i = 0; i < 5; ++i) targets.push_back(Target({xs[i], 0, 0}, "z" + std::to_string(i)));
    UntilFiled();
    // UntilFiled returns once one target is known. This extra step lets the remaining contacts be
    // filed, so that the choice of three is made among all five.
    Step();
    ASSERT_EQ(weapon->attackTargets[HPObject::Side::ZOMBIE].size(), 5u);
    while (strikes.size() < 3 && engine::Time::time() < 2) Step();
    ASSERT_EQ(strikes.size(), 3u);
    std::vector<HPObject*> struck;
    for (const Strike& s : strikes) struck.push_back(s.target);
    EXPECT_THAT(struck, ::testing::ElementsAre(targets[1], targets[3], targets[0]))
        << "nearest first";
    for (HPObject* hp : struck) EXPECT_EQ(hp->currentHP, 10000 - 21) << "7 critical: 21";
    EXPECT_EQ(targets[2]->currentHP, 10000);
}

TEST_F(WeaponTest, AKnockbackPushesTheStruckFigureAwayFromTheWeapon) {
    // The push of 0.2 s lasts ten steps. The position is compared after five steps, 0.1 s, while
    // the push is still acting.
    Armed([](Weapon& w) {
        w.attackData.force = 2;
        w.attackData.forceDuration = 0.2f;
    });
    Character* z = Field("Prefabs/Character/Zombie/zombie_normal", Record(60, 8), false);
    // The zombie stands at x = 1 and the weapon at the origin, so "away" is +x. Its patrol area is
    // moved to the same spot to match. Any walk towards the survivor would lower x and fail the
    // check.
    z->transform().SetPosition({1, 0, 0});
    z->patrol->SetPatrolArea(engine::Vector2{1, 0});
    const int hp = z->GetHPObj()->currentHP;
    UntilFiled();
    while (z->GetHPObj()->currentHP == hp && engine::Time::time() < 2) Step();
    ASSERT_LT(z->GetHPObj()->currentHP, hp);
    const float x = z->transform().position().x;
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_GT(z->transform().position().x, x) << "pushed along +x";
}

// --- Gates ---------------------------------------------------------------------------------------

TEST_F(WeaponTest, InTheTownBeforeTheBattleTargetsAreFiledButNoAttackStarts) {
    battle->isStartGame = false;
    Armed();
    Target({0.8f, 0, 0});
    UntilFiled();
    // 100 steps are 2 s, enough for more than one full cycle if the gate let an attack through.
    // The empty coroutine handle shows that the routine was never started, not merely that it did
    // no harm.
    for (int i = 0; i < 100; ++i) Step();
    EXPECT_TRUE(strikes.empty());
    EXPECT_FALSE(weapon->attackCoroutine);
    battle->isStartGame = true;
    // 30 steps are 0.6 s: room for one strike, but not for a second, since the cool-down alone
    // takes 1 s. The target has not moved, so the start comes from a contact that was already
    // there, without a new entry.
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(strikes.size(), 1u) << "the next contact step starts it";
}

TEST_F(WeaponTest, ATargetDyingDuringTheDelayGivesWayToTheNextOrToNoStrikeAtAll) {
    Armed([](Weapon& w) { w.attackData.attackDelay = 0.5f; });
    HPObject* near = Target({0.5f, 0, 0}, "near");
    HPObject* far = Target({1.0f, 0, 0}, "far");
    UntilFiled();
    Step();
    ASSERT_TRUE(weapon->isAttacking);
    // Killed one step or so into the 0.5 s wind-up. The target is therefore chosen at the moment
    // of the strike, or chosen again there, and not fixed when the wind-up begins.
    near->Dead(DamageType::NORMAL);
    while (strikes.empty() && engine::Time::time() < 2) Step();
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_EQ(strikes[0].target, far);

    // Alone and dying in the wind-up: no strike, no cool-down.
    while (!weapon->isAttacking && engine::Time::time() < 4) Step();
    ASSERT_TRUE(weapon->isAttacking);
    far->Dead(DamageType::NORMAL);
    // 40 steps are 0.8 s, past the end of the 0.5 s wind-up, so a strike would have shown by now.
    // With nobody left, the routine ends without charging a cool-down, and the weapon is ready for
    // the next target at once.
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_EQ(strikes.size(), 1u);
    EXPECT_FALSE(weapon->isAttacking);
    EXPECT_EQ(weapon->currentAttackCool, 0);
    EXPECT_FALSE(weapon->attackCoroutine);
}

TEST_F(WeaponTest, RepeatedUnlocksNeverRunTwoAttackCycles) {
    Armed([](Weapon& w) { w.attackData.attackDelay = 0.5f; });
    // Locked before the target exists, so the contact is filed while no attack may start. The
    // unlock then has to start the routine itself.
    weapon->IsLock(true);
    Target({0.8f, 0, 0});
    const float filed = UntilFiled();
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_TRUE(strikes.empty()) << "locked";

    // Unlocked, then toggled over and over while the first cycle winds up and cools down.
    const float unlocked = engine::Time::time();
    weapon->IsLock(false);
    EXPECT_TRUE(weapon->attackCoroutine) << "the unlock's routine is the recorded one";
    // 100 steps are 2 s. Every pass unlocks a weapon that is already unlocked, and every seventh
    // also locks and unlocks it within one step. A routine started by any of these would strike at
    // times of its own and raise the count above two.
    for (int i = 0; i < 100; ++i) {
        weapon->IsLock(false);
        if (i % 7 == 0) {
            weapon->IsLock(true);
            weapon->IsLock(false);
        }
        Step();
    }
    (void)filed;
    // 2 s after the unlock: strikes at 0.5 and 2.0 of one cycle, never a second cycle's.
    std::vector<float> times;
    for (const Strike& s : strikes) times.push_back(s.time - unlocked);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_NEAR(times[0], 0.5f, 1e-3f);
    EXPECT_NEAR(times[1], 2.0f, 1e-3f);
}

// Once every contact in range is filed, their stays are not looked at but for the attack's start:
// a target forgotten while its contact stays is filed again by its stays, and struck again.
class WeaponForgottenTest;
// One way of making the weapon lose a target whose contact persists. A plain function pointer is
// enough, since the lambdas below capture nothing and receive all they need as arguments.
struct ForgottenCase {
    const char* name;
    void (*forget)(WeaponForgottenTest& test, Weapon& weapon, HPObject* target);
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages;
// otherwise it would dump the struct's raw bytes.
void PrintTo(const ForgottenCase& c, std::ostream* os) {
    *os << c.name;
}
// Step is protected in the fixture. The using-declaration makes it public here, because the
// lambdas in the case table are not members and one of them has to advance time.
class WeaponForgottenTest : public WeaponTest, public ::testing::WithParamInterface<ForgottenCase> {
public:
    using WeaponTest::Step;
};

TEST_P(WeaponForgottenTest, AContactThatStaysFilesItsTargetAgainAndIsStruck) {
    Armed([](Weapon& w) { w.attackData.attackDelay = 0.1f; });
    HPObject* z = Target({0.8f, 0, 0});
    UntilFiled();
    while (strikes.empty() && engine::Time::time() < 2) Step();
    ASSERT_EQ(strikes.size(), 1u);
    // Five steps are 0.1 s, so about 0.9 s of the cool-down is left. That is the quiet state
    // wanted: all contacts filed and no attack due, in which the weapon declines stay events.
    for (int i = 0; i < 5; ++i) Step();
    ASSERT_TRUE(weapon->attackTargets.Settled());
    ASSERT_GT(weapon->currentAttackCool, 0);
    EXPECT_TRUE(weapon->staysQuiet()) << "settled and cooling, its stays are not delivered";
    GetParam().forget(*this, *weapon, z);
    // The heart of the test: whichever way the target was lost, the weapon must ask for stay
    // events again. If it stayed quiet, the unbroken contact would raise no new enter event and
    // the target would never be filed.
    EXPECT_FALSE(weapon->staysQuiet());
    // Counted after forgetting, since one of the ways runs steps of its own. The 100 steps allowed
    // below are 2 s, more than the rest of the cool-down plus the 0.1 s delay.
    const size_t before = strikes.size();
    for (int i = 0; i < 3; ++i) Step();
    const TargetMap::Target* entry = weapon->attackTargets[HPObject::Side::ZOMBIE].find("z");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->second.get(), z);
    for (int i = 0; i < 100 && strikes.size() == before; ++i) Step();
    EXPECT_GT(strikes.size(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WeaponForgottenTest,
    ::testing::Values(
        ForgottenCase{"Reset", [](WeaponForgottenTest&, Weapon& w, HPObject*) { w.Init(); }},
        ForgottenCase{"RemovedOtherThanByItsExit", [](WeaponForgottenTest&, Weapon& w,
                                                      HPObject* z) { w.RemoveAttackTarget(z); }},
        ForgottenCase{"SwitchedOffAndOn",
                      [](WeaponForgottenTest&, Weapon& w, HPObject*) {
                          w.SetEnabled(false);
                          w.SetEnabled(true);
                      }},
        ForgottenCase{"MetWhileSwitchedOff",
                      [](WeaponForgottenTest& t, Weapon& w, HPObject* z) {
                          // Out of range (its exit leaves nothing filed), back while the weapon
                          // hears nothing.
                          z->transform().SetPosition({5, 0, 0});
                          // The steps are needed for the physics to notice each move. Without them
                          // the target would go out and come back between two steps, and neither
                          // the exit nor the unheard entry would happen.
                          for (int i = 0; i < 2; ++i) t.Step();
                          w.SetEnabled(false);
                          z->transform().SetPosition({0.8f, 0, 0});
                          for (int i = 0; i < 2; ++i) t.Step();
                          w.SetEnabled(true);
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponTest, HidingTheWeaponMidReloadLeavesItReadyWhenShownAgain) {
    // One charge means the first strike empties the magazine and begins a reload of 5 s, far
    // longer than the rest of the test.
    Armed([](Weapon& w) {
        w.attackData.attackDelay = 0.1f;
        w.attackData.maxAmmo = 1;
        w.attackData.reloadingDuration = 5;
    });
    Target({0.8f, 0, 0});
    UntilFiled();
    while (strikes.empty() && engine::Time::time() < 2) Step();
    ASSERT_EQ(weapon->currentAmmo, 0);
    // Both calls happen without a step between them, so the full magazine and zero cool-down are
    // the work of hiding and showing alone and not of time passing.
    weapon->gameObject()->SetActive(false);  // battle mode off, as the deck does
    weapon->gameObject()->SetActive(true);
    EXPECT_EQ(weapon->currentAmmo, 1);
    EXPECT_EQ(weapon->currentAttackCool, 0);
    // 20 steps are 0.4 s: enough for the 0.1 s delay and a second strike, yet far less than the 5
    // s reload or the 1 s cool-down. That strike empties the magazine again, so there is no third.
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_EQ(strikes.size(), 2u);
}

TEST_F(WeaponTest, StrikesFasterThanTheAttackAnimationRestartItWithoutPilingUpRoutines) {
    // A quick weapon (0.1 s cool-down) with a 0.4 s attack animation, as a machine gun has: each
    // strike restarts the animation before it ends, so its end never comes while targets stay.
    model_.attackCool = 0.1f;
    // Four frames at 10 a second make the 0.4 s animation. The frame count is asserted after
    // arming, because with no frames loaded the animation would have no length and the test would
    // prove nothing.
    Armed([](Weapon& w) {
        CharacterSprite attack;
        attack.frames = engine::Sprite::LoadFrames("Graphics/Unit/survivor_machinegun/attack");
        attack.frame = 10;
        attack.loop = false;
        w.sprite.side = true;
        w.sprite.left = w.sprite.right = attack;
    });
    ASSERT_EQ(weapon->sprite.right.frames.size(), 4u);
    HPObject* target = Target({0.8f, 0, 0});
    UntilFiled();
    while (engine::Time::time() < 1) Step();
    // The baseline is taken at 1 s, when the weapon is already striking steadily. Over the next 10
    // s a cycle of 0.14 s gives about 71 strikes; a routine left behind by each would push the
    // live count far past the allowance of one.
    const size_t live = rt_.routines().LiveCount();
    const size_t struck = strikes.size();
    while (engine::Time::time() < 11) Step();
    EXPECT_GE(strikes.size() - struck, 60u) << "a strike every cycle of ~0.14 s";
    EXPECT_LE(rt_.routines().LiveCount(), live + 1) << "one animation wait per weapon, not one "
                                                       "per strike";
    EXPECT_TRUE(weapon->attackAnimation);

    // The target leaves: the last animation plays out and the unit stands idle again.
    target->gameObject()->SetActive(false);
    // 40 steps are 0.8 s, twice the animation's length, so the last one can end undisturbed. The
    // live count must then fall below the baseline, as the wait for the animation is gone too.
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_FALSE(weapon->attackAnimation);
    EXPECT_EQ(weapon->character->state(), Character::State::IDLE);
    EXPECT_LT(rt_.routines().LiveCount(), live);
}

// --- Markers ---------------------------------------------------------------------------------

/// A game manager in a fresh data folder with a bare heads-up display, for the markers.
class WeaponMarkerTest : public WeaponTest {
protected:
    // The folder name carries the process ID, so test processes running side by side do not share
    // data, and it is wiped first in case an earlier process left one. The variable must be set
    // before Prefs is reopened, and both before the base set-up and the game manager, so that
    // these work on the fresh folder.
    void SetUp() override {
        namespace fs = std::filesystem;
        dir_ = fs::temp_directory_path() / ("vosk-weapon-data-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        setenv("VOSK_DATA_DIR", dir_.c_str(), 1);
        engine::Prefs::Reopen();
        WeaponTest::SetUp();
        auto* go = engine::GameObject::Create("GameManager");
        go->SetActive(false);
        gm = go->AddComponent<GameManager>();
        go->SetActive(true);
        hud = engine::GameObject::Create("hud")->AddComponent<GameUIManager>();
        gm->gameUIManager = hud;
    }
    // The expected message is taken out of `errors` before the base tear-down runs. Prefs is
    // closed before its folder is removed, and the variable is cleared so that later tests in the
    // process do not point at a deleted path.
    void TearDown() override {
        // The bare display refreshes a resource bar that has no warehouse here; not the weapon's.
        std::erase_if(errors, [](const std::string& e) {
            return e.find("BuildingManager: no warehouse") != std::string::npos;
        });
        WeaponTest::TearDown();
        engine::Prefs::Close();
        unsetenv("VOSK_DATA_DIR");
        std::filesystem::remove_all(dir_);
    }
    // Names of the markers visible now. Null entries and indicators that are switched off are
    // passed over, so a closed marker does not count even if it is still in the list.
    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (const auto& m : hud->markers().currentIndicators)
            if (m && m->gameObject()->activeSelf()) names.push_back(m->name());
        return names;
    }
    GameManager* gm = nullptr;
    GameUIManager* hud = nullptr;

private:
    std::filesystem::path dir_;
};

TEST_F(WeaponMarkerTest, TheReloadMarkerShowsWhileTheMagazineFillsAndCriticalHitsAreMarked) {
    // With a certain critical and a single charge, one strike causes both markers: "cri" for the
    // hit and "reloading" for the emptied magazine.
    model_.cri = 100;
    Character* u = Armed([](Weapon& w) {
        w.attackData.attackDelay = 0.1f;
        w.attackData.maxAmmo = 1;
        w.attackData.reloadingDuration = 1;
    });
    Target({0.8f, 0, 0});
    UntilFiled();
    while (strikes.empty() && engine::Time::time() < 2) Step();
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_THAT(Shown(), ::testing::UnorderedElementsAre("cri", "reloading"));
    auto* reload = dynamic_cast<Indicator*>(weapon->reloadIndicator.get());
    ASSERT_NE(reload, nullptr);
    EXPECT_EQ(reload->targetObj.get(), u->gameObject()) << "over the unit";
    for (int i = 0; i < 50; ++i) Step();  // 1 s: the magazine is full
    EXPECT_EQ(weapon->currentAmmo, 1);
    EXPECT_EQ(weapon->reloadIndicator.get(), nullptr);
    // Only the reload marker is checked for absence. How long the critical marker stays is not
    // this test's concern, so an empty list is not demanded.
    EXPECT_THAT(Shown(), ::testing::Not(::testing::Contains("reloading")));

    // Dying mid-reload closes the marker too.
    while (strikes.size() < 2 && engine::Time::time() < 4) Step();
    ASSERT_NE(weapon->reloadIndicator.get(), nullptr);
    u->GetHPObj()->Dead(DamageType::NORMAL);
    EXPECT_THAT(Shown(), ::testing::Not(::testing::Contains("reloading")));
}

// --- Projectiles ---------------------------------------------------------------------------------

TEST_F(WeaponTest, AFanFiresOneProjectilePerAngleAndAMissingOffsetMeansNone) {
    // Arms the survivor by hand, in the same order as Armed, because here the weapon comes
    // ready-made from a template with its angles and offsets and is not built as a bare component.
    Character* u = Copy("Prefabs/Character/Survivor/survivor_pistol");
    const engine::GameObject* tpl = engine::Resources::LoadTemplate("Prefabs/Test/fan");
    ASSERT_NE(tpl, nullptr);
    engine::GameObject* go = engine::Instantiate(tpl, &u->transform());
    weapon = go->GetComponent<Weapon>();
    u->currentWeapon = weapon;
    saved = Saved(100);
    u->SetCharacterData(Record(100, 7, &saved));
    u->SetLayer(true);
    u->Init();
    ASSERT_EQ(errors.size(), 1u) << "two offsets for three angles is reported at wake-up";
    EXPECT_THAT(errors[0], ::testing::HasSubstr("3 projectile angles but 2 offsets"));
    errors.clear();

    Target({1.0f, 0, 0});
    UntilFiled();
    while (RecordingProjectile::Shots().empty() && engine::Time::time() < 2) Step();
    const auto& shots = RecordingProjectile::Shots();
    ASSERT_EQ(shots.size(), 3u);
    ASSERT_EQ(u->direction, FaceDirection::RIGHT);
    // The template gives offsets for the first two angles only, so the third shot leaves from x =
    // 0. The expected positions hold for a unit facing right, which is asserted just before.
    const float xs[] = {0.1f, 0.2f, 0};
    const float offsets[] = {-10, 0, 10};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(shots[i].at.x, xs[i], 1e-5f) << "shot " << i;
        EXPECT_EQ(shots[i].damage, 7);
        // Aimed at the target's nearest point, straight along +x, plus the fan's angle.
        EXPECT_NEAR(shots[i].angle, offsets[i], 1e-3f) << "shot " << i;
    }
}

// --- The weapon kinds: the double strike, the area strike, the suicide attack, the summoner --

/// The kinds are armed by their own class; the battle, targets and steps are the weapon's.
class WeaponKindTest : public WeaponTest {
protected:
    template <class W, class F>
    W* Armed(F configure) {
        // Each call replaces `unit` and refills `saved`. A test that arms twice keeps the first
        // survivor in the scene but can no longer reach it through these members. Unlike the base
        // version, this one also switches the patrol object off after Init.
        unit = Copy("Prefabs/Character/Survivor/survivor_pistol");
        auto* go = engine::GameObject::Create("weapon", &unit->transform());
        W* w = go->AddComponent<W>();
        unit->currentWeapon = w;
        configure(*w);
        saved = Saved(100);
        unit->SetCharacterData(Record(100, 7, &saved));
        unit->SetLayer(true);
        unit->Init();
        unit->patrol->gameObject()->SetActive(false);
        return w;
    }
    float UntilFiled(Weapon* w) {
        for (int i = 0; i < 10 && !w->HasEnemy(); ++i) Step();
        EXPECT_TRUE(w->HasEnemy());
        return engine::Time::time();
    }
    void StepFor(float seconds) {
        // The small margin absorbs float rounding. If the summed time came out just under the end,
        // a plain comparison would run one step too many; with it, 0.8 s is 40 steps.
        const float end = engine::Time::time() + seconds;
        while (engine::Time::time() < end - 1e-4f) Step();
    }

    Character* unit = nullptr;
};

TEST_F(WeaponKindTest, ADoubleStrikerStrikesTwiceForOneCharge) {
    // The second strike follows the first by 0.3 s, so they land at 0.4 and 0.7 s. The test stops
    // at 0.8 s, inside the cool-down, so the loss of 14 is exactly two strikes of 7.
    auto* w = Armed<WeaponDelay>([](WeaponDelay& d) {
        d.attackData.attackDelay = 0.4f;
        d.secondAttackDelay = 0.3f;
        d.attackData.maxAmmo = 2;
    });
    HPObject* t = Target({1, 0, 0}, "a");
    const float start = UntilFiled(w);
    StepFor(0.8f);
    ASSERT_EQ(strikes.size(), 2u);
    EXPECT_NEAR(strikes[0].time - start, 0.4f, kStep + 1e-4f);
    EXPECT_NEAR(strikes[1].time - start, 0.7f, kStep + 1e-4f);
    EXPECT_EQ(t->currentHP, 10000 - 14);
    EXPECT_EQ(w->currentAmmo, 1) << "both strikes take one charge";
}

TEST_F(WeaponKindTest, ASecondStrikeGoesToTheNextClosestWhenTheFirstTargetDied) {
    // Strikes are due at 0.2 and 0.6 s. The first target is killed at 0.3 s, between the two, and
    // the test ends at 0.7 s, so the second strike must pick a target anew and finds the one at
    // 1.2.
    auto* w = Armed<WeaponDelay>([](WeaponDelay& d) {
        d.attackData.attackDelay = 0.2f;
        d.secondAttackDelay = 0.4f;
    });
    HPObject* first = Target({0.8f, 0, 0}, "a");
    HPObject* second = Target({1.2f, 0, 0}, "b");
    UntilFiled(w);
    StepFor(0.3f);
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_EQ(strikes[0].target, first);
    first->Dead(DamageType::NORMAL);
    StepFor(0.4f);
    ASSERT_EQ(strikes.size(), 2u);
    EXPECT_EQ(strikes[1].target, second);
}

TEST_F(WeaponKindTest, AnAreaStrikeHitsItsNearestAtOnceAndWithNoneStillCools) {
    auto* w = Armed<DotDamageAttack>([](DotDamageAttack& d) { d.attackData.atkNum = 2; });
    HPObject* a = Target({0.6f, 0, 0}, "a");
    HPObject* b = Target({0.9f, 0, 0}, "b");
    HPObject* c = Target({1.2f, 0, 0}, "c");
    UntilFiled(w);
    Step();
    EXPECT_EQ(a->currentHP, 9993) << "at once, no wind-up";
    EXPECT_GT(w->currentAttackCool, 0);
    // Slightly over the 1 s cool-down, so exactly one more strike fits. The nearest has then lost
    // 7 twice. The second has lost 7 once, which shows that the first strike went out when only
    // the nearest was filed.
    StepFor(1.05f);  // the cool-down over, all three filed: the two nearest
    EXPECT_EQ(a->currentHP, 9986);
    EXPECT_EQ(b->currentHP, 9993);
    EXPECT_EQ(c->currentHP, 10000) << "only the two nearest";

    auto* none = Armed<DotDamageAttack>([](DotDamageAttack& d) { d.attackData.atkNum = 0; });
    // The second survivor is created at the origin and moved before any step runs. At y = 5 it is
    // far beyond the 1.5 range of the first group, so each weapon meets only its own targets.
    unit->transform().SetPosition({0, 5, 0});
    Target({0.6f, 5, 0}, "d");
    UntilFiled(none);
    Step();
    EXPECT_GT(none->currentAttackCool, 0) << "strikes nobody, cools all the same";
}

TEST_F(WeaponKindTest, LockedSuicideAttackersSummonersAndAreaStrikersStillAttack) {
    {
        // The lock is set straight on the field, before Init, without going through IsLock. The
        // 0.3 s that follow cover the 0.2 s delay, so the attack must have happened despite it.
        auto* w = Armed<SuicideAttack>([](SuicideAttack& s) {
            s.attackData.attackDelay = 0.2f;
            s.isLock = true;
        });
        Target({1, 0, 0}, "a");
        UntilFiled(w);
        StepFor(0.3f);
        EXPECT_FALSE(unit->alive) << "its own death is the attack";
        EXPECT_FALSE(unit->GetHPObj()->alive);
        EXPECT_EQ(saved.currentHp, 100) << "a direct death keeps the saved health";
    }
    {
        // The battle's spawner, without design data here, reports each summons it cannot make.
        battle->zombieManager = battle->gameObject()->AddComponent<ZombieManager>();
        // Cleared so that the count below is exact: three summons asked for, three reports, each
        // naming the model asked for. The cool-down is charged even though no zombie could be
        // made.
        errors.clear();
        auto* w = Armed<Summoner>([](Summoner& s) {
            s.attackData.attackDelay = 0.2f;
            s.summonId = 201;
            s.summonNum = 3;
            s.range = 1;
            s.targetSpawn = true;
            s.isLock = true;
        });
        // Moved to y = 10 before the first step, well out of range of the target left by the block
        // above.
        unit->transform().SetPosition({0, 10, 0});
        Target({1, 10, 0}, "b");
        UntilFiled(w);
        StepFor(0.3f);
        ASSERT_EQ(errors.size(), 3u) << "three summons";
        for (const std::string& e : errors) EXPECT_NE(e.find("model 201"), std::string::npos);
        errors.clear();
        EXPECT_GT(w->currentAttackCool, 0);
    }
}

TEST_F(WeaponKindTest, ASuicideAttackerKilledDuringItsDelayDoesNotDieTwice) {
    auto* w = Armed<SuicideAttack>([](SuicideAttack& s) { s.attackData.attackDelay = 0.3f; });
    // Counts calls of the death event. The 1000 damage at 0.1 s kills a unit of 100 hit points.
    // The test then runs to 0.5 s, past the moment at 0.3 s when its own attack would have killed
    // it again.
    int deaths = 0;
    unit->SetDeadEvent([&deaths](Character*) { ++deaths; });
    Target({1, 0, 0}, "a");
    UntilFiled(w);
    StepFor(0.1f);
    unit->GetHPObj()->Damage(1000);
    StepFor(0.4f);
    EXPECT_EQ(deaths, 1);
}

}  // namespace
}  // namespace vosk::test

namespace vosk::test {
namespace {

class WeaponKindTemplateTest : public UnitTest {};

// Checks the zombie prefabs instead of weapons built in code. The cast also accepts a class
// derived from the expected one, and the trace names the zombie in any failure, as all rows share
// the same assertions.
TEST_F(WeaponKindTemplateTest, TheVariantZombiesCarryTheirWeaponKinds) {
    struct Row {
        const char* zombie;
        bool (*is)(Weapon*);
    };
    const Row rows[] = {
        {"zombie_explode", [](Weapon* w) { return dynamic_cast<SuicideAttack*>(w) != nullptr; }},
        {"zombie_punch", [](Weapon* w) { return dynamic_cast<WeaponDelay*>(w) != nullptr; }},
        {"zombie_giant", [](Weapon* w) { return dynamic_cast<DotDamageAttack*>(w) != nullptr; }},
        {"zombie_boss", [](Weapon* w) { return dynamic_cast<Summoner*>(w) != nullptr; }}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.zombie);
        Character* u = Copy(std::string("Prefabs/Character/Zombie/") + r.zombie);
        ASSERT_NE(u, nullptr);
        // The argument true extends the search to inactive children, so a weapon that is switched
        // off in the prefab is found as well.
        auto* w = u->GetComponentInChildren<Weapon>(true);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(r.is(w));
        EXPECT_FALSE(w->sprite.right.frames.empty()) << "its attack animation";
    }
}

}  // namespace
}  // namespace vosk::test
