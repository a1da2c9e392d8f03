// Projectiles of the game's templates in a battle: the three shot forms, contacts and hits with
// the critical roll, knock-back, explosions under re-arming, and the return to the pool of the
// running scene.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "battle/BattleManager.h"
#include "modes/ArenaManager.h"
#include "modes/ExploreManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/BoxCollider2D.h"
#include "units/ExplosionObject.h"
#include "units/HPObject.h"
#include "units/Projectile.h"
#include "units/UnitFixture.h"

namespace vosk::test {
namespace {

// Flies pooled projectiles at standing zombies, walls and empty space, and checks velocity, damage
// and where the object ends up. A test usually places its targets, lets the physics settle, takes
// a projectile, changes its fields, calls Shoot and runs time until the complete flag is set.
// Damage is read as health lost from a fixed 1000, and the return to the pool by asking for the
// same name again. A shot with an explosion stays incomplete after its hit until the blast is
// over, which is why the explosion object's active state is watched separately.
class ProjectileTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        SetScene(1);
        bm = MakeBattle();
    }
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a
    // failed lookup the null pointer still goes back to the test.
    Projectile* Take(const std::string& name, engine::Vector3 at = {}) {
        Projectile* p = bm->projectilePooler.Get(name, &bm->battleTransform->transform(),
                                                 engine::Vector3::one(), at);
        EXPECT_NE(p, nullptr) << name;
        return p;
    }
    // The health of 1000 is the number Lost() subtracts from, so the two must change together. It
    // is also large enough that no hit in these tests kills.
    Character* Zombie(float x, float y = 0) {
        Character* z = Field("Prefabs/Character/Zombie/zombie_normal", Record(1000, 10), false);
        z->transform().SetPosition({x, y, 0});
        StandStill(z);
        return z;
    }
    /// The physics sees what was placed (its first step comes after a fixed step's time).
    void Settle() { Run(0.05f); }
    /// The unit neither recognises nor walks: it stays where the test puts it.
    static void StandStill(Character* u) {
        u->patrol->StopPatrol();
        u->patrol->gameObject()->SetActive(false);
        u->move->Stop();
    }
    static int Lost(Character* u) { return 1000 - u->GetHPObj()->currentHP; }
    /// The pool hands this very object out again: it went back.
    bool BackInPool(Projectile* p) {
        // A successful check takes the projectile out of the pool again. The test then holds it
        // and can shoot it a second time, as the re-arming test does.
        Projectile* again = bm->projectilePooler.Get(p->name(), &bm->battleTransform->transform());
        return again == p;
    }
    BattleManager* bm = nullptr;
};

struct ShotRow {
    const char* name;
    engine::Vector3 from, to;
    float speed;
    engine::Vector2 velocity;
};
void PrintTo(const ShotRow& r, std::ostream* os) {
    *os << r.name;
}

class ShotBetweenPoints : public ProjectileTest, public ::testing::WithParamInterface<ShotRow> {};

