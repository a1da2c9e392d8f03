/// The town scene's manager: camera modes, survivors and workers shown in it.
/// STAND-IN: the town is never in battle mode (until the town rules are built).
#pragma once
#include "foundation/Singleton.h"
#include "town/Building.h"

namespace vosk {

class TownManager : public Singleton<TownManager> {
public:
    enum class Camera { TOWN = 0, DEPLOY = 1, BATTLE = 2 };
    virtual void UpdateCharacters();
    // Stand-ins until the town rules are built: no figures, no building objects.
    /// Sends the survivor's town figure to patrol a random patrol area.
    virtual void PatrolCharacter(int id);
    /// The scene object of the building of that kind; nullptr when the town has none.
    virtual BuildingObject* GetBuildingObject(Building::Type type);
    /// STAND-IN: the hook of the town camera's touch pan and zoom, which the popup service calls
    /// whenever popups open or close (true: off; false: back on at the end of the frame when no
    /// popup is open). Until the town camera is built it only keeps the last call in `panPaused`.
    virtual void PausePan(bool pause);
    bool panPaused = false;

    /// The town is in its deploy or battle camera state.
    bool isBattle = false;
};

}  // namespace vosk
