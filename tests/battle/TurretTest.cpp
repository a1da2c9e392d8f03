/*
 * Checks how a turret picks, strikes and drops its targets by stepping frames and watching the
 * targets' health. Several tests hand targets over directly with AddAttackTarget, which starts the
 * attack cycle without a collider, while one lets a trigger collider report them. With the
 * fixture's delay of 0.5 s and cool-down of 1 s, the first strike falls at 0.5 s and later ones
 * 1.5 s apart; the run lengths are chosen around these times. The last test works on prefabs and
 * asks only which object a tap picks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/Turret.h"
#include "foundation/RandomPick.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "units/HPObject.h"

namespace vosk::test {
namespace {

// A power of two, so adding up frames gives exact times with no drift over a long run.
constexpr float kDt = 1.f / 64;

class TurretTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEchoToStderr(false);
        // A fixed seed makes the random picks the same on every run.
        RandomPick::SetRandomSeed(7);
        engine::GameObject* go = engine::GameObject::Create("turret");
        auto* own = go->AddComponent<HPObject>();
        // The turret's own side decides whom it may attack: zombies, but neither players nor other
        // obstacles.
        own->side = HPObject::Side::OBSTACLE;
        turret = go->AddComponent<Turret>();
        turret->attackData.attackDelay = 0.5f;
        turret->attackData.cool = 1.0f;
        turret->attackData.damage = 10;
    }
    HPObject* Target(const std::string& id, engine::Vector3 at,
                     HPObject::Side side = HPObject::Side::ZOMBIE) {
        engine::GameObject* go = engine::GameObject::Create(id);
        go->transform().SetPosition(at);
        auto* hp = go->AddComponent<HPObject>();
        hp->side = side;
        hp->ID = id;
        // Plenty of health, so that no target dies in these tests and the loss can be read as a
        // sum of hits.
        hp->SetHP(1000, 1.0f);
        return hp;
    }
    /// Runs `seconds` and returns the times (from now) at which `hp` lost health.
    std::vector<float> HitTimes(HPObject* hp, float seconds) {
        std::vector<float> times;
        int last = hp->currentHP;
        // The half frame of slack keeps the last frame in when `seconds` is a whole number of
        // frames.
        for (float t = kDt; t <= seconds + kDt / 2; t += kDt) {
            rt.Step(kDt);
            // Health is compared once a frame, so two hits within one frame would be listed as a
            // single time.
            if (hp->currentHP != last) times.push_back(t);
            last = hp->currentHP;
        }
        return times;
    }

    engine::Runtime rt;
    Turret* turret = nullptr;
};

void ExpectTimes(const std::vector<float>& got, const std::vector<float>& want) {
    // Stops before the loop, which would otherwise read past the end of `got` when hits are
    // missing.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1.5f * kDt) << i;
}

TEST_F(TurretTest, AimsWaitsTheDelayStrikesAndCoolsDown) {
    HPObject* zombie = Target("z1", {3, 0, 0});
    turret->AddAttackTarget(zombie);
    EXPECT_TRUE(turret->IsAttacking());
    // Strike after the delay, then every delay + cool-down.
    ExpectTimes(HitTimes(zombie, 3.6f), {0.5f, 2.0f, 3.5f});
    EXPECT_EQ(zombie->currentHP, 1000 - 3 * 10);
}

TEST_F(TurretTest, ATargetLeavingDuringTheDelayTakesNoHit) {
    HPObject* zombie = Target("z1", {3, 0, 0});
    turret->AddAttackTarget(zombie);
    // Half of the delay: the turret has aimed but not struck yet.
    rt.Run(0.25f, kDt);
    turret->RemoveAttackTarget(zombie);
    rt.Run(0.5f, kDt);
    EXPECT_EQ(zombie->currentHP, 1000);
    // Back before the cool-down ends: the next check aims again.
    turret->AddAttackTarget(zombie);
    // 0.75 s have passed since the first aim. The cycle that missed still cools until 1.5 s, then
    // the delay leads to a strike at 2 s, which is 1.25 s from now.
    ExpectTimes(HitTimes(zombie, 1.5f), {0.75f + 0.5f});
}

TEST_F(TurretTest, ATargetAHundredUnitsAwayIsNeverChosen) {
    HPObject* far = Target("far", {100, 0, 0});
    // Handed over directly, so the distance alone keeps it from being hit; in 3 s a nearer target
    // would have been struck twice.
    turret->AddAttackTarget(far);
    rt.Run(3, kDt);
    EXPECT_EQ(far->currentHP, 1000);
    EXPECT_TRUE(turret->IsAttacking()) << "it waits and checks again";
}

TEST_F(TurretTest, TheNearestTargetIsHitFirstFoundOnTies) {
    HPObject* a = Target("a", {0, 4, 0});
    HPObject* b = Target("b", {4, 0, 0});
    HPObject* near = Target("c", {2, 0, 0});
    // Both stand 4 units away and `b` is added first, so the hit on `a` shows that order of adding
    // does not matter.
    turret->AddAttackTarget(b);
    turret->AddAttackTarget(a);
    rt.Run(1.6f, kDt);
    EXPECT_EQ(a->currentHP + b->currentHP, 2000 - 10) << "one of the two, once";
    EXPECT_EQ(a->currentHP, 990) << "ties go to the one met first in the map (by ID)";
    turret->AddAttackTarget(near);
    // This run covers 1.6 s to 3.1 s and holds only the strike at 2 s. It must fall on the target
    // that is nearest by then, not on the one hit before.
    rt.Run(1.5f, kDt);
    EXPECT_EQ(near->currentHP, 990);
}

TEST_F(TurretTest, CriticalChanceDecidesEveryHit) {
    struct Case {
        int cri;
        int loss;
    };
    // The two ends of the chance leave nothing to luck: at 0 a hit takes the plain 10, at 100 it
    // takes three times as much.
    for (Case c : {Case{0, 10}, Case{100, 30}}) {
        turret->attackData.cri = c.cri;
        HPObject* zombie = Target("z" + std::to_string(c.cri), {3, 0, 0});
        // Both zombies stand on the same spot and "z0" comes before "z100" in the map, so without
        // this the first one would win the tie and take the second hit.
        turret->attackTargets.clear();
        turret->AddAttackTarget(zombie);
        // Restarts the cycle. Otherwise the second round would begin inside the first one's
        // cool-down and see no strike within 0.55 s.
        turret->Init();
        rt.Run(0.55f, kDt);
        EXPECT_EQ(1000 - zombie->currentHP, c.loss) << "cri " << c.cri;
    }
}

TEST_F(TurretTest, OnlyTheOtherCampIsTargeted) {
    turret->AddAttackTarget(Target("p", {1, 0, 0}, HPObject::Side::PLAYER));
    turret->AddAttackTarget(Target("o", {1, 0, 0}, HPObject::Side::OBSTACLE));
    EXPECT_FALSE(turret->HasEnemy());
    EXPECT_FALSE(turret->IsAttacking());
    turret->AddAttackTarget(Target("z", {1, 0, 0}));
    EXPECT_TRUE(turret->HasEnemy());
}

TEST_F(TurretTest, AReusedBodyStartsAttackingAgain) {
    HPObject* first = Target("z1", {3, 0, 0});
    turret->AddAttackTarget(first);
    // Stops in the middle of the cool-down, which would last until 1.5 s.
    rt.Run(1, kDt);
    // Back to the pool and out again, as the deploy grid reuses mechanic bodies.
    turret->gameObject()->SetActive(false);
    turret->RemoveAttackTarget(first);
    turret->gameObject()->SetActive(true);
    EXPECT_FALSE(turret->IsAttacking());
    HPObject* second = Target("z2", {3, 0, 0});
    turret->AddAttackTarget(second);
    // A full delay after the new target and no more: the half second of cool-down left from the
    // earlier use must not be added.
    ExpectTimes(HitTimes(second, 0.6f), {0.5f});
}

TEST_F(TurretTest, TargetsComeAndGoThroughTheAttackTrigger) {
    auto* reach = turret->gameObject()->AddComponent<engine::CircleCollider2D>();
    reach->isTrigger = true;
    reach->radius = 2;
    turret->attackCollider = reach;
    // Replaces the damage of 10 with 25 and widens the collider from 2 to 3, so the turret has to
    // be given its collider first.
    turret->SetAttackData(25, 3, 0.5f);
    EXPECT_FLOAT_EQ(reach->radius, 3);
    HPObject* zombie = Target("z1", {10, 0, 0});
    auto* body = zombie->gameObject()->AddComponent<engine::BoxCollider2D>();
    body->size = {0.5f, 0.5f};
    rt.Run(0.5f, kDt);
    EXPECT_FALSE(turret->HasEnemy());
    zombie->transform().SetPosition({1, 0, 0});
    // The trigger reports as the simulation runs, so a few frames must pass between moving the
    // body and asking for it.
    rt.Run(0.1f, kDt);
    EXPECT_TRUE(turret->HasEnemy());
    // With the 0.1 s before, long enough for one strike after the 0.5 s delay.
    rt.Run(0.6f, kDt);
    EXPECT_EQ(zombie->currentHP, 975);
    zombie->transform().SetPosition({10, 0, 0});
    rt.Run(0.1f, kDt);
    EXPECT_FALSE(turret->HasEnemy());
}

TEST(TurretReachTest, ATapOnADeployCellWithinATurretsReachReachesTheCell) {
    // The reach is a wide trigger over the grid; the cells beside the turret take the taps.
    engine::Debug::SetEchoToStderr(false);
    engine::Runtime rt;
    const engine::GameObject* cellTpl =
        engine::Resources::LoadTemplate("Prefabs/Battle/Deploy/deploy_field");
    ASSERT_NE(cellTpl, nullptr);
    for (const char* kind : {"turret_cannon", "turret_gun"}) {
        engine::GameObject* cell = engine::Instantiate(cellTpl);
        cell->transform().SetPosition({1, 0, 0});
        const engine::GameObject* tpl =
            engine::Resources::LoadTemplate(std::string("Prefabs/Battle/Object/") + kind);
        ASSERT_NE(tpl, nullptr) << kind;
        engine::GameObject* turret = engine::Instantiate(tpl);  // switched on after the cell
        turret->transform().SetPosition({0, 0, 0});
        turret->SetActive(true);
        rt.Step(kDt);
        // The reach sits on a child named "Attack". A missing child gives null here and fails the
        // check below instead of crashing.
        engine::Collider2D* reach = turret->transform().Find("Attack")
                                        ? turret->transform()
                                              .Find("Attack")
                                              ->gameObject()
                                              ->GetComponent<engine::Collider2D>()
                                        : nullptr;
        ASSERT_NE(reach, nullptr) << kind;
        // Without this overlap the pick below would prove nothing, as the turret would not be in
        // the way.
        ASSERT_TRUE(reach->OverlapPoint({1, 0})) << kind << ": the reach covers the cell";
        EXPECT_EQ(engine::Physics2D::PickObject({1, 0}), cell) << kind;
        // Removed at once, so that the next kind is not tested over the objects of this one.
        engine::DestroyImmediate(turret);
        engine::DestroyImmediate(cell);
    }
}

}  // namespace
}  // namespace vosk::test
