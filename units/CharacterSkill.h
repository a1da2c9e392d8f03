/// A component some unit templates carry; it has no data and does nothing.
#pragma once
#include "platform/core/Component.h"

namespace vosk {

class CharacterSkill : public engine::Component {};

}  // namespace vosk
