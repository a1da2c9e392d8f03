/// The cut scene popup ("cut_scene"): one tall strip of `cutScenes` scrolls by itself from its
/// top (scroll value 1) to its bottom (0); holding the view stops it, holding the arrow changes
/// the speed, the skip button ends it. Its end fades the screen to black, closes the popup,
/// fades back in and goes on: the title again in the title scene, the next tutorial step while
/// a tutorial runs, and the scene's music. Main thread only.
#pragma once
#include <vector>

#include "platform/core/Object.h"
#include "ui/Popup.h"

namespace engine {
class Button;
class GameObject;
class Scrollbar;
}  // namespace engine

namespace vosk {

class CheckScrollDragging;

class PopupCutScene : public Popup {
public:
    // --- Settings -------------------------------------------------------------------------------
    /// One strip per cut scene index.
    std::vector<engine::Ref<engine::GameObject>> cutScenes;
    /// The view's scroll position: 1 at the strip's top, 0 at its bottom.
    engine::Ref<engine::Scrollbar> scrollBar;
    /// Shown while the strip still scrolls.
    engine::Ref<engine::GameObject> scrollArrow;
    /// Scroll-bar units per second, and the same while the arrow is held.
    float autoScrollSpeed = 1;
    float pressScrollSpeed = 0.05f;
    /// The pointer flag of the scroll area: held, the strip stands still.
    engine::Ref<CheckScrollDragging> scroll;
    /// Wired to Skip.
    engine::Ref<engine::Button> skipButton;

    // --- State ----------------------------------------------------------------------------------
    /// The closing fade has begun: it is started once.
    bool isClose = false;
    bool isPressArrow = false;

    /// Shows strip `idx` from its top; the other strips are hidden.
    virtual void SetData(int idx);
    float GetScrollValue() const;
    /// The skip button: the closing fade at once, unless it runs already.
    void Skip();
    /// The arrow button's press and release.
    void PressArrow();
    void ReleaseArrow();
    /// Also the back key's: nothing before the strip has reached its bottom.
    void Close() override;
    /// The end of the closing fade.
    void ActuallyClose();

    void Awake() override;
    void Update() override;

private:
    void SetScrollValue(float value);
    void FitContent(engine::GameObject& strip);
    void StartClosing();
};

}  // namespace vosk
