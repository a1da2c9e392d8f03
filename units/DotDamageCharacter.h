/// A damage zone a unit may carry, hurting the figures inside it at intervals.
/// STAND-IN: only its damage, which the carrying unit sets to its model's; it hurts nothing,
/// until the damage zones are built.
#pragma once
#include "platform/core/Component.h"

namespace vosk {

class DotDamageCharacter : public engine::Component {
public:
    int damage = 0;
    float damageTime = 1;
};

}  // namespace vosk
