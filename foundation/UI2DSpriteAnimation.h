/// Frame-by-frame sprite animation on the object's sprite renderer or, without one, its screen
/// image: `frames` one after another at `framerate` per second (negative plays them backwards,
/// 0 holds the frame shown), in real time or game time, looping or once with a completion
/// action. Playing means enabled; it also plays itself once before its first frame. At most one
/// frame advances per engine frame, so a slow engine frame slows the animation down rather than
/// skipping frames.
///
/// Safe with any frame list: an empty one plays nothing, and an index left beyond a shorter
/// list starts over at the list's first (or, backwards, last) frame. A one-shot run whose object
/// is switched off (returned to its pool) or destroyed stops there and starts over on the next
/// Play, so it never ends, nor runs its action, in the object's next use.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"

namespace engine {
class Image;
class SpriteRenderer;
}  // namespace engine

namespace vosk {

class UI2DSpriteAnimation : public engine::Component {
public:
    /// The frame shown.
    int frameIndex = 0;
    int framerate = 20;
    /// Count real time since start rather than game time (which stops at game speed 0).
    bool ignoreTimeScale = true;
    bool loop = true;
    std::vector<engine::SpritePtr> frames;
    engine::Ref<engine::SpriteRenderer> mSpriteRenderer;
    engine::Ref<engine::Image> mImage;
    /// When the next frame is due, in the clock of `ignoreTimeScale`.
    double mUpdate = 0;
    std::function<void()> completeAction;
    /// Size a screen image to each frame's own size.
    bool pixelPerfect = false;

    bool isPlaying() const { return enabled(); }
    int framesPerSecond() const { return framerate; }
    void SetFramesPerSecond(int fps) { framerate = fps; }

    /// Runs from the frame shown; a finished one-shot run starts over.
    void Play();
    /// Stops on the frame shown.
    void Pause();
    /// Shows the first frame (the last when playing backwards) without starting.
    void ResetToBeginning();
    /// The action run when a one-shot run ends; replaces any earlier one and stays after it runs.
    void CompleteAction(std::function<void()> action);

    void Start() override { Play(); }
    void Update() override;
    void OnDisable() override;

protected:
    /// Shows `frames[frameIndex]` and schedules the next frame.
    void ShowFrame();
    /// Sizes `image` to `frame` (pixel-perfect screen images).
    virtual void FitImage(engine::Image& image, const engine::Sprite& frame);

private:
    double Now() const;
    /// The first frame of a run in the playing direction.
    int FirstFrame() const;

    uint32_t generation_ = 0;
    bool played_ = false;
};

}  // namespace vosk
