/// The whole saved game except the arena record. Its field names, in this order, are the keys of
/// the stored JSON. A new record is a new game; reading a stored record starts from one.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle/Obstacle.h"
#include "foundation/JsonRecord.h"
#include "foundation/OrderedMap.h"
#include "game/BedData.h"
#include "game/DeployData.h"
#include "game/Quest.h"
#include "game/ShopItem.h"
#include "game/SkillType.h"
#include "town/Building.h"
#include "town/Resource.h"
#include "units/Character.h"

namespace vosk {

struct PlayerData {
    std::optional<std::string> id;
    int coin = 1000;
    int64_t adRewardTime = 0;
    int adRewardViewCount = 0;
    int64_t gameStartTime = 0;  // the game clock when the record was made
    int64_t coinRewardAdTime = 0;
    int coinRewardAdCount = 0;
    std::optional<std::string> coinRewardAdLastDay;
    int64_t buildingAdRewardTime = 0;
    int64_t playTime = 0;
    bool adsFree = false;
    bool tutorial = false;
    int currentTutorial = 0;
    bool dragTutorial = false;
    std::map<int, Character::CurrentData> characterDatas;
    // Maps keep insertion order, as the stored form lists keys that way.
    // Deques: other managers keep references to entries, which must survive an append.
    std::deque<Obstacle::CurrentData> obstacleDatas;
    int currentProduceObstalce = 0;
    std::map<std::string, DeployData> currentDeck;
    int currentWaves = 1;
    int clearWaves = 0;
    OrderedMap<SkillType, int> hasSkill;
    std::map<int, Building::CurrentData> buildingDatas;
    OrderedMap<Resource::Type, int> hasResources;
    OrderedMap<Character::ItemType, OrderedMap<int, int>> hasCharacterItems;
    std::deque<BedData> bedDatas;
    std::vector<int> healWaitCharacters;
    OrderedMap<Resource::Type, int> comulativeResources;
    int comulativeKills = 0;
    std::vector<int> clearExplores;
    std::map<int, int> clearExploreTimes;
    int currentExplore = 1;
    std::vector<int> exploreCharacters;
    int remainSellCost = 0;
    std::string updateDay;
    std::string shopUpdateDay;
    std::vector<ShopItem::Data> currentShopItems;
    std::vector<ShopItem::Data> currentShopRepairItems;
    std::vector<ShopItem::Data> currentShopResourceItems;
    std::vector<int> currentShopBuyItems;
    std::vector<int> currentShopBuyRepairItems;
    std::vector<int> currentShopBuyBoostItems;
    std::vector<int> currentShopBuyResourceItems;
    int shopRefreshCount = 0;
    int shopRefreshCountRepair = 0;
    int shopRefreshCountBoost = 0;
    int shopRefreshCountResource = 0;
    std::string dailyCheckRewardLastDay;
    std::string dailyCheckTotalRewardDay;
    int dailyCheckCount = 0;
    int64_t boostingFinishTime = 0;
    int boosingRate = 0;
    std::map<int, Quest::CurrentData> questDatas;
    std::map<int, Quest::CurrentData> dailyQuestDatas;
    OrderedMap<int, int> hasBuildingBooster;
    std::vector<std::string> buyPackages;
    std::map<std::string, int> researchObjects;
    int scavengerId = 0;
    int64_t scavengerStartTime = 0;
    int arenaPoint = 0;
    std::vector<int> arenaPointRewarded;
    int arenaFightCount = 0;
    std::optional<std::string> arenaFightDay;
    int64_t arenaFightTime = 0;
    std::optional<std::string> arenaRewardDay;

    /// A new game: starting coins, stock, skills and boosters, created now on the game clock.
    PlayerData();
    /// Whether building `id` has a saved entry.
    bool HasBuilding(int buildingId) const { return buildingDatas.count(buildingId) != 0; }
};

void WriteRecord(Json& j, const PlayerData& r);
void ReadRecord(const Json& j, PlayerData& r);
void ReadRecord(const nlohmann::json& j, PlayerData& r);

/// The stored JSON text of `data` (no indentation).
std::string PlayerDataToJson(const PlayerData& data);
/// Why `data` cannot be a player's record (a negative coin or stock count, a wave out of range),
/// naming the field; empty when it can.
std::string CheckPlayerData(const PlayerData& data);
/// A new-game record filled from `text`; nothing for the JSON null. Throws JsonRecordError or
/// nlohmann::json::exception when the text is not a player record (CheckPlayerData included).
std::optional<PlayerData> PlayerDataFromJson(const std::string& text);

}  // namespace vosk
