/// The hospital popup's list of beds (CharacterBedListItem rows): every bed the hospital can
/// have, open or not.
#pragma once
#include <cstdint>
#include <optional>

#include "foundation/CustomList.h"
#include "units/Character.h"

namespace vosk {

struct CharacterBedListData {
    int idx = 0;
    /// The bed exists at the hospital's level.
    bool open = false;
    int food = 0;
    /// The patient; none when the bed is free.
    std::optional<Character::Data> characterData;
    /// When the patient lay down; 0 when free.
    int64_t startTime = 0;
};

class CharacterBedList : public CustomList<CharacterBedListData> {
public:
    using Data = CharacterBedListData;
};

}  // namespace vosk
