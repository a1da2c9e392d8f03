/// A pooled one-shot visual effect.
/// STAND-IN: completes at once (until the effect rules are built).
#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace vosk {

/// Runs once when an effect completes; the owner returns the effect to its pool in it.
using EffectCompleteAction = std::function<void()>;

class Effect : public engine::Component {
public:
    virtual void Init(engine::Vector3 initPosition, engine::Vector3 finishPosition,
                      EffectCompleteAction action);
};

}  // namespace vosk
