// The colour, alpha and rect shortcuts on the engine's own sprite and UI classes.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/motion/Tweens.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"

using namespace engine;

// The five tweens last 0.2 s each and run side by side; 0.3 s of steps takes them past their ends,
// so the checks see final values.
TEST(TweenShortcuts, ReachSpritesAndUiElements) {
    Runtime rt;
    GameObject* sprite = GameObject::Create("Sprite");
    auto* sr = sprite->AddComponent<SpriteRenderer>();
    GameObject* ui = GameObject::Create("Panel");
    auto* rect = ui->AddComponent<RectTransform>();
    auto* group = ui->AddComponent<CanvasGroup>();
    GameObject* label = GameObject::Create("Label", &ui->transform());
    auto* text = label->AddComponent<Text>();
    GameObject* icon = GameObject::Create("Icon", &ui->transform());
    auto* image = icon->AddComponent<Image>();
    // Starting from red shows that Fade writes alpha alone: (1, 0, 0, 1) must end as (1, 0, 0, 0),
    // not white or black.
    image->SetColor(Color(1, 0, 0, 1));

    Tweens::Color(sr, Color(0, 1, 0, 0.5f), 0.2f);
    Tweens::Fade(image, 0.f, 0.2f);  // keeps red
    Tweens::Fade(text, 0.25f, 0.2f);
    Tweens::Fade(group, 0.f, 0.2f);
    Tweens::AnchorPos(rect, {30, -40}, 0.2f);
    rt.Run(0.3f, 0.05f);

    EXPECT_EQ(sr->color(), Color(0, 1, 0, 0.5f));
    EXPECT_EQ(image->color(), Color(1, 0, 0, 0));
    EXPECT_FLOAT_EQ(text->color().a, 0.25f);
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(30, -40));
}

TEST(TweenShortcuts, ScrollbarValueThroughGetterAndSetter) {
    Runtime rt;
    auto* bar = GameObject::Create("Bar")->AddComponent<Scrollbar>();
    bar->SetValue(1);
    bool done = false;
    // Uses the general getter and setter form, with the bar as target to tie the tween to it. The
    // lambdas copy the pointer, while done is captured by reference and so must outlive the run.
    Tweens::To([bar] { return bar->value(); }, [bar](float v) { bar->SetValue(v); }, 0.f, 1.f)
        .SetTarget(bar)
        .OnComplete([&] { done = true; });
    // One step or more past the 1 s duration, so the value has reached 0 and the completion
    // callback has run.
    rt.Run(1.1f, 0.05f);
    EXPECT_FLOAT_EQ(bar->value(), 0.f);
    EXPECT_TRUE(done);
}
