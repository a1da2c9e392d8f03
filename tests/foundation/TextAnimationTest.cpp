/*
 * Steps an engine runtime by hand through the text coroutines, so each check falls at a known time
 * and waits on no clock. Each test puts a label and a plain component on one object. The component
 * runs the coroutine, the runtime moves it on, and the label's text is read back between steps.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "foundation/TextAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Text.h"

namespace vosk {
namespace {

struct Recorder : engine::Component {};

TEST(TextAnimationTest, NumberCountsUpInSteps) {
    engine::Runtime rt;
    auto* go = engine::GameObject::Create("Label");
    auto* label = go->AddComponent<engine::Text>();
    auto* owner = go->AddComponent<Recorder>();
    owner->StartCoroutine(TextAnimation::TextNumberAni(label, 1.f, 0.25f, 1000));
    std::vector<std::string> seen;
    for (int i = 0; i < 80; ++i) {
        rt.Step(1.f / 60);
        // Keeps a text only when it differs from the last, so 80 steps (about 1.33 s) shrink to
        // the values shown. The list opens with the empty text because the first 250 comes after a
        // wait.
        if (seen.empty() || seen.back() != label->text()) seen.push_back(label->text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", "250", "500", "750", "1,000"}));
}

TEST(TextAnimationTest, SmallTargetShowsDigitsAndBadTimesEnd) {
    engine::Runtime rt;
    auto* go = engine::GameObject::Create("Label");
    auto* label = go->AddComponent<engine::Text>();
    auto* owner = go->AddComponent<Recorder>();
    owner->StartCoroutine(TextAnimation::TextNumberAni(label, 1.f, 0.25f, 3));
    int changes = 0;
    for (int i = 0; i < 80; ++i) {
        std::string before = label->text();
        rt.Step(1.f / 60);
        if (label->text() != before) {
            ++changes;
            // At 0.75 a step the exact values are left open: one digit is enough.
            ASSERT_EQ(label->text().size(), 1u);
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(label->text()[0])));
        }
    }
    EXPECT_GE(changes, 1);
    // A zero step would loop for ever; it ends instead.
    engine::Coroutine c = owner->StartCoroutine(TextAnimation::TextNumberAni(label, 1.f, 0.f, 10));
    rt.Step(1.f / 60);
    rt.Step(1.f / 60);
    EXPECT_FALSE(rt.routines().IsRunning(c));
}

TEST(TextAnimationTest, LinesAppearOneByOne) {
    engine::Runtime rt;
    auto* go = engine::GameObject::Create("Label");
    auto* label = go->AddComponent<engine::Text>();
    auto* owner = go->AddComponent<Recorder>();
    owner->StartCoroutine(TextAnimation::TextLineAni(label, 0.5f, "one\ntwo"));
    // Nothing has been stepped yet: starting the coroutine runs it to its first wait. The second
    // line needs 0.5 s, which the 0.6 s run passes.
    EXPECT_EQ(label->text(), "one\n");
    rt.Run(0.6f, 0.05f);
    EXPECT_EQ(label->text(), "one\ntwo\n");
}

}  // namespace
}  // namespace vosk
