#include "battle/Effect.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"

namespace vosk {

void Effect::Init(engine::Vector3 initPosition, engine::Vector3, EffectCompleteAction action) {
    transform().SetPosition(initPosition);
    if (action) action();
    gameObject()->SetActive(false);
}

ENGINE_COMPONENT(Effect, "Effect");

}  // namespace vosk
