// The kill area and the one-shot damage area.
#include <gtest/gtest.h>

#include "units/DamageCharacter.h"
#include "units/KillCharacter.h"
#include "units/ZoneFixture.h"

namespace vosk::test {
namespace {

// Checks two area components on an area object: one kills a figure even after Invincible() was
// called, the other takes its damage once per entry. In both tests the component is in place
// before SetActive(true), and the figure is then moved in from outside or away.
class KillCharacterTest : public ZoneTest {};

TEST_F(KillCharacterTest, KillsEvenAnInvincibleFigureAndKeepsItsSavedHealth) {
    Character::CurrentData saved = Saved(70);
    Character* u =
        Field("Prefabs/Character/Survivor/survivor_pistol", Record(100, 10, &saved), true);
    u->transform().SetPosition({6, 0, 0});
    Run(0.1f);
    u->Invincible();
    engine::GameObject* go = Area();
    go->SetLayer(engine::LayerMask::NameToLayer("Enemy"));
    go->AddComponent<KillCharacter>();
    go->SetActive(true);
    // Until here the figure stood at x = 6, so its entry comes after Invincible().
    u->transform().SetPosition({0, -0.3f, 0});
    Run(0.1f);
    EXPECT_FALSE(u->GetHPObj()->alive);
    EXPECT_FALSE(u->alive);
    EXPECT_EQ(saved.currentHp, 70);
}

TEST_F(KillCharacterTest, AOneShotAreaHitsOncePerEntry) {
    HPObject* f = Figure(5);
    engine::GameObject* go = Area();
    go->AddComponent<DamageCharacter>()->damage = 30;
    go->SetActive(true);
    Run(0.1f);
    MoveTo(f, 0.5f);
    Run(1);
    EXPECT_EQ(f->currentHP, 70);
    MoveTo(f, 5);
    Run(0.1f);
    MoveTo(f, 0.5f);
    Run(0.1f);
    // Only the second entry costs again: 100 - 30 = 70 after a full second inside, then 70 - 30 =
    // 40.
    EXPECT_EQ(f->currentHP, 40);
}

}  // namespace
}  // namespace vosk::test
