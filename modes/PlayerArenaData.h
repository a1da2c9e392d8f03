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
    /// A new record for the local player, not stored: the headquarters level (0 without one)
    /// and the starting survivors 101 to 105 down the first column ("0_0" to "4_0"), each as the
    /// roster has it, arena factors included. `id` and `nickName` are the signed-in
    /// game-services user's; the game-services client has no signed-in user yet, so they stay
    /// empty, as for a player who plays offline.
    explicit PlayerArenaData(const PlayerData& player);
};

VOSK_JSON_RECORD(PlayerArenaData, id, rank, fightingTime, level, nickName, characterDatas)

}  // namespace vosk
