// Small helpers the display's parts share: switching a referenced object, a text, a button's
// action, and the managers they may find registered (the display never makes one).
#pragma once
#include <functional>
#include <string>

#include "foundation/UI2DSpriteAnimation.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/TutorialManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "town/Resource.h"

namespace vosk::hud {

inline GameManager* Game() {
    return GameManager::HasInstance() ? GameManager::Instance() : nullptr;
}

inline bool IsTutorial() {
    return TutorialManager::HasInstance() && TutorialManager::Instance()->isTutorial;
}

inline void Show(const engine::Ref<engine::GameObject>& obj, bool show) {
    if (engine::GameObject* go = obj.get()) go->SetActive(show);
}

/// Whether a referenced object is there and switched on.
inline bool Shown(const engine::Ref<engine::GameObject>& obj) {
    return obj && obj->activeSelf();
}

template <class C>
void ShowOf(const engine::Ref<C>& c, bool show) {
    if (C* comp = c.get()) comp->gameObject()->SetActive(show);
}

inline void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->SetText(text);
}

/// Shows the animation's object and plays it from its first frame.
inline void Replay(const engine::Ref<UI2DSpriteAnimation>& ref) {
    if (UI2DSpriteAnimation* ani = ref.get()) {
        ani->gameObject()->SetActive(true);
        ani->ResetToBeginning();
        ani->Play();
    }
}

/// Binds the Button on `obj`, when it has one, to `action`.
inline void Bind(const engine::Ref<engine::GameObject>& obj, std::function<void()> action) {
    engine::GameObject* go = obj.get();
    if (!go) return;
    if (auto* button = go->GetComponent<engine::Button>())
        button->onClick.AddListener(std::move(action));
}

inline int Owned(const PlayerData& p, Resource::Type type) {
    auto it = p.hasResources.find(type);
    return it == p.hasResources.end() ? 0 : it->second;
}

}  // namespace vosk::hud
