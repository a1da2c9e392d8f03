// The explosion of a projectile or of a dying unit: its falloff by nearest point as a table,
// the blast on bodies placed around it, and its one routine per object.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "units/ExplosionObject.h"
#include "units/HPObject.h"
#include "units/UnitFixture.h"

namespace vosk::test {
namespace {

// Checks the explosion in three layers: the static Falloff on table rows, a hand-built explosion
// among 1 x 1 bodies, and a zombie template whose death sets one off. Explosion(damage) switches
// the object on, keeps its area off for explosionDelay, opens it for explosionDuration, then
// switches the object off and raises completeEvent. The time steps in the tests are chosen around
// those two quarter seconds, so changing either setting moves every check. The fixture counts
// completions to tell an explosion that ran out from one replaced or cancelled.
struct ObjectFalloffRow {
    const char* name;
    int damage;
    float distance, maxDamageDistance, minDamage, halfWidth;
    int expected;
};
void PrintTo(const ObjectFalloffRow& r, std::ostream* os) {
    *os << r.name;
}

class ClosestPointFalloff : public ::testing::TestWithParam<ObjectFalloffRow> {};

TEST_P(ClosestPointFalloff, KeepsTheFlooredShareAboveTheEdge) {
    const ObjectFalloffRow& r = GetParam();
    EXPECT_EQ(ExplosionObject::Falloff(r.damage, r.distance, r.maxDamageDistance, r.minDamage,
                                       r.halfWidth),
              r.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClosestPointFalloff,
    ::testing::Values(
        ObjectFalloffRow{"inside_full_damage", 100, 0.3f, 0.5f, 0.5f, 2.5f, 100},
        ObjectFalloffRow{"at_full_damage_distance", 100, 0.5f, 0.5f, 0.5f, 2.5f, 100},
        ObjectFalloffRow{"half_way", 100, 1.5f, 0.5f, 0.5f, 2.5f, 75},
        ObjectFalloffRow{"at_the_edge", 100, 2.5f, 0.5f, 0.5f, 2.5f, 50},
        ObjectFalloffRow{"small_damage_floors_the_kept_share", 9, 1.5f, 0.5f, 0.5f, 2.5f, 6},
        ObjectFalloffRow{"beyond_the_edge_keeps_falling", 100, 3.5f, 0.5f, 0.5f, 2.5f, 25},
        ObjectFalloffRow{"no_minimum", 100, 1.5f, 0.5f, 0.f, 2.5f, 50},
        ObjectFalloffRow{"area_as_wide_as_full_damage_gives_the_edge", 100, 1.f, 0.5f, 0.5f, 0.5f,
                         50},
        ObjectFalloffRow{"area_narrower_than_full_damage_gives_the_edge", 100, 1.f, 0.5f, 0.5f,
                         0.2f, 50},
        ObjectFalloffRow{"guarded_area_inside_is_still_full", 100, 0.4f, 0.5f, 0.5f, 0.5f, 100}),
    [](const auto& info) { return std::string(info.param.name); });

class ExplosionObjectTest : public UnitTest {
protected:
    /// A figure with a 1 x 1 body on the enemies' body layer, centred at (x, 0).
    HPObject* Figure(float x) {
        engine::GameObject* go = engine::GameObject::Create("figure");
        go->SetLayer(engine::LayerMask::NameToLayer("EnemyBody"));
        go->transform().SetPosition({x, 0, 0});
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->size = {1, 1};
        auto* hp = go->AddComponent<HPObject>();
        hp->bodyCollider = box;
        hp->SetHP(1000, 1);
        return hp;
    }
    /// An explosion of half width 2.5 at the origin on the players' area layer.
    ExplosionObject* Blast() {
        engine::GameObject* go = engine::GameObject::Create("Explosion");
        go->SetLayer(engine::LayerMask::NameToLayer("Player"));
        auto* area = go->AddComponent<engine::CircleCollider2D>();
        area->isTrigger = true;
        area->radius = 2.5f;
        auto* e = go->AddComponent<ExplosionObject>();
        e->explosionDelay = 0.25f;
        e->explosionDuration = 0.25f;
        // The listener captures the fixture, whose counter therefore has to outlive the
        // explosion's last event.
        e->completeEvent.AddListener([this](ExplosionObject*) { ++completions; });
        // Starts switched off, so that a test can see Explosion switch the object on by itself.
        go->SetActive(false);
        return e;
    }
    static int Lost(HPObject* hp) { return 1000 - hp->currentHP; }
    int completions = 0;
};

TEST_F(ExplosionObjectTest, HitsEachBodyInItsWindowByItsNearestPoint) {
    HPObject* near = Figure(0.5f);     // nearest point 0: full damage
    HPObject* middle = Figure(2.0f);   // nearest point 1.5
    HPObject* far = Figure(-2.5f);     // nearest point 2.0
    HPObject* outside = Figure(3.5f);  // nearest point 3.0: not touched
    ExplosionObject* blast = Blast();
    blast->Explosion(100);
    EXPECT_TRUE(blast->gameObject()->activeSelf());
    Run(0.2f);
    EXPECT_EQ(Lost(middle), 0) << "the area is off during the delay";
    Run(0.1f);
    EXPECT_EQ(Lost(near), 100);
    EXPECT_EQ(Lost(middle), 75);
    // At 2.0 the lost share is 1.5 / 2 * 0.5 = 0.375; 62.5 is kept and floored to 62.
    EXPECT_EQ(Lost(far), 62);
    EXPECT_EQ(Lost(outside), 0);
    // Now 0.6 s after the start, past the window's end at 0.5 s.
    Run(0.3f);
    EXPECT_EQ(Lost(middle), 75) << "one hit per entry";
    EXPECT_FALSE(blast->gameObject()->activeSelf());
    EXPECT_EQ(completions, 1);
}

TEST_F(ExplosionObjectTest, ASecondExplosionReplacesTheRunningOneAndCompletesOnce) {
    HPObject* middle = Figure(2.0f);
    ExplosionObject* blast = Blast();
    blast->Explosion(100);
    Run(0.4f);  // struck once, window still open
    EXPECT_EQ(Lost(middle), 75);
    blast->Explosion(20);
    EXPECT_EQ(blast->damage, 20);
    // The second explosion starts at 0.4 s, so its window runs from 0.65 s to 0.9 s. At 0.7 s the
    // first one's end at 0.5 s has gone by and the new area is open.
    Run(0.3f);  // the first routine's end has passed; the second's area is on
    EXPECT_EQ(completions, 0) << "the replaced routine does not complete";
    // The body never moved, yet it is struck again: a new explosion counts as a new entry. Its 15
    // is 75 percent of the new damage of 20.
    EXPECT_EQ(Lost(middle), 75 + 15);
    Run(0.3f);
    EXPECT_EQ(completions, 1);
    Run(1);
    EXPECT_EQ(completions, 1);
}

TEST_F(ExplosionObjectTest, CancelEndsTheBlastWithoutItsCompletion) {
    HPObject* middle = Figure(2.0f);
    ExplosionObject* blast = Blast();
    blast->Explosion(100);
    // Stops inside the 0.25 s delay, before the area has opened, so any later loss could only come
    // from a routine that went on after Cancel.
    Run(0.1f);
    blast->Cancel();
    EXPECT_FALSE(blast->gameObject()->activeSelf());
    Run(1);
    EXPECT_EQ(Lost(middle), 0);
    EXPECT_EQ(completions, 0);
}

TEST_F(ExplosionObjectTest, AZombiesDeathBlastHurtsSurvivorsNearIt) {
    Character* zombie = Field("Prefabs/Character/Zombie/zombie_explode", Record(100, 40), false);
    Character* survivor =
        Field("Prefabs/Character/Survivor/survivor_pistol", Record(100, 10), true);
    survivor->transform().SetPosition({0.3f, 0, 0});
    Run(0.1f);
    zombie->GetHPObj()->Damage(100);
    // Long enough for the delay, the blast and the switch-off that the last check reads.
    Run(1);
    EXPECT_EQ(survivor->GetHPObj()->currentHP, 60) << "the whole attack, at arm's length";
    EXPECT_FALSE(zombie->GetHPObj()->deadExplosion->gameObject()->activeSelf());
}

}  // namespace
}  // namespace vosk::test
