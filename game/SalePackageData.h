/// One sale package: a bundle of rewards offered for a limited time.
/// STAND-IN: only the record and its skip-today mark (until the sale packages are built); no
/// sale window, pictures or prices yet.
#pragma once
#include <string>
#include <vector>

#include "game/RewardItem.h"

namespace vosk {

struct SalePackageData {
    std::string id;
    std::string originId;
    /// Text keys of the title and the description.
    std::string name;
    std::string desc;
    std::vector<RewardItem::Data> rewardDatas;
    int duration = 0;
    int sale = 0;

    /// The player asked today not to see it again ("PACKAGE_SKIP_{id}" holds today's key).
    bool IsSkip() const;
    /// Shortens a running sale to its last 10 seconds; without sale windows nothing runs, so
    /// nothing changes.
    void Expire() {}

    bool operator==(const SalePackageData& o) const { return id == o.id; }
};

}  // namespace vosk
