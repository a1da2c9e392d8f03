#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/sdl/ScriptRun.h"

namespace {

// Files that hold no playable script end the run with 2 before any window or target is made.
TEST(RunScriptFileTest, NoStepsNoFileOrAFolderIsABadScript) {
    engine::Debug::SetEchoToStderr(false);
    std::string tmpl = (std::filesystem::temp_directory_path() / "vosk-script-run-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::filesystem::path dir = tmpl;
    std::filesystem::create_directories(dir / "folder.play");
    std::ofstream(dir / "empty.play").close();
    std::ofstream(dir / "comments.play") << "# nothing to do\n\n";
    engine::Runtime rt;
    for (const char* name : {"folder.play", "empty.play", "comments.play", "missing.play"}) {
        testing::internal::CaptureStderr();
        int code = engine::sdl::RunScript(rt, (dir / name).string(), 64, 64);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 2) << name;
        bool noFile = std::string(name) == "folder.play" || std::string(name) == "missing.play";
        EXPECT_NE(err.find(noFile ? "cannot read the script" : "the script has no steps"),
                  std::string::npos)
            << name << ": " << err;
    }
    std::filesystem::remove_all(dir);
}

// Sends SIGTERM to the process on its fifth frame and counts the quit notices it gets.
struct SignalOnFifthFrame : engine::Component {
    int frames = 0, quits = 0;
    void Update() override {
        if (++frames == 5) std::raise(SIGTERM);
    }
    void OnApplicationQuit() override { ++quits; }
};

// SIGTERM (or Ctrl-C) in an off-screen run quits as a closed window does: the quit notice goes
// out once, on the main thread, so the game saves; the run ends saying so, not killed.
TEST(RunScriptFileTest, ASignalQuitsTheRunCleanly) {
    engine::Debug::SetEchoToStderr(false);
    std::string tmpl = (std::filesystem::temp_directory_path() / "vosk-script-run-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const std::filesystem::path dir = tmpl;
    std::ofstream(dir / "long.play") << "wait 600\n";
    engine::Runtime rt;
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<SignalOnFifthFrame>();
    testing::internal::CaptureStderr();
    int code = engine::sdl::RunScript(rt, (dir / "long.play").string(), 64, 64);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, 128 + SIGTERM);
    EXPECT_EQ(probe->quits, 1);
    EXPECT_LT(probe->frames, 10) << "the wait stopped at the signal";
    EXPECT_NE(err.find("asked to quit"), std::string::npos) << err;
    // The handler is gone with the run: the process takes SIGTERM as usual again.
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
    std::filesystem::remove_all(dir);
}

}  // namespace
