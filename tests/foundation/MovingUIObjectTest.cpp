/*
 * Drives two sliding panels of the side_panel template frame by frame and checks their positions
 * and active state. Right starts hidden and Top starts shown. A slide takes two frames here, and a
 * panel switches its own object off once it has slid out. A slide that is interrupted jumps to its
 * end instead of stopping halfway.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "foundation/MovingUIObject.h"

namespace vosk {
namespace {

using engine::Vector3;

class MovingUIObjectTest : public PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        root = Spawn("side_panel");
        right = root->transform().Find("Right")->gameObject()->GetComponent<MovingUIObject>();
        top = root->transform().Find("Top")->gameObject()->GetComponent<MovingUIObject>();
    }
    Vector3 At(MovingUIObject* m) { return m->transform().localPosition(); }
    engine::GameObject* root = nullptr;
    MovingUIObject* right = nullptr;
    MovingUIObject* top = nullptr;
};

TEST_F(MovingUIObjectTest, HiddenFromTheStartSlidesInAndOut) {
    EXPECT_TRUE(right->gameObject()->activeSelf());
    // The panel is still active right after the spawn; it goes to its hidden place and switches
    // off within the first frame.
    Frames(1);
    EXPECT_FALSE(right->gameObject()->activeSelf());
    EXPECT_EQ(At(right), Vector3(500, 0, 0));
    EXPECT_EQ(right->initPosition, Vector3(300, 0, 0));

    right->Show(true);
    EXPECT_TRUE(right->gameObject()->activeSelf());
    Frames(1);
    // Halfway in time OutQuad has covered 1 - 0.5 * 0.5 = 0.75 of the way, so 500 - 0.75 * 200 =
    // 350.
    EXPECT_EQ(At(right), Vector3(350, 0, 0));  // the facility's default ease, OutQuad
    right->Show(true);                         // already showing: the slide goes on
    Frames(1);
    EXPECT_EQ(At(right), Vector3(300, 0, 0));

    right->Show(false);
    Frames(1);
    // The same ease on the way out gives 300 + 0.75 * 200 = 450, and the object stays active until
    // the slide ends.
    EXPECT_EQ(At(right), Vector3(450, 0, 0));
    EXPECT_TRUE(right->gameObject()->activeSelf());
    Frames(1);
    EXPECT_EQ(At(right), Vector3(500, 0, 0));
    EXPECT_FALSE(right->gameObject()->activeSelf());
}

TEST_F(MovingUIObjectTest, ShownFromTheStartIgnoresAHideUntilShownOnce) {
    Frames(1);
    // Top has not been shown by a call yet, so this hide does nothing.
    top->Show(false);
    Frames(4);
    EXPECT_TRUE(top->gameObject()->activeSelf());
    EXPECT_EQ(At(top), Vector3(0, 400, 0));

    top->Show(true);
    Frames(2);
    top->Show(false);
    Frames(2);
    EXPECT_EQ(At(top), Vector3(0, 600, 0));
    EXPECT_FALSE(top->gameObject()->activeSelf());
}

TEST_F(MovingUIObjectTest, ASlideCutOffBySwitchingOffEndsWhereItWasGoing) {
    Frames(1);
    right->Show(true);
    Frames(1);
    // Switching off the parent cuts the slide at its first frame, and the panel is put at its
    // target at once.
    root->SetActive(false);
    EXPECT_EQ(At(right), Vector3(300, 0, 0));
    root->SetActive(true);
    // The extra frames would reveal a tween that was still running.
    Frames(4);
    EXPECT_EQ(At(right), Vector3(300, 0, 0));
    EXPECT_TRUE(right->gameObject()->activeInHierarchy());

    right->Show(false);
    Frames(1);
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(At(right), Vector3(500, 0, 0));
    // The interrupted hide also switched off the panel's own object, so switching the parent on
    // again does not bring it back.
    EXPECT_FALSE(right->gameObject()->activeSelf());
    Frames(4);
    EXPECT_EQ(At(right), Vector3(500, 0, 0));
}

}  // namespace
}  // namespace vosk
