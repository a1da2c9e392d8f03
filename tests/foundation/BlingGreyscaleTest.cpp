/*
 * Checks that an overlay sprite mirrors another sprite renderer: its image, its horizontal flip
 * and its sorting order plus one. The test changes the followed renderer, steps one frame and
 * reads the overlay back.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "foundation/BlingGreyscale.h"
#include "platform/render/SpriteRenderer.h"

namespace vosk {
namespace {

using engine::SpriteRenderer;
using BlingGreyscaleTest = PresentationFixture;

TEST_F(BlingGreyscaleTest, CopiesTheFollowedSpriteEveryFrame) {
    engine::GameObject* effect = Spawn("hit_overlay");
    auto* bling = effect->GetComponentInChildren<BlingGreyscale>();
    auto* overlay = bling->GetComponent<SpriteRenderer>();
    ASSERT_EQ(bling->sprite.get(), overlay);

    auto* unit = engine::GameObject::Create("Zombie")->AddComponent<SpriteRenderer>();
    unit->SetSprite(Frame(2));
    // Comes back as 8 below, so the overlay draws just above the unit.
    unit->SetSortingOrder(7);
    unit->SetFlipX(true);
    rt.Step(kDt);
    EXPECT_EQ(overlay->sprite(), nullptr);  // follows nothing yet

    bling->SetSyncSprite(unit);
    rt.Step(kDt);
    EXPECT_EQ(overlay->sprite(), Frame(2));
    EXPECT_EQ(overlay->sortingOrder(), 8);
    EXPECT_TRUE(overlay->flipX());

    unit->SetSprite(Frame(3));
    unit->SetFlipX(false);
    rt.Step(kDt);
    EXPECT_EQ(overlay->sprite(), Frame(3));
    EXPECT_FALSE(overlay->flipX());

    // The unit goes before the next step, so that step runs with its target already destroyed; the
    // overlay keeps its last copy, Frame(3).
    engine::DestroyImmediate(unit->gameObject());
    rt.Step(kDt);  // the followed sprite is gone: nothing to copy, nothing breaks
    EXPECT_EQ(overlay->sprite(), Frame(3));
}

}  // namespace
}  // namespace vosk
