// The air-drop bomb's blast: its falloff by centre distance as a table, and on bodies.
#include <gtest/gtest.h>

#include <ostream>

#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "units/ExplosionDamage.h"
#include "units/HPObject.h"
#include "units/UnitFixture.h"

namespace vosk::test {
namespace {

// Checks one blast formula twice: as plain arithmetic on table rows, then through physics on two
// figures beside a trigger circle. The table calls the static Falloff without any scene; the
// fixture test builds the bomb with its circle off, shows that nothing is hurt, then switches the
// circle on and compares the losses. Both rest on distance measured to a figure's centre.
struct FalloffRow {
    const char* name;
    int damage;
    float distance, maxDamageDistance, minDamage, radius;
    int expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the row's namespace; a
// failing row then prints its name, not its bytes.
void PrintTo(const FalloffRow& r, std::ostream* os) {
    *os << r.name;
}

class CentreFalloff : public ::testing::TestWithParam<FalloffRow> {};

TEST_P(CentreFalloff, FloorsTheShareLost) {
    const FalloffRow& r = GetParam();
    EXPECT_EQ(
        ExplosionDamage::Falloff(r.damage, r.distance, r.maxDamageDistance, r.minDamage, r.radius),
        r.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CentreFalloff,
    ::testing::Values(
        FalloffRow{"inside_full_damage", 100, 0.2f, 0.5f, 0.5f, 2.5f, 100},
        FalloffRow{"half_way", 100, 1.5f, 0.5f, 0.5f, 2.5f, 75},
        FalloffRow{"small_damage_floors_the_lost_share", 9, 1.5f, 0.5f, 0.5f, 2.5f, 7},
        FalloffRow{"at_the_edge", 100, 2.5f, 0.5f, 0.5f, 2.5f, 50},
        FalloffRow{"beyond_the_edge_keeps_falling", 100, 3.5f, 0.5f, 0.5f, 2.5f, 25},
        FalloffRow{"radius_equal_to_full_damage_gives_the_edge", 100, 0.75f, 0.5f, 0.5f, 0.5f, 50},
        FalloffRow{"radius_below_full_damage_gives_the_edge", 100, 0.75f, 0.5f, 0.5f, 0.25f, 50}),
    [](const auto& info) { return std::string(info.param.name); });

class ExplosionDamageTest : public UnitTest {};

TEST_F(ExplosionDamageTest, HurtsByTheFiguresCentreWhileItsAreaIsOn) {
    auto figure = [](float x) {
        engine::GameObject* go = engine::GameObject::Create("figure");
        go->SetLayer(engine::LayerMask::NameToLayer("EnemyBody"));
        go->transform().SetPosition({x, 0, 0});
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->size = {1, 1};
        auto* hp = go->AddComponent<HPObject>();
        hp->bodyCollider = box;
        hp->SetHP(1000, 1);
        return hp;
    };
    HPObject* centre = figure(0.25f);
    HPObject* middle = figure(1.5f);  // its box reaches 1.0, but the centre counts
    engine::GameObject* go = engine::GameObject::Create("bomb");
    go->SetLayer(engine::LayerMask::NameToLayer("Player"));
    auto* circle = go->AddComponent<engine::CircleCollider2D>();
    circle->isTrigger = true;
    circle->radius = 2.5f;
    circle->SetEnabled(false);
    auto* blast = go->AddComponent<ExplosionDamage>();
    blast->damage = 100;
    Run(0.1f);
    EXPECT_EQ(middle->currentHP, 1000) << "the area is off";
    circle->SetEnabled(true);
    Run(0.1f);
    EXPECT_EQ(centre->currentHP, 900);
    // At 1.5 a quarter of 100 is lost, so 75 lands; measured to the box's near side at 1.0 it
    // would be 88.
    EXPECT_EQ(middle->currentHP, 925);
}

}  // namespace
}  // namespace vosk::test
