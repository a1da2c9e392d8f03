// The text marker: both texts, the hidden first text of an empty message, its size taken from
// its frame after the frame's layout, following the target, and the optional lifetime.
#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/MarkerFixture.h"
#include "ui/MessageIndicator.h"

namespace vosk {
namespace {

// Builds the marker by hand, hidden, with a frame and both texts wired in, so whatever the tests
// see on it afterwards comes from SetData and the frames that follow.
class MessageIndicatorTest : public test::MarkerFixture {
protected:
    void SetUp() override {
        MarkerFixture::SetUp();
        marker = MakeMarker<MessageIndicator>("message");
        // Hidden first, so that a visible marker later proves SetData switched it on.
        marker->gameObject()->SetActive(false);
        auto* frame = engine::GameObject::Create("Frame", &marker->transform());
        // The marker itself gets no size here; the 180 x 48 of this frame is what its size is
        // compared with later.
        frame->AddComponent<engine::RectTransform>()->SetSizeDelta({180, 48});
        marker->textFrame = frame->AddComponent<engine::Image>();
        marker->messageText1 =
            engine::GameObject::Create("Shadow", &frame->transform())->AddComponent<engine::Text>();
        marker->messageText2 =
            engine::GameObject::Create("Text", &frame->transform())->AddComponent<engine::Text>();
    }
    MessageIndicator* marker = nullptr;
};

TEST_F(MessageIndicatorTest, ShowsTheMessageFollowsItsTargetAndClosesAfterItsDuration) {
    marker->SetData("Over here", to, nullptr, 1.5f);
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    EXPECT_EQ(marker->messageText1->text(), "Over here");
    EXPECT_EQ(marker->messageText2->text(), "Over here");
    EXPECT_EQ(marker->transform().GetSiblingIndex(), ui->transform().childCount() - 1);
    // Size and position are read only after a frame has run, and the target's later move needs one
    // more frame to show too.
    Run(kDt);
    EXPECT_EQ(marker->size, engine::Vector2(180, 48)) << "sized by its frame";
    EXPECT_NEAR(At(marker).x, 150, 1e-3);
    EXPECT_NEAR(At(marker).y, 400, 1e-3);
    to->SetLocalPosition({0, 100, 0});
    Run(kDt);
    EXPECT_NEAR(At(marker).y, 100, 1e-3) << "follows";
    // Two frames have passed already, so this reaches about 1.23 s of the 1.5 s lifetime; the next
    // 0.4 s takes it to about 1.63 s, past the end.
    Run(1.2f);
    EXPECT_TRUE(marker->gameObject()->activeSelf());
    Run(0.4f);
    EXPECT_FALSE(marker->gameObject()->activeSelf());
}

TEST_F(MessageIndicatorTest, AnEmptyMessageHidesTheFirstTextUntilAMessageComes) {
    marker->SetData("", to, nullptr, 0);
    EXPECT_FALSE(marker->messageText1->gameObject()->activeSelf());
    marker->SetData("Again", to, nullptr, 0);
    EXPECT_TRUE(marker->messageText1->gameObject()->activeSelf());
    Run(3);
    EXPECT_TRUE(marker->gameObject()->activeSelf()) << "no duration, no lifetime";
}

TEST_F(MessageIndicatorTest, ATargetPathIsLookedUpAtTheCall) {
    // The path names the fixture's "to" point under the UI object, so the marker must land at the
    // same x of 150 as with a direct target.
    marker->SetData("Here", "UI/to", nullptr);
    Run(kDt);
    EXPECT_NEAR(At(marker).x, 150, 1e-3);
    // The marker is still up from the call before, so finding it inactive right after this one
    // shows that the failed lookup closed it, without waiting for a frame.
    marker->SetData("Nowhere", "UI/missing", nullptr);
    EXPECT_FALSE(marker->gameObject()->activeSelf()) << "a path naming nothing closes it";
}

}  // namespace
}  // namespace vosk
