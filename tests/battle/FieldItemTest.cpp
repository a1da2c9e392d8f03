// Field pickups: the drop and its landing point, expiry, blink and magnet as a table, collection
// by a unit's pickup taker (a coin pays once), the finish during the jump, the shipped coin.
#include <gtest/gtest.h>

#include <cmath>

#include "BattleFixture.h"
#include "battle/EffectTween.h"
#include "battle/FieldItem.h"
#include "battle/ItemObject.h"
#include "battle/ItemStateIcon.h"
#include "foundation/BlingSprite.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "ui/GameUIManager.h"
#include "ui/IndicatorObject.h"
#include "units/CharacterItem.h"

namespace vosk::test {
namespace {

// Counts each return and passes it on to the real PutItem(), so that pooling works as in play.
struct RecordingPuts : RecordingBattle {
    void PutItem(FieldItem* item) override {
        ++puts;
        BattleManager::PutItem(item);
    }
    int puts = 0;
};

// Notes that a coin would fly to the counter without starting the flight. The count separates this
// route from a payment through a unit's taker.
struct RecordingHud : GameUIManager {
    void ChargeCoin(engine::Transform*) override { ++flights; }
    int flights = 0;
};

class FieldItemTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The pickups' battle: one that counts what comes back.
        engine::DestroyImmediate(bm->gameObject());
        // The new manager is created only after the fixture's own has been destroyed, so there are
        // never two battles at once.
        battle = engine::GameObject::Create("Battle")->AddComponent<RecordingPuts>();
        battle->battleTransform = field;
        // The inherited helpers work through `bm`, so it has to point at the new battle before
        // Design() is called.
        bm = battle;
        Design({Row(1, 0)}, {Model(201, "zombie_normal", 30)}, 1);
        hud = engine::GameObject::Create("Hud")->AddComponent<RecordingHud>();
        gm->gameUIManager = hud;
    }

    /// A pickup of `type` without a jump (it lands where it falls) and without a get effect.
    FieldItem* Pickup(ItemType type, float warning, float life, bool autoGet) {
        // The root holds the FieldItem, and its child "Item" holds what is seen and touched. They
        // are separate because the body stays hidden during a jump while the root is already
        // active.
        auto* go = engine::GameObject::Create("pickup", &field->transform());
        go->SetActive(false);
        auto* pickup = go->AddComponent<FieldItem>();
        auto* body = engine::GameObject::Create("Item", &go->transform());
        body->AddComponent<engine::SpriteRenderer>();
        auto* bling = body->AddComponent<BlingSprite>();
        // Starts off, so that enabled() later tells whether the warning time has been reached.
        bling->SetEnabled(false);
        body->AddComponent<engine::CircleCollider2D>()->isTrigger = true;
        auto* item = body->AddComponent<ItemObject>();
        item->itemData.type = type;
        item->itemData.amount = 1;
        item->warningTime = warning;
        item->lifeTime = life;
        item->autoGet = autoGet;
        item->bling = bling;
        pickup->item = item;
        return pickup;
    }
    /// Gives `pickup` the jump of the shipped coin (0.55 s).
    static void AddJump(FieldItem* pickup) {
        // Must be called before the pickup's Init(), which starts the jump if there is one.
        auto* go = engine::GameObject::Create("Jump", &pickup->transform());
        auto* jump = go->AddComponent<EffectTween>();
        jump->tweenData.type = TweenType::JUMP;
        jump->tweenData.targetValue = {0, 0.75f, 0};
        jump->tweenData.initDuration = 0.25f;
        jump->tweenData.finishDuration = 0.3f;
        pickup->initEffect = jump;
    }
    int Coins() const { return gm->GetPlayerData()->coin; }

    RecordingPuts* battle = nullptr;
    RecordingHud* hud = nullptr;
};

// A pickup's template values with the state expected at two moments. `warning` and `life` are
// seconds from landing, and a life of 0 means that it never expires.
struct LifeCase {
    const char* name;
    ItemType type;
    float warning, life;
    bool autoGet;
    bool magnetListed;  // a magnet of the battle touches it; its kind is in the magnet list
    bool withMagnet;
    float timeScale;
    // After 2.5 s and after 5.5 s of play:
    bool blinkAt2, blinkAt5, goneAt5, flownAt5, pulled;
};
void PrintTo(const LifeCase& c, std::ostream* os) {
    *os << c.name;
}

class PickupLifeTest : public FieldItemTest, public ::testing::WithParamInterface<LifeCase> {};

