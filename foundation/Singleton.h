/// Base of the game's scene-wide managers: one registered instance per manager type, reached
/// through Singleton<T>::Instance(), which finds the manager in the loaded scenes or makes one on
/// a new object named after the type. Main thread only; no lock.
///
/// A manager that overrides Awake, OnDestroy or OnApplicationQuit calls the base hook first.
/// The base does not keep its object alive across scene loads; managers that survive a load ask
/// for it in their own Awake.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace vosk {

template <class T>
class Singleton : public engine::Component {
public:
    /// The registered instance; else the first active one in the loaded scenes; else a new one.
    static T* Instance() {
        if (T* t = _instance.get()) return t;
        _instance = engine::FindObjectOfType<T>();
        if (!_instance) {
            engine::GameObject* go = engine::GameObject::Create(TypeName());
            // AddComponent runs Awake at once, which registers the new manager.
            T* made = go->AddComponent<T>();
            if (!_instance) _instance = made;
        }
        return _instance.get();
    }

    /// An instance is registered and its object has not been destroyed.
    static bool HasInstance() { return static_cast<bool>(_instance); }
    static bool IsDestroyed() { return !HasInstance(); }

    void Awake() override {
        if (!_instance) _instance = static_cast<T*>(this);
    }
    // Any copy going away clears the slot; the next Instance() resolves it again.
    void OnDestroy() override { _instance.reset(); }
    void OnApplicationQuit() override { _instance.reset(); }

    /// The name a manager made on first use gets: the class name without its namespace.
    static std::string TypeName() {
        std::string n = engine::detail::Demangle(typeid(T).name());
        auto colon = n.rfind("::");
        return colon == std::string::npos ? n : n.substr(colon + 2);
    }

private:
    inline static engine::Ref<T> _instance;
};

}  // namespace vosk
