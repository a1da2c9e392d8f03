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
    /// Whether a killed zombie drops a coin: a whole number 0..99 below the current rate.
    /// Stand-in: the rate stays at its lowest, whatever the headquarters level or the wave.
    bool IsCoinDrop() const;
    void CheckDailyCheck();
    void PackageWaitOpen();
    void PackageForceOpen(const std::string& id, const std::string& time);

    /// Stand-in: true, nothing to claim, while there is no check-in.
    bool IsRewardDailyCheck() const { return true; }
    bool IsRewardTotalDailyCheck() const { return true; }
    /// Stand-in: without sale windows every configured package counts as on sale.
    std::vector<SalePackageData> GetCurrentSalePackageData() const { return packageDatas; }

    /// Percent chance of a coin drop (the lowest rate until the rate rule is built).
    int currentCoinDropRate = 30;
    /// The one-time packages (setting; none configured yet).
    std::vector<SalePackageData> packageDatas;
};

}  // namespace vosk
