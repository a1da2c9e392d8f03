/// The feature flags set on the game manager's scene object. The game manager is one of these, so
/// other components read them off it directly; its parts read the ones they follow.
#pragma once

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
};

}  // namespace vosk
