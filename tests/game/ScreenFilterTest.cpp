/*
 * Exercises the screen tint through its public calls and then checks what landed in the shared
 * materials and in the stored preference. Each test fills the tint list first, because the index
 * is checked against that list when it is restored or set. Results are read back by loading the
 * same material paths again, so the materials are the state that the filter and the tests share.
 * They have to be unloaded after each test, or a tint would leak into the next one.
 */
#include <gtest/gtest.h>

#include "foundation/TestDataDir.h"
#include "game/PrefsKey.h"
#include "game/ScreenFilter.h"
#include "platform/core/Runtime.h"
#include "platform/device/Prefs.h"
#include "platform/render/Material.h"

using namespace vosk;

namespace {

class ScreenFilterTest : public TestDataDir {
protected:
    void TearDown() override {
        // The shared materials were tinted: the next test loads them as they are stored.
        engine::Material::UnloadAll();
        TestDataDir::TearDown();
    }
    struct Applied {
        float amount;
        engine::Color filter, progressBar, grayScale;
    };
    static Applied Read(const std::string& filterPath = "Material/ScreenFilter") {
        return {engine::Material::Load(filterPath)->GetFloat("_EffectAmount"),
                engine::Material::Load(filterPath)->GetColor("_Color"),
                engine::Material::Load("Material/ProgressBar")->GetColor("_Color"),
                engine::Material::Load("Material/GrayScale")->GetColor("_Color")};
    }

    engine::Runtime rt;
    ScreenFilter filter;
    const engine::Color warm{1, 0.8f, 0.6f, 1}, cold{0.6f, 0.8f, 1, 1}, base{0.9f, 0.9f, 0.9f, 1};
};

TEST_F(ScreenFilterTest, TintWrapsIsStoredAndReachesTheMaterials) {
    // Index 0 is the normal picture: half the effect with the default colour, and a white progress
    // bar. Higher indexes apply their own tint at full effect.
    filter.screenColorTints = {engine::Color::white(), warm, cold};
    filter.defaultColor = base;
    engine::Prefs::SetInt(PrefsKey::SCREEN_COLOR,
                          7);  // beyond the list: back to the normal picture
    filter.Restore();
    EXPECT_EQ(filter.screenColor(), 0);
    Applied a = Read();
    EXPECT_FLOAT_EQ(a.amount, 0.5f);
    EXPECT_EQ(a.filter, base);
    EXPECT_EQ(a.progressBar, engine::Color::white());
    EXPECT_EQ(filter.CurrentScreenColor(), filter.grayColor);

    filter.NextScreenColor();
    EXPECT_EQ(filter.screenColor(), 1);
    a = Read();
    EXPECT_FLOAT_EQ(a.amount, 1.f);
    EXPECT_EQ(a.filter, warm);
    EXPECT_EQ(a.progressBar, warm);
    EXPECT_EQ(a.grayScale, warm);
    EXPECT_EQ(filter.CurrentScreenColor(), warm);
    EXPECT_EQ(engine::Prefs::GetInt(PrefsKey::SCREEN_COLOR, -1), 1);
    // With three tints the index goes from 1 to 2 and then wraps to 0, and the wrapped value is
    // what gets stored.
    filter.NextScreenColor();
    filter.NextScreenColor();
    EXPECT_EQ(filter.screenColor(), 0);
    EXPECT_EQ(engine::Prefs::GetInt(PrefsKey::SCREEN_COLOR, -1), 0);
    // 3 is one past the last index and -1 is below the first, and both end at 0.
    filter.SetScreenColor(3);
    EXPECT_EQ(filter.screenColor(), 0);
    filter.SetScreenColor(-1);
    EXPECT_EQ(filter.screenColor(), 0);
}

TEST_F(ScreenFilterTest, TheStoredChoiceIsRestoredWithTheGreyOfTheFirstTint) {
    filter.screenColorTints = {engine::Color(0.5f, 0.5f, 0.5f, 1), cold};
    engine::Prefs::SetInt(PrefsKey::SCREEN_COLOR, 1);
    filter.Restore();
    EXPECT_EQ(filter.screenColor(), 1);
    EXPECT_EQ(Read().filter, cold);
    // Equal channels of 0.5 have a grey of 0.5 under any weights that sum to one; the tolerance
    // absorbs float rounding.
    EXPECT_NEAR(filter.grayColor.r, 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(filter.grayColor.a, 1);
}

TEST_F(ScreenFilterTest, TheFilterMaterialIsASetting) {
    filter.screenColorTints = {engine::Color::white(), warm};
    filter.grayscaleMaterial = "Material/GrayScale";
    filter.SetScreenColor(1);
    EXPECT_FLOAT_EQ(engine::Material::Load("Material/GrayScale")->GetFloat("_EffectAmount"), 1.f);
    // Only the configured material may receive the full amount, so the usual one must not read 1
    // here.
    EXPECT_NE(engine::Material::Load("Material/ScreenFilter")->GetFloat("_EffectAmount", -1), 1.f);
}

}  // namespace
