#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/sdl/ScriptRun.h"

namespace {

// Files that hold no playable script end the run with 2 before any window or target is made.
TEST(RunScriptFileTest, NoStepsNoFileOrAFolderIsABadScript) {
    engine::Debug::SetEchoToStderr(false);
    auto dir = std::filesystem::temp_directory_path() / "vosk-script-run-test";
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

}  // namespace
