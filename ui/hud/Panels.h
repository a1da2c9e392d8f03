/// The display's part for what covers the screen: the four edge panels sliding in and out, the
/// screen fades, the white flash, the loading mark and the title screen with its tap. It also
/// holds the option key's permission, which the top panel's slide decides. Main thread only.
#pragma once
#include <functional>

#include "game/SceneView.h"
#include "platform/core/Object.h"

namespace engine {
class CanvasGroup;
class Component;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

namespace vosk {

class PlayerBar;

class Panels {
public:
    /// `host` keeps the fades' completions from running on a destroyed display; the bar shows
    /// the marks the left panel carries.
    Panels(engine::Component& host, PlayerBar& bar) : host_(host), bar_(bar) {}
    Panels(const Panels&) = delete;

    /// Slides one panel in or out over `uiTweenDuration`; a later slide of the same panel ends
    /// last and decides where it stays.
    void ShowUI(UIPosition position, bool show);
    /// Every panel in.
    void ShowUI();
    /// The option key off, then every panel out.
    void HideUI();
    /// To black (`out`) or from black over `fadeDuration`, then `completeAction`; at once
    /// without a fade image. After a fade out the shade stays on, except on the title.
    void Fade(bool out, std::function<void()> completeAction);
    /// A white flash fading out over half a second.
    void Blink();
    void ShowLoading(bool show);
    void ShowTitle();
    void CloseTitle();
    /// The title tap: the sign-in online, else the stored record at once; then on to the town.
    /// Only the first tap acts.
    void ClickTitle();
    /// Fades the title out and changes to the town.
    void GoTitleToTown();
    engine::RectTransform* Panel(UIPosition position) const;

    // --- Settings -----------------------------------------------------------------------------
    /// Each is shown at anchored position (0, 0) and hidden `uiMoveScale` off its edge.
    engine::Ref<engine::RectTransform> uiTop, uiBottom, uiRight, uiLeft;
    float uiTweenDuration = 0.5f;
    static constexpr float uiMoveScale = 400;
    engine::Ref<engine::Image> fadeImage;
    engine::Ref<engine::Image> shadeImage;
    float fadeDuration = 0.5f;
    engine::Ref<engine::Image> blinkImage;
    engine::Ref<engine::GameObject> loadingObj;
    engine::Ref<engine::GameObject> titleObj;
    engine::Ref<engine::Image> titleImage;
    engine::Ref<engine::CanvasGroup> titleGroup;

    // --- State --------------------------------------------------------------------------------
    /// The option key's permission: the option key, the back key and the application pause
    /// open nothing while it is false.
    bool isPauseReady = false;
    /// The title tap was taken.
    bool isClickTitle = false;

private:
    engine::Component& host_;
    PlayerBar& bar_;
};

}  // namespace vosk
