/// The coin-drop rate follows the headquarters level (and drops to 30 percent of itself in a
/// replayed wave's battle).
/// STAND-IN: the daily check-in and the sale packages change nothing until their rules are
/// built. Start-up, the town entry, the network clock and the record adoption
/// already call them where those rules will run; the heads-up display asks them what to offer.
#pragma once
#include <string>
#include <vector>

#include "game/SalePackageData.h"

namespace vosk {

class Promotions {
public:
    /// The rate for the record's headquarters level (the lowest without a headquarters).
    void UpdateCoinDropRate();
    /// Whether a killed zombie drops a coin: a whole number 0..99 below the current rate, or
    /// below 30 percent of it during a battle of a wave already cleared.
    bool IsCoinDrop() const;
    /// 30 at level 0 up to 100 at level 20, halves to the even neighbour.
    static int CoinDropRate(int hqLevel);
    static constexpr int kCoinDropRateMin = 30, kCoinDropRateMax = 100;
    void CheckDailyCheck();
    void PackageWaitOpen();
    void PackageForceOpen(const std::string& id, const std::string& time);
    /// Opens the sale of every package of that id; without sale windows nothing opens.
    void PackageOpen(const std::string& /*id*/) {}

    /// Stand-in: true, nothing to claim, while there is no check-in.
    bool IsRewardDailyCheck() const { return true; }
    bool IsRewardTotalDailyCheck() const { return true; }
    /// Stand-in: without sale windows every configured package counts as on sale.
    std::vector<SalePackageData> GetCurrentSalePackageData() const { return packageDatas; }

    /// Percent chance of a coin drop.
    int currentCoinDropRate = 30;
    /// The one-time packages (setting; none configured yet).
    std::vector<SalePackageData> packageDatas;
};

}  // namespace vosk
