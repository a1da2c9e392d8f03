/*
 * Runs a popup's opening and closing as tweens on its animated part and tells the popup manager
 * when each has ended. Open clears the closing flags, plays the show tweens and reports
 * OpenComplete. Close sets the flag, plays the hide tweens and ends in CloseComplete. Both kill
 * the tweens still running before they start their own. CloseImmediately goes through the same
 * Close, which then returns before it makes a tween.
 */
#include "ui/Popup.h"

#include "foundation/SoundManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/motion/Tweens.h"
#include "ui/PopupManager.h"

namespace vosk {

namespace {
// Popups animate on real time: the pause and tutorial popups open and close around a time
// scale of 0, and a popup that froze half-way would block the screen.
constexpr bool kIgnoreTimeScale = true;
}  // namespace

engine::Transform& Popup::TweenTransform() {
    if (engine::GameObject* go = tweenTransform.get()) return go->transform();
    return transform();
}

void Popup::Init() {
    init = true;
    if (!tweenTransform) tweenTransform = gameObject();
}

void Popup::SetDepth(int) {
    if (!init) Init();
}

void Popup::KillTweens() {
    moveTween_.Kill();
    scaleTween_.Kill();
}

void Popup::Open(engine::Vector3 position) {
    if (!init) Init();
    KillTweens();  // a closing cut short by CloseAll must not finish on this opening
    closing_ = false;
    immediate_ = false;
    if (!openSoundEffectPath.empty()) SoundManager::Instance()->PlayEffect(openSoundEffectPath);

    engine::Transform& tr = TweenTransform();
    // The tween can outlast the popup, so the callback holds a Ref and checks it instead of using
    // a bare this.
    auto opened = [self = engine::Ref<Popup>(this)] {
        if (Popup* p = self.get(); p && PopupManager::HasInstance())
            PopupManager::Instance()->OpenComplete(p);
    };
    switch (showType) {
        // The popup is put at `position` while the animated part moves to local zero. When the
        // part is the popup itself, it travels from `position` to zero as it grows, for example
        // from scale 0.2 to 1 with a showInitValue of (0.2, 0.2).
        case PopupShowType::SIZE:
            transform().SetLocalPosition(position);
            initPosition = position;
            moveTween_ = engine::Tweens::LocalMove(tr, engine::Vector3::zero(), showDuration)
                             .SetEase(showEase)
                             .SetUpdate(kIgnoreTimeScale);
            tr.SetLocalScale({showInitValue.x, showInitValue.y, 0});
            // Only the scale tween carries the callback. Both tweens last showDuration, and a
            // callback on each would report OpenComplete twice.
            scaleTween_ = engine::Tweens::Scale(tr, engine::Vector3::one(), showDuration)
                              .SetEase(showEase)
                              .SetUpdate(kIgnoreTimeScale)
                              .OnComplete(opened);
            break;
        // `position` is not used here: the part slides from showInitValue to local zero.
        case PopupShowType::MOVING:
            tr.SetLocalPosition({showInitValue.x, showInitValue.y, 0});
            moveTween_ = engine::Tweens::LocalMove(tr, engine::Vector3::zero(), showDuration)
                             .SetEase(showEase)
                             .SetUpdate(kIgnoreTimeScale)
                             .OnComplete(opened);
            break;
        // With nothing to animate, OpenComplete is reported inside this call, before any code a
        // subclass runs after the base Open.
        case PopupShowType::NONE:
        case PopupShowType::ALPHA:
            opened();
            break;
    }
}

void Popup::UpdatePopup() {}

void Popup::Close() {
    // The flag stays set after the hide animation has ended; only the next Open clears it.
    if (closing_) return;
    closing_ = true;
    KillTweens();
    if (immediate_) return;  // CloseAll takes it off the stack itself

    engine::Transform& tr = TweenTransform();
    auto closed = [self = engine::Ref<Popup>(this)] {
        if (Popup* p = self.get()) p->CloseComplete();
    };
    switch (hideType) {
        case PopupShowType::SIZE:
            moveTween_ = engine::Tweens::LocalMove(tr, initPosition, hideDuration)
                             .SetEase(hideEase)
                             .SetUpdate(kIgnoreTimeScale);
            scaleTween_ = engine::Tweens::Scale(tr, {hideCompleteValue.x, hideCompleteValue.y, 0},
                                                hideDuration)
                              .SetEase(hideEase)
                              .SetUpdate(kIgnoreTimeScale)
                              .OnComplete(closed);
            break;
        case PopupShowType::MOVING:
            moveTween_ = engine::Tweens::LocalMove(
                             tr, {hideCompleteValue.x, hideCompleteValue.y, 0}, hideDuration)
                             .SetEase(hideEase)
                             .SetUpdate(kIgnoreTimeScale)
                             .OnComplete(closed);
            break;
        case PopupShowType::NONE:
        case PopupShowType::ALPHA:
            // Completes in this frame's tween phase rather than inside Close, so the close action
            // a subclass runs after the base Close still finds the popup on top.
            scaleTween_ = engine::Tweens::To([] { return 0.f; }, [](float) {}, 1.f, 0.f)
                              .SetTarget(gameObject())
                              .SetUpdate(kIgnoreTimeScale)
                              .OnComplete(closed);
            break;
    }
    if (!scaleTween_ && !moveTween_) closed();  // no tween facility: finish now
}

// The normal end of a closing. The manager finishes it; without a manager the popup just switches
// itself off.
void Popup::CloseComplete() {
    if (PopupManager::HasInstance())
        PopupManager::Instance()->CloseComplete(this);
    else
        gameObject()->SetActive(false);
}

// The flag must be set before Close, which reads it to skip the animation. If a hide animation is
// already running, Close returns at its first line, so the KillTweens after it is what stops that
// animation and its callback.
void Popup::CloseImmediately() {
    immediate_ = true;
    Close();
    KillTweens();
}

ENGINE_COMPONENT(Popup, "Popup", ENGINE_FIELD(Popup, tweenTransform), ENGINE_FIELD(Popup, showType),
                 ENGINE_FIELD(Popup, showDuration), ENGINE_FIELD(Popup, showEase),
                 ENGINE_FIELD(Popup, showInitValue), ENGINE_FIELD(Popup, hideType),
                 ENGINE_FIELD(Popup, hideDuration), ENGINE_FIELD(Popup, hideEase),
                 ENGINE_FIELD(Popup, hideCompleteValue), ENGINE_FIELD(Popup, openSoundEffectPath));

}  // namespace vosk
