/// The player's arena record: who it is, its rank and fight lock, and its deployment of up to a
/// few survivors on a 5 x 4 grid. Stored locally under "PLAYER_ARENA_DATA".
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "foundation/JsonRecord.h"
#include "game/fwd.h"
#include "units/Character.h"

namespace vosk {

struct PlayerArenaData {
    std::string id;
    int64_t rank = 0;
    int64_t fightingTime = 0;
    int level = 0;
    std::string nickName;
    std::map<std::string, Character::ArenaData> characterDatas;

    PlayerArenaData() = default;
    /// A new record for the local player: the headquarters level and the five starting units.
    explicit PlayerArenaData(const PlayerData& player);
};

VOSK_JSON_RECORD(PlayerArenaData, id, rank, fightingTime, level, nickName, characterDatas)

}  // namespace vosk
