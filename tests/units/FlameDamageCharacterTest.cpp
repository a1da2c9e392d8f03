// The burning a flame leaves on a unit: its ticks, its end back in the flame pool, and that it
// never outlives its target's life, so a pooled unit does not burn on in its next one.
#include <gtest/gtest.h>

#include "battle/BattleManager.h"
#include "platform/render/SpriteRenderer.h"
#include "units/FlameDamageCharacter.h"
#include "units/HPObject.h"
#include "units/UnitFixture.h"

namespace vosk::test {
namespace {

// Sets units burning from the battle's flame pool and follows both the unit's health and the flame
// object. Burn fixes the tick at 0.5 s and the duration at 2 s, gives the flame the unit's sprite
// to draw over, then starts the count with SetData. From there the burn ends in one of two ways,
// by its duration or by its target's end, and either way the object is switched off and back in
// the pool. A further SetData moves a running burn to another unit and starts the count afresh.
class FlameDamageCharacterTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        SetScene(1);
        bm = MakeBattle();
    }
    FlameDamageCharacter* Burn(Character* unit, int damage) {
        FlameDamageCharacter* f = bm->flamePooler.Get("burn", &bm->battleTransform->transform());
        EXPECT_NE(f, nullptr);
        f->tick = 0.5f;
        f->duration = 2;
        f->SetTargetSprite(unit->GetSprite());
        f->SetData(unit->GetHPObj(), damage);
        return f;
    }
    /// A zombie that neither recognises nor walks.
    Character* Zombie() {
        Character* z = Field("Prefabs/Character/Zombie/zombie_normal", Record(100, 10), false);
        // Patrol and movement are both stopped so that the unit stays where a test puts it; the
        // check of the flame's position relies on that.
        z->patrol->StopPatrol();
        z->patrol->gameObject()->SetActive(false);
        z->move->Stop();
        return z;
    }
    BattleManager* bm = nullptr;
};

TEST_F(FlameDamageCharacterTest, BurnsEveryTickUntilItsDurationThenGoesBackToThePool) {
    Character* z = Zombie();
    z->transform().SetPosition({2, 1, 0});
    FlameDamageCharacter* f = Burn(z, 7);
    EXPECT_TRUE(f->IsBurning());
    Run(0.45f);
    EXPECT_EQ(z->GetHPObj()->currentHP, 100) << "the first burn comes a tick after the start";
    Run(0.1f);
    EXPECT_EQ(z->GetHPObj()->currentHP, 93);
    EXPECT_NEAR(f->transform().position().y, 1 + f->offset.y, 1e-4f) << "it follows its target";
    EXPECT_EQ(f->sprite->sortingOrder(), z->GetSprite()->sortingOrder() + 1);
    Run(1.6f);
    // Burns land at 0.5, 1.0 and 1.5 s. The end at 2.0 s brings no fourth, so 100 - 3 * 7 = 79.
    EXPECT_EQ(z->GetHPObj()->currentHP, 79) << "three burns in two seconds";
    EXPECT_FALSE(f->IsBurning());
    EXPECT_FALSE(f->gameObject()->activeSelf());
    EXPECT_GT(z->currentBurnRate, 0) << "FIRE damage";
    EXPECT_EQ(bm->flamePooler.GetRemove("burn"), f);
}

TEST_F(FlameDamageCharacterTest, StopsWhenItsTargetDiesOrIsPooledAndSparesItsNextLife) {
    struct Case {
        const char* name;
        void (*end)(Character*);
    };
    // Each ending reaches the burn by another route: a death, an object switched off with its
    // figure still alive, and a death that follows DeActive. The burn has to stop for all three
    // within two steps.
    const Case cases[] = {{"killed", [](Character* u) { u->GetHPObj()->Dead(DamageType::NORMAL); }},
                          {"pooled", [](Character* u) { u->gameObject()->SetActive(false); }},
                          {"silently_removed", [](Character* u) {
                               u->DeActive();
                               u->GetHPObj()->Dead(DamageType::NORMAL);
                           }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Character* z = Zombie();
        FlameDamageCharacter* f = Burn(z, 5);
        Run(0.55f);
        ASSERT_EQ(z->GetHPObj()->currentHP, 95);
        c.end(z);
        Run(kDt * 2);
        EXPECT_FALSE(f->IsBurning());
        EXPECT_FALSE(f->gameObject()->activeSelf());
        EXPECT_EQ(bm->flamePooler.GetRemove("burn"), f);
        // The unit's next life: set up again at full health, nothing burns it.
        z->SetCharacterData(Record(100, 10));
        z->Init();
        // A burn that lived on would have struck at 1.0 and 1.5 s of its count, inside this
        // stretch, and left 90.
        Run(2);
        EXPECT_EQ(z->GetHPObj()->currentHP, 100);
    }
}

TEST_F(FlameDamageCharacterTest, ASecondSetDataRestartsItOnTheNewTarget) {
    Character* a = Zombie();
    Character* b = Zombie();
    FlameDamageCharacter* f = Burn(a, 5);
    Run(0.55f);
    f->SetData(b->GetHPObj(), 5);
    // Had the first count gone on, a would be struck again at 1.0 s, which this run passes; it
    // keeps its 95 because the restart dropped it.
    Run(0.55f);
    EXPECT_EQ(a->GetHPObj()->currentHP, 95);
    EXPECT_EQ(b->GetHPObj()->currentHP, 95);
}

}  // namespace
}  // namespace vosk::test
