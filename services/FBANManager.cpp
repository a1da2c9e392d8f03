/*
 * Reports game happenings to an analytics service as named events with ordered parameter lists.
 * Each event method first refreshes the play time, then builds its own parameters, adds the shared
 * ones (play time, and for most events the player's coins or the deploy counts) and hands the list
 * to Send. Send passes it to the one service held in a process-wide slot, making a default service
 * if none was set before the first event. Values read from GameManager or DeployManager become 0
 * when that manager does not exist, so an event still goes out with its usual parameters.
 */
#include "services/FBANManager.h"

#include <optional>

#include "battle/DeployManager.h"
#include "foundation/DevLog.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/core/ComponentType.h"
#include "town/Resource.h"

namespace vosk {

namespace {

// Enumerations travel as their members' names; a value that names none as its number.
const char* BuildingTypeName(Building::Type t) {
    switch (t) {
        case Building::Type::NONE:
            return "NONE";
        case Building::Type::HQ:
            return "HQ";
        case Building::Type::FARM:
            return "FARM";
        case Building::Type::MINE:
            return "MINE";
        case Building::Type::SAWMILL:
            return "SAWMILL";
        case Building::Type::WAREHOUSE:
            return "WAREHOUSE";
        case Building::Type::HOSPITAL:
            return "HOSPITAL";
        case Building::Type::FACTORY:
            return "FACTORY";
    }
    // Reached for a value with no case above. The null return tells Named to send the number, so a
    // type added to the enumeration without a case here is reported as digits.
    return nullptr;
}

// Same contract as BuildingTypeName: null for a value without a case. These strings go out as the
// "type" of BuyShopItem, so changing one changes the reported data.
const char* ShopTypeName(ShopItem::Type t) {
    switch (t) {
        case ShopItem::Type::NONE:
            return "NONE";
        case ShopItem::Type::CHARACTER_ITEM:
            return "CHARACTER_ITEM";
        case ShopItem::Type::SKILL:
            return "SKILL";
        case ShopItem::Type::COIN:
            return "COIN";
        case ShopItem::Type::REPAIR:
            return "REPAIR";
        case ShopItem::Type::RESOURCE:
            return "RESOURCE";
        case ShopItem::Type::BOOST:
            return "BOOST";
        case ShopItem::Type::BUILDING_BOOSTER:
            return "BUILDING_BOOSTER";
        case ShopItem::Type::CHARACTER:
            return "CHARACTER";
    }
    return nullptr;
}

// Takes the name already looked up, which may be null. With a null name, a value of 42 becomes the
// text "42".
template <class E>
std::string Named(E value, const char* name) {
    return name ? std::string(name) : std::to_string(static_cast<int>(value));
}

// Scans the EnumNames table of the enumeration from its start and returns the first match, or the
// number as text when no entry matches. An enumeration passed here needs an EnumNames
// specialisation, otherwise the call does not compile.
template <class E>
std::string NameOf(E value) {
    for (const auto& [v, name] : EnumNames<E>::values)
        if (v == value) return name;
    return std::to_string(static_cast<int>(value));
}

// A plain overload is preferred to the template for the same argument type, so Building::Type goes
// through its switch and never through EnumNames.
std::string NameOf(Building::Type t) {
    return Named(t, BuildingTypeName(t));
}

std::string NameOf(ShopItem::Type t) {
    return Named(t, ShopTypeName(t));
}

AnalyticsParameter T(const char* name, std::string value) {
    return {name, std::move(value)};
}
// The number is turned into text here: an id of 7 is sent as "7". Callers write int64_t{x} to pick
// this overload explicitly, and the braces only allow a widening that loses nothing.
AnalyticsParameter T(const char* name, int64_t value) {
    return {name, std::to_string(value)};
}
// A bool travels as the text "True" or "False", with a capital, not as 1 or 0.
AnalyticsParameter Flag(const char* name, bool value) {
    return {name, std::string(value ? "True" : "False")};
}
AnalyticsParameter I(const char* name, int64_t value) {
    return {name, value};
}
AnalyticsParameter D(const char* name, double value) {
    return {name, value};
}

// A building without currentData counts as level 0, so callers need not check the pointer.
int Level(const Building::Data& b) {
    return b.currentData ? b.currentData->level : 0;
}

// Asks GameManager for the building's product type at the moment of the event. The figure is what
// the manager holds then, not an amount the caller produced or removed.
int ProductStock(const Building::Data& b) {
    if (!GameManager::HasInstance()) return 0;
    return GameManager::Instance()->GetResource(b.modelData.productType);
}

// `set` separates "nobody chose a service yet" from "a null service was chosen". A null pointer
// alone could not tell the two apart.
struct ServiceSlot {
    bool set = false;
    std::shared_ptr<AnalyticsService> service;
};

// A function-local static is built at its first use, so a service may be set from another file's
// start-up code whatever the order of static initialisation.
ServiceSlot& slot() {
    static ServiceSlot s;
    return s;
}

}  // namespace

// Replaces the current service for the events that follow. Passing null silences events: `set` is
// true, so Send makes no default and finds nothing to call.
void FBANManager::SetService(std::shared_ptr<AnalyticsService> service) {
    slot().set = true;
    slot().service = std::move(service);
}

void FBANManager::Send(const char* event, Params params) {
    ServiceSlot& s = slot();
    // The default is made at the first event, not at start-up, and only once. Even if the factory
    // returns null, `set` stays true and later events do not try again.
    if (!s.set) {
        s.service = MakeDefaultAnalyticsService();
        s.set = true;
    }
    if (s.service) s.service->LogEvent(event, params);
}

// Appends play_time in every case, 0 when there is no GameManager or no player data. It only reads
// the stored value, so the update at the top of each event method has to run before it.
void FBANManager::AddPlayTime(Params& params) {
    int64_t playTime = 0;
    if (GameManager::HasInstance()) {
        GameManager* gm = GameManager::Instance();
        if (PlayerData* p = gm->GetPlayerData()) playTime = p->playTime;
    }
    params.push_back(I("play_time", playTime));
}

// Keeps a fixed order at the end of the list: play_time, then player_coin. The coins are the
// player's balance when the event is built; amounts gained or spent are separate parameters of the
// event itself.
void FBANManager::AddPlayTimeAndCoin(Params& params) {
    AddPlayTime(params);
    int coin = 0;
    if (GameManager::HasInstance())
        if (PlayerData* p = GameManager::Instance()->GetPlayerData()) coin = p->coin;
    params.push_back(I("player_coin", coin));
}

// Adds three counts, or six when `withDead` is true. StartBattle passes false, while EndBattle and
// RepairDeploy pass true.
void FBANManager::AddDeployCounts(Params& params, bool withDead) {
    DeployManager* d = DeployManager::HasInstance() ? DeployManager::Instance() : nullptr;
    // Calls the given getter through a member pointer, or yields 0 without a DeployManager, so the
    // null check stands in one place. A getter used here must take no arguments, return int and be
    // const.
    auto count = [d](int (DeployManager::*get)() const) { return d ? (d->*get)() : 0; };
    params.push_back(I("character_count", count(&DeployManager::GetCharacterCount)));
    params.push_back(I("turret_count", count(&DeployManager::GetTurretCount)));
    params.push_back(I("obstacle_count", count(&DeployManager::GetObstacleCount)));
    if (!withDead) return;
    params.push_back(I("dead_character_count", count(&DeployManager::GetDeadCharacterCount)));
    params.push_back(I("dead_turret_count", count(&DeployManager::GetDestroyTurretCount)));
    params.push_back(I("dead_obstacle_count", count(&DeployManager::GetDestroyObstacleCount)));
}

// Every operation: the played time first, then the parameters in their order, then the event.
#define UPDATE_PLAY_TIME() \
    if (GameManager::HasInstance()) GameManager::Instance()->UpdatePlayTime()

// Sends play_time but no player_coin, as do the Produce and RemoveProduce events; the other events
// send both.
void FBANManager::Build(const Building::Data& data) {
    DevLog::DebugLog("FBANManager.Build",
                     {NameOf(data.modelData.type), std::to_string(Level(data))});
    UPDATE_PLAY_TIME();
    Params p{T("building_type", NameOf(data.modelData.type)), T("level", int64_t{Level(data)})};
    AddPlayTime(p);
    Send("Building", std::move(p));
}

void FBANManager::Produce(const Building::Data& building) {
    UPDATE_PLAY_TIME();
    Params p{T("building_type", NameOf(building.modelData.type)),
             T("level", int64_t{Level(building)})};
    AddPlayTime(p);
    p.push_back(I("resource", ProductStock(building)));
    Send("Produce", std::move(p));
}

// Uses the same event name as the overload without a character. The two are told apart only by
// whether character_id is present.
void FBANManager::Produce(const Building::Data& building, int characterId) {
    UPDATE_PLAY_TIME();
    Params p{T("building_type", NameOf(building.modelData.type)),
             T("level", int64_t{Level(building)}), T("character_id", int64_t{characterId})};
    AddPlayTime(p);
    p.push_back(I("resource", ProductStock(building)));
    Send("Produce", std::move(p));
}

// Level goes out as a number here, while Build and Produce send it as text under the same key.
void FBANManager::RemoveProduce(const Building::Data& building) {
    UPDATE_PLAY_TIME();
    Params p{T("building_type", NameOf(building.modelData.type)), I("level", Level(building))};
    AddPlayTime(p);
    p.push_back(I("resource", ProductStock(building)));
    Send("RemoveProduce", std::move(p));
}

void FBANManager::RemoveProduce(const Building::Data& building, int characterId) {
    UPDATE_PLAY_TIME();
    Params p{T("building_type", NameOf(building.modelData.type)), I("level", Level(building)),
             I("character_id", characterId)};
    AddPlayTime(p);
    p.push_back(I("resource", ProductStock(building)));
    Send("RemoveProduce", std::move(p));
}

// Builds one readable id from the fields that matter for the row's type. A COIN row with amount
// 500 gives "COIN_500"; a CHARACTER_ITEM row gives the item name, an underscore and its level.
std::string FBANManager::ShopItemId(const ShopItem::Data& s) {
    switch (s.type) {
        // The row's id names the member here, not its item or resource type.
        case ShopItem::Type::CHARACTER_ITEM:
            return NameOf(static_cast<Character::ItemType>(s.id)) + "_" +
                   std::to_string(s.itemLevel);
        // The skill comes from skillType, not from the row's id, and has no amount or level
        // suffix.
        case ShopItem::Type::SKILL:
            return NameOf(s.skillType);
        case ShopItem::Type::COIN:
            return "COIN_" + std::to_string(s.amount);
        // Both types read the row's id as a Resource::Type, so a REPAIR and a RESOURCE row with
        // equal id and amount get the same item_id. The event's "type" parameter tells them apart.
        case ShopItem::Type::REPAIR:
        case ShopItem::Type::RESOURCE:
            return NameOf(static_cast<Resource::Type>(s.id)) + "_" + std::to_string(s.amount);
        case ShopItem::Type::BOOST:
            return "BOOST";
        // NONE, BUILDING_BOOSTER, CHARACTER and values outside the enumeration end up here.
        default:
            return "";
    }
}

// The item and skill types are sent for every purchase, whatever the row's type, so they mean
// something only when "type" says so. item_id is the value made to fit the type.
void FBANManager::BuyShopItem(const ShopItem::Data& shopItem) {
    UPDATE_PLAY_TIME();
    Params p{T("type", NameOf(shopItem.type)), T("character_item_type", NameOf(shopItem.itemType)),
             T("skill_type", NameOf(shopItem.skillType)), T("item_id", ShopItemId(shopItem))};
    AddPlayTimeAndCoin(p);
    Send("BuyShopItem", std::move(p));
}

void FBANManager::StartBattle() {
    UPDATE_PLAY_TIME();
    // The wave is read from the player data, unlike in the later battle events, where the caller
    // passes it. It stays 0 when there is no player data.
    int wave = 0;
    if (GameManager::HasInstance())
        if (PlayerData* pd = GameManager::Instance()->GetPlayerData()) wave = pd->currentWaves;
    Params p{T("wave", int64_t{wave})};
    AddDeployCounts(p, false);
    AddPlayTimeAndCoin(p);
    Send("StartBattle", std::move(p));
}

// `playTime` here is the length of the battle and goes out as battle_time, apart from the overall
// play_time added at the end. In the same way get_coin is the caller's figure and player_coin the
// balance. The full list has 14 parameters: 4 of its own, 6 deploy counts, then 2 and 2.
void FBANManager::EndBattle(int wave, bool clear, int healCount, int skillCount, int playTime,
                            int coin) {
    UPDATE_PLAY_TIME();
    Params p{T("wave", int64_t{wave}), Flag("clear", clear), I("heal_count", healCount),
             I("skill_count", skillCount)};
    AddDeployCounts(p, true);
    p.push_back(I("battle_time", playTime));
    p.push_back(I("get_coin", coin));
    AddPlayTimeAndCoin(p);
    Send("EndBattle", std::move(p));
}

void FBANManager::RepairDeploy(int wave, bool clear) {
    UPDATE_PLAY_TIME();
    Params p{T("wave", int64_t{wave}), Flag("clear", clear)};
    AddDeployCounts(p, true);
    AddPlayTimeAndCoin(p);
    Send("RepairDeploy", std::move(p));
}

void FBANManager::StartExplore(int exploreId, int leaderId, int characterCount) {
    UPDATE_PLAY_TIME();
    Params p{T("explore_id", int64_t{exploreId}), T("leader", int64_t{leaderId}),
             I("characterCount", characterCount)};
    AddPlayTimeAndCoin(p);
    Send("StartExplore", std::move(p));
}

// The caller's `playTime` is sent as exploreTime, while ExploreHealCharacter uses the key
// explore_time. Keys are plain literals, so a query across both events has to name each one.
void FBANManager::EndExplore(int exploreId, bool clear, int leaderId, int characterCount,
                             int deadCount, int healCount, int rewardCount, int coin,
                             int playTime) {
    UPDATE_PLAY_TIME();
    Params p{T("explore_id", int64_t{exploreId}), Flag("clear", clear),
             T("leader", int64_t{leaderId}),      I("character", characterCount),
             I("dead_character", deadCount),      I("heal", healCount),
             I("get_item_count", rewardCount),    I("get_coin", coin),
             I("exploreTime", playTime)};
    AddPlayTimeAndCoin(p);
    Send("EndExplore", std::move(p));
}

void FBANManager::CharacterLevelup(int characterId, int level, int atkLevel, int hpLevel,
                                   int criLevel) {
    UPDATE_PLAY_TIME();
    Params p{T("character_id", int64_t{characterId}), T("character_level", int64_t{level}),
             T("atk_level", int64_t{atkLevel}), T("hp_level", int64_t{hpLevel}),
             T("cri_level", int64_t{criLevel})};
    AddPlayTimeAndCoin(p);
    Send("CharacterLevelup", std::move(p));
}

void FBANManager::ProduceMechanic(int mechanicId) {
    UPDATE_PLAY_TIME();
    Params p{T("mechanicId", int64_t{mechanicId})};
    AddPlayTimeAndCoin(p);
    Send("ProduceMechanic", std::move(p));
}

void FBANManager::SellCharacterItem(Character::ItemType type, int level) {
    UPDATE_PLAY_TIME();
    Params p{T("item_type", NameOf(type)), T("item_level", int64_t{level})};
    AddPlayTimeAndCoin(p);
    Send("SellCharacterItem", std::move(p));
}

// The float hp widens to double without loss, and travels as a number, so the service can average
// it.
void FBANManager::SellMechanic(int mechanicId, float hp) {
    UPDATE_PLAY_TIME();
    Params p{T("mechanic_id", int64_t{mechanicId}), D("mechanic_hp", hp)};
    AddPlayTimeAndCoin(p);
    Send("SellMechanic", std::move(p));
}

// The numbered keys keep the ingredients in the order the caller gave them. Nothing is sorted, so
// the same recipe with its ingredients swapped is reported differently.
void FBANManager::CraftItem(Character::ItemType type1, int level1, Character::ItemType type2,
                            int level2, Character::ItemType type3, int level3,
                            Character::ItemType resultType, int resultLevel) {
    UPDATE_PLAY_TIME();
    Params p{T("item_type1", NameOf(type1)),       T("item_level1", int64_t{level1}),
             T("item_type2", NameOf(type2)),       T("item_level2", int64_t{level2}),
             T("item_type3", NameOf(type3)),       T("item_level3", int64_t{level3}),
             T("result_type", NameOf(resultType)), T("result_level", int64_t{resultLevel})};
    AddPlayTimeAndCoin(p);
    Send("CraftItem", std::move(p));
}

void FBANManager::Skill(int wave, SkillType type, int battleTime) {
    UPDATE_PLAY_TIME();
    Params p{T("wave", int64_t{wave}), T("skill_type", NameOf(type)), I("battle_time", battleTime)};
    AddPlayTimeAndCoin(p);
    Send("Skill", std::move(p));
}

void FBANManager::BattleHealCharacter(int wave, int characterId, float hp, int battleTime) {
    UPDATE_PLAY_TIME();
    Params p{T("wave", int64_t{wave}), I("character_id", characterId), D("character_hp", hp),
             I("battle_time", battleTime)};
    AddPlayTimeAndCoin(p);
    Send("BattleHealCharacter", std::move(p));
}

void FBANManager::BattleRepairMechanic(int wave, int mechanicId, float hp, int battleTime) {
    UPDATE_PLAY_TIME();
    Params p{T("wave", int64_t{wave}), T("mechanic_id", int64_t{mechanicId}), D("mechanic_hp", hp),
             I("battle_time", battleTime)};
    AddPlayTimeAndCoin(p);
    Send("BattleRepairMechanic", std::move(p));
}

void FBANManager::ExploreHealCharacter(int exploreId, int characterId, float hp, int playTime) {
    UPDATE_PLAY_TIME();
    Params p{T("explore_id", int64_t{exploreId}), T("character_id", int64_t{characterId}),
             D("character_hp", hp), I("explore_time", playTime)};
    AddPlayTimeAndCoin(p);
    Send("ExploreHealCharacter", std::move(p));
}

void FBANManager::HospitalHealCharacter(int characterId, float characterHp) {
    UPDATE_PLAY_TIME();
    Params p{T("character_id", int64_t{characterId}), D("character_hp", characterHp)};
    AddPlayTimeAndCoin(p);
    Send("HospitalHealCharacter", std::move(p));
}

// Carries the same parameters as HospitalHealCharacter; only the event name separates the two.
void FBANManager::HPHealCharacter(int characterId, float characterHp) {
    UPDATE_PLAY_TIME();
    Params p{T("character_id", int64_t{characterId}), D("character_hp", characterHp)};
    AddPlayTimeAndCoin(p);
    Send("HPHealCharacter", std::move(p));
}

// complete_coin is the amount the caller passes, while player_coin is the balance at this moment.
// Whether that balance already reflects the payment depends on when the caller reports the event.
void FBANManager::CoinCompleteBuild(const Building::Data& building, int64_t remain, int coin) {
    UPDATE_PLAY_TIME();
    Params p{T("building_type", NameOf(building.modelData.type)),
             T("building_level", int64_t{Level(building)}), I("remain_time", remain),
             I("complete_coin", coin)};
    AddPlayTimeAndCoin(p);
    Send("CoinCompleteBuild", std::move(p));
}

void FBANManager::CoinCompleteProduce(const Building::Data& building, int mechanicId,
                                      int64_t remain, int coin) {
    UPDATE_PLAY_TIME();
    Params p{T("building_type", NameOf(building.modelData.type)),
             T("building_level", int64_t{Level(building)}), T("mechanic_id", int64_t{mechanicId}),
             I("remain_time", remain), I("complete_coin", coin)};
    AddPlayTimeAndCoin(p);
    Send("CoinCompleteProduce", std::move(p));
}

// Uses the key "remain", where the coin events use "remain_time" for the caller's remaining time.
void FBANManager::AdvertiseFastBuilding(const Building::Data& building, int64_t remain) {
    UPDATE_PLAY_TIME();
    Params p{T("building_type", NameOf(building.modelData.type)),
             T("building_level", int64_t{Level(building)}), I("remain", remain)};
    AddPlayTimeAndCoin(p);
    Send("AdvertiseFastBuilding", std::move(p));
}

void FBANManager::AdvertiseFastProduce(const Building::Data& building, int mechanicId,
                                       int64_t remain) {
    UPDATE_PLAY_TIME();
    Params p{T("building_type", NameOf(building.modelData.type)),
             T("building_level", int64_t{Level(building)}), T("mechanic_id", int64_t{mechanicId}),
             I("remain", remain)};
    AddPlayTimeAndCoin(p);
    Send("AdvertiseFastProduce", std::move(p));
}

// The debug trace comes before the play time update and shows only the caller's arguments, not the
// shared parameters added later.
void FBANManager::BoostingRewardVideo(int count) {
    DevLog::DebugLog("FBANManager.BoostingRewardVideo", {std::to_string(count)});
    UPDATE_PLAY_TIME();
    Params p{T("count", int64_t{count})};
    AddPlayTimeAndCoin(p);
    Send("BoostingRewardVideo", std::move(p));
}

void FBANManager::CoinRewardVideo(int count) {
    DevLog::DebugLog("FBANManager.CoinRewardVideo", {std::to_string(count)});
    UPDATE_PLAY_TIME();
    Params p{T("count", int64_t{count})};
    AddPlayTimeAndCoin(p);
    Send("CoinRewardVideo", std::move(p));
}

void FBANManager::DailyReward(int day) {
    DevLog::DebugLog("FBANManager.DailyReward", {std::to_string(day)});
    UPDATE_PLAY_TIME();
    Params p{T("day", int64_t{day})};
    AddPlayTimeAndCoin(p);
    Send("DailyReward", std::move(p));
}

void FBANManager::StageSelect(int day) {
    DevLog::DebugLog("FBANManager.StageSelect", {std::to_string(day)});
    UPDATE_PLAY_TIME();
    Params p{T("day", int64_t{day})};
    AddPlayTimeAndCoin(p);
    Send("StageSelect", std::move(p));
}

// `time` is sent as text and `amount` as a number, so only the amount reaches the service in
// numeric form.
void FBANManager::BuildingBooster(int time, int amount) {
    DevLog::DebugLog("FBANManager.BuildingBooster", {std::to_string(time), std::to_string(amount)});
    UPDATE_PLAY_TIME();
    Params p{T("time", int64_t{time}), I("amount", amount)};
    AddPlayTimeAndCoin(p);
    Send("BuildingBooster", std::move(p));
}

#undef UPDATE_PLAY_TIME

ENGINE_COMPONENT(FBANManager, "FBANManager");

}  // namespace vosk
