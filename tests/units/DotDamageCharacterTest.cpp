// The touch-damage area: a hit at entry and every damageTime while a figure stays, a new count
// on re-entry, the carrier's own hits, and the end of a count on a dead figure.
#include <gtest/gtest.h>

#include "units/DotDamageCharacter.h"
#include "units/ZoneFixture.h"

namespace vosk::test {
namespace {

class DotDamageCharacterTest : public ZoneTest {
protected:
    DotDamageCharacter* Zone() {
        engine::GameObject* go = Area();
        auto* z = go->AddComponent<DotDamageCharacter>();
        z->damage = 5;
        z->damageTime = 1;
        go->SetActive(true);
        return z;
    }
};

TEST_F(DotDamageCharacterTest, HitsAtEntryAndEverySecondWhileAFigureStays) {
    HPObject* f = Figure(5);
    DotDamageCharacter* zone = Zone();
    Run(0.1f);
    MoveTo(f, 0.5f);
    Run(0.1f);
    EXPECT_EQ(f->currentHP, 95) << "at once";
    Run(1);
    EXPECT_EQ(f->currentHP, 90);
    Run(1);
    EXPECT_EQ(f->currentHP, 85);
    MoveTo(f, 5);
    Run(1.5f);
    EXPECT_EQ(f->currentHP, 85);
    EXPECT_TRUE(zone->damageMap.empty());
    MoveTo(f, 0.5f);
    Run(0.1f);
    EXPECT_EQ(f->currentHP, 80) << "a new count, with an immediate hit";
}

TEST_F(DotDamageCharacterTest, EachFigureHasItsOwnCountAndTheCarrierTakesTheSameHits) {
    HPObject* carrier = Figure(20, 1000);
    HPObject* a = Figure(5);
    HPObject* b = Figure(6);
    DotDamageCharacter* zone = Zone();
    zone->selfDamage = true;
    zone->selfHP = carrier;
    Run(0.1f);
    MoveTo(a, 0.5f);
    Run(0.5f);
    MoveTo(b, -0.5f);
    Run(0.1f);
    EXPECT_EQ(a->currentHP, 95);
    EXPECT_EQ(b->currentHP, 95);
    Run(0.5f);  // a's second second has come, b's not yet
    EXPECT_EQ(a->currentHP, 90);
    EXPECT_EQ(b->currentHP, 95);
    EXPECT_EQ(carrier->currentHP, 1000 - 15);
}

TEST_F(DotDamageCharacterTest, ACountEndsWhenItsFigureDies) {
    HPObject* f = Figure(0.5f, 8);
    DotDamageCharacter* zone = Zone();
    Run(0.1f);
    EXPECT_EQ(f->currentHP, 3);
    Run(1);
    EXPECT_FALSE(f->alive);
    Run(1.1f);
    EXPECT_TRUE(zone->damageMap.empty());
}

}  // namespace
}  // namespace vosk::test
