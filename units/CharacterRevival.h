/// A plain unit with two death-count settings that no rule reads; any unit revives through its
/// `revivalPrefabPath`, whatever its type.
#pragma once
#include "units/Character.h"

namespace vosk {

struct CharacterRevival : public Character {
    int deadCount = 1;
    int currentDeadCount = 0;
};

}  // namespace vosk
