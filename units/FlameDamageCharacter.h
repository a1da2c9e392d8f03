/// The burning a flame leaves on a unit: a pooled effect that follows its target (drawn just
/// above the target's sprite) and deals FIRE damage every `tick` seconds, the first one `tick`
/// seconds after the start, until `duration` has passed; then it hides and goes back to the
/// flame pool of the running scene (the battle's while there is one, else the explore run's).
/// It stops early, the same way, when its target dies, is switched off or is gone, so a pooled
/// unit never burns on in its next life. A second SetData restarts it on the new target.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace vosk {

class HPObject;

class FlameDamageCharacter : public engine::Component {
public:
    engine::Ref<HPObject> target;
    int damage = 0;
    float tick = 0;
    float duration = 0;
    engine::Vector3 offset;
    /// Its own sprite (setting).
    engine::Ref<engine::SpriteRenderer> sprite;
    /// The burning unit's sprite; the effect draws itself just above it.
    engine::Ref<engine::SpriteRenderer> targetSprite;

    /// Shows the effect on `character` and starts burning it with `damage` per tick.
    virtual void SetData(HPObject* character, int burnDamage);
    void SetTargetSprite(engine::SpriteRenderer* s);
    bool IsBurning() const { return static_cast<bool>(routine_); }

    void OnDisable() override;

private:
    engine::Routine Burn();
    void Complete();

    engine::Coroutine routine_;
};

}  // namespace vosk
