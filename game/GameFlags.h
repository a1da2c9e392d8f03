/// The feature flags set on the game manager's scene object. The game manager is one of these, so
/// other components read them off it directly; its parts read the ones they follow.
#pragma once
#include <cstdlib>
#include <string_view>

namespace vosk {

struct GameFlags {
    bool TUTORIAL = false;
    bool TESTMODE = false;
    /// Offline build: no game-services sign-in, the device clock is the network time. On until
    /// the online services exist.
    bool NOCONNECT = true;
    bool scavenger = false;
    bool arena = false;
    bool EXPLORE_SKILL = false;
    /// The on-screen debug log lines.
    bool LOG = false;
    /// Developer switch: wipes the preference store at every start.
    bool deleteSave = false;

    /// Test mode (the developer panel and switches) is never part of the player's game: only a
    /// run started with VOSK_TESTMODE=1 (vosk --test-mode) turns it on over the scene's value.
    static bool TestModeAsked() {
        const char* v = std::getenv("VOSK_TESTMODE");
        return v && std::string_view(v) == "1";
    }
};

}  // namespace vosk
