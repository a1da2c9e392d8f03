/// An instant area strike: no animation and no wait; the `atkNum` nearest targets take the
/// damage (NORMAL, no critical roll, marker or knock-back), then the cool-down. It obeys no
/// lock and never reloads: an emptied finite magazine ends every later attack until Init.
#pragma once
#include <vector>

#include "units/Weapon.h"

namespace vosk {

class DotDamageAttack : public Weapon {
public:
    engine::Routine Attack() override;

private:
    std::vector<engine::Ref<HPObject>> struck_;
};

}  // namespace vosk
