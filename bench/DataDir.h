// A data folder of a benchmark's own, so it never touches a real save: made fresh, the
// preference store reopened in it, and removed with everything in it at the end.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/device/Prefs.h"

namespace engine_bench {

struct DataDir {
    explicit DataDir(const std::string& name)
        : dir(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        setenv("VOSK_DATA_DIR", dir.c_str(), 1);
        engine::Prefs::Reopen();
    }
    ~DataDir() {
        engine::Prefs::Close();
        unsetenv("VOSK_DATA_DIR");
        std::filesystem::remove_all(dir);
    }
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;

    std::filesystem::path dir;
};

}  // namespace engine_bench
