/// Music and effect sounds of the game.
#pragma once
#include "foundation/Singleton.h"

namespace vosk {

// Stand-in until the sound rules are built: plays nothing.
class SoundManager : public Singleton<SoundManager> {
public:
    void Awake() override;
    /// Starts the music of the scene now shown.
    virtual void PlayCurrentSceneBGM();
};

}  // namespace vosk
