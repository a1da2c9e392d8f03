/// A popup that takes the item picked in the item picker (CharacterItemIndicator): the
/// headquarters popup equips it, the warehouse popup places it in a crafting slot. The picker
/// hands its pick to the top popup when that popup is one of these.
#pragma once
#include "units/Character.h"

namespace vosk {

class CharacterItemReceiver {
public:
    virtual ~CharacterItemReceiver() = default;
    virtual void SelectItem(const Character::ItemData& itemData) = 0;
};

}  // namespace vosk
