#include "ui/PopupManager.h"

#include "platform/ComponentType.h"
#include "platform/GameObject.h"
#include "ui/PopupCutScene.h"

namespace vosk {

void PopupManager::Awake() {
    Singleton::Awake();
    engine::DontDestroyOnLoad(gameObject());
}

Popup* PopupManager::Open(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name, &transform());
    if (name == "message") return go->AddComponent<PopupMessage>();
    if (name == "cut_scene") return go->AddComponent<PopupCutScene>();
    return go->AddComponent<Popup>();
}

bool PopupManager::ClosePopup() { return false; }

bool PopupManager::HasPopup() { return false; }

void PopupManager::UpdateAllPopup() {}

void PopupManager::Loading() { isLoading = true; }

void PopupManager::CloseLoading() { isLoading = false; }

void PopupManager::Message(const std::string& msg) { Message(msg, false, nullptr); }

void PopupManager::Message(const std::string& msg, PopupMessage::MessageCallback callback) {
    Message(msg, false, std::move(callback));
}

void PopupManager::Message(const std::string& msg, bool showButton, PopupMessage::MessageCallback callback) {
    if (auto* box = dynamic_cast<PopupMessage*>(Open("message"))) box->SetData(msg, showButton, std::move(callback));
}

ENGINE_COMPONENT(PopupManager, "PopupManager", ENGINE_FIELD(PopupManager, isLoading));

}  // namespace vosk
