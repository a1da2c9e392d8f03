/// The booster overlay's list of owned building boosters.
/// STAND-IN: only its row record (until the booster overlay is built).
#pragma once

namespace vosk {

struct BuildingBoosterList {
    /// One stack: seconds one booster takes off, the count owned, and what the max button uses.
    struct Data {
        int time = 0;
        int amount = 0;
        int maxAmount = 0;
    };
};

}  // namespace vosk
