/*
 * Checks that SpriteRendererSyncer copies the sprite of another renderer late enough in the frame
 * to catch changes made in LateUpdate. The fixture spawns the overlay that holds the syncer and
 * builds a separate unit to follow; SetSyncSprite joins the two, and LateChange alters the unit's
 * picture on request.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "foundation/SpriteRendererSyncer.h"
#include "platform/render/SpriteRenderer.h"

namespace vosk {
namespace {

using engine::SpriteRenderer;

// Changes the followed sprite late in the frame, after every Update.
struct LateChange : engine::Component {
    SpriteRenderer* target = nullptr;
    engine::SpritePtr next;
    void LateUpdate() override {
        // The exchange empties next as it hands the sprite over, so one request makes one change
        // and later frames leave the sprite alone.
        if (next) target->SetSprite(std::exchange(next, nullptr));
    }
};

class SpriteRendererSyncerTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        effect = Spawn("hit_overlay");
        syncer = effect->GetComponentInChildren<SpriteRendererSyncer>();
        copy = syncer->GetComponent<SpriteRenderer>();
        auto* go = engine::GameObject::Create("Zombie");
        unit = go->AddComponent<SpriteRenderer>();
        late = go->AddComponent<LateChange>();
        late->target = unit;
        unit->SetSprite(Frame(0));
        unit->SetSortingOrder(3);
    }
    engine::GameObject* effect = nullptr;
    SpriteRendererSyncer* syncer = nullptr;
    SpriteRenderer* copy = nullptr;
    SpriteRenderer* unit = nullptr;
    LateChange* late = nullptr;
};

TEST_F(SpriteRendererSyncerTest, CopiesAtTheEndOfEveryFrame) {
    syncer->SetSyncSprite(unit);
    rt.Step(kDt);
    EXPECT_EQ(copy->sprite(), Frame(0));
    // One above the unit's own order of 3, so the overlay is drawn over it.
    EXPECT_EQ(copy->sortingOrder(), 4);
    late->next = Frame(1);  // changed after Update: seen the same frame
    rt.Step(kDt);
    EXPECT_EQ(copy->sprite(), Frame(1));
}

TEST_F(SpriteRendererSyncerTest, StopsWhenSwitchedOffAndStartsAgainWhenOn) {
    syncer->SetSyncSprite(unit);
    rt.Step(kDt);
    syncer->SetEnabled(false);
    unit->SetSprite(Frame(2));
    rt.Step(kDt);
    EXPECT_EQ(copy->sprite(), Frame(0));
    syncer->SetEnabled(true);
    rt.Step(kDt);
    EXPECT_EQ(copy->sprite(), Frame(2));

    effect->SetActive(false);  // back to its pool
    unit->SetSprite(Frame(3));
    rt.Step(kDt);
    EXPECT_EQ(copy->sprite(), Frame(2));
    // SetSyncSprite is not called again: the unit being followed is kept through both ways of
    // switching off.
    effect->SetActive(true);
    rt.Step(kDt);
    EXPECT_EQ(copy->sprite(), Frame(3));
}

}  // namespace
}  // namespace vosk
