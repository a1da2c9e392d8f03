/// Base of every popup: a scene component made from a template under "Prefabs/Popup/", opened
/// and closed by the popup manager, pooled between openings. Open and Close play the show and
/// hide animations of the template's settings; a subclass that overrides Open or Close runs the
/// base first. A popup whose closing has started stays on top until its animation ends and
/// ignores further Close calls, so one opening gives at most one close action.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/motion/Ease.h"
#include "platform/motion/Tween.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace vosk {

/// Stored as its number in each popup's settings. ALPHA animates nothing, like NONE.
enum class PopupShowType { NONE = 0, MOVING = 1, SIZE = 2, ALPHA = 3 };

class Popup : public engine::Component {
public:
    /// The animated part; the popup's own object when unset.
    engine::Ref<engine::GameObject> tweenTransform;
    PopupShowType showType = PopupShowType::NONE;
    float showDuration = 0.3f;
    engine::Ease showEase = engine::Ease::Unset;
    /// MOVING: local start position; SIZE: start scale.
    engine::Vector2 showInitValue;
    PopupShowType hideType = PopupShowType::NONE;
    float hideDuration = 0.2f;
    engine::Ease hideEase = engine::Ease::Unset;
    /// MOVING: local end position; SIZE: end scale.
    engine::Vector2 hideCompleteValue;
    /// Effect sound on opening; empty for none.
    std::string openSoundEffectPath;

    bool init = false;
    /// Where a SIZE popup was opened from; its SIZE closing returns there.
    engine::Vector3 initPosition;

    virtual void Open(engine::Vector3 position);
    /// Refills the popup from the model; empty here.
    virtual void UpdatePopup();
    virtual void Close();
    virtual void CloseComplete();

    void Init();
    /// Runs Init when it has not run; the depth itself is not used.
    void SetDepth(int depth);

    /// Close has run since the last Open.
    bool isClosing() const { return closing_; }
    /// Closes without animation, for the manager's CloseAll: the popup's own close work runs,
    /// the manager then takes the popup off the stack itself.
    void CloseImmediately();

protected:
    engine::Transform& TweenTransform();
    /// The running close is the manager's CloseAll, which runs no close actions.
    bool closingImmediately() const { return immediate_; }

private:
    void KillTweens();
    bool closing_ = false;
    bool immediate_ = false;
    engine::Tween moveTween_, scaleTween_;
};

}  // namespace vosk
