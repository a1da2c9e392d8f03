/*
 * Tells whether a point reward box has been taken or can be taken, reading the player's record and
 * points from GameManager on each call and keeping nothing itself.
 */
#include "modes/ArenaPointRewardData.h"

#include <algorithm>

#include "game/GameManager.h"

namespace vosk {

bool ArenaPointRewardData::IsRewarded() const {
    const PlayerData* p =
        GameManager::HasInstance() ? GameManager::Instance()->GetPlayerData() : nullptr;
    return p && std::find(p->arenaPointRewarded.begin(), p->arenaPointRewarded.end(), id) !=
                    p->arenaPointRewarded.end();
}

bool ArenaPointRewardData::IsRewardAvailable() const {
    // Without a GameManager neither question is answered yes.
    if (IsRewarded() || !GameManager::HasInstance()) return false;
    return GameManager::Instance()->GetCurrentArenaPoint() >= point;
}

}  // namespace vosk
