// The loading overlay and the popups under real taps: a popup opened while the overlay is up
// can be answered; those that were open before it stay covered until it closes.
#include <gtest/gtest.h>

#include <string>

#include "platform/present/TestInput.h"
#include "ui/PopupFixture.h"
#include "ui/PopupMessage.h"

namespace vosk {
namespace {

class PopupOverlayTest : public RealPopups {
protected:
    /// A box with one close button; its answers are counted in `answers`.
    PopupMessage* Box(const std::string& text, int& answers) {
        manager->Message(text, [&answers](bool) { ++answers; });
        return dynamic_cast<PopupMessage*>(manager->GetCurrentPopup());
    }
    bool TapClose(PopupMessage* box) { return input.TapObject(box->closeButton.get()); }
};

TEST_F(PopupOverlayTest, ABoxOpenedOverTheOverlayTakesTheTap) {
    manager->Loading();
    int answers = 0;
    PopupMessage* box = Box("Could not connect.", answers);
    ASSERT_NE(box, nullptr);
    Run(0.5f);
    ASSERT_TRUE(TapClose(box));
    EXPECT_EQ(answers, 1) << "a failed fetch's question can be answered by touch";
    EXPECT_TRUE(manager->loadingObject->activeSelf()) << "the overlay stays for the retry";
}

TEST_F(PopupOverlayTest, PopupsOpenBeforeTheOverlayStayCoveredUntilItCloses) {
    int before = 0;
    PopupMessage* covered = Box("Upgrade the farm?", before);
    Run(0.5f);
    manager->Loading();
    ASSERT_TRUE(TapClose(covered));
    EXPECT_EQ(before, 0) << "the overlay takes the tap";

    int during = 0;
    PopupMessage* lifted = Box("Could not connect.", during);
    Run(0.5f);
    manager->CloseLoading();
    EXPECT_EQ(lifted->transform().parent(), &manager->popupTransform->transform())
        << "back among the popups";
    ASSERT_TRUE(TapClose(lifted));
    EXPECT_EQ(during, 1) << "still the top popup";
    Run(0.5f);
    ASSERT_TRUE(TapClose(covered));
    EXPECT_EQ(before, 1);
}

TEST_F(PopupOverlayTest, ALaterBoxOverTheOverlayLiesAboveTheEarlierOne) {
    manager->Loading();
    int first = 0, second = 0;
    PopupMessage* a = Box("First", first);
    PopupMessage* b = Box("Second", second);
    Run(0.5f);
    EXPECT_GT(b->transform().GetSiblingIndex(), a->transform().GetSiblingIndex());
    EXPECT_GT(a->transform().GetSiblingIndex(),
              manager->loadingObject->transform().GetSiblingIndex());
    ASSERT_TRUE(TapClose(b));  // both close buttons lie on the same spot
    EXPECT_EQ(second, 1);
    EXPECT_EQ(first, 0);
}

}  // namespace
}  // namespace vosk
