/// An area that hurts what it touches for a moment, with falloff from its centre (a unit's death
/// explosion, a shell, a thrown bomb).
/// STAND-IN: Explosion shows the object and keeps the damage; nothing is hit, until the damage
/// zones are built.
#pragma once
#include "platform/core/Component.h"

namespace vosk {

class ExplosionObject : public engine::Component {
public:
    /// Set by each explosion.
    int damage = 0;

    virtual void Explosion(int explosionDamage);
};

}  // namespace vosk
