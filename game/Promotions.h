/// STAND-IN: the coin-drop rate, the daily check-in and the sale packages change nothing until
/// their rules are built. Start-up, the town entry, the network clock and the record adoption
/// already call them where those rules will run; the heads-up display asks them what to offer.
#pragma once
#include <string>
#include <vector>

#include "ui/SalePackageData.h"

namespace vosk {

class Promotions {
public:
    void UpdateCoinDropRate();
    void CheckDailyCheck();
    void PackageWaitOpen();
    void PackageForceOpen(const std::string& id, const std::string& time);

    /// Stand-in: true, nothing to claim, while there is no check-in.
    bool IsRewardDailyCheck() const { return true; }
    bool IsRewardTotalDailyCheck() const { return true; }
    /// Stand-in: without sale windows every configured package counts as on sale.
    std::vector<SalePackageData> GetCurrentSalePackageData() const { return packageDatas; }

    /// The one-time packages (setting; none configured yet).
    std::vector<SalePackageData> packageDatas;
};

}  // namespace vosk
