/*
 * Checks that InvertedMaskImage draws where the stencil does not match its mask, and that it does
 * so through a material of its own.
 */
#include <gtest/gtest.h>

#include <memory>

#include "PresentationFixture.h"
#include "foundation/InvertedMaskImage.h"

namespace vosk {
namespace {

using InvertedMaskImageTest = PresentationFixture;

TEST_F(InvertedMaskImageTest, DrawsOnlyOutsideItsMask) {
    auto* img = SpawnWith<InvertedMaskImage>("inverted_mask");
    EXPECT_EQ(img->color(), engine::Color::FromRGBA(0x000000B0));  // an image's fields by name
    EXPECT_FALSE(img->raycastTarget());
    ASSERT_TRUE(img->material());
    engine::MaterialEffect fx;
    fx.Apply(img->material().get());
    EXPECT_TRUE(fx.stencilNotEqual);
}

TEST_F(InvertedMaskImageTest, KeepsTheGivenMaterialsPropertiesAndLeavesItShared) {
    auto shared = std::make_shared<engine::Material>("Tinted");
    shared->SetColor("_Color", engine::Color(0.5f, 0.5f, 1, 1));
    auto* go = engine::GameObject::Create("Focus");
    // The material must be in place before the component is switched on, so the object is held
    // inactive meanwhile.
    go->SetActive(false);
    auto* img = go->AddComponent<InvertedMaskImage>();
    img->SetMaterial(shared);
    go->SetActive(true);
    // The component swaps in a copy that keeps the colour and adds the stencil setting.
    EXPECT_NE(img->material(), shared);
    EXPECT_EQ(img->material()->GetInt("_StencilComp"), 6);
    EXPECT_EQ(img->material()->GetColor("_Color"), engine::Color(0.5f, 0.5f, 1, 1));
    // Writing to the shared material would change other images that use it.
    EXPECT_FALSE(shared->HasProperty("_StencilComp"));
}

}  // namespace
}  // namespace vosk
