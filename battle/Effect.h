/// A pooled one-shot visual effect.
#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace vosk {

/// Runs once when an effect completes; the owner returns the effect to its pool in it.
using EffectCompleteAction = std::function<void()>;

// Stand-in until the effect rules are built: completes at once.
class Effect : public engine::Component {
public:
    virtual void Init(engine::Vector3 initPosition, engine::Vector3 finishPosition, EffectCompleteAction action);
};

}  // namespace vosk
