// vosk: the game's executable. Starts the engine on the title scene and runs the frame loop.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/JsonRecord.h"
#include "foundation/SaveCipher.h"
#include "game/GameData.h"
#include "game/PlayerData.h"
#include "game/PrefsKey.h"
#include "game/SaveManager.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/device/Prefs.h"
#include "platform/device/RemoteConfig.h"
#include "platform/sdl/Backends.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/ScriptRun.h"
#include "platform/sdl/Window.h"

namespace {
void Usage() {
    std::fprintf(
        stderr,
        "usage: vosk [--frames N --screenshot FILE.png] [--script FILE] [--data-dir DIR]\n"
        "            [--record FILE] [--test-mode]\n"
        "  --frames N          run N frames off-screen (no display needed), then exit\n"
        "  --screenshot FILE   write the last off-screen frame as PNG\n"
        "  --script FILE       play the steps of FILE off-screen; exit 0 when all pass\n"
        "  --data-dir DIR      keep saves and preferences in DIR (scripts: a fresh folder)\n"
        "  --record FILE       start from the player record in FILE (JSON, as saved) when\n"
        "                      the data folder holds none\n"
        "  --test-mode         developer build features: the options' developer panel\n");
}

// A prepared record (scripted play, testing) goes into the store as the game saves one, so the
// game loads it as any save. A folder that already holds a record keeps it: nothing is lost.
bool StoreStartRecord(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    if (in.is_open()) text << in.rdbuf();
    if (!in.is_open() || in.bad()) {
        std::fprintf(stderr, "vosk: cannot read the record '%s'\n", file.c_str());
        return false;
    }
    try {
        if (!vosk::PlayerDataFromJson(text.str())) throw vosk::JsonRecordError("it is empty");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vosk: the record '%s' is not a player record: %s\n", file.c_str(),
                     e.what());
        return false;
    }
    if (engine::Prefs::HasKey(vosk::PrefsKey::PLAYERDATA)) {
        std::fprintf(stderr,
                     "vosk: the data folder already holds a player record; '%s' is not used\n",
                     file.c_str());
        return false;
    }
    engine::Prefs::SetString(vosk::PrefsKey::PLAYERDATA, vosk::SaveCipher::Encrypt(text.str()));
    return engine::Prefs::HasKey(vosk::PrefsKey::PLAYERDATA);
}
}  // namespace

int main(int argc, char** argv) {
    engine::sdl::WindowOptions opts;
    std::string script, record;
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
        } else if (a == "--record") {
            const char* v = next();
            if (!v) {
                Usage();
                return 2;
            }
            record = v;
        } else if (a == "--test-mode") {
            setenv("VOSK_TESTMODE", "1", 1);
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
    // The game cannot run without its design tables: stop before anything reads or writes
    // the save, as for a missing scene.
    if (!vosk::GameData::Load()) {
        std::fprintf(stderr,
                     "vosk: the design tables \"Data/Data\" in %s are missing or empty; the "
                     "game cannot start\n",
                     engine::Resources::Root().c_str());
        return 2;
    }
    std::filesystem::path scratch;
    if (!script.empty() && !std::getenv("VOSK_DATA_DIR")) {
        // A scripted run never plays on the player's own save unless asked to; its folder goes
        // with it.
        std::string tmpl = (std::filesystem::temp_directory_path() / "vosk-script-XXXXXX").string();
        if (const char* dir = mkdtemp(tmpl.data())) {
            scratch = dir;
            setenv("VOSK_DATA_DIR", dir, 1);
        }
    }
    int code = 2;
    if (record.empty() || StoreStartRecord(record)) {
        engine::sdl::InstallBackends();
        engine::sdl::OpenAudio();  // silent when there is no device
        {
            engine::Runtime runtime;
            runtime.LoadScene(0);
            // The configuration service answers once at start, on the first frame.
            engine::RemoteConfig::Fetch();
            code = script.empty()
                       ? engine::sdl::Run(runtime, opts)
                       : engine::sdl::RunScript(runtime, script, opts.width, opts.height);
        }
        engine::sdl::CloseAudio();
    }
    if (!scratch.empty()) {
        vosk::SaveManager::Flush();
        engine::Prefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    return code;
}
