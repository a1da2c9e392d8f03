#include "foundation/TextManager.h"

namespace vosk {

void TextManager::Awake() {
    Singleton::Awake();
    engine::DontDestroyOnLoad(gameObject());
}

std::string TextManager::Get(const std::string& key) { return key; }

ENGINE_COMPONENT(TextManager, "TextManager");

}  // namespace vosk
