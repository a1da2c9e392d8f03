/// Analytics: one event per game action, named after the operation that sends it, with its
/// parameters in a fixed order and of fixed types. Each operation first brings the played time
/// up to date; "play_time" and "player_coin" are read after that. The events go to the
/// analytics service (services/AnalyticsService.h), shared by every instance, since a new
/// manager is made after each scene change. Main thread only; callers run with a loaded record.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Singleton.h"
#include "game/ShopItem.h"
#include "game/SkillType.h"
#include "services/AnalyticsService.h"
#include "town/Building.h"
#include "units/Character.h"

namespace vosk {

class FBANManager : public Singleton<FBANManager> {
public:
    virtual void Build(const Building::Data& data);
    virtual void Produce(const Building::Data& building);
    virtual void Produce(const Building::Data& building, int characterId);
    virtual void RemoveProduce(const Building::Data& building);
    virtual void RemoveProduce(const Building::Data& building, int characterId);
    virtual void BuyShopItem(const ShopItem::Data& shopItem);
    virtual void StartBattle();
    virtual void EndBattle(int wave, bool clear, int healCount, int skillCount, int playTime,
                           int coin);
    virtual void RepairDeploy(int wave, bool clear);
    virtual void StartExplore(int exploreId, int leaderId, int characterCount);
    virtual void EndExplore(int exploreId, bool clear, int leaderId, int characterCount,
                            int deadCount, int healCount, int rewardCount, int coin, int playTime);
    virtual void CharacterLevelup(int characterId, int level, int atkLevel, int hpLevel,
                                  int criLevel);
    virtual void ProduceMechanic(int mechanicId);
    virtual void SellCharacterItem(Character::ItemType type, int level);
    /// `hp`: current hit points as a fraction of the full ones.
    virtual void SellMechanic(int mechanicId, float hp);
    virtual void CraftItem(Character::ItemType type1, int level1, Character::ItemType type2,
                           int level2, Character::ItemType type3, int level3,
                           Character::ItemType resultType, int resultLevel);
    virtual void Skill(int wave, SkillType type, int battleTime);
    virtual void BattleHealCharacter(int wave, int characterId, float hp, int battleTime);
    virtual void BattleRepairMechanic(int wave, int mechanicId, float hp, int battleTime);
    virtual void ExploreHealCharacter(int exploreId, int characterId, float hp, int playTime);
    // The hospital's two heals: the survivor's hit points as a fraction of its full ones.
    virtual void HospitalHealCharacter(int characterId, float characterHp);
    virtual void HPHealCharacter(int characterId, float characterHp);
    virtual void CoinCompleteBuild(const Building::Data& building, int64_t remain, int coin);
    virtual void CoinCompleteProduce(const Building::Data& building, int mechanicId, int64_t remain,
                                     int coin);
    virtual void AdvertiseFastBuilding(const Building::Data& building, int64_t remain);
    virtual void AdvertiseFastProduce(const Building::Data& building, int mechanicId,
                                      int64_t remain);
    virtual void BoostingRewardVideo(int count);
    virtual void CoinRewardVideo(int count);
    virtual void DailyReward(int day);
    virtual void StageSelect(int day);
    /// Building boosters of `time` seconds used, `amount` at once.
    virtual void BuildingBooster(int time, int amount);

    /// The service every instance sends to; nullptr sends nothing. Until set, the one the
    /// settings ask for is made on the first event.
    static void SetService(std::shared_ptr<AnalyticsService> service);

    /// "item_id" of a shop purchase.
    static std::string ShopItemId(const ShopItem::Data& shopItem);

private:
    using Params = std::vector<AnalyticsParameter>;
    void Send(const char* event, Params params);
    /// The played time, brought up to date first, and the coins held.
    void AddPlayTime(Params& params);
    void AddPlayTimeAndCoin(Params& params);
    void AddDeployCounts(Params& params, bool withDead);
};

}  // namespace vosk
