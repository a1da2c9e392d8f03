// Health and damage on the game's unit templates: the order of a hit, the critical rule with a
// seeded roll, a death announced once, the write-back to the saved record and its bounds, the
// full heal, invincibility, the burn tint, the per-hit share, the death explosion and the body's
// closest point.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>

#include "battle/BattleManager.h"
#include "foundation/BlingGreyscale.h"
#include "foundation/RandomPick.h"
#include "game/GameUnitRules.h"
#include "game/TutorialManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "units/ExplosionObject.h"
#include "units/UnitFixture.h"

using namespace vosk;
using namespace vosk::test;
using ::testing::ElementsAre;

namespace {

// Drives HPObject::Damage and its neighbours on units built from templates and checks what each
// hit leaves behind. Effects and the test's own callbacks go into one Events() log, so the order
// of a hit's steps can be compared as a list; saved records are read directly, since a hit writes
// through the pointer in the unit's record. Simulated time moves only through Run and Step, which
// matters wherever an invincibility window must pass before the next hit can land. The critical
// rule and SetHP are checked apart, as tables without a battle.
std::string Num(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", f);
    return buf;
}

class HPObjectTest : public UnitTest {
protected:
    /// A living unit of the template on the map with the record given.
    Character* Field(const std::string& path, const Character::Data& record, bool player) {
        // Hides the fixture's own Field to add one check: every test here starts from a living
        // unit, so a later death is the test's doing.
        Character* u = UnitTest::Field(path, record, player);
        EXPECT_TRUE(u->alive);
        return u;
    }
    // The record keeps the address of saved, and hits write to it, so the caller's variable has to
    // outlive the unit.
    Character* Survivor(Character::CurrentData& saved, int hp = 100) {
        return Field("Prefabs/Character/Survivor/survivor_rifle", Record(hp, 10, &saved), true);
    }
    Character* Zombie(int hp = 100, const std::string& kind = "zombie_normal") {
        return Field("Prefabs/Character/Zombie/" + kind, Record(hp, 10), false);
    }
};

// --- The order of a hit ---------------------------------------------------------------------

TEST_F(HPObjectTest, ALethalHitDiesFirstThenRedrawsShowsItsEffectAndWritesBackBeforeTheShare) {
    SetScene(1);
    MakeBattle();
    Character::CurrentData saved = Saved(40);
    Character* u = Survivor(saved);
    HPObject* hp = u->GetHPObj();
    ASSERT_EQ(hp->currentHP, 40) << "entered with the saved hit points";
    int key = 0;
    // Logs the saved value as well as the hit points, to show that listeners of a death still see
    // the record as it was before the hit.
    hp->SetDeadEvent(&key, [&](DamageType t) {
        Events().push_back("dead " + std::to_string(static_cast<int>(t)) + " hp " +
                           std::to_string(hp->currentHP) + " saved " +
                           std::to_string(saved.currentHp));
    });
    hp->SetDamageEvent(&key, [&](float left) { Events().push_back("gauge " + Num(left)); });
    hp->SetUpdateEvent([&](float share) {
        Events().push_back("share " + Num(share) + " saved " + std::to_string(saved.currentHp));
    });
    // Drops what spawning and registering may have logged, so that the list below holds this one
    // hit and nothing else.
    Events().clear();

    hp->Damage(40, DamageType::TOXIC, false);

    // The hit's share is taken of the maximum of 100, not of the 40 left, hence 0.4. The saved
    // value reads 40 at the death and 0 at the share, which places the write-back between them.
    EXPECT_THAT(Events(),
                ElementsAre("dead 3 hp 0 saved 40", "gauge 0", "effect hit", "share 0.4 saved 0"));
    EXPECT_EQ(hp->currentHP, 0);
    EXPECT_FALSE(u->alive);
    EXPECT_EQ(u->state(), Character::State::DIE);
}

TEST_F(HPObjectTest, HitsBelowOneOnTheInvincibleOrTheDeadAreDroppedWithoutAnyNotice) {
    SetScene(1);
    MakeBattle();
    Character* u = Zombie(50);
    HPObject* hp = u->GetHPObj();
    int shares = 0;
    hp->SetUpdateEvent([&](float) { ++shares; });
    Events().clear();
    hp->Damage(0);
    hp->Invincible(1);
    hp->Damage(10);
    EXPECT_EQ(hp->currentHP, 50);
    Run(1.1f);
    EXPECT_FALSE(hp->invincible());
    hp->Damage(10);
    EXPECT_EQ(hp->currentHP, 40);
    hp->Dead(DamageType::NORMAL);
    // The landed hit and the death may have logged effects of their own; only the hit on the dead
    // figure is to be judged.
    Events().clear();
    hp->Damage(10);
    EXPECT_EQ(hp->currentHP, 40) << "a dead figure takes no hit";
    // The one call comes from the hit after the window. Hits of zero, on the invincible or on the
    // dead do not call back, and neither does Dead itself.
    EXPECT_EQ(shares, 1);
    EXPECT_TRUE(Events().empty());
}

TEST_F(HPObjectTest, WithoutAManagerForTheRunningSceneNoEffectShows) {
    SetScene(0);  // the title scene has no battle
    MakeBattle();
    Character* u = Zombie();
    Events().clear();
    // The critical flag does not multiply here either: the loss is 10, not 30. Damage expects the
    // final amount, which RollCritical works out beforehand, and uses the flag for the effect's
    // colour.
    u->GetHPObj()->Damage(10, true);
    EXPECT_EQ(u->GetHPObj()->currentHP, 90);
    EXPECT_TRUE(Events().empty());
}

TEST_F(HPObjectTest, ACriticalHitTintsItsEffectWithTheCriticalColourAndAPlainOneWhite) {
    SetScene(1);
    BattleManager* bm = MakeBattle();
    Character* u = Zombie();
    u->GetHPObj()->Damage(10, true);
    Run(kDt);  // the blink of one colour ends on the next frame
    auto* first = dynamic_cast<HitEffect*>(bm->effectPooler.GetRemove("hit"));
    ASSERT_NE(first, nullptr) << "the effect went back to the battle's pool";
    ASSERT_EQ(first->frameColors.size(), 1u);
    EXPECT_EQ(first->frameColors[0], (engine::Color{0.7f, 0, 0, 128 / 255.f}))
        << "the critical colour, with the blink's own alpha";
    EXPECT_EQ(first->blingEffect->syncSprite.get(), u->GetSprite())
        << "the flash follows the unit's sprite";
    u->GetHPObj()->Damage(10, false);
    Run(kDt);
    auto* second = dynamic_cast<HitEffect*>(bm->effectPooler.GetRemove("hit"));
    ASSERT_NE(second, nullptr);
    // Only the colour differs from the critical effect; the alpha of 128 / 255 is the same for
    // both.
    EXPECT_EQ(second->frameColors[0], (engine::Color{1, 1, 1, 128 / 255.f}));
}

// --- The critical rule ----------------------------------------------------------------------

struct CriCase {
    const char* name;
    // The table holds seeds and offsets from the roll, not the rolls themselves, so its rows do
    // not depend on which numbers the generator yields for a seed.
    uint32_t seed;
    // cri = the seed's first roll + offset, or `fixed` when it is not negative.
    int offset;
    int fixed;
    bool critical;
};
void PrintTo(const CriCase& c, std::ostream* os) {
    *os << "seed " << c.seed
        << (c.fixed >= 0 ? ", cri " + std::to_string(c.fixed)
                         : ", cri = roll + " + std::to_string(c.offset))
        << (c.critical ? ": critical" : ": plain");
}

class CriticalRuleTest : public ::testing::TestWithParam<CriCase> {};

TEST_P(CriticalRuleTest, ARollOf0To99BelowTheChanceTriplesTheDamage) {
    const CriCase& c = GetParam();
    RandomPick::SetRandomSeed(c.seed);
    // Rehearses the seed's first two numbers. The upper bound is exclusive, so a roll lies in 0 to
    // 99: a chance of 0 can never succeed and a chance of 100 cannot fail.
    const int roll = RandomPick::RandomRange(0, 100);
    const int second = RandomPick::RandomRange(0, 100);
    ASSERT_GE(roll, 0);
    ASSERT_LT(roll, 100);
    const int cri = c.fixed >= 0 ? c.fixed : roll + c.offset;

    // Seeding again rewinds the generator, so RollCritical draws the very number that cri was
    // built around. Without this the offsets of 0 and 1 would not sit on the boundary.
    RandomPick::SetRandomSeed(c.seed);
    const HPObject::Hit hit = HPObject::RollCritical(25, cri);
    // The comparison is strict: a chance equal to the roll is a plain hit, one more is critical.
    EXPECT_EQ(hit.cri, c.critical) << "roll " << roll << " against " << cri;
    EXPECT_EQ(hit.damage, c.critical ? 75 : 25);
    // The next number has to be the second of the rehearsal. A rule that skipped the roll at a
    // chance of 0 or 100, or drew twice, would shift the sequence for whatever rolls after it.
    EXPECT_EQ(RandomPick::RandomRange(0, 100), second) << "one roll per attack";
}

INSTANTIATE_TEST_SUITE_P(
    Table, CriticalRuleTest,
    ::testing::Values(CriCase{"NoChanceSeed1", 1, 0, 0, false},
                      CriCase{"ChanceEqualToTheRollSeed1", 1, 0, -1, false},
                      CriCase{"ChanceOneAboveTheRollSeed1", 1, 1, -1, true},
                      CriCase{"ChanceHundredSeed1", 1, 0, 100, true},
                      CriCase{"ChanceEqualToTheRollSeed77", 77, 0, -1, false},
                      CriCase{"ChanceOneAboveTheRollSeed77", 77, 1, -1, true},
                      CriCase{"ChanceOneBelowTheRollSeed2024", 2024, -1, -1, false},
                      CriCase{"ChanceOneAboveTheRollSeed2024", 2024, 1, -1, true}),
    [](const ::testing::TestParamInfo<CriCase>& i) { return std::string(i.param.name); });

TEST(CriticalDamage, IsTheGameWideRateTimesTheDamageRoundedDown) {
    EXPECT_EQ(HPObject::CriticalDamage(7), 21);
    // The rate is static and shared by the whole process, and other tests count on the factor 3.
    // It is put back at the end; the checks between are EXPECT, which do not return early and so
    // cannot skip that.
    const float rate = HPObject::criDamageRate;
    HPObject::criDamageRate = 1.5f;
    // 25 * 1.5 = 37.5 becomes 37, and 1 * 1.5 becomes 1, so a small critical hit may gain nothing.
    EXPECT_EQ(HPObject::CriticalDamage(25), 37);
    EXPECT_EQ(HPObject::CriticalDamage(1), 1);
    HPObject::criDamageRate = rate;
}

// --- A death, once ------------------------------------------------------------------------

TEST_F(HPObjectTest, TwoLethalHitsInOneStepAnnounceOneDeath) {
    SetScene(1);
    MakeBattle();
    Character* u = Zombie(30);
    HPObject* hp = u->GetHPObj();
    int figureDeaths = 0, unitDeaths = 0, shares = 0;
    hp->SetDeadEvent(&figureDeaths, [&](DamageType) { ++figureDeaths; });
    u->SetDeadEvent([&](Character*) { ++unitDeaths; });
    hp->SetUpdateEvent([&](float) { ++shares; });
    Events().clear();

    hp->Damage(30);
    // Comes at a figure already dead and is dropped before any callback. The two Dead calls after
    // it try the same through the figure and through the unit, and neither may announce again.
    hp->Damage(30);
    hp->Dead(DamageType::FIRE);
    u->Dead(DamageType::NORMAL);
    // One more step gives anything put off to the next frame the chance to announce a second
    // death.
    rt_.Step(kDt);

    EXPECT_EQ(figureDeaths, 1);
    EXPECT_EQ(unitDeaths, 1);
    EXPECT_EQ(shares, 1) << "the second hit landed nowhere";
    EXPECT_EQ(hp->currentHP, 0);
    // The death runs inside the first hit, before that hit's own effect.
    EXPECT_THAT(Events(), ElementsAre("effect zombie_death", "effect hit"));
}

// --- Write-back -----------------------------------------------------------------------------

TEST_F(HPObjectTest, EveryLandedHitWritesTheSavedHitPointsAndADirectKillKeepsThem) {
    Character::CurrentData saved = Saved(80);
    Character* u = Survivor(saved);
    HPObject* hp = u->GetHPObj();
    hp->Damage(30);
    EXPECT_EQ(saved.currentHp, 50);
    hp->Dead(DamageType::NORMAL);
    EXPECT_EQ(saved.currentHp, 50) << "the kill zone kills without a loss";

    Character::CurrentData other = Saved(20);
    Character* v = Survivor(other);
    // Far more than the 20 left: the loss stops at 0, so the record gets 0 and not a negative
    // value.
    v->GetHPObj()->Damage(500);
    EXPECT_EQ(other.currentHp, 0);
}

TEST_F(HPObjectTest, BuffedHealthNeverWritesMoreThanTheStatMaximum) {
    SetScene(2);  // explore, with the tutorial running: twenty times the survivor's health
    // The game's rules read the tutorial's flag.
    struct GameRules {
        GameRules() { InstallGameUnitRules(); }
        // Runs on every way out, also when an ASSERT returns from the test early, so the installed
        // rules do not leak into the next test.
        ~GameRules() { ClearGameUnitRules(); }
    } rules;
    auto* tutorial = engine::GameObject::Create("TutorialManager")->AddComponent<TutorialManager>();
    tutorial->isTutorial = true;
    Character::CurrentData saved = Saved(60);
    Character* u = Survivor(saved);
    HPObject* hp = u->GetHPObj();
    ASSERT_EQ(hp->defaultHP(), 2000);
    // The unit enters with the full raised health. The saved 60 of 100 is not carried over as a
    // share, which would have given 1200.
    ASSERT_EQ(hp->currentHP, 2000);

    hp->Damage(30);
    EXPECT_EQ(hp->currentHP, 1970);
    EXPECT_EQ(saved.currentHp, 100) << "capped at the stat maximum, not 1970";
    hp->Damage(1930);
    // 1970 - 1930 = 40 lies below the stat maximum of 100, so the cap has no effect and the record
    // gets the real value.
    EXPECT_EQ(hp->currentHP, 40);
    EXPECT_EQ(saved.currentHp, 40) << "a loss below the stat maximum is kept";
}

TEST_F(HPObjectTest, APlacedMechanicWritesItsOwnedRecordWithinItsMaximum) {
    ObstacleRecords::ModelData model;
    model.id = 301;
    model.hp = 200;
    model.damage = 5;
    ObstacleRecords::CurrentData owned(model);
    owned.currentHp = 150;
    Character* u =
        Field("Prefabs/Character/Survivor/survivor_bat", Character::Data(model, &owned), true);
    // Ties the unit to the record its owner keeps. The hit below has to reach two places, this
    // record and the entry in the unit's own data, and both are checked.
    u->SetObstacleData(&owned);
    HPObject* hp = u->GetHPObj();
    ASSERT_EQ(hp->currentHP, 150);
    hp->Damage(50);
    EXPECT_EQ(owned.currentHp, 100);
    EXPECT_EQ(u->GetData()->currentData->currentHp, 100) << "its view's own entry too";
}

// --- The full heal ------------------------------------------------------------------------

TEST_F(HPObjectTest, AFullHealBringsADeadUnitBackAtItsStatMaximumAndItsNextDeathIsHeardAgain) {
    SetScene(1);
    MakeBattle();
    Character::CurrentData saved = Saved(100);
    Character* u = Survivor(saved);
    HPObject* hp = u->GetHPObj();
    int deckHeard = 0;
    u->SetDeadEvent([&](Character*) { ++deckHeard; });
    hp->Damage(100);
    ASSERT_EQ(deckHeard, 1);
    ASSERT_EQ(saved.currentHp, 0);
    Events().clear();

    // The heal has to restore four things together: the unit's alive flag, the figure's, the
    // current hit points and the saved ones, which the death had set to 0.
    hp->ChargeFull();
    EXPECT_THAT(Events(), ElementsAre("effect repair"));
    EXPECT_TRUE(u->alive);
    EXPECT_TRUE(hp->alive);
    EXPECT_EQ(hp->currentHP, 100);
    EXPECT_EQ(saved.currentHp, 100);

    hp->Damage(100);
    EXPECT_EQ(hp->currentHP, 100) << "invincible for 3 seconds, sound and all";
    // Just past the 3 s that the heal protects; the same hit that was dropped a moment ago now
    // kills.
    Run(3.05f);
    hp->Damage(100);
    EXPECT_FALSE(u->alive);
    // The listener was registered once, before the first death. That it hears the second shows
    // that neither the death nor the heal dropped it.
    EXPECT_EQ(deckHeard, 2) << "the deck hears the second death";
}

TEST_F(HPObjectTest, AFullHealOfALivingUnitAddsNoListenersAndAKitRepairsTheMechanicsRecord) {
    Character::CurrentData saved = Saved(30);
    Character* u = Survivor(saved);
    int heard = 0;
    u->SetDeadEvent([&](Character*) { ++heard; });
    u->GetHPObj()->ChargeFull();
    // Waits out the heal's protection, or the lethal hit would be dropped and nothing heard at
    // all.
    Run(3.05f);
    u->GetHPObj()->Damage(1000);
    // A heal that registered the unit's listeners again without need would make this 2.
    EXPECT_EQ(heard, 1);

    ObstacleRecords::ModelData model;
    model.id = 301;
    model.hp = 200;
    ObstacleRecords::CurrentData owned(model);
    owned.currentHp = 20;
    Character* m =
        Field("Prefabs/Character/Survivor/survivor_bat", Character::Data(model, &owned), true);
    m->SetObstacleData(&owned);
    m->GetHPObj()->ChargeFull();
    EXPECT_EQ(owned.currentHp, 200) << "the repaired mechanic stays repaired in the record";
    EXPECT_EQ(m->GetHPObj()->currentHP, 200);
}

// --- Setting health -------------------------------------------------------------------------

struct ShareCase {
    const char* name;
    int max;
    float share;
    int hp;
};
void PrintTo(const ShareCase& c, std::ostream* os) {
    *os << c.share << " of " << c.max << " -> " << c.hp;
}

class SetHPTest : public ::testing::TestWithParam<ShareCase> {
protected:
    // This fixture does not build on UnitTest, so it brings its own runtime; as a member it exists
    // before the test body creates its object.
    engine::Runtime rt_;
};

TEST_P(SetHPTest, GivesTheShareOfTheMaximumRoundedDownAndRevives) {
    const ShareCase& c = GetParam();
    auto* hp = engine::GameObject::Create("figure")->AddComponent<HPObject>();
    hp->SetHP(c.max, c.share);
    EXPECT_EQ(hp->currentHP, c.hp);
    // Expected in every row, those that end at 0 hit points included: alive is set by SetHP and
    // does not follow from the amount.
    EXPECT_TRUE(hp->alive);
}

// Two demands pull against each other: a real fraction is cut, so 62.5 becomes 62, but a float
// product that lands a hair under a whole number must not lose a point. Shares outside 0 to 1 are
// clamped, and NaN, which fails every comparison, has to end at 0 as well.
INSTANTIATE_TEST_SUITE_P(
    Table, SetHPTest,
    ::testing::Values(ShareCase{"MoreThanFullIsFull", 100, 1.5f, 100},
                      ShareCase{"HalfOf125Is62", 125, 0.5f, 62}, ShareCase{"NoneIsNone", 90, 0, 0},
                      // A saved share comes back whole, not one point short of it.
                      ShareCase{"ThirteenOf22StaysThirteen", 22, 13.f / 22.f, 13},
                      ShareCase{"FiftySevenOf100StaysFiftySeven", 100, 57.f / 100.f, 57},
                      ShareCase{"Of1999Stays1998", 1999, 1998.f / 1999.f, 1998},
                      ShareCase{"NegativeIsNone", 100, -0.5f, 0},
                      ShareCase{"NotANumberIsNone", 100, std::numeric_limits<float>::quiet_NaN(),
                                0},
                      ShareCase{"NoMaximum", 0, 1, 0}),
    [](const ::testing::TestParamInfo<ShareCase>& i) { return std::string(i.param.name); });

TEST(SetHPShares, EverySavedShareOfEveryMaximumUpTo3000ComesBackWhole) {
    engine::Runtime rt;
    auto* hp = engine::GameObject::Create("figure")->AddComponent<HPObject>();
    int wrong = 0;
    // Maxima go 1, 8, 15 and so on to 2997, each with every saved value from 0 to the maximum,
    // about 643,500 pairs. Mismatches are counted and checked once after the loops, so a failure
    // prints one number.
    for (int max = 1; max <= 3000; max += 7)
        for (int saved = 0; saved <= max; ++saved) {
            hp->SetHP(max, static_cast<float>(saved) / static_cast<float>(max));
            wrong += hp->currentHP != saved;
        }
    EXPECT_EQ(wrong, 0);
}

// --- Invincibility, burn, shares, explosion, body -------------------------------------------

TEST_F(HPObjectTest, AnInvincibilityWindowAfterEachHitEndsWhenTheFigureIsSwitchedOff) {
    Character* u = Zombie();
    HPObject* hp = u->GetHPObj();
    hp->damageInvincibleTime = 0.5f;
    hp->Damage(10);
    hp->Damage(10);
    EXPECT_EQ(hp->currentHP, 90);
    Run(0.52f);
    hp->Damage(10);
    EXPECT_EQ(hp->currentHP, 80);
    // The third hit has opened a new window. It has to be open here, or the check after the
    // switch-off would prove nothing.
    EXPECT_TRUE(hp->invincible());
    u->gameObject()->SetActive(false);
    EXPECT_FALSE(hp->invincible());
    hp->Invincible(1);
    EXPECT_FALSE(hp->invincible()) << "nothing starts on a figure switched off";
}

TEST_F(HPObjectTest, FireAddsTheHitsShareToTheBurnTintOfUnitsThatBurn) {
    Character* z = Zombie(100);
    z->GetHPObj()->Damage(30, DamageType::FIRE, false);
    // 30 of a maximum of 100 adds 0.3, and the sprite goes that far from white to burnColor. The
    // plain hit of the same size that follows must leave the rate where it is.
    EXPECT_FLOAT_EQ(z->currentBurnRate, 0.3f);
    EXPECT_EQ(z->GetSprite()->color(),
              engine::Color::Lerp(engine::Color::white(), z->burnColor, 0.3f));
    z->GetHPObj()->Damage(30, DamageType::NORMAL, false);
    EXPECT_FLOAT_EQ(z->currentBurnRate, 0.3f);
    z->Init();
    EXPECT_EQ(z->currentBurnRate, 0) << "a reset clears the burn with its colour";
    EXPECT_EQ(z->GetSprite()->color(), engine::Color::white());

    Character::CurrentData saved = Saved(100);
    Character* s = Survivor(saved);
    s->GetHPObj()->Damage(30, DamageType::FIRE, false);
    EXPECT_EQ(s->currentBurnRate, 0) << "survivors have no burn animation";
    EXPECT_EQ(s->GetSprite()->color(), engine::Color::white());
}

TEST_F(HPObjectTest, ThePerHitCallbackGetsTheHitsShareWhileTheGaugeGetsWhatIsLeft) {
    Character* u = Zombie(200);
    HPObject* hp = u->GetHPObj();
    // Both start at -1, a value no hit produces, so a callback that is not called shows up as a
    // failure.
    float share = -1, left = -1;
    hp->SetUpdateEvent([&](float s) { share = s; });
    hp->SetDamageEvent(&left, [&](float l) { left = l; });
    hp->Damage(25);
    // 25 of 200 is 0.125 for the hit, and 175 of 200 is 0.875 for what is left. The gauge shows
    // the latter by scaling its default width.
    EXPECT_FLOAT_EQ(share, 0.125f);
    EXPECT_FLOAT_EQ(left, 0.875f);
    EXPECT_NEAR(hp->hpGauge->transform().localScale().x, 0.875f * hp->hpDefaultScale.x, 1e-6f);
}

TEST_F(HPObjectTest, ADeathExplosionDealsItsShareOfTheAttackAndASpawnHidesItAgain) {
    Character* u = Field("Prefabs/Character/Zombie/zombie_explode", Record(48, 25), false);
    HPObject* hp = u->GetHPObj();
    ASSERT_TRUE(hp->deadExplosion);
    EXPECT_FALSE(hp->deadExplosion->gameObject()->activeSelf());
    hp->deadExplosionDamageRate = 0.5f;
    hp->Damage(48);
    EXPECT_TRUE(hp->deadExplosion->gameObject()->activeSelf());
    // Half of the attack of 25 is 12.5, rounded down to 12.
    EXPECT_EQ(hp->deadExplosion->damage, 12);
    EXPECT_FALSE(hp->bodyCollider->enabled());
    // Setting health revives the figure, so it undoes both marks of the death: the explosion is
    // hidden and the body can be hit again. A unit that comes back from a pool depends on this.
    hp->SetHP(1);
    EXPECT_FALSE(hp->deadExplosion->gameObject()->activeSelf());
    EXPECT_TRUE(hp->bodyCollider->enabled());
}

TEST_F(HPObjectTest, AttackersAimAtThePointOfTheBodyNearestToThem) {
    Character* u = Zombie();
    u->transform().SetPosition({2, 1, 0});
    HPObject* hp = u->GetHPObj();
    const engine::Bounds b = hp->bodyCollider->bounds();
    // The asker stands far to the right but at a height within the body, so x is clamped to the
    // body's right side and y stays 1.2. A point already inside, such as the centre, comes back
    // unchanged.
    const engine::Vector3 p = hp->GetClosestPostion({10, 1.2f, 0});
    EXPECT_FLOAT_EQ(p.x, b.max().x);
    EXPECT_FLOAT_EQ(p.y, 1.2f);
    EXPECT_EQ(hp->GetClosestPostion(b.center), b.center);
}

}  // namespace
