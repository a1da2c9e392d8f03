#include "modes/PlayerArenaData.h"

#include "game/CharacterManager.h"
#include "game/PlayerData.h"

namespace vosk {

PlayerArenaData::PlayerArenaData(const PlayerData& player) {
    if (auto hq = player.buildingDatas.find(1); hq != player.buildingDatas.end())
        level = hq->second.level;
    static const char* const kCells[] = {"0_0", "1_0", "2_0", "3_0", "4_0"};
    CharacterManager* roster = CharacterManager::Instance();
    for (int i = 0; i < 5; ++i)
        characterDatas[kCells[i]] = roster->GetCharacterArenaData(kCells[i], 101 + i);
}

}  // namespace vosk
