/// Remembers its unit (the Character of its parent object) the first time a body with health
/// enters or leaves its trigger; nothing reads it.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Collider2D;
}

namespace vosk {

struct Character;

class AttackCollider : public engine::Component {
public:
    engine::Ref<Character> character;

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;

private:
    void Remember(engine::Collider2D* other);
};

}  // namespace vosk
