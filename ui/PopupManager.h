/// The one popup service, kept alive across scene loads: opens popups by template name from a
/// pool ("Prefabs/Popup/" + name) onto a stack whose first element is the top popup, refreshes
/// and closes them, and carries the loading overlay, the toast line and the message helpers.
/// Main thread only.
///
/// Sections: stack (Open, Close*, Update*); message helpers; toast; loading overlay.
#pragma once
#include <string>
#include <vector>

#include "foundation/ObjectPooler.h"
#include "foundation/Singleton.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "ui/Popup.h"
#include "ui/PopupMessage.h"

namespace engine {
class Camera;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace vosk {

class PopupManager : public Singleton<PopupManager> {
public:
    static constexpr const char* POPUP_PATH = "Prefabs/Popup/";

    ObjectPooler<Popup> popupPooler{POPUP_PATH};
    /// Open popups; element 0 is the top.
    std::vector<engine::Ref<Popup>> currentPopups;
    /// Parent of ordinary popups (the manager's own object when unset).
    engine::Ref<engine::GameObject> popupTransform;
    /// Parent of the popups named in `transformTopPopups`, drawn above the others.
    engine::Ref<engine::GameObject> popupTransformTop;
    std::vector<std::string> transformTopPopups;
    engine::Ref<engine::Camera> popupCamera;
    float defaultDepth = 0;
    /// Reference transform of the UI; world-following markers go just below it.
    engine::Ref<engine::GameObject> uiTransform;
    engine::Ref<engine::GameObject> loadingObject;
    /// The toast: both show the text, the first one's object is shown and hidden.
    engine::Ref<engine::Text> simpleMessageLabel1, simpleMessageLabel2;
    float simpleMessageDuration = 2;

    /// Redraws the open popups on every language change, until destroyed.
    void Awake() override;
    void OnDestroy() override;
    void Init() {}
    void AllDisableEvent() {}

    // ---- stack ----

    /// The popup of that template on top of the stack, for the caller's SetData; null (logged)
    /// when the template is missing or is no popup.
    virtual Popup* Open(const std::string& name);
    /// The same, opening from `startPos` (its position relative to the manager, z 0).
    Popup* Open(const std::string& name, engine::Transform* startPos);
    Popup* GetCurrentPopup() const;
    virtual bool HasPopup();
    int GetPopupCount() const;
    /// UpdatePopup of every open popup, top first.
    virtual void UpdateAllPopup();
    void UpdateCurrentPopup();
    /// Starts closing the top popup (the back key); false when none is open.
    virtual bool ClosePopup();
    /// Called by a popup when its closing animation has ended.
    void CloseComplete(Popup* popup);
    /// Called by a popup when its opening animation has ended; nothing to do.
    void OpenComplete(Popup* popup);
    /// Closes every open popup at once: no animations, but each popup's own close work runs
    /// (an open yes/no box answers no).
    void CloseAll();
    /// In the town (when its manager exists): pauses the town camera's touch pan while a popup
    /// is open and lets it resume when none is (TownManager::PausePan). Elsewhere nothing.
    void ActiveEvent();
    void SetDepth(float depth);
    void SetDefaultDepth();
    /// Destroys one pooled "stage_select".
    void RemoveStageSelect();

    // ---- message helpers (texts are looked up by the caller) ----

    /// A box with the close button and no callback.
    void Message(const std::string& msg);
    /// A box with the close button; the callback gets false when it closes.
    void Message(const std::string& msg, PopupMessage::MessageCallback callback);
    /// With `showButton` the box asks yes or no.
    virtual void Message(const std::string& msg, bool showButton,
                         PopupMessage::MessageCallback callback);
    /// The notice: `message` typed out in "dialogue_bottom".
    void MessageDialogue(const std::string& message);

    // ---- toast ----

    void SimpleMessage(const std::string& msg);
    void SimpleMessage(const std::string& msg, engine::Vector3 pos);
    /// `pos` and `color` are not used. A new toast restarts the timer for its own text.
    void SimpleMessage(const std::string& msg, engine::Vector3 pos, engine::Color color,
                       float duration);

    // ---- loading overlay ----

    /// Shows the overlay. Calls are counted: it stays until as many CloseLoading calls came.
    /// A popup opened while it is shown lies above it, so it still takes taps.
    virtual void Loading();
    virtual void CloseLoading();
    /// The overlay is shown.
    bool isLoading = false;

private:
    engine::Transform* ParentFor(const std::string& name);
    void Prune();
    bool IsOpen(const Popup* popup) const;
    void PlaceAboveOverlay(Popup* popup);
    /// Popups opened while the loading overlay was up, placed above it until it closes.
    std::vector<engine::Ref<Popup>> aboveOverlay_;
    engine::Routine HideSimpleMessage(float duration);
    engine::Coroutine simpleMessageRoutine_;
    int loadingCount_ = 0;
    int languageListener_ = 0;
};

}  // namespace vosk
