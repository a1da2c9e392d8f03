/// The stage select beside the deploy grid: the reached waves the player may fight again.
#pragma once
#include "foundation/CustomList.h"

namespace vosk {

class StageSelectList;

struct StageSelectListData {
    /// The wave number.
    int stage = 0;
    /// Its food price; the game's list leaves it 0.
    int food = 0;
    bool operator==(const StageSelectListData&) const = default;
};

class StageSelectList : public CustomList<StageSelectListData> {
public:
    using Data = StageSelectListData;
};

}  // namespace vosk
