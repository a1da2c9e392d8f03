// A unit that falls onto its spot before it enters: the random wait, the fall, the entry after
// landing, and a unit switched off before its wait ends.
#include <gtest/gtest.h>

#include "foundation/RandomPick.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "units/CharacterFallInit.h"
#include "units/UnitFixture.h"

namespace vosk::test {
namespace {

// Builds falling units from a prefab and follows them from Init through the random wait and the
// fall to the moment they come alive. Falling() reads the fall's tween, which is inactive during
// the wait and active from the fall's start, so the tests tell the phases apart by it, by the
// active flag of the falling object and by `alive`.
class CharacterFallInitTest : public UnitTest {
protected:
    CharacterFallInit* Faller(float randomWait) {
        auto* u = dynamic_cast<CharacterFallInit*>(Copy("Prefabs/Character/Zombie/zombie_fall"));
        EXPECT_NE(u, nullptr);
        // Set before Init, because Init starts the wait: with 0 the fall has already begun when
        // Init returns.
        u->initRandomDuration = randomWait;
        u->SetCharacterData(Record(100, 10));
        u->SetLayer(false);
        u->Init();
        return u;
    }
    static bool Falling(CharacterFallInit* u) { return u->tweener.IsActive(); }
};

TEST_F(CharacterFallInitTest, WithoutAWaitItFallsWithinTheResetAndEntersWhenItLands) {
    CharacterFallInit* u = Faller(0);
    EXPECT_TRUE(Falling(u));
    EXPECT_TRUE(u->initFallObj->activeSelf());
    EXPECT_EQ(u->GetSprite()->sprite(), u->shadowSprite) << "its shadow on the ground";
    EXPECT_FALSE(u->alive);
    Run(u->initFallDuration + 0.05f);
    EXPECT_FALSE(u->initFallObj->activeSelf());
    EXPECT_TRUE(RunUntil([&] { return u->alive; }, 2)) << "the entry follows the landing";
    EXPECT_NEAR(u->initFallObj->transform().localPosition().y, 0, 1e-4f);
}

TEST_F(CharacterFallInitTest, ARandomWaitOfUpToItsSettingComesFirst) {
    // A fixed seed makes the random draws repeatable from run to run.
    RandomPick::SetRandomSeed(3);
    for (int i = 0; i < 5; ++i) {
        CharacterFallInit* u = Faller(1);
        EXPECT_FALSE(Falling(u));
        EXPECT_FALSE(u->initFallObj->activeSelf());
        EXPECT_FALSE(u->GetSprite()->gameObject()->activeSelf()) << "hidden while it waits";
        // Steps frame by frame and adds up the time until the fall starts. The limit of 1.5 s ends
        // the loop if it never does, and the check after it then fails.
        float waited = 0;
        while (!Falling(u) && waited < 1.5f) {
            Run(kDt);
            waited += kDt;
        }
        EXPECT_TRUE(Falling(u));
        // The wait is at most 1 s. Two frames are allowed on top because the start of the fall is
        // noticed only after a whole step.
        EXPECT_LE(waited, 1 + 2 * kDt);
    }
}

TEST_F(CharacterFallInitTest, AUnitSwitchedOffBeforeItsWaitEndsNeverFallsAndWaitsAnewWhenReset) {
    CharacterFallInit* u = Faller(0.5f);
    u->initRandomDuration = 0.5f;
    u->gameObject()->SetActive(false);
    // Twice the longest possible wait of 0.5 s, so a wait that kept running on the switched-off
    // unit would have led to a fall by now.
    Run(1);
    EXPECT_FALSE(Falling(u));
    EXPECT_FALSE(u->alive);
    u->Init();  // taken from the pool again
    EXPECT_FALSE(Falling(u));
    EXPECT_TRUE(RunUntil([&] { return u->alive; }, 2));
}

}  // namespace
}  // namespace vosk::test
