// What every fuzz target needs before its first input: a runtime to own what the loaders make,
// the shipped resources, the engine's backends as the game has them, a data folder of its own
// and a quiet log.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/sdl/Backends.h"

namespace vosk::fuzz {

/// Made once, in the first call of a target, and kept for the whole run.
struct Setup {
    Setup() {
        engine::Debug::SetEchoToStderr(false);
        auto& dir = folder.path;
        dir = std::filesystem::temp_directory_path() / ("vosk-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        setenv("VOSK_DATA_DIR", dir.c_str(), 1);
        engine::Resources::SetRoot(VOSK_RESOURCE_DIR);
        engine::sdl::InstallBackends();
    }
    /// The data folder goes with the run, after the runtime (declared after it) is gone.
    struct Folder {
        std::filesystem::path path;
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } folder;
    engine::Runtime runtime;
};

/// A finding that no sanitizer reports by itself: the run stops here.
[[noreturn]] inline void Finding(const char* what) {
    std::fprintf(stderr, "fuzz finding: %s\n", what);
    std::fflush(stderr);
    __builtin_trap();
}

}  // namespace vosk::fuzz
