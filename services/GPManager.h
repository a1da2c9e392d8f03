/// The game-services platform: sign-in, saved games, achievements and leaderboards.
/// STAND-IN: every sign-in fails at once, so the title tap goes on offline (until the game
/// services exist).
#pragma once
#include <functional>

#include "foundation/Singleton.h"

namespace vosk {

class GPManager : public Singleton<GPManager> {
public:
    /// The title tap's online path; whatever the sign-in's outcome it goes on to the town.
    virtual void SignInGamePlayService();
    /// Loads the stored record, adopts it and, in the title scene, goes to the town.
    virtual void SignInComplete();
    virtual void SignInNoSilent(bool force);
    virtual void SignOutFlow();
    virtual bool IsLoginGMS();
    virtual void ShowLeaderboards();
    virtual void ShowAchievements();
    virtual void ShowSaveGame();
    /// Runs `action` once the cover picture is taken.
    virtual void SaveScreenshot(std::function<void()> action);
    void NativeSharing();
};

}  // namespace vosk
