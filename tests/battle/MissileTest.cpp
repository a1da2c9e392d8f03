/*
 * Follows a missile from Init to its return to the battle manager, on a clock of fixed steps. The
 * body falls for 0.5 s, then the blast shakes the camera, drops the items and switches the damage
 * collider on for 0.3 s. A plain bomb goes back when its 0.4 s blast animation ends; one with a
 * fire object starts the fire once the collider is off and goes back when the fire has burnt. The
 * battle double notes the time of each return and the strength of each shake.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/FieldItem.h"
#include "battle/Missile.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/motion/Tweens.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "units/ExplosionDamage.h"
#include "units/Projectile.h"

namespace vosk::test {
namespace {

// 1/64 is exact in binary, so adding steps brings no rounding error, and the 0.5 s fall is exactly
// 32 steps.
constexpr float kDt = 1.f / 64;

struct TimedBattle : BattleManager {
    // Notes the time, then lets the real manager take the missile back, so the tests can also
    // check that its object is switched off.
    void PutMissile(Missile* m) override {
        returned.push_back(static_cast<float>(engine::Time::time()));
        BattleManager::PutMissile(m);
    }
    // Only records the strength; no camera is needed in the scene.
    void ShakeCam(engine::Vector3, float strength) override { shakes.push_back(strength); }
    std::vector<float> returned, shakes;
};

class MissileTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEchoToStderr(false);
        engine::Tweens::Init();
        battle = engine::GameObject::Create("BattleManager")->AddComponent<TimedBattle>();
        auto* go = engine::GameObject::Create("bomb");
        missile = go->AddComponent<Missile>();
        missile->fallHeight = 4;
        missile->fallDuration = 0.5f;
        missile->shakeStrength = 0.7f;
        // The falling picture is a child, so the fall shows in its local height while the missile
        // itself stands at the target.
        auto* body = engine::GameObject::Create("Body", &go->transform());
        missile->missile = body;
        auto* blast = engine::GameObject::Create("Explosion", &go->transform());
        blast->AddComponent<engine::SpriteRenderer>();
        auto* anim = blast->AddComponent<UI2DSpriteAnimation>();
        // The animation has to end by itself, since its end is what sends a plain bomb back.
        anim->loop = false;
        anim->ignoreTimeScale = false;
        anim->framerate = 10;
        // Four frames at 10 a second. They share one sprite, as only the length counts.
        anim->frames.assign(4, std::make_shared<engine::Sprite>());  // 0.4 s
        missile->explosionAnimation = anim;
        auto* zone = go->AddComponent<engine::CircleCollider2D>();
        zone->isTrigger = true;
        missile->explosionCollider = zone;
        missile->explosionDamage = go->AddComponent<ExplosionDamage>();
    }
    engine::Runtime rt;
    TimedBattle* battle = nullptr;
    Missile* missile = nullptr;
};

TEST_F(MissileTest, FallsExplodesForAMomentAndGoesBackWhenTheBlastEnds) {
    missile->Init({1, 2, 0}, 30);
    EXPECT_EQ(missile->explosionDamage->damage, 30);
    EXPECT_FALSE(missile->explosionCollider->enabled());
    EXPECT_FLOAT_EQ(missile->missile->transform().localPosition().y, 4);
    // Two steps more than the fall takes, so that its end has been handled before the checks.
    rt.Run(0.5f + 2 * kDt, kDt);
    EXPECT_FLOAT_EQ(missile->missile->transform().localPosition().y, 0);
    EXPECT_FALSE(missile->missile->activeSelf());
    EXPECT_TRUE(missile->explosionCollider->enabled());
    // Comparing the whole list also proves that the camera shakes once only.
    EXPECT_EQ(battle->shakes, (std::vector<float>{0.7f}));
    // About 0.83 s after the start, just past the collider's end at 0.8 s.
    rt.Run(0.3f, kDt);
    EXPECT_FALSE(missile->explosionCollider->enabled()) << "on for 0.3 s";
    rt.Run(0.5f, kDt);
    ASSERT_EQ(battle->returned.size(), 1u);
    // The allowance of four steps is 0.0625 s, less than the 0.1 s between the collider's end and
    // the animation's end, so the two can't be confused.
    EXPECT_NEAR(battle->returned[0], 0.5f + 0.4f, 4 * kDt) << "when the blast animation ends";
    EXPECT_FALSE(missile->gameObject()->activeSelf());
}

TEST_F(MissileTest, AFireBombGoesBackWhenItsFireHasBurnt) {
    auto* flame = engine::GameObject::Create("Fire", &missile->transform());
    missile->fireObj = flame->AddComponent<Projectile>();
    // Longer than fireDuration on purpose: the missile must go back after its own 1 s, not after
    // the flame's 3 s.
    missile->fireObj->lifeDuration = 3.0f;  // burns in place, as the ground flame does
    missile->fireObj->pooled = false;
    missile->fireDuration = 1.0f;
    missile->Init({0, 0, 0}, 12);
    EXPECT_FALSE(flame->activeSelf());
    // Three steps past 0.8 s, when the collider goes off and the fire starts.
    rt.Run(0.5f + 0.3f + 3 * kDt, kDt);
    EXPECT_TRUE(flame->activeSelf());
    EXPECT_EQ(missile->fireObj->damage, 12);
    EXPECT_FALSE(missile->fireObj->isCri);
    EXPECT_TRUE(battle->returned.empty()) << "the blast's end does not return a fire bomb";
    rt.Run(1.1f, kDt);
    ASSERT_EQ(battle->returned.size(), 1u);
    // The first return is due at 1.8 s. One at 0.9 s, with the end of the blast, would fail here.
    EXPECT_NEAR(battle->returned[0], 0.5f + 0.3f + 1.0f, 4 * kDt);
}

TEST_F(MissileTest, ItsItemsAreDroppedWhereItExplodesAndAMissingTemplateIsSkipped) {
    engine::Resources::SetRoot(VOSK_RESOURCE_DIR);
    ItemData coin;
    coin.path = "coin";
    coin.type = ItemType::COIN;
    coin.amount = 1;
    ItemData stray = coin;
    stray.path = "no_such_pickup";
    // The item without a template comes first, so the coin appears only if the loop goes on after
    // the failed one.
    missile->SetDropItems({stray, coin});
    missile->Init({3, -1, 0}, 10);
    EXPECT_TRUE(battle->currentFieldItems.empty()) << "nothing before the explosion";
    rt.Run(0.5f + 2 * kDt, kDt);
    ASSERT_EQ(battle->currentFieldItems.size(), 1u);
    FieldItem* pickup = battle->currentFieldItems[0].get();
    ASSERT_NE(pickup, nullptr);
    EXPECT_TRUE(pickup->gameObject()->activeSelf());
    EXPECT_EQ(pickup->gameObject()->name(), "coin");
    // The pickup lies at the missile's own position, not at that of its falling child.
    EXPECT_EQ(pickup->transform().position(), missile->transform().position());
}

}  // namespace
}  // namespace vosk::test
