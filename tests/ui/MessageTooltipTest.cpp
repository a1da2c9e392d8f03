// The tooltip: a tooltip shown again replaces its text and action, and closing runs the action
// once, which may chain the next tooltip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/ObjectListTweener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Text.h"
#include "ui/MessageTooltip.h"

namespace vosk {
namespace {

class MessageTooltipTest : public ::testing::Test {
protected:
    // The tooltip starts hidden with both texts in place and no tweener, so nothing ends it by
    // itself and the tests close it by calling CloseComplete.
    void SetUp() override {
        auto* go = engine::GameObject::Create("Tooltip");
        tip = go->AddComponent<MessageTooltip>();
        tip->messageText1 =
            engine::GameObject::Create("Shadow", &go->transform())->AddComponent<engine::Text>();
        tip->messageText2 =
            engine::GameObject::Create("Text", &go->transform())->AddComponent<engine::Text>();
        go->SetActive(false);
    }
    engine::Runtime rt;
    MessageTooltip* tip = nullptr;
    // Names of the actions in the order they ran; it shows both a missing run and a repeated one.
    std::vector<std::string> ran;
};

// The replaced action is dropped without being run: after the closing only "second" is in the
// list.
TEST_F(MessageTooltipTest, ShownAgainItReplacesTextAndAction) {
    tip->SetData("first", [this] { ran.push_back("first"); });
    EXPECT_TRUE(tip->gameObject()->activeSelf());
    tip->SetData("second", [this] { ran.push_back("second"); });
    EXPECT_EQ(tip->messageText1->text(), "second");
    EXPECT_EQ(tip->messageText2->text(), "second");
    tip->CloseComplete();
    EXPECT_FALSE(tip->gameObject()->activeSelf());
    EXPECT_EQ(ran, std::vector<std::string>{"second"});
    tip->CloseComplete();
    EXPECT_EQ(ran.size(), 1u) << "a second closing runs nothing again";
}

// The action calls SetData on the very tooltip that is closing. Hiding and letting go of the old
// action must therefore come before the action runs; done afterwards, they would hide "two" again
// or lose its action.
TEST_F(MessageTooltipTest, TheActionCanChainTheNextTooltip) {
    tip->SetData("one", [this] {
        ran.push_back("one");
        tip->SetData("two", [this] { ran.push_back("two"); });
    });
    tip->CloseComplete();
    EXPECT_TRUE(tip->gameObject()->activeSelf()) << "the next tooltip is up";
    EXPECT_EQ(tip->messageText2->text(), "two");
    tip->CloseComplete();
    EXPECT_EQ(ran, (std::vector<std::string>{"one", "two"}));
}

// Here nobody calls CloseComplete: the end of the tweener's last step has to bring about the
// closing and the action.
TEST_F(MessageTooltipTest, ItsStepsPlayThroughAndTheirEndClosesIt) {
    auto* go = engine::GameObject::Create("Animated");
    go->SetActive(false);
    auto* tweener = go->AddComponent<ObjectListTweener>();
    using Step = ObjectTweener::Data;
    // The steps last 0.25 s opening, 1 s moving to the origin and 0.25 s shrinking, 1.5 s in all.
    // The first one gives its own start scale, which must be on the object as soon as SetData
    // returns, before a frame could show it at full size.
    tweener->events = {Step{ObjectTweener::Type::SCALE, true, {0, 0, 1}, {1, 1, 1}, 0.25f},
                       Step{ObjectTweener::Type::MOVING, false, {}, {0, 0, 0}, 1.f},
                       Step{ObjectTweener::Type::SCALE, false, {}, {0, 0, 1}, 0.25f}};
    // This tooltip is given no texts, so SetData has to work with both of them unset.
    auto* animated = go->AddComponent<MessageTooltip>();
    animated->tweener = tweener;
    animated->SetData("Collect the wood", [this] { ran.push_back("done"); });
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(go->transform().localScale(), engine::Vector3(0, 0, 1)) << "opens from nothing";
    // One second falls inside the middle step, which spans 0.25 s to 1.25 s; the following 0.6 s
    // leads to 1.6 s, just past the end.
    rt.Run(1.f, 1.f / 60);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_TRUE(ran.empty());
    rt.Run(0.6f, 1.f / 60);
    EXPECT_FALSE(go->activeSelf()) << "the closing step's end hides it";
    EXPECT_EQ(ran, std::vector<std::string>{"done"});
    // Two more seconds would be enough for the steps to play again, so the count also shows that
    // they don't repeat.
    rt.Run(2.f, 1.f / 60);
    EXPECT_EQ(ran.size(), 1u);
}

}  // namespace
}  // namespace vosk
