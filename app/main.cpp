// vosk: the game's executable. Starts the engine on the title scene and runs the frame loop.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/RemoteConfig.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/ScriptRun.h"
#include "platform/sdl/Window.h"

namespace {
void Usage() {
    std::fprintf(
        stderr,
        "usage: vosk [--frames N --screenshot FILE.png] [--script FILE] [--data-dir DIR]\n"
        "  --frames N          run N frames off-screen (no display needed), then exit\n"
        "  --screenshot FILE   write the last off-screen frame as PNG\n"
        "  --script FILE       play the steps of FILE off-screen; exit 0 when all pass\n"
        "  --data-dir DIR      keep saves and preferences in DIR (scripts: a fresh folder)\n");
}
}  // namespace

int main(int argc, char** argv) {
    engine::sdl::WindowOptions opts;
    std::string script;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--frames") {
            const char* v = next();
            opts.offscreenFrames = v ? std::atoi(v) : 0;
            if (opts.offscreenFrames <= 0) {
                Usage();
                return 2;
            }
        } else if (a == "--screenshot") {
            const char* v = next();
            if (!v) {
                Usage();
                return 2;
            }
            opts.screenshotPath = v;
        } else if (a == "--script") {
            const char* v = next();
            if (!v) {
                Usage();
                return 2;
            }
            script = v;
        } else if (a == "--data-dir") {
            const char* v = next();
            if (!v) {
                Usage();
                return 2;
            }
            setenv("VOSK_DATA_DIR", v, 1);
        } else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "vosk: unknown option '%s'\n", a.c_str());
            Usage();
            return 2;
        }
    }
    if (!opts.screenshotPath.empty() && opts.offscreenFrames == 0) {
        std::fprintf(stderr, "vosk: --screenshot needs --frames N\n");
        return 2;
    }
    if (!script.empty() && !std::getenv("VOSK_DATA_DIR")) {
        // A scripted run never plays on the player's own save unless asked to.
        static char tmpl[] = "/tmp/vosk-script-XXXXXX";
        if (const char* dir = mkdtemp(tmpl)) setenv("VOSK_DATA_DIR", dir, 1);
    }
    engine::sdl::OpenAudio();  // silent when there is no device
    engine::Runtime runtime;
    runtime.LoadScene(0);
    // The configuration service answers once at start, on the first frame.
    engine::RemoteConfig::Fetch();
    int code = script.empty() ? engine::sdl::Run(runtime, opts)
                              : engine::sdl::RunScript(runtime, script, opts.width, opts.height);
    engine::sdl::CloseAudio();
    return code;
}
