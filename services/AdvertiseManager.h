/// Rewarded video adverts over two ad networks (services/AdNetworks.h). The first network is
/// preferred; the second is used when it holds a loaded video, or is asked for one while the
/// player waits behind the loading overlay for at most `waitLoadingTime` seconds of game time.
/// Every request's callback is answered exactly once: true when the reward was earned, false
/// when the video failed, was skipped, closed early, none could be had, or a later request
/// replaced it. Main thread only.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "foundation/Singleton.h"
#include "platform/core/Routine.h"
#include "services/AdNetworks.h"

namespace vosk {

class AdvertiseManager : public Singleton<AdvertiseManager>, public PlacementAdListener {
public:
    void Awake() override;
    /// Sets both networks up (the built-in ones unless others were given).
    void Start() override;
    /// The callback receives true when the reward was earned.
    using AdvertiseCompleteCallback = std::function<void(bool rewarded)>;
    virtual void ShowRewardVideo(AdvertiseCompleteCallback callback);

    /// Tests and other platforms: the networks to use, before Start.
    void SetNetworks(std::unique_ptr<PlacementAdNetwork> first,
                     std::unique_ptr<RewardedAdNetwork> second);

    // The first network's notices.
    void OnAdsReady(const std::string& placement) override;
    void OnAdsDidStart(const std::string& placement) override;
    void OnAdsError(const std::string& message) override;
    void OnAdsDidFinish(const std::string& placement, ShowResult result) override;

    // The second network's notices.
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleUserEarnedReward(int amount, const std::string& type);
    void HandleRewardedAdClosed();
    void HandleRewardedAdFailedToShow(const std::string& message);

    std::string rewardPlacementId = "rewardedVideo";
    std::string videoPlacementId = "video";
    std::string firstNetworkGameId;
    std::string adUnitId;
    std::string testAdUnitId;
    float waitLoadingTime = 3.f;

    bool isWaitLoading = false;
    engine::Coroutine loadingWaitRoutine;
    AdvertiseCompleteCallback callback;
    /// Real time since start of the last earned reward; 0 before any.
    float rewardedTime = 0.f;

    PlacementAdNetwork* firstNetwork() const { return first_.get(); }
    RewardedAdNetwork* secondNetwork() const { return second_.get(); }

private:
    engine::Routine CheckLoading();
    /// Hands the stored callback its answer and forgets it.
    void Answer(bool rewarded);
    void StopWaiting();
    void NoAdvertise();
    const std::string& UnitId() const;

    std::unique_ptr<PlacementAdNetwork> first_;
    std::unique_ptr<RewardedAdNetwork> second_;
    bool started_ = false;
};

}  // namespace vosk
