/// Rewarded video adverts over two ad networks.
/// STAND-IN: no video is ever ready (until the ad networks exist).
#pragma once
#include <functional>

#include "foundation/Singleton.h"

namespace vosk {

class AdvertiseManager : public Singleton<AdvertiseManager> {
public:
    void Awake() override;
    /// The callback receives true when the reward was earned.
    using AdvertiseCompleteCallback = std::function<void(bool rewarded)>;
    virtual void ShowRewardVideo(AdvertiseCompleteCallback callback);
};

}  // namespace vosk
