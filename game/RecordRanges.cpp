#include "game/RecordRanges.h"

#include <climits>

#include "game/PlayerData.h"

namespace vosk {

namespace {
// Clamps one field into [low, high], noting what was stored and what it became.
struct Clamper {
    std::vector<std::string>& notes;
    void operator()(int& v, int low, int high, const std::string& field) {
        if (v >= low && v <= high) return;
        const int was = v;
        v = v < low ? low : high;
        notes.push_back("\"" + field + "\" " + std::to_string(was) + " is outside " +
                        std::to_string(low) + ".." + std::to_string(high) + "; set to " +
                        std::to_string(v));
    }
};

int CapOr(int cap) {
    return cap > 0 ? cap : RecordRanges::kLevelBound;
}
}  // namespace

std::vector<std::string> ClampPlayerData(PlayerData& r, const RecordRanges& ranges) {
    std::vector<std::string> notes;
    Clamper clamp{notes};
    // The next wave may be one past the table: the last one was won.
    const int lastWave = CapOr(ranges.lastWave);
    clamp(r.clearWaves, 0, lastWave, "clearWaves");
    clamp(r.currentWaves, 1, lastWave + 1, "currentWaves");
    for (auto& [id, b] : r.buildingDatas) {
        auto rows = ranges.buildingLevels.find(id);
        const int top =
            rows != ranges.buildingLevels.end() ? rows->second : RecordRanges::kLevelBound;
        clamp(b.level, 0, top, "buildingDatas." + std::to_string(id) + ".level");
    }
    const int survivorTop = CapOr(ranges.survivorLevel), itemTop = CapOr(ranges.itemLevel);
    for (auto& [id, c] : r.characterDatas) {
        const std::string at = "characterDatas." + std::to_string(id) + ".";
        clamp(c.level, 0, survivorTop, at + "level");
        clamp(c.currentHp, 0, INT_MAX, at + "currentHp");
        clamp(c.itemATK, 0, itemTop, at + "itemATK");
        clamp(c.itemHP, 0, itemTop, at + "itemHP");
        clamp(c.itemCRI, 0, itemTop, at + "itemCRI");
        // A bonus entry holds the levels of the items worn at a level-up.
        for (auto& entry : c.levelItems)
            for (auto& [kind, amount] : entry) clamp(amount, 0, itemTop, at + "levelItems");
    }
    for (auto& m : r.obstacleDatas) {
        clamp(m.currentHp, 0, INT_MAX, "obstacleDatas.currentHp");
        clamp(m.maxHp, 0, INT_MAX, "obstacleDatas.maxHp");
    }
    return notes;
}

}  // namespace vosk
