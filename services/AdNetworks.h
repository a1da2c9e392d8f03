/// The two rewarded-video ad networks behind the advert manager. The first shows a placement by
/// name once it is ready and reports each show's outcome to one listener; the second loads one
/// rewarded video at a time by ad-unit id and reports loaded, failed to load, opening, reward
/// earned and closed. Notices arrive on the main thread (a network that gets them elsewhere
/// hands them over first).
///
/// STAND-IN: the two outside ad networks, which cannot be reached from here. The local backends
/// keep the advert manager's rules: LocalPlacementNetwork has every placement ready and shows
/// the game's own skippable "advert" overlay, which reports finished after its five seconds,
/// skipped when closed early and failed when it cannot open; LocalRewardedNetwork never loads a
/// video and reports each load as failed, so every advert is the first network's overlay.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace vosk {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

/// What the first network reports.
class PlacementAdListener {
public:
    virtual ~PlacementAdListener() = default;
    virtual void OnAdsReady(const std::string& placement) = 0;
    virtual void OnAdsDidStart(const std::string& placement) = 0;
    virtual void OnAdsError(const std::string& message) = 0;
    virtual void OnAdsDidFinish(const std::string& placement, ShowResult result) = 0;
};

class PlacementAdNetwork {
public:
    virtual ~PlacementAdNetwork() = default;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    /// One listener; null removes it.
    virtual void SetListener(PlacementAdListener* listener) = 0;
    virtual bool IsReady(const std::string& placement) const = 0;
    virtual void Show(const std::string& placement) = 0;
};

/// What the second network reports.
struct RewardedAdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void(int amount, const std::string& type)> earnedReward;
    std::function<void()> closed;
};

class RewardedAdNetwork {
public:
    virtual ~RewardedAdNetwork() = default;
    virtual void Initialize(const std::string& adUnitId) = 0;
    virtual void SetEvents(RewardedAdEvents events) = 0;
    virtual void Load(const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

/// The built-in first network: every placement is ready; a show opens the "advert" overlay,
/// which finishes after its five seconds or is skipped, and fails when it cannot open.
class LocalPlacementNetwork : public PlacementAdNetwork {
public:
    ~LocalPlacementNetwork() override { *listener_ = nullptr; }
    void Initialize(const std::string&, bool) override {}
    void SetListener(PlacementAdListener* listener) override { *listener_ = listener; }
    bool IsReady(const std::string&) const override { return true; }
    void Show(const std::string& placement) override;

private:
    /// Shared with a running overlay, which may outlive the network.
    std::shared_ptr<PlacementAdListener*> listener_ = std::make_shared<PlacementAdListener*>();
};

/// The built-in second network: no video ever loads.
class LocalRewardedNetwork : public RewardedAdNetwork {
public:
    void Initialize(const std::string&) override {}
    void SetEvents(RewardedAdEvents events) override { events_ = std::move(events); }
    void Load(const std::string& adUnitId) override;
    bool IsLoaded() const override { return false; }
    void Show() override {}

private:
    RewardedAdEvents events_;
};

}  // namespace vosk
