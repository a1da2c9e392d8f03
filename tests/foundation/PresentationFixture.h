// Presentation components in a stepped runtime with a fresh preference store, made from the small
// templates under tests/foundation/data/Prefabs/Presentation; a template that logs an error fails
// the test.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestDataDir.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"

class PresentationFixture : public TestDataDir {
protected:
    // Exact in binary, so durations of whole frames end on a frame.
    static constexpr float kDt = 0.125f;

    void SetUp() override {
        TestDataDir::SetUp();
        engine::Resources::SetRoot(VOSK_SOURCE_DIR "/tests/foundation/data");
        listener_ = engine::Debug::AddLogListener(
            [this](const std::string& m, const std::string&, engine::LogType t) {
                if (t == engine::LogType::Error || t == engine::LogType::Exception)
                    errors.push_back(m);
            });
    }
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << errors.front();
        engine::Debug::RemoveLogListener(listener_);
        engine::Resources::SetRoot(VOSK_RESOURCE_DIR);
        TestDataDir::TearDown();
    }

    /// A copy of "Prefabs/Presentation/<name>" in the scene.
    engine::GameObject* Spawn(const std::string& name, engine::Transform* parent = nullptr) {
        const engine::GameObject* proto =
            engine::Resources::LoadTemplate("Prefabs/Presentation/" + name);
        EXPECT_NE(proto, nullptr) << name;
        return proto ? engine::Instantiate(proto, parent) : nullptr;
    }
    template <class T>
    T* SpawnWith(const std::string& name) {
        engine::GameObject* go = Spawn(name);
        T* c = go ? go->GetComponentInChildren<T>(true) : nullptr;
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    static engine::SpritePtr Frame(int i) {
        return engine::Sprite::Load("Graphics/Anim/walk_0" + std::to_string(i));
    }
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) rt.Step(dt);
    }

    engine::Runtime rt;
    std::vector<std::string> errors;

private:
    int listener_ = 0;
};
