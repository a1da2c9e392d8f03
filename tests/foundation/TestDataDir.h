// A fresh persistent data folder (and preference store) for one test.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "foundation/RecordWriter.h"
#include "platform/core/Log.h"
#include "platform/device/Prefs.h"

class TestDataDir : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEchoToStderr(false);
        if (const char* old = std::getenv("VOSK_DATA_DIR")) saved_ = old;
        dir_ = std::filesystem::temp_directory_path() /
               ("vosk-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        setenv("VOSK_DATA_DIR", dir_.c_str(), 1);
        engine::Prefs::Reopen();
    }
    void TearDown() override {
        // Saves still on their way land in this folder, not in the next one.
        vosk::RecordWriter::Shared().Flush();
        engine::Prefs::Close();
        if (saved_)
            setenv("VOSK_DATA_DIR", saved_->c_str(), 1);
        else
            unsetenv("VOSK_DATA_DIR");
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;

private:
    std::optional<std::string> saved_;
    inline static int counter_ = 0;
};
