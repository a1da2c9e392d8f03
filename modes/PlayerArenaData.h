/// The player's arena record: who it is, its rank and fight lock, and its deployment of up to a
/// few survivors on a 5 x 4 grid. Stored locally under "PLAYER_ARENA_DATA".
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "foundation/JsonRecord.h"
#include "game/fwd.h"
#include "modes/ArenaModelData.h"
#include "units/Character.h"

namespace vosk {

struct PlayerArenaData {
    std::string id;
    int64_t rank = 0;
    int64_t fightingTime = 0;
    int level = 0;
    std::string nickName;
    std::map<std::string, Character::ArenaData> characterDatas;

    /// An empty record. The store and the JSON reader make these on any thread, so it names
    /// nobody; the lobby gives a record without id the signed-in user's.
    PlayerArenaData() = default;
    /// A new record for the local player, not stored: the headquarters level (0 without one)
    /// and the starting survivors 101 to 105 down the first column ("0_0" to "4_0"), each as the
    /// roster has it, arena factors included. `id` and `nickName` are the arena's signed-in
    /// user's, empty while nobody is signed in. Main thread.
    explicit PlayerArenaData(const PlayerData& player);
    /// A bot: "bot_" and its rank; cells 1 to 5 always, 6 and 7 when their kind is set.
    explicit PlayerArenaData(const ArenaModelData& bot);
};

VOSK_JSON_RECORD(PlayerArenaData, id, rank, fightingTime, level, nickName, characterDatas)

}  // namespace vosk
