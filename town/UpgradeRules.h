/// The town's "may I?" rules behind the level-up and build buttons, in one place so that every
/// caller (the popups, the wave simulator) asks the same question.
#pragma once
#include "town/Building.h"
#include "units/Character.h"

namespace vosk::UpgradeRules {

/// A hired survivor may level up: below the top level, not above the headquarters' usable
/// level, and an item in each of its three slots (the level-up turns them into lasting bonuses).
/// Coins are not part of it: the wallet refuses a short payment.
bool CanLevelup(const Character::CurrentData* survivor, int hqLevel);

/// The next level's wood, iron, food and repair kits are in stock, enough workers are free and
/// the building it requires stands at its level.
bool CanBuild(const Building::Data& building);

}  // namespace vosk::UpgradeRules
