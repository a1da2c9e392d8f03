#include "services/AdvertiseManager.h"

#include "platform/core/ComponentType.h"

namespace vosk {

void AdvertiseManager::Awake() {
    Singleton::Awake();
    engine::DontDestroyOnLoad(gameObject());
}

void AdvertiseManager::ShowRewardVideo(AdvertiseCompleteCallback callback) {
    if (callback) callback(false);
}

ENGINE_COMPONENT(AdvertiseManager, "AdvertiseManager");

}  // namespace vosk
