#include "services/CloudManager.h"

#include "platform/core/ComponentType.h"

namespace vosk {

void CloudManager::Awake() {
    Singleton::Awake();
    engine::DontDestroyOnLoad(gameObject());
}

ENGINE_COMPONENT(CloudManager, "CloudManager");

}  // namespace vosk
