/// The town scene's manager: camera modes, survivors and workers shown in it.
/// STAND-IN: the town is never in battle mode and has no figures (until the town rules are
/// built); its camera is on the town view from the start, and the idle workers are counted
/// from the wallet.
#pragma once
#include "foundation/Singleton.h"
#include "town/Building.h"

namespace vosk {

class TownManager : public Singleton<TownManager> {
public:
    enum class Camera { TOWN = 0, DEPLOY = 1, BATTLE = 2 };

    /// The camera is on the town view: the display shows the town's buttons and workers.
    void Start() override;

    virtual void UpdateCharacters();
    // Stand-ins until the town rules are built: no figures, no building objects.
    /// Sends the survivor's town figure to patrol a random patrol area.
    virtual void PatrolCharacter(int id);
    /// The scene object of the building of that kind; nullptr when the town has none.
    virtual BuildingObject* GetBuildingObject(Building::Type type);
    /// Idle default and extended workers; builders take the default workers first.
    virtual int GetDefaultWorkerRestCount();
    virtual int GetExtendWorkerRestCount();
    /// Closes every building's overlay and name marker (there are none yet).
    virtual void CloseBuildingIndicator();

    /// The town is in its deploy or battle camera state.
    bool isBattle = false;
};

}  // namespace vosk
