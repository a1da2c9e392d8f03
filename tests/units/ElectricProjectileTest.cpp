// The electric beam: laid from the projectile to the target, an instant hit that a critical
// shot only colours, and its end when the beam's animation has played.
#include <gtest/gtest.h>

#include "battle/BattleManager.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "units/ElectricProjectile.h"
#include "units/HPObject.h"
#include "units/UnitFixture.h"

namespace vosk::test {
namespace {

// Takes beams from a battle's projectile pool, fires them and reads back the damage, the sprite's
// geometry and the pool. Against a figure the damage lands inside Shoot, while completion, the
// switch-off and the return to the pool wait for the animation. Between two bare points the beam
// is already complete and switched off when Shoot returns.
class ElectricProjectileTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        SetScene(1);
        bm = MakeBattle();
    }
    ElectricProjectile* Beam() {
        auto* p = dynamic_cast<ElectricProjectile*>(
            bm->projectilePooler.Get("electric", &bm->battleTransform->transform()));
        EXPECT_NE(p, nullptr);
        return p;
    }
    BattleManager* bm = nullptr;
};

TEST_F(ElectricProjectileTest, StrikesAtOnceWithoutMultiplyingACriticalShot) {
    Character* z = Field("Prefabs/Character/Zombie/zombie_normal", Record(100, 10), false);
    z->transform().SetPosition({3, 4, 0});
    ElectricProjectile* p = Beam();
    p->Shoot(z->GetHPObj(), 10, true);
    // The critical flag leaves the 10 as it is; a tripled hit would have left 70.
    EXPECT_EQ(z->GetHPObj()->currentHP, 90);
    EXPECT_FALSE(p->complete);
    // From (0, 0) to (3, 4) the length is 5 and the angle atan(4/3), about 53.13 degrees. The
    // sprite's position is the middle of the beam, so an end at x 0 puts it at x 1.5.
    EXPECT_NEAR(p->sprite->size().x, 5, 1e-4f) << "stretched to the target";
    EXPECT_NEAR(p->sprite->transform().rotation(), 53.13f, 0.01f);
    EXPECT_NEAR(p->sprite->transform().position().x, 1.5f, 1e-4f) << "it starts at the shooter";
    ASSERT_TRUE(RunUntil([&] { return p->complete; }, 1));
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_EQ(bm->projectilePooler.GetRemove("electric"), p);
}

TEST_F(ElectricProjectileTest, AShotBetweenPointsOnlyLaysTheBeamOut) {
    ElectricProjectile* p = Beam();
    p->Shoot(engine::Vector3{0, 0, 0}, engine::Vector3{0, 2, 0}, 10, false);
    EXPECT_NEAR(p->sprite->size().x, 2, 1e-4f);
    EXPECT_NEAR(p->sprite->transform().rotation(), 90, 1e-3f);
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_TRUE(p->complete);
}

}  // namespace
}  // namespace vosk::test
