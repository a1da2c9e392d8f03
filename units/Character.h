/// Character stat records: the design row of a kind, the saved state of an owned survivor, the
/// computed stats and one unit of an arena deployment. Data only for now.
/// STAND-IN: Data holds fields only; its constructors that compute the stats come with the stat
/// rules.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "foundation/JsonRecord.h"

namespace vosk {

struct Character {
    /// Stored as its number; map keys use the member name.
    enum class ItemType { NONE = 0, ATK = 1, HP = 2, CRI = 3 };

    /// One row of "characterDatas" (survivors) or "zombieDatas".
    struct ModelData {
        int id = 0;
        std::string name;
        std::string path;
        int costPlasma = 0;
        int cost = 0;
        int hp = 0;
        float attackRange = 0;
        int atkNum = 0;
        int damage = 0;
        float hpLevelRate = 0;
        float damageLevelRate = 0;
        float attackCool = 0;
        int cri = 0;
        float knockbackForce = 0;
        float knockbackDuration = 0;
        float recognizeRange = 0;
        float nightRange = 0;
        float speed = 0;
        float chaseSpeed = 0;
        int rescue_dialogue = 0;
        std::string weaponType;
        std::string desc;
        int coin = 0;
    };

    /// Saved state of one owned or known survivor (level 0: known, not hired).
    struct CurrentData {
        int id = 0;
        int level = 0;
        int currentHp = 0;
        int itemATK = 0;
        int itemHP = 0;
        int itemCRI = 0;
        int building = 0;
        int working = 0;
        std::string deploy;
        std::vector<std::map<ItemType, int>> levelItems;

        CurrentData() = default;
        /// A survivor first met: level 0, full hit points.
        explicit CurrentData(const ModelData& data) : id(data.id), currentHp(data.hp) {}
        /// A survivor granted at `level`, with level - 1 bonus entries of 3 each.
        CurrentData(const ModelData& data, int lvl) : CurrentData(data) {
            level = lvl;
            for (int i = 1; i < lvl; ++i)
                levelItems.push_back({{ItemType::ATK, 3}, {ItemType::HP, 3}, {ItemType::CRI, 3}});
        }
    };

    struct StatData {
        int atk = 0;
        int hp = 0;
        int cri = 0;
    };

    /// Runtime view of a figure: model, saved state (shared with the player record; nullptr for
    /// zombies, arena units and kinds not owned) and computed stats.
    // Stand-in: fields only; the constructors that compute the stats come with the stat rules.
    struct Data {
        int id = 0;
        int level = 0;
        ModelData modelData;
        CurrentData* currentData = nullptr;
        StatData statData;
        int unlockLevel = 0;
    };

    /// One unit of an arena deployment, under its cell key.
    struct ArenaData {
        std::string key;
        int id = 0;
        int level = 0;
        StatData statData;
    };

    struct ItemData {
        ItemType type = ItemType::NONE;
        int level = 0;
        int amount = 0;
    };
};

template <>
struct EnumNames<Character::ItemType> {
    using T = Character::ItemType;
    static constexpr std::pair<T, const char*> values[] = {
        {T::NONE, "NONE"}, {T::ATK, "ATK"}, {T::HP, "HP"}, {T::CRI, "CRI"}};
};

VOSK_JSON_RECORD(Character::ModelData, id, name, path, costPlasma, cost, hp, attackRange, atkNum,
                 damage, hpLevelRate, damageLevelRate, attackCool, cri, knockbackForce,
                 knockbackDuration, recognizeRange, nightRange, speed, chaseSpeed, rescue_dialogue,
                 weaponType, desc, coin)
VOSK_JSON_RECORD(Character::CurrentData, id, level, currentHp, itemATK, itemHP, itemCRI, building,
                 working, deploy, levelItems)
VOSK_JSON_RECORD(Character::StatData, atk, hp, cri)
VOSK_JSON_RECORD(Character::ArenaData, key, id, level, statData)

}  // namespace vosk
