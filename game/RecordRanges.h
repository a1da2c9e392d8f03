/// What each stored number of a player record may hold, from the design tables and the game's
/// settings, and the clamp that brings a record inside: stored numbers past what the game can
/// reach would overflow the wave, building, survivor and stat rules that read them.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace vosk {

struct PlayerData;

/// A cap of 0 is not known; kLevelBound stands in for it, so the arithmetic stays in range.
struct RecordRanges {
    static constexpr int kLevelBound = 1000;
    int lastWave = 0;                   // the wave table's last wave
    std::map<int, int> buildingLevels;  // building id -> the highest level of its rows
    int survivorLevel = 0;              // the level-up cap
    int itemLevel = 0;                  // the highest item level
};

/// Brings every ranged field of `data` inside `ranges` (waves, building, survivor and item
/// levels, level bonuses, hit points >= 0); returns one line per field changed, naming it, its
/// stored value and what it became.
std::vector<std::string> ClampPlayerData(PlayerData& data, const RecordRanges& ranges);

}  // namespace vosk
