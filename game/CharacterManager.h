/// The run-time roster: every character kind joined with the player's survivors.
#pragma once
#include "foundation/Singleton.h"
#include "game/fwd.h"

namespace vosk {

// Stand-in until the roster rules are built: holds no roster.
class CharacterManager : public Singleton<CharacterManager> {
public:
    /// Rebuilds the roster from the design tables and the saved survivors.
    virtual void SetData(GameData& gameData, PlayerData& playerData);
    /// Stand-in: frees the survivors whose building is complete (no roster yet: nothing).
    virtual void CheckBuildingCharacters();
};

}  // namespace vosk
