/// A missile of the air drop, pooled by the battle manager.
/// STAND-IN until mech lands: a pooled body that does nothing.
#pragma once
#include "platform/core/Component.h"

namespace vosk {

class Missile : public engine::Component {};

}  // namespace vosk