// The direction is the vector from start to target, shortened to length 1 only when it is longer.
// A target 0.5 away at speed 4 gives 0.5 * 4 = 2, while (3, 4) has length 5, becomes (0.6, 0.8)
// and gives (2.4, 3.2). Equal points give zero velocity, not a division by zero.
TEST_P(ShotBetweenPoints, FliesAtTheClampedDirectionTimesItsSpeed) {
    const ShotRow& r = GetParam();
    Projectile* p = Take("turret_bullet", r.from);
    // The speed must be set before Shoot, which works out flyMove at once: the values are read
    // below without any time passing.
    p->speed = r.speed;
    p->Shoot(r.from, r.to, 5, false);
    EXPECT_NEAR(p->flyMove.x, r.velocity.x, 1e-5f);
    EXPECT_NEAR(p->flyMove.y, r.velocity.y, 1e-5f);
    EXPECT_FALSE(p->complete);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShotBetweenPoints,
    ::testing::Values(ShotRow{"near_target_flies_slower", {0, 0, 0}, {0.5f, 0, 0}, 4, {2, 0}},
                      ShotRow{"far_target_at_full_speed", {0, 0, 0}, {3, 4, 0}, 4, {2.4f, 3.2f}},
                      ShotRow{"downwards_left", {1, 1, 0}, {-2, -3, 0}, 5, {-3, -4}},
                      ShotRow{"no_distance_no_motion", {1, 1, 0}, {1, 1, 0}, 5, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectileTest, AShotByAngleFliesThatWayTurnedToIt) {
    Projectile* p = Take("pistol_bullet");
    p->speed = 5;
    p->Shoot(90.f, 5, false);
    EXPECT_NEAR(p->flyMove.x, 0, 1e-5f);
    EXPECT_NEAR(p->flyMove.y, 5, 1e-5f);
    EXPECT_NEAR(p->transform().rotation(), 90, 1e-3f);
    Run(0.25f);
    // 0.25 s at speed 5 is 1.25 units. The tolerance of 0.1 equals 0.02 s of flight, so the exact
    // moment of the last step does not matter.
    EXPECT_NEAR(p->transform().position().y, 1.25f, 0.1f);
    EXPECT_NEAR(p->transform().position().x, 0, 1e-4f);
}

TEST_F(ProjectileTest, AShotAtATargetFliesToItStrikesOnceAndGoesBackToThePool) {
    Character* z = Zombie(3, 2);
    Settle();
    Projectile* p = Take("pistol_bullet");
    p->Shoot(z->GetHPObj(), 10, false);
    EXPECT_GT(p->flyMove.x, 0);
    EXPECT_GT(p->flyMove.y, 0);
    EXPECT_NEAR(p->flyMove.magnitude(), p->speed, 1e-4f) << "toward it at full speed";
    EXPECT_TRUE(RunUntil([&] { return p->complete; }, p->lifeDuration));
    // A shot that runs out of life also sets complete, so the lost health is what proves that this
    // one struck.
    EXPECT_EQ(Lost(z), 10);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    // More time passes at the target's position to show that the finished shot does no second
    // damage.
    Run(0.5f);
    EXPECT_EQ(Lost(z), 10);
    EXPECT_TRUE(BackInPool(p));
}

TEST_F(ProjectileTest, AFlightThatMissesEndsAtItsLifeTime) {
    Projectile* p = Take("pistol_bullet");
    p->Shoot(0.f, 10, false);
    // The two runs bracket the end of life: still flying 0.05 s before it, complete 0.05 s after
    // it.
    Run(p->lifeDuration - 0.05f);
    EXPECT_FALSE(p->complete);
    Run(0.1f);
    EXPECT_TRUE(p->complete);
    EXPECT_TRUE(BackInPool(p));
}

TEST_F(ProjectileTest, ACriticalHitTriplesTheDamageAndSetsOffTheExplosionWithIt) {
    Character* z = Zombie(1);
    Settle();
    Projectile* p = Take("cannon_shell");
    // The last argument makes the shot critical, so a damage of 10 becomes 30 for the direct hit
    // and for the blast alike.
    p->Shoot(0.f, 10, true);
    // The explosion object turning active marks the start of the blast. It has to be caught here,
    // before completion, to read the damage handed to it.
    ASSERT_TRUE(RunUntil([&] { return p->explosionObj->gameObject()->activeSelf(); }, 0.5f));
    EXPECT_EQ(p->explosionObj->damage, 30);
    EXPECT_FALSE(p->complete) << "left to the explosion";
    ASSERT_TRUE(RunUntil([&] { return p->complete; }, 2));
    EXPECT_EQ(Lost(z), 60) << "the hit and the blast at its centre, 30 each";
    EXPECT_TRUE(BackInPool(p));
}

TEST_F(ProjectileTest, AContactWithoutHealthEndsAPlainShotButNotAnExplosiveOne) {
    engine::GameObject* wall = engine::GameObject::Create("crate");
    // The wall is on the layer of enemy bodies but has no HPObject, so it is a contact with
    // nothing to hurt.
    wall->SetLayer(engine::LayerMask::NameToLayer("EnemyBody"));
    wall->transform().SetPosition({1, 0, 0});
    wall->AddComponent<engine::BoxCollider2D>()->size = {0.5f, 2};
    Settle();
    Projectile* plain = Take("pistol_bullet");
    plain->Shoot(0.f, 10, false);
    // Half a unit up is still within the wall, which reaches from y = -1 to y = 1, so the shell
    // meets it as the bullet does.
    Projectile* shell = Take("cannon_shell", {0, 0.5f, 0});
    shell->Shoot(0.f, 10, false);
    Run(0.2f);
    EXPECT_TRUE(plain->complete);
    EXPECT_FALSE(shell->complete);
    // The wall's right face is at x = 1.25, so a shell beyond 1.5 has left it behind.
    EXPECT_GT(shell->transform().position().x, 1.5f) << "flew on past it";
}

TEST_F(ProjectileTest, AHitPushesTheUnitAlongTheFlight) {
    Character* pushed = Zombie(1.5f, -0.3f);  // the body's middle on the line of fire
    // This one stands 3 units above the other, and its pellet also starts 3 units higher, so each
    // pellet meets only its own zombie at the same relative height.
    Character* still = Zombie(1.5f, 2.7f);
    // Walking units have their movement set up; these two stand where they were put.
    pushed->move->Init();
    still->move->Init();
    Settle();
    Projectile* strong = Take("shotgun_pellet");
    strong->force = 2;
    strong->forceDuration = 0.2f;
    strong->Shoot(0.f, 1, false);
    Projectile* none = Take("shotgun_pellet", {0, 3, 0});
    // Zero force is the control case: the hit still costs 1 health, but the zombie must not move.
    none->force = 0;
    none->Shoot(0.f, 1, false);
    ASSERT_TRUE(RunUntil([&] { return strong->complete && none->complete; }, 1));
    // Longer than the forceDuration of 0.2, so the push has run its course before positions are
    // compared.
    Run(0.3f);
    EXPECT_EQ(Lost(pushed), 1);
    EXPECT_EQ(Lost(still), 1);
    EXPECT_GT(pushed->transform().position().x, 1.6f);
    // The shot flies at angle 0, so the push may change x only.
    EXPECT_NEAR(pushed->transform().position().y, -0.3f, 1e-4f);
    EXPECT_NEAR(still->transform().position().x, 1.5f, 1e-4f);
}

// A projectile completes once, when its last blast is over; a completion cancels a blast still
// running, so that blast can never complete the projectile's next shot.
TEST_F(ProjectileTest, TheExplosionRoutineUnderReArming) {
    Character* a = Zombie(0.5f);
    // Six units from the first zombie, out of reach of the blast there. What it loses can come
    // only from the direct Hit call below.
    Character* b = Zombie(0.5f, 6);
    Settle();
    Projectile* p = Take("cannon_shell");
    p->Shoot(0.f, 10, false);
    ASSERT_TRUE(RunUntil([&] { return p->explosionObj->gameObject()->activeSelf(); }, 0.5f));
    Run(0.2f);
    p->Hit(b->GetHPObj());  // a second contact while the first blast still plays
    ASSERT_TRUE(RunUntil([&] { return p->complete; }, 2));
    // The second contact costs its plain 10 once.
    EXPECT_EQ(Lost(b), 10);
    // Re-armed at once: nothing of the old shot may end the new one.
    ASSERT_TRUE(BackInPool(p));
    // Row y = -5 and a flight to the left keep the new shot clear of both zombies, so no fresh
    // contact can end it.
    p->transform().SetPosition({0, -5, 0});
    // The life of 1.5 s outlasts the 1.2 s run below. If the shot is complete by then, something
    // left over from the earlier blast ended it.
    p->lifeDuration = 1.5f;
    p->Shoot(180.f, 10, false);
    Run(1.2f);
    EXPECT_FALSE(p->complete);
    EXPECT_TRUE(p->gameObject()->activeSelf());

    // Completed from outside while its blast runs (the pool's owner resets the field): the
    // blast is cancelled with it.
    Projectile* q = Take("cannon_shell", {0, 2, 0});
    Character* c = Zombie(0.5f, 2);
    Settle();
    q->Shoot(0.f, 10, false);
    ASSERT_TRUE(RunUntil([&] { return q->explosionObj->gameObject()->activeSelf(); }, 0.5f));
    q->Complete();
    // No time passes between Complete and this check, so the blast has to be hidden within the
    // call itself.
    EXPECT_FALSE(q->explosionObj->gameObject()->activeSelf());
    ASSERT_TRUE(BackInPool(q));
    // A row of its own, away from the zombies and from the first shell, which is still flying at y
    // = -5.
    q->transform().SetPosition({0, -8, 0});
    q->lifeDuration = 1.5f;
    q->Shoot(180.f, 10, false);
    Run(1.2f);
    EXPECT_FALSE(q->complete);
    (void)a;
    (void)c;
}

TEST_F(ProjectileTest, GoesBackToThePoolOfTheRunningScene) {
    struct Case {
        int scene;
        const char* pool;
    };
    engine::GameObject* amGo = engine::GameObject::Create("ArenaManager");
    auto* am = amGo->AddComponent<ArenaManager>();
    engine::GameObject* emGo = engine::GameObject::Create("ExploreManager");
    auto* em = emGo->AddComponent<ExploreManager>();
    // Every round takes its projectile from the battle's pool, so the scene number alone decides
    // where Complete puts it. Both other managers exist throughout, which means a wrong choice
    // would find a pool too.
    for (Case c : {Case{3, "arena"}, Case{2, "explore"}, Case{1, "battle"}}) {
        SCOPED_TRACE(c.pool);
        SetScene(c.scene);
        Projectile* p = Take("pistol_bullet");
        p->Shoot(0.f, 1, false);
        p->Complete();
        // All three pools have the same type, so the conditional yields a reference to the real
        // pool and not a copy.
        ObjectPooler<Projectile>& pool = c.scene == 3   ? am->projectilePooler
                                         : c.scene == 2 ? em->projectilePooler
                                                        : bm->projectilePooler;
        EXPECT_EQ(pool.GetRemove("pistol_bullet"), p);
    }
}

TEST_F(ProjectileTest, AFireObjectNoPoolMadeIsOnlyHidden) {
    const engine::GameObject* tpl =
        engine::Resources::LoadTemplate("Prefabs/Battle/Projectile/ground_flame");
    ASSERT_NE(tpl, nullptr);
    engine::GameObject* missile = engine::GameObject::Create("missile");
    // Instantiated straight from the template under a parent of its own, so no pool has ever known
    // this object.
    engine::GameObject* fire = engine::Instantiate(tpl, &missile->transform());
    auto* p = fire->GetComponent<Projectile>();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->pooled);
    p->Shoot(0.f, 30, false);
    ASSERT_TRUE(RunUntil([&] { return p->complete; }, 4));
    EXPECT_FALSE(fire->activeSelf());
    EXPECT_FALSE(bm->projectilePooler.Has("ground_flame"));
    // Completion must leave the object under its missile: it is hidden in place, neither moved to
    // a pool's parent nor destroyed.
    EXPECT_EQ(fire->transform().parent(), &missile->transform());
}

}  // namespace
}  // namespace vosk::test

