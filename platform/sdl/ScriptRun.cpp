/*
 * Plays a script against an off-screen target and turns the outcome into a process exit code. The
 * file is read and parsed in full before the target opens, so a bad script fails early. While the
 * steps run, a listener collects the game's error lines, which are printed after the result. The
 * runtime quits before the target is closed.
 */
#include "platform/sdl/ScriptRun.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/QuitSignal.h"
#include "platform/core/Runtime.h"
#include "platform/present/ScriptPlayer.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "platform/sdl/Window.h"

namespace engine::sdl {

int RunScript(Runtime& runtime, const std::string& file, int width, int height,
              ScriptCommands commands) {
    // A folder opens as a stream on Linux and reads as nothing.
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(file, ec)) in.open(file);
    if (!in.is_open() || !in) {
        std::fprintf(stderr, "vosk: cannot read the script '%s'\n", file.c_str());
        return 2;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    ParsedScript script = ParseScript(ss.str());
    if (!script.errors.empty()) {
        for (const auto& e : script.errors)
            std::fprintf(stderr, "%s: %s\n", file.c_str(), e.c_str());
        return 2;
    }

    auto backend = OpenOffscreen(width, height);
    if (!backend) return 2;

    // The game's own error lines are kept for the end, so the steps' output stays readable.
    std::vector<std::string> errors;
    Debug::SetEchoToStderr(false);
    int listener =
        Debug::AddLogListener([&errors](const std::string& m, const std::string&, LogType t) {
            if (t == LogType::Error || t == LogType::Exception || t == LogType::Assert)
                errors.push_back(std::string(LogTypeName(t)) + ": " + m);
        });

    ScriptPlayer player(runtime);
    player.SetCommands(std::move(commands));
    bool ok = player.Run(script.steps);
    // The listener holds a reference to the local `errors`, so it must be gone before this
    // function returns.
    Debug::RemoveLogListener(listener);
    Debug::SetEchoToStderr(true);
    if (ok)
        std::printf("%s: %zu steps passed\n", file.c_str(), script.steps.size());
    else
        std::fprintf(stderr, "%s: %s\n", file.c_str(), player.failure().c_str());
    // Logged errors are only reported; they do not turn a passed script into a failed one.
    if (!errors.empty()) {
        std::fprintf(stderr, "game errors during the script (%zu):\n", errors.size());
        for (const auto& e : errors) std::fprintf(stderr, "  %s\n", e.c_str());
    }

    runtime.Quit();  // nothing more when a signal already made it quit
    const int sig = LastQuitSignal();
    CloseOffscreen(std::move(backend));
    // The shell's convention for a signal, and it outranks the script's own result: SIGINT (2)
    // gives 130, SIGTERM (15) gives 143.
    if (sig != 0) return 128 + sig;
    return ok ? 0 : 1;
}

}  // namespace engine::sdl
