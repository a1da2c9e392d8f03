/*
 * Checks how a screen filter recolours labels and sprites. The fixture installs a filter source
 * that reads one member, so a test changes the filter by assigning that member. A component then
 * picks the filter up when it is enabled or told to update. The tests follow two colours, the
 * original one that is kept and the one shown, because filtering the shown colour again would
 * drift further on each pass.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "foundation/ScreenTint.h"
#include "foundation/TextGrayscale.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"

namespace vosk {
namespace {

using engine::Color;

class TextGrayscaleTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        // The source captures this fixture, so the former source is kept and put back in TearDown;
        // otherwise later code would call into a destroyed object. It returns the member's value
        // at the time of the call, and an empty optional means no filter.
        old = ScreenTint::SetSource([this] { return filter; });
    }
    void TearDown() override {
        ScreenTint::SetSource(old);
        PresentationFixture::TearDown();
    }
    // Blending and grey weights leave small float errors, so channels are compared within 1e-5
    // rather than exactly.
    static void Near(Color a, Color b) {
        EXPECT_NEAR(a.r, b.r, 1e-5);
        EXPECT_NEAR(a.g, b.g, 1e-5);
        EXPECT_NEAR(a.b, b.b, 1e-5);
        EXPECT_NEAR(a.a, b.a, 1e-5);
    }
    std::optional<ScreenTint::Filter> filter = ScreenTint::Filter{};
    ScreenTint::FilterSource old;
};

TEST_F(TextGrayscaleTest, TheTextTakesTheFilterOfItsOwnColour) {
    struct Case {
        const char* what;
        Color origin;
        ScreenTint::Filter filter;
        Color shown;
    };
    // Orange shows the grey weights: 0.299 * 1 + 0.587 * 0.5 + 0.114 * 0 = 0.5925 in all three
    // channels, with alpha 0.8 kept and no blend toward white. With screenColor 0 there is no
    // grey, only a blend: red with alpha 0 moved a quarter of the way to opaque blue gives (0.75,
    // 0, 0.25, 0.25).
    const Case cases[] = {
        {"white under a tint",
         Color::white(),
         {2, Color::white(), 0.5f, Color::white()},
         Color::white()},
        {"normal picture toward black",
         Color::white(),
         {0, Color::black(), 0.5f, Color::white()},
         Color(0.5f, 0.5f, 0.5f, 1)},
        {"orange under a tint",
         Color(1, 0.5f, 0, 0.8f),
         {1, Color::white(), 0.5f, Color::white()},
         Color(0.5925f, 0.5925f, 0.5925f, 0.8f)},
        {"blend includes alpha",
         Color(1, 0, 0, 0),
         {0, Color(0, 0, 1, 1), 0.25f, Color::white()},
         Color(0.75f, 0, 0.25f, 0.25f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        filter = c.filter;
        auto* g = SpawnWith<TextGrayscale>("grey_label");
        auto* text = g->GetComponent<engine::Text>();
        // Spawning has already filtered the label once. Setting the colour while the component is
        // off makes it the new original, which enabling then filters.
        g->SetEnabled(false);
        text->SetColor(c.origin);
        g->SetEnabled(true);
        Near(text->color(), c.shown);
        engine::DestroyImmediate(g->gameObject());
    }
}

TEST_F(TextGrayscaleTest, ShowingAnObjectAgainDoesNotBlendItFurther) {
    filter = ScreenTint::Filter{0, Color::black(), 0.5f, Color::white()};
    auto* g = SpawnWith<TextGrayscale>("grey_label");
    auto* text = g->GetComponent<engine::Text>();
    const Color once = text->color();
    // The label starts as FF8040: 128/255 is 0.50196 and 64/255 is 0.25098, and half of each is
    // expected here.
    Near(once, Color(0.5f, 0.2509804f, 0.1254902f, 1));
    for (int i = 0; i < 3; ++i) {
        g->gameObject()->SetActive(false);
        g->gameObject()->SetActive(true);
    }
    Near(text->color(), once);

    // A colour the game set meanwhile is the new one to filter.
    g->gameObject()->SetActive(false);
    text->SetColor(Color(0, 1, 0, 1));
    g->gameObject()->SetActive(true);
    Near(text->color(), Color(0, 0.5f, 0, 1));

    // Changing the tint refilters from the colour kept, not from the shown one.
    filter->screenColor = 1;
    g->UpdateColor();
    // Pure green weighs 0.587. Starting from the shown half green would give only 0.2935.
    Near(text->color(), Color(0.587f, 0.587f, 0.587f, 1));
}

TEST_F(TextGrayscaleTest, ASpritesOwnMaterialTakesTheScreenColour) {
    filter = ScreenTint::Filter{1, Color::white(), 0.5f, Color(1, 0.9f, 0.7f, 1)};
    auto* go = engine::GameObject::Create("Sprite");
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    sr->SetColor(Color(0.2f, 0.4f, 0.6f, 1));
    go->AddComponent<TextGrayscale>();
    // A sprite is tinted through its material, which must be its own: writing to a shared one
    // would recolour other sprites too.
    ASSERT_TRUE(sr->hasOwnMaterial());
    EXPECT_EQ(sr->material()->GetColor("_Color"), Color(1, 0.9f, 0.7f, 1));
    EXPECT_EQ(sr->color(), Color(0.2f, 0.4f, 0.6f, 1));  // its colour stays
}

TEST_F(TextGrayscaleTest, WithoutAFilterColoursStayAsTheyAre) {
    filter.reset();
    auto* g = SpawnWith<TextGrayscale>("grey_label");
    Near(g->GetComponent<engine::Text>()->color(), Color::FromRGBA(0xFF8040FF));
}

TEST_F(TextGrayscaleTest, DefaultGrayscaleLiftsTowardWhiteByTheBlend) {
    filter = ScreenTint::Filter{0, Color::white(), 0.5f, Color::white()};
    // 0.2 plus half of the remaining 0.8 is 0.6, and 1 has nothing left to gain.
    EXPECT_FLOAT_EQ(TextGrayscale::GetDefaultGrayscale(0.2f), 0.6f);
    EXPECT_FLOAT_EQ(TextGrayscale::GetDefaultGrayscale(1), 1);
}

}  // namespace
}  // namespace vosk
