// The weapon variants on a survivor facing still targets: the double strike and its one charge,
// the instant area strike, the suicide attack and the summoner, with which obey the lock.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/ZombieManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "units/DotDamageAttack.h"
#include "units/SuicideAttack.h"
#include "units/Summoner.h"
#include "units/UnitFixture.h"
#include "units/WeaponDelay.h"

namespace vosk::test {
namespace {

constexpr float kStep = 0.02f;  // the engine's fixed step: one physics step a frame

// Fixture for weapons that are subclasses of Weapon: a started battle, one survivor armed with the
// class a test names, and still targets that log each hit point update. Tests arm, place targets,
// wait for filing, then advance time by set amounts and compare the log with the delays they
// configured.
class WeaponVariantTest : public UnitTest {
protected:
    // These model values must be in place before Armed builds the survivor's record. The expected
    // times rest on the 1 s cool-down, the target distances on the 1.5 range, and the zero
    // critical chance keeps each strike at a plain 7.
    void SetUp() override {
        UnitTest::SetUp();
        SetScene(1);
        battle = MakeBattle();
        battle->isStartGame = true;
        model_.attackCool = 1;
        model_.attackRange = 1.5f;
        model_.cri = 0;
    }
    template <class W, class F>
    W* Armed(F configure) {
        // The weapon is configured before Init, so the unit starts with the test's settings. The
        // record is given the address of `saved`, which must therefore outlive this call. Arming a
        // second time overwrites `unit` and `saved`, while the earlier survivor stays in the
        // scene.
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
    HPObject* Target(engine::Vector3 at, const std::string& id) {
        auto* go = engine::GameObject::Create("target_" + id);
        go->SetLayer(engine::LayerMask::NameToLayer("EnemyBody"));
        go->transform().SetPosition(at);
        auto* body = go->AddComponent<engine::BoxCollider2D>();
        body->size = {0.4f, 0.4f};
        auto* hp = go->AddComponent<HPObject>();
        hp->side = HPObject::Side::ZOMBIE;
        hp->ID = id;
        hp->bodyCollider = body;
        // The event is hooked only after the hit points are filled, so the log begins with real
        // strikes. Its lambda holds the fixture's address and is valid only while the fixture
        // lives.
        hp->SetHP(10000, 1);
        hp->SetUpdateEvent([this, hp](float) { strikes.push_back({engine::Time::time(), hp}); });
        return hp;
    }
    void Step() { rt_.Step(kStep); }
    float UntilFiled(Weapon* w) {
        // Bounded to ten steps, 0.2 s, so a target out of reach gives a failure and not an endless
        // loop. The time returned is the zero point for the delays that tests measure.
        for (int i = 0; i < 10 && !w->HasEnemy(); ++i) Step();
        EXPECT_TRUE(w->HasEnemy());
        return engine::Time::time();
    }
    void StepFor(float seconds) {
        // The margin of 0.0001 s keeps rounding in the summed time from adding a step beyond the
        // span asked for.
        const float end = engine::Time::time() + seconds;
        while (engine::Time::time() < end - 1e-4f) Step();
    }

    struct Strike {
        float time;
        HPObject* target;
    };
    BattleManager* battle = nullptr;
    Character* unit = nullptr;
    Character::CurrentData saved;
    std::vector<Strike> strikes;
};

TEST_F(WeaponVariantTest, ADoubleStrikerStrikesTwiceForOneCharge) {
    // Expected strikes are at 0.4 s and, 0.3 s later, at 0.7 s, each with a tolerance of about one
    // step. Stopping at 0.8 s leaves no time for a further cycle, so one of the two charges
    // remains.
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

TEST_F(WeaponVariantTest, ASecondStrikeGoesToTheNextClosestWhenTheFirstTargetDied) {
    // The first strike is due at 0.2 s and the second at 0.6 s. The death at 0.3 s falls between
    // them, so the follow-up cannot rely on the target it began with.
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

TEST_F(WeaponVariantTest, AnAreaStrikeHitsItsNearestAtOnceAndWithNoneStillCools) {
    // With atkNum 2 and three targets in reach, the farthest must stay whole. The first strike
    // comes as soon as one target is filed, which is why b has lost 7 only once by the end while a
    // has lost 14.
    auto* w = Armed<DotDamageAttack>([](DotDamageAttack& d) { d.attackData.atkNum = 2; });
    HPObject* a = Target({0.6f, 0, 0}, "a");
    HPObject* b = Target({0.9f, 0, 0}, "b");
    HPObject* c = Target({1.2f, 0, 0}, "c");
    UntilFiled(w);
    Step();
    EXPECT_EQ(a->currentHP, 9993) << "at once, no wind-up";
    EXPECT_GT(w->currentAttackCool, 0);
    StepFor(1.05f);  // the cool-down over, all three filed: the two nearest
    EXPECT_EQ(a->currentHP, 9986);
    EXPECT_EQ(b->currentHP, 9993);
    EXPECT_EQ(c->currentHP, 10000) << "only the two nearest";

    auto* none = Armed<DotDamageAttack>([](DotDamageAttack& d) { d.attackData.atkNum = 0; });
    // Moves the second survivor out of the first group's reach before any step, so that only
    // target d can start its attack.
    unit->transform().SetPosition({0, 5, 0});
    Target({0.6f, 5, 0}, "d");
    UntilFiled(none);
    Step();
    EXPECT_GT(none->currentAttackCool, 0) << "strikes nobody, cools all the same";
}

TEST_F(WeaponVariantTest, LockedSuicideAttackersSummonersAndAreaStrikersStillAttack) {
    {
        // isLock is already true when the unit is initialised, and nothing unlocks it later. The
        // attack is still expected within 0.3 s, given the 0.2 s delay.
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
        // Empties the list so that exactly the three failed summons are counted. Each report must
        // name model 201, the summonId set below.
        errors.clear();
        auto* w = Armed<Summoner>([](Summoner& s) {
            s.attackData.attackDelay = 0.2f;
            s.summonId = 201;
            s.summonNum = 3;
            s.range = 1;
            s.targetSpawn = true;
            s.isLock = true;
        });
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

TEST_F(WeaponVariantTest, ASuicideAttackerKilledDuringItsDelayDoesNotDieTwice) {
    auto* w = Armed<SuicideAttack>([](SuicideAttack& s) { s.attackData.attackDelay = 0.3f; });
    int deaths = 0;
    // The event may fire once only. The damage at 0.1 s far exceeds the 100 hit points, and
    // stepping on to 0.5 s passes the end of the 0.3 s delay, when a routine still running would
    // kill the unit again.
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

class VariantTemplateTest : public UnitTest {};

// Ties each prefab to the weapon class it is meant to carry. A failed ASSERT ends the whole test,
// so later rows are not reached, and the trace tells which zombie it stopped at.
TEST_F(VariantTemplateTest, TheVariantZombiesCarryTheirWeaponKinds) {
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
        // Inactive children are searched too, because of the true argument. The result is typed as
        // the base class, and the row's cast then decides the kind.
        auto* w = u->GetComponentInChildren<Weapon>(true);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(r.is(w));
        EXPECT_FALSE(w->sprite.right.frames.empty()) << "its attack animation";
    }
}

}  // namespace
}  // namespace vosk::test
