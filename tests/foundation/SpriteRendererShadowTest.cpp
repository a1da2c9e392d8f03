/*
 * Checks SpriteRendererShadow, which pairs a sprite with a dark copy in a child called shadow; a
 * mask parts the two, the body showing inside it and the copy outside. The fixture swaps two
 * shared hooks, the tint's material source and the explore check, for ones that read its own
 * members. Tests spawn a unit, change the body or the exploring flag, and step a frame to see the
 * shadow follow.
 */
#include <gtest/gtest.h>

#include <memory>

#include "PresentationFixture.h"
#include "foundation/ScreenTint.h"
#include "foundation/SpriteRendererShadow.h"
#include "foundation/TextGrayscale.h"
#include "platform/render/SpriteRenderer.h"

namespace vosk {
namespace {

using engine::Color;
using engine::SpriteRenderer;

class SpriteRendererShadowTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        grey = std::make_shared<engine::Material>("Grey");
        // Both hooks capture this fixture, so they must not outlive it; TearDown has to put the
        // old ones back.
        oldMaterial = ScreenTint::SetMaterialSource([this] { return grey; });
        // The flag is read at the time of each call, so a test can start exploring halfway
        // through.
        oldCheck = SpriteRendererShadow::SetExploreCheck([this] { return exploring; });
    }
    void TearDown() override {
        ScreenTint::SetMaterialSource(oldMaterial);
        SpriteRendererShadow::SetExploreCheck(oldCheck);
        PresentationFixture::TearDown();
    }
    SpriteRenderer* Renderer(engine::GameObject* root, const char* path) {
        // The path may go down several levels, as in Body/shadow; a path that leads nowhere gives
        // null.
        engine::Transform* t = root->transform().Find(path);
        return t ? t->gameObject()->GetComponent<SpriteRenderer>() : nullptr;
    }
    engine::MaterialPtr grey;
    bool exploring = false;
    ScreenTint::MaterialSource oldMaterial;
    SpriteRendererShadow::ExploreCheck oldCheck;
};

TEST_F(SpriteRendererShadowTest, MakesADarkCopyShownOutsideTheLight) {
    engine::GameObject* unit = Spawn("night_unit");
    SpriteRenderer* body = Renderer(unit, "Body");
    SpriteRenderer* shadow = Renderer(unit, "Body/shadow");
    ASSERT_NE(shadow, nullptr);
    // The filter's material, taken as its own by the greyscale the body's copy carries too.
    EXPECT_NE(shadow->GetComponent<TextGrayscale>(), nullptr);
    ASSERT_TRUE(shadow->sharedMaterial());
    // rfind from position 0 tests for a prefix, so a material copied from Grey may carry a longer
    // name.
    EXPECT_EQ(shadow->sharedMaterial()->name().rfind("Grey", 0), 0u);
    EXPECT_EQ(shadow->transform().localPosition(), engine::Vector3::zero());
    EXPECT_EQ(shadow->sprite(), body->sprite());
    EXPECT_EQ(shadow->drawMode(), engine::SpriteDrawMode::Tiled);
    EXPECT_EQ(shadow->size(), engine::Vector2(2, 1));
    EXPECT_EQ(shadow->sortingOrder(), 42);
    EXPECT_EQ(body->maskInteraction(), engine::SpriteMaskInteraction::VisibleInsideMask);
    EXPECT_EQ(shadow->maskInteraction(), engine::SpriteMaskInteraction::VisibleOutsideMask);
    EXPECT_EQ(shadow->color(), Color::white());  // no explore runs

    // It follows the body's picture, order and flips every frame.
    body->SetSprite(Frame(3));
    body->SetSortingOrder(50);
    body->SetFlipY(true);
    rt.Step(kDt);
    EXPECT_EQ(shadow->sprite(), Frame(3));
    EXPECT_EQ(shadow->sortingOrder(), 50);
    // The test never sets flipX, so this one comes from the body as it was spawned, while flipY
    // follows the change above.
    EXPECT_TRUE(shadow->flipX());
    EXPECT_TRUE(shadow->flipY());

    exploring = true;
    rt.Step(kDt);
    // The exploring flag alone darkens the copy from white, one step after it is set.
    EXPECT_EQ(shadow->color(), Color(0.1f, 0.1f, 0.1f, 1));
}

TEST_F(SpriteRendererShadowTest, UsesTheChildNamedShadowAndPutsItInPlace) {
    engine::GameObject* unit = Spawn("night_unit");
    SpriteRenderer* weapon = Renderer(unit, "Weapon");
    SpriteRenderer* shadow = Renderer(unit, "Weapon/shadow");
    ASSERT_EQ(unit->transform().Find("Weapon")->childCount(), 1);  // none made
    // Unlike the copy made for the body, which is white while no explore runs, this child shows
    // grey.
    EXPECT_EQ(shadow->color(), Color(0.3f, 0.3f, 0.3f, 1));
    EXPECT_EQ(shadow->transform().localPosition(), engine::Vector3::zero());
    EXPECT_EQ(shadow->transform().localScale(), engine::Vector3::one());
    EXPECT_EQ(shadow->sprite(), weapon->sprite());
    EXPECT_EQ(shadow->sortingOrder(), 43);
    // A greyscale reaches a shadow only when it is made as a copy of the body; the child that was
    // already there gets none.
    EXPECT_EQ(shadow->GetComponent<TextGrayscale>(), nullptr);
}

TEST_F(SpriteRendererShadowTest, WithoutASpriteToCopyItMakesOnlyTheShadow) {
    auto* go = engine::GameObject::Create("Empty");
    // The object has no renderer either, so the frame has to get by with nothing to copy from.
    go->AddComponent<SpriteRendererShadow>();
    rt.Step(kDt);
    ASSERT_NE(go->transform().Find("shadow"), nullptr);
}

}  // namespace
}  // namespace vosk
