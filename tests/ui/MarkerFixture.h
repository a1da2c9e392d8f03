// A 640 x 1136 screen with an overlay canvas for markers and two UI points on it (a start low
// left and an end high right; overlay points are seen through no camera), for the marker kinds.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace vosk::test {

class MarkerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(640, 1136);
        ui = engine::GameObject::Create("UI");
        ui->AddComponent<engine::Canvas>();
        from = Point("from", {-200, -300});
        to = Point("to", {150, 400});
    }
    void TearDown() override { engine::Time::SetTimeScale(1); }

    /// A UI element at a logical point from the screen centre.
    engine::Transform* Point(const std::string& name, engine::Vector2 at) {
        auto* go = engine::GameObject::Create(name, &ui->transform());
        go->AddComponent<engine::RectTransform>();
        go->transform().SetLocalPosition(at);
        return &go->transform();
    }
    template <class T>
    T* MakeMarker(const std::string& name) {
        auto* go = engine::GameObject::Create(name, &ui->transform());
        go->AddComponent<engine::RectTransform>();
        return go->AddComponent<T>();
    }
    static engine::Vector2 At(const engine::Component* c) { return c->transform().localPosition(); }
    void Run(float seconds) { rt.Run(seconds, kDt); }

    static constexpr float kDt = 1.f / 60.f;
    engine::Runtime rt;
    engine::GameObject* ui = nullptr;
    engine::Transform* from = nullptr;
    engine::Transform* to = nullptr;
};

}  // namespace vosk::test