namespace vosk::test {
namespace {

// Reads the templates directly, without a battle or a pool, so a broken template shows up under
// its own name.
class ProjectileTemplateTest : public UnitTest {};

TEST_F(ProjectileTemplateTest, EveryProjectileTemplateLoadsWithItsParts) {
    for (const char* name : {"pistol_bullet", "rifle_bullet", "machinegun_bullet", "shotgun_pellet",
                             "sniper_bullet", "arrow", "turret_bullet", "cannon_shell", "spit",
                             "grenade", "flame", "ground_flame", "electric"}) {
        SCOPED_TRACE(name);
        const engine::GameObject* tpl =
            engine::Resources::LoadTemplate(std::string("Prefabs/Battle/Projectile/") + name);
        ASSERT_NE(tpl, nullptr);
        auto* p = tpl->GetComponent<Projectile>();
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(tpl->activeSelf()) << "pooled copies wait hidden";
        // The name is turned into a std::string because comparing two char pointers would compare
        // addresses. Of these templates only ground_flame must be marked as not pooled.
        EXPECT_EQ(p->pooled, std::string(name) != "ground_flame");
        // An explosion is optional, but a template that has one must also have its hit collider
        // set.
        if (p->explosionObj) {
            EXPECT_TRUE(p->explosionObj->hitCollider);
        }
    }
    EXPECT_NE(engine::Resources::LoadTemplate("Prefabs/Battle/Projectile/Flame/burn"), nullptr);
}

}  // namespace
}  // namespace vosk::test
