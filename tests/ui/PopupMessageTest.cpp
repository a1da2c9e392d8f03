/*
 * Tests the message box through the real template: which buttons it shows, what answer a press
 * gives and what happens when the callback opens another popup. A test opens the box by way of the
 * manager, finds the instance as the current popup and then presses a button or closes it from the
 * manager. The answer arrives while the box is still on the stack; it leaves when its closing
 * animation ends, so checks on the stack follow a further 0.4 s run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopupFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/PopupMessage.h"

namespace vosk {
namespace {

using MessageBoxTest = RealPopups;

// One way to leave a box and the answer it must give; pressing yes is the one way to a true
// answer.
struct AnswerCase {
    const char* name;
    bool showButton;
    const char* press;  // "Yes", "No", "Close" or "Back"
    bool answer;
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name << ": " << (c.showButton ? "yes-or-no box" : "close-button box") << ", press "
        << c.press << ", answer " << (c.answer ? "yes" : "no");
}

class MessageAnswerTest : public RealPopups, public ::testing::WithParamInterface<AnswerCase> {};

// The callback runs once with the answer, while the box is still the top popup.
TEST_P(MessageAnswerTest, AnswersOnceWhileOnTop) {
    const AnswerCase& c = GetParam();
    std::vector<bool> answers;
    // Recorded inside the callback, since the state of the stack at that moment cannot be seen
    // afterwards.
    bool onTop = false;
    manager->Message("Sell the turret?", c.showButton, [&](bool yes) {
        answers.push_back(yes);
        onTop = manager->GetCurrentPopup() && manager->GetCurrentPopup()->name() == "message";
    });
    auto* box = dynamic_cast<PopupMessage*>(manager->GetCurrentPopup());
    ASSERT_NE(box, nullptr);
    Run(0.4f);  // opened

    std::string press = c.press;
    // closeButton refers to an object directly, while the yes and no buttons are components whose
    // object has to be fetched. "Back" leaves the pointer null and takes the ClosePopup path
    // below.
    engine::GameObject* button = press == "Yes"     ? box->yesButton->gameObject()
                                 : press == "No"    ? box->noButton->gameObject()
                                 : press == "Close" ? box->closeButton.get()
                                                    : nullptr;
    if (button) {
        ASSERT_TRUE(button->activeInHierarchy());
        ASSERT_TRUE(input.TapObject(button));
        input.TapObject(button);  // a second tap lands during the closing animation
    } else {
        manager->ClosePopup();
    }
    EXPECT_EQ(answers, std::vector<bool>{c.answer});
    EXPECT_TRUE(onTop);
    Run(0.4f);
    EXPECT_FALSE(manager->HasPopup());
    // Checked again after the closing has finished, so an answer sent by the second tap or by the
    // completion would be caught.
    EXPECT_EQ(answers.size(), 1u);
}

// Closing by the close button or the back key counts as "no", the same as pressing it.
INSTANTIATE_TEST_SUITE_P(Answers, MessageAnswerTest,
                         ::testing::Values(AnswerCase{"Yes", true, "Yes", true},
                                           AnswerCase{"No", true, "No", false},
                                           AnswerCase{"CloseButton", false, "Close", false},
                                           AnswerCase{"BackKey", true, "Back", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageBoxTest, ShowsTheTextAndTheButtonsOfItsKind) {
    manager->Message("Not enough coins");
    auto* box = dynamic_cast<PopupMessage*>(manager->GetCurrentPopup());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->messageLabel1->text(), "Not enough coins");
    // Both labels carry the message, so they have to be set together.
    EXPECT_EQ(box->messageLabel2->text(), "Not enough coins");
    EXPECT_TRUE(box->closeButton->activeSelf());
    EXPECT_FALSE(box->choiceButtons->activeSelf());
    box->ClickNo();
    Run(0.4f);

    // The same instance comes back from the pool as a question.
    manager->Message("Quit?", true, nullptr);
    // The earlier message left the close button on and the choice buttons off, so both must be set
    // anew at each opening, and the answer back to false.
    EXPECT_EQ(manager->GetCurrentPopup(), box);
    EXPECT_FALSE(box->closeButton->activeSelf());
    EXPECT_TRUE(box->choiceButtons->activeSelf());
    EXPECT_FALSE(box->isYes);
}

TEST_F(MessageBoxTest, APopupOpenedByTheCallbackGoesOnTopWhileTheBoxClosesBelow) {
    manager->Message("Buy it?", true, [&](bool) { manager->Message("Thanks"); });
    auto* first = dynamic_cast<PopupMessage*>(manager->GetCurrentPopup());
    Run(0.4f);
    first->ClickYes();
    // The callback has already put the second box on the stack while the first is still sliding
    // out, hence two. When the first completes it has to be taken from below the top, leaving
    // "Thanks".
    ASSERT_EQ(manager->GetPopupCount(), 2);
    EXPECT_NE(manager->GetCurrentPopup(), first);
    Run(0.4f);
    EXPECT_EQ(manager->GetPopupCount(), 1);
    EXPECT_EQ(dynamic_cast<PopupMessage*>(manager->GetCurrentPopup())->message, "Thanks");
}

}  // namespace
}  // namespace vosk
