/// What kind of hit a figure takes; travels with every hit and with the death notice. FIRE tints
/// a unit and selects its burn death; TOXIC counts as NORMAL. Stored as its number.
#pragma once
#include "platform/core/EnumNames.h"

namespace vosk {

enum class DamageType { NONE = 0, NORMAL = 1, FIRE = 2, TOXIC = 3 };
ENGINE_ENUM_NAMES(DamageType, {{DamageType::NONE, "NONE"},
                               {DamageType::NORMAL, "NORMAL"},
                               {DamageType::FIRE, "FIRE"},
                               {DamageType::TOXIC, "TOXIC"}})

}  // namespace vosk
