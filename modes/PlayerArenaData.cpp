#include "modes/PlayerArenaData.h"

#include "game/PlayerData.h"

namespace vosk {

PlayerArenaData::PlayerArenaData(const PlayerData& player) {
    if (auto hq = player.buildingDatas.find(1); hq != player.buildingDatas.end())
        level = hq->second.level;
    // The starting deployment: kinds 101 to 105 down the first column. Their fighting stats
    // are filled in by the roster when it places them.
    static const char* const kCells[] = {"0_0", "1_0", "2_0", "3_0", "4_0"};
    for (int i = 0; i < 5; ++i) {
        Character::ArenaData cell;
        cell.key = kCells[i];
        cell.id = 101 + i;
        if (auto c = player.characterDatas.find(cell.id); c != player.characterDatas.end())
            cell.level = c->second.level;
        characterDatas[cell.key] = cell;
    }
}

}  // namespace vosk
