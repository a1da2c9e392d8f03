/// The design tables "Data/Data": one JSON object whose keys are the field names below, each an
/// array of rows. Each explore point receives its drop rows at load. Read once before the first
/// frame and never changed. Load checks every row that a rule would later divide by or index with,
/// or that would turn a cost or count negative, keeps the first row of an id in tables keyed by
/// id, and skips a bad row with an error naming table and row; a table the game needs that ends
/// up empty is reported too.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/Obstacle.h"
#include "foundation/JsonRecord.h"
#include "game/DeployData.h"
#include "game/DialogueData.h"
#include "game/Quest.h"
#include "game/ShopItem.h"
#include "game/ZombieWaveData.h"
#include "modes/ArenaRankRewardData.h"
#include "modes/ExplorePointItem.h"
#include "town/Building.h"
#include "units/Character.h"

namespace vosk {

/// Timed spawn rows of a wave (the arrays are parallel); no rule reads them.
struct ZombieCreateData {
    int wave = 0;
    float term_min = 0;
    float term_max = 0;
    std::vector<int> zombie_id;
    std::vector<int> zombie_level;
    std::vector<int> zombie_num;
};

struct SkillData {
    int id = 0;
    std::string name;
    std::string desc;
    std::string path;
    int cost = 0;
    float duration = 0;
    int hp = 0;
    int damage = 0;
    float battleCool = 0;
};

// Rows declared for the design data that no rule reads.
struct StatData {
    int id = 0;
    int level = 0;
    int cost = 0;
    int hp = 0;
    int damage = 0;
    float waitTime = 0;
    float productTime = 0;
};
struct LevelExpData {
    int level = 0;
    int64_t exp = 0;
};
struct TownLevelUnlockData {
    int level = 0;
    int survivors = 0;
    int objects = 0;
    int currentDeckNum = 0;
    int totalExp = 0;
};
struct DropInfo {
    int flyNum = 0;
    std::vector<int> indexList;
};

VOSK_JSON_RECORD(ZombieCreateData, wave, term_min, term_max, zombie_id, zombie_level, zombie_num)
VOSK_JSON_RECORD(SkillData, id, name, desc, path, cost, duration, hp, damage, battleCool)
VOSK_JSON_RECORD(StatData, id, level, cost, hp, damage, waitTime, productTime)
VOSK_JSON_RECORD(LevelExpData, level, exp)
VOSK_JSON_RECORD(TownLevelUnlockData, level, survivors, objects, currentDeckNum, totalExp)
VOSK_JSON_RECORD(DropInfo, flyNum, indexList)

struct GameData {
    std::vector<ZombieCreateData> zombieCreateDatas;
    std::vector<DeployData> objectDatas;
    std::vector<Character::ModelData> characterDatas;
    std::vector<Character::ModelData> zombieDatas;
    std::vector<Obstacle::ModelData> obstacleDatas;
    std::vector<ZombieWaveData> zombieWaveData;
    std::vector<SkillData> skillDatas;
    std::vector<Building::ModelData> buildingDatas;
    std::vector<Building::LevelData> levelDataHQ;
    std::vector<Building::LevelData> levelDataFARM;
    std::vector<Building::LevelData> levelDataMINE;
    std::vector<Building::LevelData> levelDataSAWMILL;
    std::vector<Building::StorageLevelData> levelDataWAREHOUSE;
    std::vector<Building::LevelData> levelDataHOSPITAL;
    std::vector<Building::LevelData> levelDataFACTORY;
    std::vector<Quest::ModelData> quest;
    std::vector<Quest::ModelData> daily_quest;
    std::vector<DialogueData> dialogue;
    std::vector<ShopItem::Data> shopItemDatas;
    std::vector<ShopItem::Data> shopResourceItemDatas;
    std::vector<ShopItem::Data> shopRepairItemDatas;
    std::vector<ExplorePointItem::ExplorePointData> explorePointData;
    std::vector<ExplorePointItem::DropItem> exploreDrop;
    std::vector<ArenaRankRewardData> arenaRankData;

    /// Not a table: the dialogue rows by id, in table order, built at load.
    std::map<int, std::vector<DialogueData>> dialogueDatas;
    /// The rows of dialogue `id`, or nothing.
    const std::vector<DialogueData>* GetDialogueData(int id) const;

    /// Reads the tables from `root`. A row that does not read, or would break a rule later, is
    /// skipped and described in `errors` ("zombieWaveData row 3: ..."); a table that is missing
    /// or not an array stays empty and is reported too. Nothing for a root that is not an object.
    static std::shared_ptr<GameData> FromJson(const nlohmann::json& root,
                                              std::vector<std::string>& errors);
    /// The text resource "Data/Data", read as above; errors are logged. Nothing when missing or
    /// malformed (logged).
    static std::shared_ptr<GameData> Load();
    /// Checks a scavenger run list against the tables: run ids must be unique and above the
    /// building ids, since a survivor's `working` holds either.
    std::vector<std::string> CheckScavengerIds(const std::vector<int>& runIds) const;
};

}  // namespace vosk
