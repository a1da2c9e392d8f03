/// Names of the keys of the local preference store; those the managers below the game use
/// come from FoundationPrefsKey. "intro" is used by its literal.
#pragma once
#include <string>

#include "foundation/FoundationPrefsKey.h"

namespace vosk {

struct PrefsKey : FoundationPrefsKey {
    static constexpr const char* CONTROL = "CONTROL";
    static constexpr const char* TUTORIAL = "TUTORIAL";
    static constexpr const char* CHECK_QUEST = "CHECK_QUEST";
    static constexpr const char* ALERT_QUEST = "ALERT_QUEST";
    static constexpr const char* GMS_LOGIN_SKIP = "GMS_LOGIN_SKIP";
    static constexpr const char* LOCAL_PUSH = "LOCAL_PUSH";
    static constexpr const char* CHARACTER_RESCUE = "CHARACTER_RESCUE";
    static constexpr const char* SCREEN_COLOR = "SCREEN_COLOR";
    static constexpr const char* LAST_TOWN_ZOMBIE_SPAWN_TIME = "LAST_TOWN_ZOMBIE_SPAWN_TIME";
    static constexpr const char* LAST_TOWN_ZOMBIE_COUNT = "LAST_TOWN_ZOMBIE_COUNT";
    static constexpr const char* ERROR_LOG = "ERROR_LOG";
    /// Formats: {0} is the package id (see Format).
    static constexpr const char* PACKAGE_START_TIME = "PACKAGE_START_TIME_{0}";
    static constexpr const char* PACKAGE_SKIP = "PACKAGE_SKIP_{0}";
    static constexpr const char* GAME_SPEED = "GAME_SPEED";
    static constexpr const char* AUTH_CODE = "AUTH_CODE";

    /// A key format with "{0}" replaced by `arg` ("PACKAGE_SKIP_vosk.beginner").
    static std::string Format(const char* format, const std::string& arg) {
        std::string s = format;
        auto at = s.find("{0}");
        if (at != std::string::npos) s.replace(at, 3, arg);
        return s;
    }
};

}  // namespace vosk
