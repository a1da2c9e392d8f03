// The running game from its title scene, drawn off-screen into a fresh data folder.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/FreeTownRecord.h"
#include "game/GameManager.h"
#include "game/SceneFlow.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/Prefs.h"
#include "platform/input/Input.h"
#include "platform/present/ScreenQueries.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"

namespace vosk::test {

class InGameTest : public ::testing::Test {
protected:
    /// `folder` names the data folder, so suites running side by side keep their own.
    explicit InGameTest(std::string folder) : folder_(std::move(folder)) {}

    void SetUp() override {
        engine::Debug::SetEchoToStderr(false);
        dataDir_ =
            std::filesystem::temp_directory_path() / (folder_ + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir_);
        setenv("VOSK_DATA_DIR", dataDir_.c_str(), 1);
        engine::Prefs::Reopen();
        engine::Input::Reset();
        engine::Screen::SetSize(640, 1136);
        backend_ = engine::sdl::SdlRenderBackend::CreateOffscreen(640, 1136);
        ASSERT_NE(backend_, nullptr);
        engine::RenderBackend::SetCurrent(backend_.get());
        // A game past the tutorial, so the title is not covered by the opening cut scene.
        ASSERT_TRUE(StoreFreeTownRecord());
        ASSERT_TRUE(rt.LoadScene(0));
        rt.Run(0.5f);
    }
    void TearDown() override {
        engine::RenderBackend::SetCurrent(nullptr);
        engine::Input::Reset();
        engine::Prefs::Close();
        unsetenv("VOSK_DATA_DIR");
        std::filesystem::remove_all(dataDir_);
    }
    // The frame as it is now; kept beside the build for a look when the picture is in doubt.
    engine::Texture2D Capture(const std::string& file) {
        engine::Texture2D frame = engine::ScreenQueries::Capture();
        engine::EncodePNG(frame, (std::filesystem::path(VOSK_BINARY_DIR) / file).string());
        return frame;
    }

    /// The title's tap into the town, past its fade-in and panels, with the day's check-in
    /// (opened on arrival, over the town) closed. False when the town did not load in time.
    bool EnterTown() {
        GameManager* gm = GameManager::Instance();
        if (!gm || !gm->gameUIManager) return false;
        gm->gameUIManager->ClickTitle();
        for (float t = 0; t < 6 && gm->CurrentScene() != SceneFlow::Scene::TOWN; t += 1.f / 60)
            rt.Run(1.f / 60);
        if (gm->CurrentScene() != SceneFlow::Scene::TOWN) return false;
        rt.Run(1.5f);
        PopupManager::Instance()->CloseAll();
        rt.Run(0.2f);
        return true;
    }

    engine::Runtime rt;
    std::unique_ptr<engine::sdl::SdlRenderBackend> backend_;
    std::filesystem::path dataDir_;

private:
    std::string folder_;
};

}  // namespace vosk::test
