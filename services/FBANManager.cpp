#include "services/FBANManager.h"

#include "platform/ComponentType.h"

namespace vosk {

void FBANManager::ProduceMechanic(int) {}

void FBANManager::CharacterLevelup(int, int, int, int, int) {}

void FBANManager::SellMechanic(int, float) {}

void FBANManager::StageSelect(int) {}

void FBANManager::StartExplore(int, int, int) {}

void FBANManager::RepairDeploy(int, bool) {}

void FBANManager::BoostingRewardVideo(int) {}

void FBANManager::CoinRewardVideo(int) {}

ENGINE_COMPONENT(FBANManager, "FBANManager");

}  // namespace vosk