TEST_P(PickupLifeTest, ExpiryBlinkAndMagnetFollowTheTemplateInGameTime) {
    const LifeCase& c = GetParam();
    FieldItem* p = Pickup(c.type, c.warning, c.life, c.autoGet);
    // The list is filled before Init(), so the pickup's kind is already known to the battle when
    // it lands.
    if (c.magnetListed) battle->magneticItemTypes = {c.type};
    engine::GameObject* magnet = nullptr;
    if (c.withMagnet) {
        magnet = engine::GameObject::Create("Magnet", &field->transform());
        magnet->SetTag("MAGNETIC");
        // The magnet starts 0.2 away and within touch. A gap below 0.19 after 2.5 s counts as
        // pulled, and the margin of 0.01 keeps rounding from deciding.
        magnet->transform().SetPosition({0.2f, 0, 0});
        magnet->AddComponent<engine::CircleCollider2D>()->isTrigger = true;
    }
    const int coins = Coins();
    p->Init({0, 0, 0}, {0, 0, 0});
    ItemObject* body = p->item.get();
    // With a scale of 0 the frames still run but game time stands still. That is how the paused
    // cases show that blink, expiry and pull all follow game time.
    engine::Time::SetTimeScale(c.timeScale);
    Run(2.5f);
    EXPECT_EQ(body->bling->enabled(), c.blinkAt2);
    if (c.withMagnet) {
        const float gap = std::fabs(body->transform().position().x - 0.2f);
        EXPECT_EQ(gap < 0.19f, c.pulled) << "gap " << gap;
    }
    Run(3);
    // The scale is global, so it is put back before the checks and cannot slow down another test.
    engine::Time::SetTimeScale(1);
    // The blink may stay enabled on a body that is already hidden, so it counts only while the
    // body can be seen.
    EXPECT_EQ(body->bling->enabled() && body->gameObject()->activeInHierarchy(), c.blinkAt5);
    EXPECT_EQ(!p->gameObject()->activeSelf(), c.goneAt5);
    EXPECT_EQ(battle->puts, c.goneAt5 ? 1 : 0);
    // A flight marks a pickup collected at its end without a taker. One that is lost goes back to
    // the battle as well, but without a flight.
    EXPECT_EQ(hud->flights, c.flownAt5 ? 1 : 0);
    EXPECT_EQ(Coins(), coins) << "an expiry applies nothing through a pickup taker";
}

