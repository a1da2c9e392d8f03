/// Coin drops, the daily check-in, advert rewards and sale packages: the rules that hand out
/// rewards outside battles. The coin-drop rate follows the headquarters level (and drops to 30
/// percent of itself in a replayed wave's battle). Grants go through the game manager's
/// ChargeReward and show in the "reward" popup; the check-in and advert operations that do not
/// save say so. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/RewardItem.h"
#include "game/SalePackageData.h"
#include "platform/core/ComponentType.h"  // settings read from the scene
#include "town/Resource.h"

namespace vosk {

class PopupReward;

class Promotions {
public:
    /// One day of the check-in cycle (`day` 1 for the first).
    struct DailyReward {
        int day = 0;
        std::vector<RewardItem::Data> rewards;
    };

    // --- Coin drops ---------------------------------------------------------------------------
    /// The rate for the record's headquarters level (the lowest without a headquarters).
    void UpdateCoinDropRate();
    /// Whether a killed zombie drops a coin: a whole number 0..99 below the current rate, or
    /// below 30 percent of it during a battle of a wave already cleared.
    bool IsCoinDrop() const;
    /// 30 at level 0 up to 100 at level 20, halves to the even neighbour.
    static int CoinDropRate(int hqLevel);
    static constexpr int kCoinDropRateMin = 30, kCoinDropRateMax = 100;

    // --- Daily check-in -----------------------------------------------------------------------
    /// On arriving in the town: a finished cycle starts over, then the check-in opens when
    /// today's reward is still to be taken, else the sale packages are offered.
    void CheckDailyCheck();
    bool IsRewardDailyCheck() const;
    /// True while the cycle is not complete, else whether its bonus was taken today.
    bool IsRewardTotalDailyCheck() const;
    bool IsAvailableTotalDailCheckReward() const;
    int GetCurrentDailyCheckCount() const;
    std::vector<DailyReward> GetDailyRewards() const { return dailyCheckRewards; }
    /// Grants the next day's reward (whichever tile was tapped) with its reward popup; saves.
    void RewardDailyCheck();
    /// Grants the cycle bonus with its reward popup; stored by the next save.
    void RewardTotalDailyCheck();

    // --- Advert rewards -----------------------------------------------------------------------
    /// A new day puts both advert counts and stamps back to 0.
    void UpdateCoinRewardAdvertise();
    int GetCoinRewardRemainTime() const;
    int GetBoostingRewardRemainTime() const;
    int GetCoinRewardTotalCount() const { return static_cast<int>(coinRewardAdvertise.size()); }
    int GetBoostingRewardTotalCount() const { return boostingRewardTotalCount; }
    int GetCoinRewardCurrentCount() const;
    int GetBoostingRewardCurrentCount() const;
    /// The coins of the next coin advert; past the list, the last amount.
    int GetCoinRewardCurrentCoin() const;
    int GetBoostringRewardCurrent() const;
    /// Grants the coin advert's coins with the reward popup; no save.
    void SetCoinRewardAdTime(int64_t time);
    /// Grants the boost advert's production boost with the reward popup; no save.
    void SetBoostingRewardAdTime(int64_t time);
    const RewardItem::Data& GetAdvertiseRewardData() const { return advertiseRewardData; }
    int64_t GetAdRewardTime() const;
    void SetAdRewardTime(int64_t time);
    /// Seconds left of a wait of `term` since `stamp` (0 = never), on the low 32 bits as the
    /// stored stamps were once kept.
    static int RemainTime(int64_t stamp, int64_t now, int term);

    // --- Sale packages ------------------------------------------------------------------------
    void PackageOpen(const std::string& id);
    void PackageOpen(const std::string& id, int64_t time);
    void PackageForceOpen(const std::string& id, const std::string& time);
    void PackageWaitOpen();
    /// One-time packages whose sale ran out and that were not bought (the shop's list).
    std::vector<SalePackageData> GetCurrentPackageData() const;
    /// One-time packages on sale now and not bought (the heads-up display's buttons).
    std::vector<SalePackageData> GetCurrentSalePackageData() const;
    std::vector<SalePackageData> GetSalePackageDatas() const { return salePackageDatas; }
    /// Grants a bought package by its id or, for a one-time package, its `originId`.
    void BuyPackage(const std::string& id);
    void BuyPackageData(const SalePackageData& data);
    void BuySalePackageData(const SalePackageData& data);
    bool IsBoughtPackage(const std::string& id) const;

    /// Percent chance of a coin drop.
    int currentCoinDropRate = 30;

    // Settings.
    std::vector<DailyReward> dailyCheckRewards;
    DailyReward dailyCheckTotalReward;
    std::vector<int> coinRewardAdvertise{100};
    int boostingRewardTotalCount = 3;
    int coinRewardAdvertiseTerm = 300;
    int boostingRewardAdvertiseTerm = 300;
    RewardItem::Data advertiseRewardData{
        RewardItem::Type::RESOURCE, static_cast<int>(Resource::Type::BOOSTER), 50, 1800, false};
    /// One-time packages, each bought at most once.
    std::vector<SalePackageData> packageDatas;
    /// Shop packages, bought again and again.
    std::vector<SalePackageData> salePackageDatas;

private:
    /// Opens "reward" with the message; null when no popup can be shown.
    static PopupReward* OpenReward(const std::string& message);
    void UpdateDailyCheckNew() const;
    void GrantPackage(const SalePackageData& data);
};

VOSK_JSON_RECORD(Promotions::DailyReward, day, rewards)

/// A setting read from the scene like the record it is; a bad one is reported, not thrown.
template <class Row>
struct RecordSetting {
    static void Read(Row& v, const nlohmann::json& j, engine::ReadContext& ctx) {
        try {
            FromJson(j, v);
        } catch (const std::exception& e) {
            if (ctx.errors) ctx.errors->push_back(std::string("setting: ") + e.what());
        }
    }
    static void Copy(Row& dst, const Row& src, engine::CopyContext&) { dst = src; }
};

}  // namespace vosk

// The check-in days and the advert reward are read from the scene like the records they are.
namespace engine {
template <>
struct FieldTraits<vosk::Promotions::DailyReward>
    : vosk::RecordSetting<vosk::Promotions::DailyReward> {};
template <>
struct FieldTraits<vosk::RewardItem::Data> : vosk::RecordSetting<vosk::RewardItem::Data> {};
}  // namespace engine
