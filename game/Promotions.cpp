#include "game/Promotions.h"

#include <cmath>

#include "battle/BattleManager.h"
#include "foundation/RandomPick.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"

namespace vosk {

namespace {

const PlayerData* Player() {
    return GameManager::HasInstance() ? GameManager::Instance()->playerData.get() : nullptr;
}

}  // namespace

int Promotions::CoinDropRate(int hqLevel) {
    // Halves go to the even neighbour: level 3 gives 30 + 10.5 -> 40.
    return static_cast<int>(
        std::nearbyint(kCoinDropRateMin + hqLevel * 0.05 * (kCoinDropRateMax - kCoinDropRateMin)));
}

void Promotions::UpdateCoinDropRate() {
    currentCoinDropRate = kCoinDropRateMin;
    const PlayerData* p = Player();
    if (!p) return;
    auto hq = p->buildingDatas.find(static_cast<int>(Building::Type::HQ));
    if (hq != p->buildingDatas.end()) currentCoinDropRate = CoinDropRate(hq->second.level);
}

bool Promotions::IsCoinDrop() const {
    int r = RandomPick::RandomRange(0, 100);
    const PlayerData* p = Player();
    bool replayBattle = p && GameManager::Instance()->CurrentScene() == SceneId::TOWN &&
                        BattleManager::HasInstance() && BattleManager::Instance()->isStartGame &&
                        p->clearWaves >= p->currentWaves;
    if (replayBattle) return r < static_cast<int>(std::nearbyint(currentCoinDropRate * 0.3));
    return r < currentCoinDropRate;
}

void Promotions::CheckDailyCheck() {}

void Promotions::PackageWaitOpen() {}

void Promotions::PackageForceOpen(const std::string&, const std::string&) {}

}  // namespace vosk
