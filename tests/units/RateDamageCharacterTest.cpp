// The rate area hurts only its first occupant, at its rate, from the moment it is switched on.
#include <gtest/gtest.h>

#include "units/RateDamageCharacter.h"
#include "units/ZoneFixture.h"

namespace vosk::test {
namespace {

// Checks an area that keeps a list of occupants and hurts only the first, at a fixed interval.
// Figures start at 100 health and a hit costs 4, so 96 means exactly one hit.
class RateDamageCharacterTest : public ZoneTest {};

TEST_F(RateDamageCharacterTest, HurtsTheFirstOccupantOnlyUntilItLeaves) {
    HPObject* first = Figure(0.25f);
    engine::GameObject* go = Area();
    auto* zone = go->AddComponent<RateDamageCharacter>();
    zone->damage = 4;
    zone->damageRate = 1;
    go->SetActive(true);
    Run(0.1f);
    HPObject* second = Figure(-0.25f);
    Run(0.1f);
    // Both must be listed first, otherwise the second could be unhurt merely because it was never
    // noticed.
    ASSERT_EQ(zone->targets.size(), 2u);
    Run(1);
    EXPECT_EQ(first->currentHP, 96) << "one hit after the first second";
    EXPECT_EQ(second->currentHP, 100);
    MoveTo(first, 8);
    // With the first gone, the second moves up and takes its hit within this second.
    Run(1);
    EXPECT_EQ(first->currentHP, 96);
    EXPECT_EQ(second->currentHP, 96) << "next in line";
}

TEST_F(RateDamageCharacterTest, ItsFirstHitComesWhenItIsSwitchedOnWithSomeoneInside) {
    HPObject* f = Figure(0.25f);
    engine::GameObject* go = Area();
    auto* zone = go->AddComponent<RateDamageCharacter>();
    zone->damage = 4;
    zone->damageRate = 1;
    go->SetActive(true);
    // Well short of the 1 s interval, so the single hit checked below belongs to switching on
    // again.
    Run(0.2f);
    go->SetActive(false);
    EXPECT_EQ(zone->targets.size(), 1u) << "kept while hidden";
    go->SetActive(true);
    EXPECT_EQ(f->currentHP, 96) << "at the moment it is on again";
}

}  // namespace
}  // namespace vosk::test
