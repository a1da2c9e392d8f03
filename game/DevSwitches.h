/// The developer switches and the test operations on the player record, offered by the options
/// popup's developer panel in a test-mode run only. The switches are held in memory (all off at
/// every start); the rules they change ask for them through GameManager::IsCheat. None of the
/// operations saves.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "game/Cheat.h"
#include "units/Character.h"

namespace vosk {

class Promotions;
class RecordKeeper;
class SceneFlow;

class DevSwitches {
public:
    DevSwitches(RecordKeeper& records, SceneFlow& scenes, Promotions& promotions)
        : records_(records), scenes_(scenes), promotions_(promotions) {}

    bool IsCheat(Cheat::Type type) const;
    /// Switches it and says so in a toast. CHARACTER_ALL_UNLOCK swaps the roster for every
    /// survivor at level 1 (never saved) and back for the player's own.
    void ToggleCheat(Cheat::Type type);
    /// Every saved building one level up, then the town is fed again.
    void CheatBuildingLevelup();
    /// The daily check-in moved back one day, so today's reward can be taken again.
    void TestRewardDay();
    /// Every owned survivor one level up, at full health.
    void TestCharacterUpgrade();
    /// Every configured package of that id runs out.
    void TestExpirePackage(const std::string& id);

    /// "EXPLORE", "TEST_BATTLE", ...
    static const char* Name(Cheat::Type type);

    /// The switches that are on.
    std::vector<Cheat::Type> currentCheats;
    /// The player's own roster while CHARACTER_ALL_UNLOCK is on.
    std::map<int, Character::CurrentData> originCharacterData;

private:
    void RebuildRoster();

    RecordKeeper& records_;
    SceneFlow& scenes_;
    Promotions& promotions_;
};

}  // namespace vosk
