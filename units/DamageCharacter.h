/// A one-shot damage area: one hit of `damage` per entry of a figure while its object is active.
#pragma once
#include "platform/core/Component.h"

namespace engine {
class Collider2D;
}

namespace vosk {

class DamageCharacter : public engine::Component {
public:
    int damage = 0;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace vosk
