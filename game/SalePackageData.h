/// One sale package: a bundle of rewards offered for a limited time at a discount. Its sale
/// window lives in the preference store, not the player record: "PACKAGE_START_TIME_{id}" holds
/// the start in game-clock seconds (the package counts as opened while it exists) and
/// "PACKAGE_SKIP_{id}" the day key on which the player asked not to see it again. An open asked
/// for while the network time is being fetched waits for it (WaitOpen). Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/RewardItem.h"
#include "platform/render/Sprite.h"

namespace vosk {

struct SalePackageData {
    std::string id;
    /// The id of the full-price offer of the same contents; buying accepts it too.
    std::string originId;
    /// Text keys of the title and the description.
    std::string name;
    std::string desc;
    /// Never empty in a configured package: the last entry is the coin reward in large type.
    std::vector<RewardItem::Data> rewardDatas;
    /// Seconds the sale runs.
    int duration = 0;
    /// Percent shown as the discount.
    int sale = 0;
    /// The shop row shows summary tiles instead of the single rewards.
    bool saleItem = false;
    engine::SpritePtr buttonTexture, bgTexture, shopBgTexture;
    /// An open waits for the network time; `waitTime` is a forced open's date, empty for a plain
    /// open. Not stored.
    bool IsWaitOpen = false;
    std::string waitTime;

    static std::string StartKey(const std::string& id) { return "PACKAGE_START_TIME_" + id; }
    static std::string SkipKey(const std::string& id) { return "PACKAGE_SKIP_" + id; }

    bool IsOpen() const;
    /// Seconds left of the sale: 0 before it is opened or while the clock is before its start;
    /// negative once it is over.
    int GetRemainTime() const;
    void Open(int64_t time);
    /// Opens now, or waits for the network time while it is being fetched.
    void Open();
    /// Opens at `date` ("yyyy-MM-dd", or a date and time): a running sale restarts there only
    /// when the date lies between its start and now; a closed or run-out one starts there. A
    /// text that is not a date opens nothing.
    void ForceOpen(const std::string& date);
    /// Performs a waiting open once the network time has arrived.
    void WaitOpen();
    /// Shortens a running sale to its last 10 seconds.
    void Expire();
    /// The player asked today not to see it again.
    bool IsSkip() const;
    void SkipToggle();

    bool operator==(const SalePackageData& o) const { return id == o.id; }

private:
    bool Fetching() const;
    int64_t StoredStart() const;
};

}  // namespace vosk

namespace engine {
/// A package in the game manager's settings: the record's fields by name, pictures as paths.
template <>
struct FieldTraits<vosk::SalePackageData> {
    static void Read(vosk::SalePackageData& v, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(vosk::SalePackageData& dst, const vosk::SalePackageData& src, CopyContext&) {
        dst = src;
    }
};
}  // namespace engine
