/// The scripted tutorial service.
/// STAND-IN: until the tutorial rules are built: a started tutorial only raises the running flag,
/// and a record that enters the town without ever going through the tutorial (it is switched
/// off) gets at once the town the tutorial would have built (SetUpWithoutTutorial).
#pragma once
#include <vector>

#include "foundation/Singleton.h"
#include "game/fwd.h"
#include "town/Building.h"
#include "town/Resource.h"

namespace vosk {

class TutorialManager : public Singleton<TutorialManager> {
public:
    virtual void StartTutorial(int step);
    virtual void Next();
    virtual void NextComplete();
    virtual void StartWaitTime(long seconds);
    /// The tutorial stands at its battle-win step; never, in this stand-in.
    virtual bool IsWinBattle() const { return false; }

    /// Stand-in: the buildings of `startBuildings` idle at their levels (missing entries made),
    /// `startResources` in stock, and the record counts as through the tutorial. Nothing when
    /// both lists are empty or the record is through it already.
    virtual void SetUpWithoutTutorial(PlayerData& playerData);

    /// STAND-IN until the tutorial rules land: locks nothing.
    virtual void AllDisableInteration() {}

    /// A tutorial runs; components of every scene change their behaviour while it does.
    bool isTutorial = false;
    /// The tutorial's current category (STAND-IN until the tutorial rules land: never moves).
    int currentCategory = 0;
    /// The town of a record that never ran the tutorial (settings): ids and levels; the stock.
    std::vector<Building::CurrentData> startBuildings;
    std::vector<Resource::Data> startResources;
};

}  // namespace vosk
