#include "services/FBANManager.h"

#include "platform/core/ComponentType.h"

namespace vosk {

void FBANManager::ProduceMechanic(int) {}

void FBANManager::CharacterLevelup(int, int, int, int, int) {}

void FBANManager::SellMechanic(int, float) {}

void FBANManager::StageSelect(int) {}

void FBANManager::StartExplore(int, int, int) {}

void FBANManager::RepairDeploy(int, bool) {}
void FBANManager::SellCharacterItem(Character::ItemType, int) {}
void FBANManager::CraftItem(Character::ItemType, int, Character::ItemType, int, Character::ItemType,
                            int, Character::ItemType, int) {}

void FBANManager::BoostingRewardVideo(int) {}

void FBANManager::CoinRewardVideo(int) {}
void FBANManager::Build(const Building::Data&) {}
void FBANManager::Produce(const Building::Data&) {}
void FBANManager::Produce(const Building::Data&, int) {}
void FBANManager::RemoveProduce(const Building::Data&) {}
void FBANManager::RemoveProduce(const Building::Data&, int) {}
void FBANManager::CoinCompleteBuild(const Building::Data&, int64_t, int) {}
void FBANManager::CoinCompleteProduce(const Building::Data&, int, int64_t, int) {}
void FBANManager::AdvertiseFastBuilding(const Building::Data&, int64_t) {}
void FBANManager::AdvertiseFastProduce(const Building::Data&, int, int64_t) {}

ENGINE_COMPONENT(FBANManager, "FBANManager");

}  // namespace vosk
