/// The air-drop bomb's blast: an area that hurts what it touches while its collider is on.
/// STAND-IN: keeps the damage the bomb sets; it hurts nothing (until the damage zones are
/// built).
#pragma once
#include "platform/core/Component.h"

namespace vosk {

class ExplosionDamage : public engine::Component {
public:
    /// Set by the bomb.
    int damage = 0;
};

}  // namespace vosk
