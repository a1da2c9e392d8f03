// The panels, fades and title part on its own: one fade piece for both directions, the slides
// to each edge and the option key's permission the top panel decides.
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/Image.h"
#include "ui/hud/HudParts.h"

namespace vosk::test {
namespace {

// Starts fades and slides on the parts' own panels, advances simulated time with Run, and reads
// alpha, position and active flags between the steps. Fade takes its direction as a flag and an
// action for its end, while HideUI and ShowUI move the four edge panels by `uiMoveScale` and back.
// ShowUI also decides `isPauseReady`, which the slide test therefore sets itself before checking
// it.
class PanelsTest : public HudPartsTest {
protected:
    Panels& panels() { return parts().panels; }
};

TEST_F(PanelsTest, OneFadeGoesEitherWayAndRunsItsActionOnceAtTheEnd) {
    auto* fade = Make<engine::Image>("Fade");
    auto* shade = Make<engine::Image>("Shade");
    shade->gameObject()->SetActive(false);
    panels().fadeImage = fade;
    panels().shadeImage = shade;
    struct {
        bool out;
        float from, to;
        bool imageAfter;
    } cases[] = {{true, 0, 1, true}, {false, 1, 0, false}};
    for (const auto& c : cases) {
        // Switched off before each direction, so the active check after Fade proves that Fade
        // itself switches the image on.
        fade->gameObject()->SetActive(false);
        int done = 0;
        panels().Fade(c.out, [&] { ++done; });
        EXPECT_TRUE(fade->gameObject()->activeSelf()) << c.out;
        EXPECT_FLOAT_EQ(fade->color().a, c.from) << c.out;
        // Halfway through, the action must still be waiting: run too early, it would change the
        // scene behind a half-faded image.
        Run(panels().fadeDuration * 0.5f);
        EXPECT_EQ(done, 0) << c.out;
        // The extra 0.1 s covers the rounding to whole 1/60 s frames, so the end of the tween
        // falls within this run. Afterwards the fade to black keeps its image on at alpha 1, while
        // the fade from black switches it off at alpha 0.
        Run(panels().fadeDuration * 0.5f + 0.1f);
        EXPECT_EQ(done, 1) << c.out;
        EXPECT_FLOAT_EQ(fade->color().a, c.to) << c.out;
        EXPECT_EQ(fade->gameObject()->activeSelf(), c.imageAfter) << c.out;
    }
    EXPECT_TRUE(shade->gameObject()->activeSelf()) << "the fade to black leaves the shade on";
}

TEST_F(PanelsTest, WithoutAFadeImageTheSceneChangeGoesOnAtOnce) {
    for (bool out : {true, false}) {
        int done = 0;
        panels().Fade(out, [&] { ++done; });
        EXPECT_EQ(done, 1) << out;
    }
    panels().Fade(true, {});  // no action: nothing to run
}

TEST_F(PanelsTest, EachPanelSlidesOffItsOwnEdgeAndBack) {
    // Each row ties a position to its panel and the offset it hides at. The vertical axis points
    // up, so the top panel leaves to (0, d) and the bottom one to (0, -d).
    constexpr float d = Panels::uiMoveScale;
    struct {
        UIPosition position;
        engine::Ref<engine::RectTransform> Panels::*panel;
        engine::Vector2 hidden;
    } cases[] = {{UIPosition::TOP, &Panels::uiTop, {0, d}},
                 {UIPosition::BOTTOM, &Panels::uiBottom, {0, -d}},
                 {UIPosition::RIGHT, &Panels::uiRight, {d, 0}},
                 {UIPosition::LEFT, &Panels::uiLeft, {-d, 0}}};
    for (const auto& c : cases) {
        auto* rect = Make(std::to_string(static_cast<int>(c.position)))
                         ->GetComponent<engine::RectTransform>();
        panels().*c.panel = rect;
    }
    panels().HideUI();
    Run(panels().uiTweenDuration + 0.1f);
    for (const auto& c : cases) {
        engine::Vector2 at = (panels().*c.panel)->anchoredPosition();
        EXPECT_NEAR(at.x, c.hidden.x, 0.01f) << static_cast<int>(c.position);
        EXPECT_NEAR(at.y, c.hidden.y, 0.01f) << static_cast<int>(c.position);
    }
    // Cleared by hand so that both outcomes show: the call for NONE has to leave it false, and the
    // plain ShowUI() has to turn it true.
    panels().isPauseReady = false;
    panels().ShowUI(UIPosition::NONE, true);
    EXPECT_FALSE(panels().isPauseReady) << "no panel: nothing decided";
    panels().ShowUI();
    EXPECT_TRUE(panels().isPauseReady) << "without a scene change under way the key is free";
    Run(panels().uiTweenDuration + 0.1f);
    for (const auto& c : cases) {
        engine::Vector2 at = (panels().*c.panel)->anchoredPosition();
        EXPECT_NEAR(at.x, 0, 0.01f) << static_cast<int>(c.position);
        EXPECT_NEAR(at.y, 0, 0.01f) << static_cast<int>(c.position);
    }
}

}  // namespace
}  // namespace vosk::test
