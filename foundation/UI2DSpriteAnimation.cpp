#include "foundation/UI2DSpriteAnimation.h"

#include <cmath>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

namespace vosk {

double UI2DSpriteAnimation::Now() const {
    const engine::TimeState& t = engine::Time::State();
    return ignoreTimeScale ? t.realtimeSinceStartup : t.time;
}

int UI2DSpriteAnimation::FirstFrame() const {
    return framerate < 0 && !frames.empty() ? static_cast<int>(frames.size()) - 1 : 0;
}

void UI2DSpriteAnimation::Play() {
    if (frames.empty()) return;
    if (!enabled() && !loop) {
        const int next = frameIndex + (framerate > 0 ? 1 : -1);
        if (next < 0 || next >= static_cast<int>(frames.size())) frameIndex = FirstFrame();
    }
    played_ = true;
    SetEnabled(true);
    ShowFrame();
}

void UI2DSpriteAnimation::Pause() {
    SetEnabled(false);
}

void UI2DSpriteAnimation::ResetToBeginning() {
    frameIndex = FirstFrame();
    ShowFrame();
}

void UI2DSpriteAnimation::CompleteAction(std::function<void()> action) {
    ++generation_;
    completeAction = std::move(action);
}

void UI2DSpriteAnimation::ShowFrame() {
    if (frames.empty()) return;
    if (!mSpriteRenderer && !mImage) {
        mSpriteRenderer = GetComponent<engine::SpriteRenderer>();
        mImage = GetComponent<engine::Image>();
        if (!mSpriteRenderer && !mImage) {
            SetEnabled(false);
            return;
        }
    }
    // The list may have been replaced by a shorter one since the index was set.
    if (frameIndex < 0 || frameIndex >= static_cast<int>(frames.size())) frameIndex = FirstFrame();
    if (framerate != 0) mUpdate = Now() + std::fabs(1.0 / framerate);

    const engine::SpritePtr& frame = frames[static_cast<size_t>(frameIndex)];
    if (engine::SpriteRenderer* sr = mSpriteRenderer.get()) {
        sr->SetSprite(frame);
    } else if (engine::Image* img = mImage.get()) {
        img->SetEnabled(frame != nullptr);
        img->SetSprite(frame);
        if (pixelPerfect && frame) FitImage(*img, *frame);
    }
}

void UI2DSpriteAnimation::FitImage(engine::Image& image, const engine::Sprite&) {
    image.SetNativeSize();
}

void UI2DSpriteAnimation::Update() {
    if (frames.empty()) {
        SetEnabled(false);
        return;
    }
    if (framerate == 0) return;
    const double now = Now();
    if (!(now > mUpdate)) return;
    mUpdate = now;

    const int count = static_cast<int>(frames.size());
    const int next = frameIndex + (framerate > 0 ? 1 : -1);
    if (loop || (next >= 0 && next < count)) {
        frameIndex = next >= count ? 0 : (next < 0 ? count - 1 : next);
        ShowFrame();
        return;
    }

    // A one-shot run has passed its end: it stays on its final frame.
    SetEnabled(false);
    if (!completeAction) return;
    // The action may hand the object to its next user, who may set a new action or play again:
    // the one that ran is put back only when nothing of the sort happened meanwhile.
    const uint32_t gen = ++generation_;
    engine::Ref<UI2DSpriteAnimation> self(this);
    std::function<void()> action = std::move(completeAction);
    completeAction = nullptr;
    action();
    if (self && gen == generation_ && !completeAction) completeAction = std::move(action);
}

void UI2DSpriteAnimation::OnDisable() {
    // Still enabled here means the object itself went away: switched off (back to its pool) or
    // destroyed. A one-shot run ends there, unfinished, and the next Play starts it over.
    // One not played yet (switched off before its first frame) still plays itself then.
    if (!enabled() || loop || !played_) return;
    ++generation_;
    SetEnabled(false);
    frameIndex = FirstFrame();
}

ENGINE_COMPONENT(UI2DSpriteAnimation, "UI2DSpriteAnimation",
                 ENGINE_FIELD(UI2DSpriteAnimation, frameIndex),
                 ENGINE_FIELD(UI2DSpriteAnimation, framerate),
                 ENGINE_FIELD(UI2DSpriteAnimation, ignoreTimeScale),
                 ENGINE_FIELD(UI2DSpriteAnimation, loop), ENGINE_FIELD(UI2DSpriteAnimation, frames),
                 ENGINE_FIELD(UI2DSpriteAnimation, mSpriteRenderer),
                 ENGINE_FIELD(UI2DSpriteAnimation, mImage),
                 ENGINE_FIELD(UI2DSpriteAnimation, pixelPerfect));

}  // namespace vosk
