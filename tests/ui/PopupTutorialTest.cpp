// The tutorial popup: a paused overlay whose pages move on as each tooltip closes, the frame over
// each page's element with the cover round it, and the game running again once it closes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudScene.h"
#include "foundation/TextManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/GameUIManager.h"
#include "ui/MessageTooltip.h"
#include "ui/PopupManager.h"
#include "ui/PopupTutorial.h"

namespace vosk {
namespace {

// Opens the tutorial popup in a full HUD scene and watches it from outside, frame by frame. The
// tests open the hint first and hand it its pages with SetData, which is when the game stops.
class PopupTutorialTest : public test::HudScene {
protected:
    PopupTutorial* OpenHint() {
        auto* hint = dynamic_cast<PopupTutorial*>(popups->Open("popupTutorial"));
        EXPECT_NE(hint, nullptr);
        return hint;
    }
    // Only the address is compared and the popup is never read through, so this can be asked about
    // a hint that has closed.
    bool Open(const Popup* popup) const {
        for (const auto& p : popups->currentPopups)
            if (p.get() == popup) return true;
        return false;
    }
    // An empty string stands for no tooltip, a hidden one or one without a text object, and Watch
    // leaves such frames out.
    static std::string Shown(PopupTutorial* hint) {
        MessageTooltip* tip = hint->message.get();
        if (!tip || !tip->gameObject()->activeSelf() || !tip->messageText2) return "";
        return tip->messageText2->text();
    }
    // The texts the tooltip showed, in turn, over `seconds` of frames.
    std::vector<std::string> Watch(PopupTutorial* hint, float seconds) {
        std::vector<std::string> seen;
        // The text is read before each step, so a page already up when the watch begins is caught.
        // A text is added only when it differs from the last one, so a page held for many frames
        // counts once, and so would two neighbouring pages with the same words.
        for (float t = 0; t < seconds; t += kDt) {
            std::string now = Shown(hint);
            if (!now.empty() && (seen.empty() || seen.back() != now)) seen.push_back(now);
            rt.Step(kDt);
        }
        return seen;
    }
    static engine::Rect WorldRect(engine::RectTransform* r) {
        engine::Vector3 c[4];
        r->GetWorldCorners(c);
        // Corner 0 gives the origin and corner 2, opposite it, gives the size, which holds for an
        // element that is not rotated.
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }
};

TEST_F(PopupTutorialTest, TheDragHintShowsItsPagesInTurnThenTheGameRunsAgain) {
    const std::vector<TutorialPageData>& pages = gm->GetBattleDragTutorialDatas();
    ASSERT_EQ(pages.size(), 3u) << "the scene's drag hint";
    // Set to true beforehand so that the false read after opening is the popup's doing, and the
    // true read at the end is its restoring.
    hud->panels().isPauseReady = true;
    PopupTutorial* hint = OpenHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hud->panels().isPauseReady) << "the option and back keys open nothing";
    hint->SetData(pages);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);

    std::vector<std::string> expected;
    for (const auto& page : pages) expected.push_back(TextManager::Get(page.message));
    // The time scale is 0 all this while, so the pages have to turn without game time passing. The
    // 15 seconds must outlast all three pages and the closing, since the next checks expect the
    // popup gone.
    EXPECT_EQ(Watch(hint, 15.f), expected);
    EXPECT_FALSE(Open(hint));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_TRUE(hud->panels().isPauseReady);
}

TEST_F(PopupTutorialTest, TheFrameTakesTheElementsPlaceAndSizeAndTheCoverTheScreen) {
    PopupTutorial* hint = OpenHint();
    ASSERT_NE(hint, nullptr);
    engine::GameObject* option = engine::FindObjectByPath("HUD/UITop/Option");
    ASSERT_NE(option, nullptr);
    hint->SetData({{"HUD/UITop/Option", "first_page"}, {"No/Such/Element", "second_page"}});
    Run(0.1f);
    auto* target = option->GetComponent<engine::RectTransform>();
    engine::Rect framed = WorldRect(hint->focusImage.get());
    engine::Rect element = WorldRect(target);
    EXPECT_NEAR(framed.x, element.x, 0.5f);
    EXPECT_NEAR(framed.y, element.y, 0.5f);
    EXPECT_NEAR(framed.width, element.width, 0.5f);
    EXPECT_NEAR(framed.height, element.height, 0.5f);

    engine::Rect cover = WorldRect(hint->coverImage.get());
    engine::Rect screen = WorldRect(hint->GetComponent<engine::RectTransform>());
    // The cover is a child of the frame, so it is carried along whenever the frame moves or
    // changes size. It has to be fitted to the screen again after the frame is placed.
    EXPECT_EQ(hint->coverImage->transform().parent(), &hint->focusImage->transform());
    EXPECT_NEAR(cover.x, screen.x, 0.5f);
    EXPECT_NEAR(cover.y, screen.y, 0.5f);
    EXPECT_NEAR(cover.width, screen.width, 0.5f);
    EXPECT_NEAR(cover.height, screen.height, 0.5f);

    // A page whose element is missing leaves the frame as it was and still says its text.
    hint->Next();
    Run(0.1f);
    EXPECT_EQ(Shown(hint), "second_page");
    engine::Rect kept = WorldRect(hint->focusImage.get());
    EXPECT_NEAR(kept.x, framed.x, 0.5f);
    EXPECT_NEAR(kept.y, framed.y, 0.5f);
}

TEST_F(PopupTutorialTest, TheGameRunsOnAtItsSpeedFromBefore) {
    // A speed other than 1 is set before the popup opens, so that a popup which simply put the
    // time scale back to 1 would fail at the end.
    engine::Time::SetTimeScale(2);
    PopupTutorial* hint = OpenHint();
    ASSERT_NE(hint, nullptr);
    hint->SetData({{"HUD/UITop/Option", "only_page"}});
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    Run(5.f);
    EXPECT_FALSE(Open(hint));
    EXPECT_EQ(engine::Time::timeScale(), 2.f);
}

TEST_F(PopupTutorialTest, NoPagesCloseItAtOnce) {
    PopupTutorial* hint = OpenHint();
    ASSERT_NE(hint, nullptr);
    hint->SetData({});
    // No frame is run between SetData and these checks: with an empty list the popup must already
    // be closing and the time scale must be 1 on return, or the game would stand still with
    // nothing to read.
    EXPECT_TRUE(hint->isClosing());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

}  // namespace
}  // namespace vosk
