// Test helpers for the engine core: a component that records its hooks into a shared log.
#pragma once
#include <string>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace enginetest {

inline std::vector<std::string>& Events() {
    static std::vector<std::string> e;
    return e;
}

class Recorder : public engine::Component {
public:
    static inline std::string nextLabel = "r";
    std::string label = nextLabel;
    int updates = 0;
    void Awake() override { Events().push_back(label + ".Awake"); }
    void OnEnable() override { Events().push_back(label + ".OnEnable"); }
    void Start() override { Events().push_back(label + ".Start"); }
    void Update() override {
        ++updates;
        Events().push_back(label + ".Update");
    }
    void LateUpdate() override { Events().push_back(label + ".LateUpdate"); }
    void OnDisable() override { Events().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Events().push_back(label + ".OnDestroy"); }
    void OnApplicationPause(bool p) override {
        Events().push_back(label + (p ? ".Pause" : ".Resume"));
    }
    void OnApplicationQuit() override { Events().push_back(label + ".Quit"); }
};

inline Recorder* AddRecorder(engine::GameObject* go, const std::string& label) {
    // Awake runs inside AddComponent, so the label is handed over before the call.
    Recorder::nextLabel = label;
    return go->AddComponent<Recorder>();
}

/// Events since the last call, cleared.
inline std::vector<std::string> Take() {
    auto e = Events();
    Events().clear();
    return e;
}

}  // namespace enginetest
