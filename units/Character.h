/// Character stat records: the design row of a kind, the saved state of an owned survivor, the
/// computed stats, the runtime view that joins them and one unit of an arena deployment, with
/// the stat rules that the constructors apply.
///
/// Stats at a level L of 2 or more gain LevelIncrease(base, rate, L) each: the model's damage
/// and hp rates for an owned survivor's attack and hit points, 0.1 for everything else
/// (critical chance always); a survivor then adds its level bonus entries; arena units finally
/// scale attack and hit points by the game manager's arena factors, rounded down.
///
/// The records are values: a copy never shares its stats or bonus entries with the original.
/// Only a view's `currentData` is shared on purpose: it is the very entry of the player record,
/// so writing through it writes the saved state.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/Obstacle.h"
#include "foundation/FaceDirection.h"
#include "foundation/JsonRecord.h"

namespace vosk {

struct Character {
    /// The fixed level rate of survivors' critical chance, of arena copies and of zombies.
    static constexpr float characterLevelStatRate = 0.1f;
    static constexpr float characterLevelCriRate = 0.1f;
    static constexpr float enemyLevelStatRate = 0.1f;

    using FaceDirection = vosk::FaceDirection;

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

    /// One level bonus entry: the item levels a level-up turned into stat points.
    using LevelItem = std::map<ItemType, int>;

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
        /// One entry per level gained above 1.
        std::vector<LevelItem> levelItems;

        CurrentData() = default;
        /// A survivor first met: level 0, full hit points.
        explicit CurrentData(const ModelData& data) : id(data.id), currentHp(data.hp) {}
        /// A survivor granted at `level`, with level - 1 bonus entries of 3 each.
        CurrentData(const ModelData& data, int level);
    };

    struct StatData {
        int atk = 0;
        int hp = 0;
        int cri = 0;
    };

    /// The growth of a base value at `level`: (rate x base) x (level - 1) in single precision,
    /// rounded to the nearest integer with halves to the even neighbour; 0 below level 2.
    static int LevelIncrease(int base, float rate, int level);

    /// One unit of an arena deployment, under its cell key.
    struct ArenaData {
        std::string key;
        int id = 0;
        int level = 0;
        /// The stats it fights with in the arena, arena factors included.
        StatData statData;

        ArenaData() = default;
        /// An empty cell entry.
        explicit ArenaData(std::string key) : key(std::move(key)) {}
        /// The player's survivor placed in the arena: every stat grows at the fixed rate (not
        /// the model's), then the bonus entries and the arena factors. Without a saved entry,
        /// the model's values at level 0.
        ArenaData(std::string key, const ModelData& model, const CurrentData* current);
        /// A kind at a level without a saved survivor: the fixed rate, 3 per level from level
        /// 1 on, then the arena factors.
        ArenaData(std::string key, const ModelData& model, int level);
    };

    /// The runtime view of a figure: its model, its saved state and the stats computed once
    /// when the view is made (equipping does not change them; a level-up makes a new view).
    struct Data {
        /// Kind id; for a mechanic the owned mechanic's id.
        int id = 0;
        /// The level the stats were computed for; 0 when made without one.
        int level = 0;
        /// The design row; for a mechanic a row of its range, cool-down and damage only.
        ModelData modelData;
        /// The saved survivor entry in the player record; nullptr for zombies, arena units and
        /// kinds not owned. A mechanic's view owns an entry of its own holding its hit points.
        CurrentData* currentData = nullptr;
        StatData statData;
        /// 0 as made here; nothing sets it.
        int unlockLevel = 0;
        /// A mechanic's owned entry, through which hits write its hit points back (never found
        /// again by its id: ids are not places in the player's list).
        Obstacle::CurrentData* obstacleData = nullptr;

        Data() = default;
        /// A survivor or a kind not owned (`current` nullptr): model rates for an owned
        /// survivor's attack and hit points, then its bonus entries; logs the grown stats.
        Data(const ModelData& model, CurrentData* current);
        /// A zombie, a decoy animal or a kind at a level: the fixed rate, no bonus entries.
        Data(const ModelData& model, int level);
        /// A unit of a stored arena deployment: the stored stats as they are; level 0.
        Data(const ModelData& model, const ArenaData& arena);
        /// A placed mechanic fighting as a unit.
        Data(const Obstacle::ModelData& model, Obstacle::CurrentData* owned);

        Data(const Data& other);
        Data& operator=(const Data& other);
        Data(Data&&) noexcept = default;
        Data& operator=(Data&&) noexcept = default;
        ~Data() = default;

    private:
        std::unique_ptr<CurrentData> ownCurrent_;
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
