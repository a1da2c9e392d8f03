// The tip carousel's page arithmetic and its page rows, and the main popup's own visibility.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/PopupMain.h"
#include "ui/PopupTip.h"
#include "ui/TipList.h"

namespace vosk {
namespace {

// PageAt is fed a scroll value from 0 to 1 and a page count, and must name the page whose dot
// lights up. The position is the value times the last page's index: 0.3 of five pages is 0.3 * 4 =
// 1.2, so page 1.
TEST(PopupTipTest, AScrollValueFocusesTheNearestPageHalvesToEven) {
    // The exact halves fix the rounding rule. With five pages 0.125 gives 0.5 and goes to 0, 0.375
    // gives 1.5 and goes to 2, and 0.625 gives 2.5 and goes back to 2. Rounding halves up would
    // break the first and the last of these. One page or none must give 0, whatever the value.
    struct Case {
        float value;
        int pages, dot;
    } cases[] = {{0.5f, 5, 2}, {0.125f, 5, 0}, {0.375f, 5, 2}, {0.625f, 5, 2},
                 {1.f, 5, 4},  {0.f, 5, 0},    {0.3f, 5, 1},   {0.7f, 2, 1},
                 {0.5f, 2, 0}, {0.9f, 1, 0},   {0.4f, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(PopupTip::PageAt(c.value, c.pages), c.dot) << c.value << " of " << c.pages;
}

TEST(PopupTipTest, APageScrollsToItsShareAndASinglePageStaysAtTheStart) {
    EXPECT_FLOAT_EQ(PopupTip::ValueOf(2, 5), 0.5f);
    EXPECT_FLOAT_EQ(PopupTip::ValueOf(4, 5), 1.f);
    EXPECT_FLOAT_EQ(PopupTip::ValueOf(0, 1), 0.f) << "no division by zero";
    // Going from a page to its scroll value and back must return the same page, or a carousel set
    // to a page would light another page's dot.
    for (int k = 0; k < 5; ++k) EXPECT_EQ(PopupTip::PageAt(PopupTip::ValueOf(k, 5), 5), k);
}

TEST(PopupTipTest, APageWithoutASecondPictureShowsOnlyTheFirst) {
    engine::Runtime rt;
    auto* row = engine::GameObject::Create("Tip")->AddComponent<TipItem>();
    auto image = [&](const char* name) {
        auto* go = engine::GameObject::Create(name);
        go->transform().SetParent(&row->transform(), false);
        return go->AddComponent<engine::Image>();
    };
    row->tipImage1 = image("One");
    row->tipImage2 = image("Two");
    engine::SpritePtr sprite = engine::Sprite::Load("Graphics/Item/bread");
    ASSERT_NE(sprite, nullptr);
    // The row is first filled with both pictures, so the second image is known to be on before the
    // one-picture data has to hide it.
    TipData both{0, sprite, sprite, ""};
    row->SetData(both);
    EXPECT_TRUE(row->tipImage2->gameObject()->activeSelf());
    TipData first{1, sprite, nullptr, ""};
    row->SetData(first);
    EXPECT_TRUE(row->tipImage1->gameObject()->activeSelf());
    EXPECT_EQ(row->tipImage1->sprite(), sprite);
    EXPECT_FALSE(row->tipImage2->gameObject()->activeSelf()) << "a reused row hides it";
}

TEST(PopupMainTest, ItKnowsWhetherItIsSwitchedOff) {
    engine::Runtime rt;
    auto* go = engine::GameObject::Create("Main");
    auto* main = go->AddComponent<PopupMain>();
    EXPECT_FALSE(main->disabled);
    go->SetActive(false);
    EXPECT_TRUE(main->disabled);
    go->SetActive(true);
    EXPECT_FALSE(main->disabled);
}

}  // namespace
}  // namespace vosk
