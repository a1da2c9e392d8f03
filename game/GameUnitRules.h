/// The game's rules for units (UnitRules), read from the game manager while it lives.
#pragma once

namespace vosk {

class UnitRules;

/// The rules the game manager installs for units; each read answers as UnitRules does with no
/// game while no manager is registered.
UnitRules& GameUnitRules();
void InstallGameUnitRules();
void ClearGameUnitRules();

}  // namespace vosk
