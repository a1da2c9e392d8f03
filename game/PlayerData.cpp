/*
 * Builds a new-game record, converts records to and from JSON text and checks loaded ones. Two
 * field lists drive writing, reading and field-by-field copying, so all three cover the same
 * members. Loading parses the text, reads it over a fresh record and then runs the check; a
 * failure leaves by exception, so no half-read record is returned.
 */
#include "game/PlayerData.h"

#include "foundation/GameClock.h"
#include "game/RecordSnapshot.h"

namespace vosk {

PlayerData::PlayerData() : gameStartTime(GameClock::CurrentTime()) {
    hasSkill = {{SkillType::AIR_DROP, 10}, {SkillType::PIG, 10}, {SkillType::GROUND_FLAME, 10}};
    hasResources = {{Resource::Type::FOOD, 40},     {Resource::Type::WOOD, 120},
                    {Resource::Type::IRON, 165},    {Resource::Type::MECHANIC_KIT, 10},
                    {Resource::Type::HP_PACK, 10},  {Resource::Type::HP_KIT, 10},
                    {Resource::Type::REPAIR_KIT, 3}};
    hasBuildingBooster = {{60, 20}, {300, 5}, {3600, 1}};
}

// More fields than one expansion takes: written in two groups, in declaration order.
#define PLAYER_FIELDS_A                                                                            \
    id, coin, adRewardTime, adRewardViewCount, gameStartTime, coinRewardAdTime, coinRewardAdCount, \
        coinRewardAdLastDay, buildingAdRewardTime, playTime, adsFree, tutorial, currentTutorial,   \
        dragTutorial, characterDatas, obstacleDatas, currentProduceObstalce, currentDeck,          \
        currentWaves, clearWaves, hasSkill, buildingDatas, hasResources, hasCharacterItems,        \
        bedDatas, healWaitCharacters, comulativeResources, comulativeKills, clearExplores,         \
        clearExploreTimes, currentExplore, exploreCharacters
// Continues the first list. A new member has to be added to one of the two lists, or it is neither
// written, read nor copied. Spellings such as boosingRate are stored keys as well, so renaming a
// member also changes its key in saves.
#define PLAYER_FIELDS_B                                                                         \
    remainSellCost, updateDay, shopUpdateDay, currentShopItems, currentShopRepairItems,         \
        currentShopResourceItems, currentShopBuyItems, currentShopBuyRepairItems,               \
        currentShopBuyBoostItems, currentShopBuyResourceItems, shopRefreshCount,                \
        shopRefreshCountRepair, shopRefreshCountBoost, shopRefreshCountResource,                \
        dailyCheckRewardLastDay, dailyCheckTotalRewardDay, dailyCheckCount, boostingFinishTime, \
        boosingRate, questDatas, dailyQuestDatas, hasBuildingBooster, buyPackages,              \
        researchObjects, scavengerId, scavengerStartTime, arenaPoint, arenaPointRewarded,       \
        arenaFightCount, arenaFightDay, arenaFightTime, arenaRewardDay

// Starts from an empty object, so whatever `j` held before is dropped.
void WriteRecord(Json& j, const PlayerData& r) {
    j = Json::object();
    VOSK_JSON_WRITE_FIELDS(PLAYER_FIELDS_A)
    VOSK_JSON_WRITE_FIELDS(PLAYER_FIELDS_B)
}

// One body serves both JSON types; the two ReadRecord overloads below only choose J.
template <class J>
static void ReadPlayer(const J& j, PlayerData& r) {
    VOSK_JSON_READ_FIELDS(PLAYER_FIELDS_A)
    VOSK_JSON_READ_FIELDS(PLAYER_FIELDS_B)
}
void ReadRecord(const Json& j, PlayerData& r) {
    ReadPlayer(j, r);
}
void ReadRecord(const nlohmann::json& j, PlayerData& r) {
    ReadPlayer(j, r);
}

// Uses the parameter names `to` and `from` of the function below, so it expands correctly only
// there.
#define VOSK_ASSIGN_STORED_FIELD(f) AssignInPlace(to.f, from.f);
// Assigns member by member through AssignInPlace instead of assigning the whole struct. A member
// left out of the lists keeps its old value in `to`.
void AssignStoredFields(PlayerData& to, const PlayerData& from){
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(VOSK_ASSIGN_STORED_FIELD, PLAYER_FIELDS_A))
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(VOSK_ASSIGN_STORED_FIELD, PLAYER_FIELDS_B))}
#undef VOSK_ASSIGN_STORED_FIELD

std::string PlayerDataToJson(const PlayerData& data) {
    return ToJson(data).dump();
}

namespace {
// Zero counts pass, and so does an empty map.
template <class Map>
bool AnyNegative(const Map& counts) {
    for (const auto& [key, n] : counts)
        if (n < 0) return true;
    return false;
}
}  // namespace

// Stops at the first bad field, so the message names one problem even if there are several. With
// coin at -1 it returns "coin" is negative; a coin of 0 passes.
std::string CheckPlayerData(const PlayerData& r) {
    auto negative = [](const char* field) { return std::string("\"") + field + "\" is negative"; };
    if (r.coin < 0) return negative("coin");
    if (AnyNegative(r.hasResources)) return negative("hasResources");
    if (AnyNegative(r.hasSkill)) return negative("hasSkill");
    if (AnyNegative(r.hasBuildingBooster)) return negative("hasBuildingBooster");
    // Counts sit one map deeper here, so each inner map is tested; the message names just the
    // outer field.
    for (const auto& [type, byLevel] : r.hasCharacterItems)
        if (AnyNegative(byLevel)) return negative("hasCharacterItems");
    // Waves count from 1; adoption works out the last cleared one as currentWaves - 1.
    if (r.currentWaves < 1) return "\"currentWaves\" is below 1";
    // Not compared with currentWaves: clearWaves may reach it, a state the coin drop code tests
    // for.
    if (r.clearWaves < 0) return negative("clearWaves");
    return {};
}

std::optional<PlayerData> PlayerDataFromJson(const std::string& text) {
    Json j = Json::parse(text);
    // JSON null means there is no record, which a caller can tell apart from a broken one, as that
    // throws.
    if (j.is_null()) return std::nullopt;
    if (!j.is_object()) throw JsonRecordError("the stored player record is not an object");
    PlayerData data;
    ReadRecord(j, data);
    if (std::string why = CheckPlayerData(data); !why.empty()) throw JsonRecordError(why);
    return data;
}

}  // namespace vosk
