// Thrown bombs: the arc's timing and height in proportion to the distance, the blast where it
// lands, and the refusal of a thrown projectile that has nothing to go off.
#include <gtest/gtest.h>

#include "battle/BattleManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "units/ExplosionObject.h"
#include "units/HPObject.h"
#include "units/ThrowProjectile.h"
#include "units/UnitFixture.h"

namespace vosk::test {
namespace {

// Bombs thrown in a town battle. The battle manager is made after the base set-up, which points
// the resources at the test folder; the projectile pool and the battlefield used below belong to
// it.
class ThrowProjectileTest : public UnitTest {
protected:
    void SetUp() override {
        UnitTest::SetUp();
        SetScene(1);
        bm = MakeBattle();
    }
    // Takes a grenade from the projectile pool with the battlefield as its parent. A template of
    // another type makes the cast null; the expectation reports that but does not stop the calling
    // test.
    ThrowProjectile* Grenade() {
        auto* p = dynamic_cast<ThrowProjectile*>(
            bm->projectilePooler.Get("grenade", &bm->battleTransform->transform()));
        EXPECT_NE(p, nullptr);
        return p;
    }
    BattleManager* bm = nullptr;
};

// The distance of 6 is twice the defaultDistance of 3, so the 1 s duration becomes 2 s and the
// height of 1 becomes 2. After 1 s the bomb is 2 up and 3 along.
TEST_F(ThrowProjectileTest, ArcsToTheTargetsNearestPointAndGoesOffThere) {
    Character* z = Field("Prefabs/Character/Zombie/zombie_fat", Record(1000, 10), false);
    Run(0.05f);
    ThrowProjectile* p = Grenade();
    // The throw's nearest point of the body lies 6 units to the right.
    const float left = z->GetHPObj()->bodyCollider->bounds().min().x;
    // At the height of the body's centre the nearest point lies straight ahead, so the whole
    // distance runs along x.
    p->transform().SetPosition({left - 6, z->GetHPObj()->GetCenterPosition().y, 0});
    p->throwDuration = 1;
    p->throwHeight = 1;
    p->defaultDistance = 3;
    p->Shoot(z->GetHPObj(), 20, true);
    EXPECT_TRUE(p->throwObj->activeSelf());
    EXPECT_FALSE(p->explosionObj->gameObject()->activeSelf());
    Run(1);
    EXPECT_NEAR(p->throwObj->transform().localPosition().y, 2, 0.05f) << "the top after half";
    EXPECT_NEAR(p->transform().position().x, left - 3, 0.1f);
    EXPECT_EQ(z->GetHPObj()->currentHP, 1000) << "in the air";
    // This makes 2.05 s in all, just past the landing, while the blast is still showing.
    Run(1.05f);
    EXPECT_NEAR(p->transform().position().x, left, 1e-3f);
    EXPECT_TRUE(p->explosionObj->gameObject()->activeSelf());
    EXPECT_FALSE(p->throwObj->activeSelf());
    EXPECT_FALSE(p->shadowObj->activeSelf());
    EXPECT_EQ(p->explosionObj->damage, 60) << "critical, multiplied at the landing";
    ASSERT_TRUE(RunUntil([&] { return p->complete; }, 2));
    EXPECT_EQ(z->GetHPObj()->currentHP, 940);
    EXPECT_EQ(bm->projectilePooler.GetRemove("grenade"), p);
}

TEST_F(ThrowProjectileTest, AThrowWithoutAnExplosionIsRefused) {
    engine::GameObject* go = engine::GameObject::Create("dud");
    // The object stays inactive while the component is added, so the component wakes at the second
    // SetActive and its complaint can be counted there.
    go->SetActive(false);
    auto* p = go->AddComponent<ThrowProjectile>();
    go->SetActive(true);
    ASSERT_EQ(errors.size(), 1u) << "reported when it is made";
    EXPECT_NE(errors[0].find("no explosion object"), std::string::npos);
    // The expected error has to go, since TearDown fails on anything left in the list.
    errors.clear();
    Character* z = Field("Prefabs/Character/Zombie/zombie_fat", Record(1000, 10), false);
    p->transform().SetPosition({-3, 0, 0});
    p->Shoot(z->GetHPObj(), 20, false);
    EXPECT_TRUE(p->complete) << "straight back, never left lying where it lands";
    EXPECT_FALSE(go->activeSelf());
    EXPECT_EQ(bm->projectilePooler.GetRemove("dud"), p);
}

TEST_F(ThrowProjectileTest, EveryThrownTemplateCarriesAnExplosion) {
    for (const char* name : {"grenade"}) {
        SCOPED_TRACE(name);
        const engine::GameObject* tpl =
            engine::Resources::LoadTemplate(std::string("Prefabs/Battle/Projectile/") + name);
        ASSERT_NE(tpl, nullptr);
        auto* p = tpl->GetComponent<ThrowProjectile>();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->explosionObj);
    }
}

}  // namespace
}  // namespace vosk::test
