/// The display's part for the sale packages: the town's package buttons and the once-a-run
/// offer of the first package on sale. Main thread only.
#pragma once
#include <vector>

#include "game/SalePackageData.h"
#include "platform/core/Object.h"

namespace vosk {

class SalePackageList;

class SalePackages {
public:
    void UpdatePackageList();
    /// The "sale_package" popup of that package; nothing during the tutorial.
    void OpenPackagePopup(const SalePackageData& data);
    /// Once per run, when no popup is open: the first package on sale not skipped today.
    void UpdatePackagePopup();

    // --- Settings -----------------------------------------------------------------------------
    engine::Ref<SalePackageList> salePackageList;

    // --- State --------------------------------------------------------------------------------
    std::vector<SalePackageData> currentPackageDatas;
    bool isOpenPackagePopup = false;
};

}  // namespace vosk
