/*
 * These tests cover materials loaded from JSON files and how their values reach a sprite
 * renderer's effect. The fixture writes one good and one malformed description into a temporary
 * resource root. The tests then follow a value through three layers: the shared asset, a
 * renderer's own copy of it, and a property block laid over one renderer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
class Materials : public ::testing::Test {
protected:
    void SetUp() override {
        // The resource root is static state, so the old one is kept here for TearDown to put back.
        oldRoot = Resources::Root();
        // The process id keeps test processes that run at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("vosk_materials_" + std::to_string(::getpid()));
        fs::create_directories(dir / "Material");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before anything loads it.
        std::ofstream(dir / "Material" / "Grayscale.json")
            << R"({"shader": "grey", "floats": {"_EffectAmount": 1}, "colors": {"_Color": "#808080FF"}})";
        std::ofstream(dir / "Material" / "Broken.json")
            << R"({"floats": {"_EffectAmount": "lots"}})";
        Resources::SetRoot(dir.string());
    }
    void TearDown() override {
        Resources::SetRoot(oldRoot);
        fs::remove_all(dir);
    }
    std::string oldRoot;
    fs::path dir;
};

TEST_F(Materials, SharedAssetOwnCopyAndPropertyBlock) {
    Runtime rt;
    MaterialPtr grey = Material::Load("Material/Grayscale");
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(Material::Load("Material/Grayscale"), grey);  // one shared asset
    EXPECT_EQ(grey->GetFloat("_EffectAmount"), 1);
    auto* a = GameObject::Create("A")->AddComponent<SpriteRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<SpriteRenderer>();
    a->SetSharedMaterial(grey);
    b->SetSharedMaterial(grey);
    // Changing the shared asset reaches every renderer that uses it.
    grey->SetFloat("_EffectAmount", 0.5f);
    EXPECT_FLOAT_EQ(a->effect().greyscale, 0.5f);
    EXPECT_FLOAT_EQ(b->effect().greyscale, 0.5f);
    // A renderer's own material is a copy: the other renderer and the asset keep theirs.
    a->material()->SetFloat("_EffectAmount", 0);
    EXPECT_FLOAT_EQ(a->effect().greyscale, 0);
    EXPECT_FLOAT_EQ(b->effect().greyscale, 0.5f);
    EXPECT_FLOAT_EQ(grey->GetFloat("_EffectAmount"), 0.5f);
    EXPECT_EQ(a->material(), a->material());
    // A property block adds the outline to one renderer only.
    MaterialPropertyBlock block;
    block.SetFloat("_Outline", 1);
    block.SetColor("_OutlineColor", Color::red());
    block.SetFloat("_OutlineSize", 3);
    b->SetPropertyBlock(block);
    MaterialEffect fx = b->effect();
    EXPECT_TRUE(fx.outline);
    EXPECT_EQ(fx.outlineColor, Color::red());
    EXPECT_FLOAT_EQ(fx.outlineSize, 3);
    EXPECT_FALSE(a->effect().outline);
    // The tint still comes from the asset's #808080 (0x80 = 128), so the block adds to the
    // material's values and does not replace them all.
    EXPECT_NEAR(fx.tint.r, 128 / 255.f, 1e-4);
}

TEST_F(Materials, MissingAndBrokenAreEmpty) {
    EXPECT_EQ(Material::Load("Material/None"), nullptr);
    // The file is valid JSON, but a float is given as a string, and that makes the whole load
    // return null.
    EXPECT_EQ(Material::Load("Material/Broken"), nullptr);
    Material m("Inverted");
    // The value 6 for this property is what switches on stencilNotEqual when the material is
    // applied to an effect.
    m.SetInt("_StencilComp", 6);
    MaterialEffect e;
    e.Apply(&m);
    EXPECT_TRUE(e.stencilNotEqual);
}
}  // namespace
