/*
 * Drives the popups of the whole running game with synthetic taps and saves the drawn frames as
 * pictures. The manager is the one the title scene brought up, so a test opens a box through it,
 * runs the game long enough for the opening animation, asks where a button sits on the screen and
 * taps that point. Callbacks count into locals of the test, which shows both that an answer
 * arrived and that it arrived once. The overlay test relies on order: what was open before the
 * overlay is blocked, what opens after it is not.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/Prefs.h"
#include "platform/input/Input.h"
#include "platform/present/TestInput.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "platform/ui/Button.h"
#include "ui/InGameFixture.h"
#include "ui/PopupDialogue.h"
#include "ui/PopupManager.h"
#include "ui/PopupMessage.h"

namespace vosk {
namespace {

// The running game from its title scene, drawn off-screen.
class PopupInGameTest : public test::InGameTest {
protected:
    PopupInGameTest() : InGameTest("vosk_popup") {}

    // Built from the base fixture's runtime, which the language constructs before this member.
    engine::TestInput input{rt};
};

TEST_F(PopupInGameTest, TappingYesOnTheScreenAnswersTheBox) {
    PopupManager* manager = PopupManager::Instance();
    ASSERT_NE(manager->popupTransform.get(), nullptr)
        << "the title scene's manager comes from its template";
    // Two counters rather than one flag, so a double answer or an answer of the wrong kind both
    // show up.
    int yes = 0, no = 0;
    manager->Message("Leave the town unguarded?", true,
                     [&](bool confirm) { ++(confirm ? yes : no); });
    auto* box = dynamic_cast<PopupMessage*>(manager->GetCurrentPopup());
    ASSERT_NE(box, nullptr);
    rt.Run(0.5f);

    engine::GameObject* yesButton = box->yesButton->gameObject();
    auto centre = engine::TestInput::ScreenCenterOf(yesButton);
    ASSERT_TRUE(centre.has_value());
    // Rows of the frame run opposite to the tap point's y, so the row read below is height - 1 -
    // y; in a frame 1136 rows high, y 300 reads row 835. The 90 pixels to the left step off the
    // label onto the button's own colour.
    engine::Texture2D frame = Capture("popup_message.png");
    ASSERT_GT(frame.width(), 0);
    // The yes button is drawn where it can be tapped: green beside its label.
    engine::Color c = frame.GetPixel(static_cast<int>(centre->x) - 90,
                                     frame.height() - 1 - static_cast<int>(centre->y));
    EXPECT_GT(c.g, c.r);
    EXPECT_GT(c.g, c.b);

    input.Tap(*centre);
    EXPECT_EQ(yes, 1);
    EXPECT_EQ(no, 0);
    rt.Run(0.5f);
    EXPECT_FALSE(manager->HasPopup());
}

TEST_F(PopupInGameTest, ABoxOpenedWhileTheOverlayShowsIsAnsweredByTouch) {
    PopupManager* manager = PopupManager::Instance();
    int earlier = 0, yes = 0;
    manager->Message("Opened before the wait", true, [&](bool) { ++earlier; });
    auto* before = dynamic_cast<PopupMessage*>(manager->GetCurrentPopup());
    ASSERT_NE(before, nullptr);
    rt.Run(0.5f);
    auto beforeYes = engine::TestInput::ScreenCenterOf(before->yesButton->gameObject());
    ASSERT_TRUE(beforeYes.has_value());

    // The first box stays open underneath; its button's point was measured beforehand and is
    // tapped again now and after the overlay has gone.
    manager->Loading();  // a time fetch starts
    rt.Run(0.2f);
    input.Tap(*beforeYes);
    EXPECT_EQ(earlier, 0) << "the overlay covers what was open before it";

    manager->Message("Connection failed. Try again?", true, [&](bool ok) { yes += ok; });
    auto* box = dynamic_cast<PopupMessage*>(manager->GetCurrentPopup());
    ASSERT_NE(box, nullptr);
    // The first box is still in use, so the second message has to come from another instance.
    ASSERT_NE(box, before);
    rt.Run(0.5f);
    Capture("popup_over_loading.png");
    auto centre = engine::TestInput::ScreenCenterOf(box->yesButton->gameObject());
    ASSERT_TRUE(centre.has_value());
    input.Tap(*centre);
    EXPECT_EQ(yes, 1) << "the box above the overlay takes the tap";
    // Answering the box does not end the wait; that takes the CloseLoading call below.
    EXPECT_TRUE(manager->isLoading);
    manager->CloseLoading();
    rt.Run(0.5f);
    input.Tap(*beforeYes);
    EXPECT_EQ(earlier, 1) << "with the overlay gone the first box answers again";
}

TEST_F(PopupInGameTest, NoticeDialogueAndOverlayDraw) {
    PopupManager* manager = PopupManager::Instance();
    auto* dialogue = dynamic_cast<PopupDialogue*>(manager->Open("dialogue"));
    ASSERT_NE(dialogue, nullptr);
    PopupDialogue::Data row;
    row.leftCharacter = 1;
    row.rightCharacter = 2;
    row.focus = PopupDialogue::Focus::LEFT;
    row.name = "Leader";
    row.message = "Zombies are coming from the east. Build a barricade before night falls!";
    dialogue->SetData(std::vector<PopupDialogue::Data>{row});
    // Five seconds let the line finish appearing, which isTextComplete confirms afterwards.
    rt.Run(5.f);
    Capture("popup_dialogue.png");
    EXPECT_TRUE(dialogue->isTextComplete);
    manager->CloseAll();

    manager->MessageDialogue("Not enough wood.");
    manager->SimpleMessage("Saved");
    rt.Run(1.f);
    Capture("popup_notice.png");
    manager->CloseAll();
    manager->Loading();
    rt.Run(0.6f);
    Capture("popup_loading.png");
    EXPECT_TRUE(manager->loadingObject->activeSelf());
    manager->CloseLoading();
    // No frame runs after CloseLoading, so the overlay has to go off within the call itself.
    EXPECT_FALSE(manager->loadingObject->activeSelf());
}

}  // namespace
}  // namespace vosk
