/// A kill area: a figure that enters dies at once, whatever its health or invincibility; its
/// saved health is kept.
#pragma once
#include "platform/core/Component.h"

namespace engine {
class Collider2D;
}

namespace vosk {

class KillCharacter : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace vosk
