#include "foundation/SoundManager.h"

namespace vosk {

void SoundManager::Awake() {
    Singleton::Awake();
    engine::DontDestroyOnLoad(gameObject());
}

void SoundManager::PlayCurrentSceneBGM() {}

ENGINE_COMPONENT(SoundManager, "SoundManager");

}  // namespace vosk
