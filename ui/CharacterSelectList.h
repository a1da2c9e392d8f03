/// The list view of survivor rows (CharacterListItem).
#pragma once
#include "foundation/CustomList.h"
#include "units/Character.h"

namespace vosk {

class CharacterSelectList : public CustomList<Character::Data> {};

}  // namespace vosk
