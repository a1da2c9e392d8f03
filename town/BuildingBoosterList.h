/// The booster overlay's list of owned building boosters (BuildingBoosterItem rows).
#pragma once
#include "foundation/CustomList.h"

namespace vosk {

struct BuildingBoosterListData {
    /// Seconds one booster takes off, the count owned, and what the max button uses (0 hides
    /// it).
    int time = 0;
    int amount = 0;
    int maxAmount = 0;
    bool operator==(const BuildingBoosterListData&) const = default;
};

class BuildingBoosterList : public CustomList<BuildingBoosterListData> {
public:
    using Data = BuildingBoosterListData;
};

}  // namespace vosk