INSTANTIATE_TEST_SUITE_P(
    Pickups, PickupLifeTest,
    ::testing::Values(
        // name, type, warning, life, autoGet, listed, magnet, time scale; then the outcomes
        LifeCase{"NoLifeTimeLiesUntilTaken", ItemType::COIN, 0, 0, false, false, false, 1, false,
                 false, false, false, false},
        LifeCase{"AutoGetIsCollectedAtItsEndAndNeverBlinks", ItemType::COIN, 3, 5, true, false,
                 false, 1, false, false, true, true, false},
        LifeCase{"WarningThenLostUncollected", ItemType::BREAD, 2, 5, false, false, false, 1, true,
                 false, true, false, false},
        LifeCase{"APauseHoldsBlinkAndExpiry", ItemType::BREAD, 2, 5, false, false, false, 0, false,
                 false, false, false, false},
        LifeCase{"AMagnetPullsAListedKind", ItemType::COIN, 0, 0, false, true, true, 1, false,
                 false, false, false, true},
        LifeCase{"AMagnetIgnoresAnUnlistedKind", ItemType::BREAD, 0, 0, false, false, true, 1,
                 false, false, false, false, false},
        LifeCase{"APausedMagnetStandsStill", ItemType::COIN, 0, 0, false, true, true, 0, false,
                 false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FieldItemTest, AUnitCollectsACoinAndItPaysOnce) {
    FieldItem* p = Pickup(ItemType::COIN, 0, 5, true);
    p->item->itemData.amount = 3;
    auto* unit = engine::GameObject::Create("Unit", &field->transform());
    // The taker sits on the unit's root while the collider is on its child, so the pickup has to
    // find the taker from the body it touches.
    unit->AddComponent<CharacterItem>();
    auto* body = engine::GameObject::Create("Body", &unit->transform());
    // Starts out of reach, so the collection comes from walking onto a pickup that already lies
    // there.
    unit->transform().SetPosition({5, 0, 0});
    body->AddComponent<engine::CircleCollider2D>()->isTrigger = true;
    const int coins = Coins();
    p->Init({0, 0, 0}, {0, 0, 0});
    Run(0.25f);
    unit->transform().SetPosition({0.1f, 0, 0});  // walks onto it
    Run(0.25f);
    EXPECT_EQ(Coins(), coins + 3) << "floor(amount) through the unit's taker";
    EXPECT_EQ(hud->markers().battleGetCoinAmount, 3) << "the run counts the coins granted";
    EXPECT_EQ(hud->flights, 0) << "and no second payment by a flying coin";
    EXPECT_EQ(battle->puts, 1);
    // Runs past the pickup's life of 5 s. With autoGet on, an expiry that was still pending would
    // pay a second time here.
    Run(6);
    EXPECT_EQ(Coins(), coins + 3);
}

TEST_F(FieldItemTest, WithAGetEffectACollectedPickupPlaysItAndPaysNothingMore) {
    // Without a life time the pickup cannot expire, so ClickItem() is the only thing that can end
    // it.
    FieldItem* p = Pickup(ItemType::COIN, 0, 0, false);
    auto* go = engine::GameObject::Create("Get", &p->transform());
    auto* get = go->AddComponent<EffectTween>();
    get->tweenData.type = TweenType::JUMP;  // up and a little back down
    get->tweenData.targetValue = {0, 0.8f, 0};
    get->tweenData.finishValue = {0, 0.5f, 0};
    get->tweenData.initDuration = 0.25f;
    get->tweenData.finishDuration = 0.25f;
    p->getEffect = get;
    p->Init({0, 0, 0}, {0.2f, 0, 0});
    EXPECT_FALSE(go->activeSelf()) << "hidden while the pickup lies";
    // Collecting swaps the body for the effect at once, but the pickup itself stays out until the
    // effect completes.
    p->item->ClickItem();
    EXPECT_TRUE(go->activeSelf());
    EXPECT_FALSE(p->item->gameObject()->activeSelf());
    EXPECT_EQ(hud->flights, 0);
    EXPECT_EQ(battle->puts, 0) << "it goes back once the effect has played";
    // The effect's two halves of 0.25 s, with two frames to spare for its completion.
    Run(0.5f + 2 * kDt);
    EXPECT_EQ(battle->puts, 1);
    EXPECT_NEAR(go->transform().localPosition().y, 0.5f, 1e-4) << "from where the body lay";
    EXPECT_EQ(hud->flights, 0);
}

TEST_F(FieldItemTest, AMarkedKindCarriesAMarkerThatGoesBackWithTheBody) {
    battle->indicatorItemTypes = {ItemType::BREAD};
    // Both pickups live for 1 s, so the single run of 1.25 s below ends them together.
    FieldItem* marked = Pickup(ItemType::BREAD, 0, 1, false);
    FieldItem* plain = Pickup(ItemType::COIN, 0, 1, false);
    marked->Init({0, 0, 0}, {0, 0, 0});
    plain->Init({1, 0, 0}, {0, 0, 0});
    ASSERT_TRUE(marked->item->indicator);
    EXPECT_FALSE(plain->item->indicator);
    // Kept as a plain pointer, because the pickup lets go of its marker when it ends and the test
    // still has to recognise it.
    IndicatorObject* marker = marked->item->indicator.get();
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    Run(1.25f);  // both lost
    EXPECT_FALSE(marked->item->indicator);
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    // Taking a marker out of the pool and getting this very one shows that it was returned and not
    // destroyed.
    EXPECT_EQ(battle->indicatorPooler.GetRemove("indicator"), marker) << "back in its pool";
}

TEST_F(FieldItemTest, TheShippedBreadBlinksBeforeItIsLost) {
    FieldItem* bread = battle->GetItem("bread");
    ASSERT_NE(bread, nullptr);
    bread->Init({0, 0, 0});
    // The 0.6 s allows for the jump, since the warning and life times count from the landing. The
    // blink must show at 6 s and the loss must have come 3 s later.
    Run(0.6f + 6);
    EXPECT_TRUE(bread->item->bling->enabled());
    Run(3);
    EXPECT_FALSE(bread->gameObject()->activeSelf());
    EXPECT_EQ(battle->puts, 1);
    EXPECT_EQ(hud->flights, 0) << "lost, not collected";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(ItemStateIconTest, OnIsOpaqueWithItsMarkAndOffFadesAndHidesIt) {
    // The icon needs no battle, so the test has a bare runtime of its own in place of the fixture.
    engine::Runtime rt;
    auto* go = engine::GameObject::Create("icon");
    auto* icon = go->AddComponent<ItemStateIcon>();
    icon->frameSprite = go->AddComponent<engine::Image>();
    icon->enableObj = engine::GameObject::Create("mark", &go->transform());
    icon->disableAlpha = 0.4f;
    // Off comes first so that On has both changes to undo: the alpha back to 1 and the mark shown
    // again.
    icon->Off();
    EXPECT_EQ(icon->frameSprite->color(), (engine::Color{1, 1, 1, 0.4f}));
    EXPECT_FALSE(icon->enableObj->activeSelf());
    icon->On();
    EXPECT_EQ(icon->frameSprite->color(), engine::Color::white());
    EXPECT_TRUE(icon->enableObj->activeSelf());
}

TEST_F(FieldItemTest, LandingPointsStayInsideTheirRectangle) {
    FieldItem* p = Pickup(ItemType::COIN, 0, 0, false);
    p->spawnPosition = {-0.5f, -0.25f, 1, 0.5f};
    // Init() with only a start position picks the landing point by itself, so many draws are
    // checked against the rectangle.
    for (int i = 0; i < 200; ++i) {
        p->Init({3, 1, 0});
        const engine::Vector3 t = p->targetPosition;
        // The rectangle is relative to the start: points drawn from {3, 1} still lie within it,
        // and the body takes them as its local position.
        ASSERT_TRUE(p->spawnPosition.Contains({t.x, t.y})) << t.x << ", " << t.y;
        EXPECT_EQ(p->item->transform().localPosition(), t);
    }
}

TEST_F(FieldItemTest, APickupHiddenDuringItsJumpNeverLands) {
    FieldItem* p = Pickup(ItemType::COIN, 0, 1, true);
    AddJump(p);
    p->Init({0, 0, 0}, {0.3f, 0, 0});
    Run(0.25f);
    // Hidden 0.25 s into a jump of 0.55 s. The run that follows would cover the landing, and the
    // last one, after it is shown again, would cover the life of 1 s as well.
    p->gameObject()->SetActive(false);
    Run(1);
    p->gameObject()->SetActive(true);
    Run(2);
    EXPECT_FALSE(p->item->gameObject()->activeSelf()) << "the body never showed";
    EXPECT_EQ(battle->puts, 0);
}

TEST_F(FieldItemTest, FinishingDuringTheJumpLandsWhereItIsAndEndsOnce) {
    FieldItem* p = Pickup(ItemType::COIN, 0, 1, true);
    AddJump(p);
    p->Init({1, 0, 0}, {0.3f, 0, 0});
    Run(0.25f);
    // Copied before Complete(), which ends the jump. The body has to appear where the jump was,
    // not at the landing point.
    const engine::Vector3 midAir = p->initEffect->transform().position();
    // The argument marks the pickup as collected, which is why a coin flies although no unit
    // touched it.
    p->Complete(true);
    EXPECT_EQ(p->item->transform().position(), midAir);
    EXPECT_EQ(hud->flights, 1) << "collected without a taker: the coin flies to the counter";
    EXPECT_EQ(battle->puts, 1);
    Run(2);
    EXPECT_EQ(hud->flights, 1) << "the jump's own landing no longer comes";
    EXPECT_EQ(battle->puts, 1);
    // A second call on a finished pickup does nothing, so it cannot be put into the pool twice.
    p->Complete(true);
    EXPECT_EQ(battle->puts, 1);
}

TEST_F(FieldItemTest, TheShippedCoinJumpsLandsAndFliesToTheCounter) {
    FieldItem* coin = battle->GetItem("coin");
    ASSERT_NE(coin, nullptr);
    coin->Init({2, 0, 0});
    EXPECT_TRUE(coin->initEffect->gameObject()->activeSelf());
    EXPECT_FALSE(coin->item->gameObject()->activeSelf());
    // Just past the coin's jump of 0.55 s: the jump object has given way to the body, and the
    // pickup has not yet been collected.
    Run(0.6f);
    EXPECT_TRUE(coin->item->gameObject()->activeSelf()) << "landed";
    EXPECT_FALSE(coin->initEffect->gameObject()->activeSelf());
    // No unit is near, so the coin ends by its own life time, and it is collected then instead of
    // lost.
    Run(1.5f);
    EXPECT_EQ(hud->flights, 1);
    EXPECT_EQ(battle->puts, 1);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    // Back in the pool and used again.
    EXPECT_EQ(battle->GetItem("coin"), coin);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace vosk::test
