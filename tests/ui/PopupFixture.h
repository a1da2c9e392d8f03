// The popup manager made from its real template, over the real resources, on the logical
// 640 x 1136 screen, with taps through TestInput.
#pragma once
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/present/TestInput.h"
#include "platform/render/Screen.h"
#include "ui/PopupManager.h"

namespace vosk {

class RealPopups : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEchoToStderr(false);
        engine::Input::Reset();
        engine::Screen::SetSize(640, 1136);
        const engine::GameObject* tpl = engine::Resources::LoadTemplate("Prefabs/UI/PopupManager");
        ASSERT_NE(tpl, nullptr);
        manager = engine::Instantiate(tpl)->GetComponent<PopupManager>();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override { engine::Input::Reset(); }
    void Run(float seconds) { rt.Run(seconds, 1.f / 60.f); }

    engine::Runtime rt;
    engine::TestInput input{rt};
    PopupManager* manager = nullptr;
};

}  // namespace vosk
