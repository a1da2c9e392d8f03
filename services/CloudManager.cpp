#include "services/CloudManager.h"

#include "platform/ComponentType.h"

namespace vosk {

void CloudManager::Awake() {
    Singleton::Awake();
    engine::DontDestroyOnLoad(gameObject());
}


ENGINE_COMPONENT(CloudManager, "CloudManager");

}  // namespace vosk
