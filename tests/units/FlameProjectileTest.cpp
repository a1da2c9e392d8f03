// The flame: it passes through the units it touches, striking each once per contact, sets them
// burning after its delay, and ends after its duration however many it crossed.
#include <gtest/gtest.h>

#include "battle/BattleManager.h"
#include "platform/core/GameObject.h"
#include "units/FlameDamageCharacter.h"
#include "units/FlameProjectile.h"
#include "units/HPObject.h"
#include "units/UnitFixture.h"

namespace vosk::test {
namespace {

// Shoots pooled flames along a row of zombies and checks the two ways they hurt. With an empty
// path the flame deals FIRE damage itself on contact; with the path the pooled flame comes with,
// contact deals nothing, and after delay a FlameDamageCharacter appears under the battle's
// transform and does the damage.
class FlameProjectileTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        SetScene(1);
        bm = MakeBattle();
    }
    FlameProjectile* Flame() {
        auto* p = dynamic_cast<FlameProjectile*>(
            bm->projectilePooler.Get("flame", &bm->battleTransform->transform()));
        EXPECT_NE(p, nullptr);
        return p;
    }
    Character* Zombie(float x) {
        Character* z = Field("Prefabs/Character/Zombie/zombie_normal", Record(1000, 10), false);
        z->transform().SetPosition({x, -0.3f, 0});
        return z;
    }
    BattleManager* bm = nullptr;
};

TEST_F(FlameProjectileTest, PassesThroughUnitsStrikingEachOnceAndEndsAfterItsDuration) {
    Character* a = Zombie(1);
    Character* b = Zombie(2.5f);
    Run(0.05f);
    FlameProjectile* p = Flame();
    p->path.clear();  // direct FIRE damage
    p->speed = 3;
    p->lifeDuration = 5;
    // Shorter than lifeDuration, so this is the limit that ends the flame. At speed 3 it covers
    // 4.5 units by then, well past the second zombie at 2.5.
    p->duration = 1.5f;
    p->Shoot(0.f, 10, false);
    Run(1.4f);
    EXPECT_FALSE(p->complete);
    EXPECT_EQ(a->GetHPObj()->currentHP, 990);
    EXPECT_EQ(b->GetHPObj()->currentHP, 990);
    EXPECT_GT(a->currentBurnRate, 0);
    Run(0.15f);
    EXPECT_TRUE(p->complete);
    EXPECT_EQ(bm->projectilePooler.GetRemove("flame"), p);
}

TEST_F(FlameProjectileTest, SetsAStruckUnitBurningAfterItsDelayWithTheCriticalDamage) {
    Character* a = Zombie(0.5f);
    Run(0.05f);
    FlameProjectile* p = Flame();
    p->delay = 0.25f;
    p->Shoot(0.f, 4, true);
    Run(0.1f);
    EXPECT_EQ(a->GetHPObj()->currentHP, 1000) << "no direct damage with a burning effect";
    Run(0.3f);
    auto* burn = bm->battleTransform->GetComponentInChildren<FlameDamageCharacter>();
    ASSERT_NE(burn, nullptr);
    // The critical factor is applied before the burn gets its damage: 4 * 3 = 12 for each tick,
    // not for the burn as a whole.
    EXPECT_EQ(burn->damage, 12);
    EXPECT_EQ(burn->target.get(), a->GetHPObj());
    // The burn started after the 0.25 s delay and so at most 0.15 s ago; one tick and a little
    // more is sure to include its first strike.
    Run(burn->tick + 0.05f);
    EXPECT_EQ(a->GetHPObj()->currentHP, 988);
}

}  // namespace
}  // namespace vosk::test
