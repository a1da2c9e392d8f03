/// The list view of survivor item rows (CharacterItemListItem): the item picker's rows and the
/// warehouse's sell list. An entry of amount 0 draws an empty row.
#pragma once
#include "foundation/CustomList.h"
#include "units/Character.h"

namespace vosk {

class CharacterItemList : public CustomList<Character::ItemData> {};

}  // namespace vosk
