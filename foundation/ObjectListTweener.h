/// Plays a configured sequence of tween steps, one after another, raising `completeEvent` after
/// the last one and starting over from the first with `loop` (see ObjectTweener for the passes).
/// Unlike ObjectTweener it plays also while disabled, and its fades reach the object's sprite
/// renderer too. An empty sequence plays nothing.
#pragma once
#include <vector>

#include "foundation/ObjectTweener.h"

namespace vosk {

class ObjectListTweener : public ObjectTweener {
public:
    std::vector<Data> events;
    /// The step being played.
    int currentIdx = 0;

    /// Passes and steps from 0, then the first step.
    void Play() override;
    void Play(const Data& step) override;

protected:
    void StepComplete() override;
};

}  // namespace vosk
