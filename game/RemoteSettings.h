/// The remote configuration as the game reads it: the beginner package date and the latest
/// store version, whose check prompts for an update when the running version is older.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "foundation/DateTime.h"
#include "game/GameFlags.h"

namespace engine {
class Component;
}

namespace vosk {

class Promotions;

class RemoteSettings {
public:
    /// `host` owns these settings; the update prompt's answer is dropped once it is gone.
    RemoteSettings(engine::Component& host, const GameFlags& flags, Promotions& promotions)
        : host_(host), flags_(flags), promotions_(promotions) {}

    /// The configuration arrived or changed.
    void RemoteSettingsUpdated();
    /// Prompts once, until the prompt is closed, when the store has a newer version; the
    /// answer opens storePageUrl. Nothing in test mode.
    void CheckLatestVersion();
    /// Whole-number components compared in order, missing ones as 0: negative when `running`
    /// is older than `remote`, 0 when equal, positive when newer; nothing when either is not a
    /// version.
    static std::optional<int> CompareVersions(std::string_view running, std::string_view remote);
    /// "yyyy-MM-dd", optionally followed by " HH:mm:ss" or "THH:mm:ss", as a calendar date.
    static std::optional<DateTime> ParseDate(std::string_view text);

    bool isCheckingLatestVersion = false;
    /// Opened when the player closes the update prompt (setting).
    std::string storePageUrl = "https://vosk.example.org/store";

private:
    engine::Component& host_;
    const GameFlags& flags_;
    Promotions& promotions_;
};

}  // namespace vosk
