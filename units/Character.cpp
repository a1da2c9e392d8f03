#include "units/Character.h"

#include <cfloat>
#include <cmath>

#include "foundation/DevLog.h"
#include "units/UnitRules.h"

// The stat rules round single-precision products; wider intermediates would move the halves.
static_assert(FLT_EVAL_METHOD == 0);

namespace vosk {
namespace {

using Stats = Character::StatData;

/// Every stat grown at one rate.
Stats Grown(const Character::ModelData& m, int level, float rate) {
    return {m.damage + Character::LevelIncrease(m.damage, rate, level),
            m.hp + Character::LevelIncrease(m.hp, rate, level),
            m.cri + Character::LevelIncrease(m.cri, rate, level)};
}

int Bonus(const Character::LevelItem& entry, Character::ItemType kind) {
    auto it = entry.find(kind);
    return it == entry.end() ? 0 : it->second;
}

void AddLevelItems(Stats& s, const Character::CurrentData& c) {
    for (const auto& entry : c.levelItems) {
        s.atk += Bonus(entry, Character::ItemType::ATK);
        s.hp += Bonus(entry, Character::ItemType::HP);
        s.cri += Bonus(entry, Character::ItemType::CRI);
    }
}

/// The game's arena factors.
void ApplyArenaFactors(Stats& s) {
    const UnitRules::ArenaBuff buff = UnitRules::Current().ArenaCharacterBuff();
    s.atk = static_cast<int>(std::floor(buff.atk * static_cast<float>(s.atk)));
    s.hp = static_cast<int>(std::floor(buff.hp * static_cast<float>(s.hp)));
}

}  // namespace

int Character::LevelIncrease(int base, float rate, int level) {
    if (level < 2) return 0;
    // Rate times base first, all in single precision; nearbyint rounds halves to even.
    float perLevel = rate * static_cast<float>(base);
    float increase = perLevel * static_cast<float>(level - 1);
    return static_cast<int>(std::nearbyint(increase));
}

Character::CurrentData::CurrentData(const ModelData& data, int lvl) : CurrentData(data) {
    level = lvl;
    for (int i = 1; i < lvl; ++i)
        levelItems.push_back({{ItemType::ATK, 3}, {ItemType::HP, 3}, {ItemType::CRI, 3}});
}

// --- Arena units --------------------------------------------------------------------------------

Character::ArenaData::ArenaData(std::string k, const ModelData& model, const CurrentData* current)
    : key(std::move(k)), id(model.id) {
    statData = current && current->level >= 2 ? Grown(model, current->level, characterLevelStatRate)
                                              : Stats{model.damage, model.hp, model.cri};
    if (current) {
        level = current->level;
        AddLevelItems(statData, *current);
    }
    ApplyArenaFactors(statData);
}

Character::ArenaData::ArenaData(std::string k, const ModelData& model, int lvl)
    : key(std::move(k)), id(model.id), level(lvl) {
    statData = Grown(model, lvl, characterLevelStatRate);
    if (lvl >= 1) {
        statData.atk += 3 * lvl;
        statData.hp += 3 * lvl;
        statData.cri += 3 * lvl;
    }
    ApplyArenaFactors(statData);
}

// --- Views ------------------------------------------------------------------------------------

Character::Data::Data(const ModelData& model, CurrentData* current)
    : id(model.id), modelData(model), currentData(current) {
    if (current && current->level >= 2) {
        statData = {
            model.damage + LevelIncrease(model.damage, model.damageLevelRate, current->level),
            model.hp + LevelIncrease(model.hp, model.hpLevelRate, current->level),
            model.cri + LevelIncrease(model.cri, characterLevelCriRate, current->level)};
        DevLog::Log("Character.Data   " + std::to_string(id) + "//" + std::to_string(statData.atk) +
                    "//" + std::to_string(statData.hp) + "//" + std::to_string(statData.cri));
    } else {
        statData = {model.damage, model.hp, model.cri};
    }
    if (!current) return;
    level = current->level;
    AddLevelItems(statData, *current);
}

Character::Data::Data(const ModelData& model, int lvl)
    : id(model.id), level(lvl), modelData(model), statData(Grown(model, lvl, enemyLevelStatRate)) {}

Character::Data::Data(const ModelData& model, const ArenaData& arena)
    : id(model.id), modelData(model), statData(arena.statData) {}

Character::Data::Data(const ObstacleRecords::ModelData& model, ObstacleRecords::CurrentData* owned)
    : id(owned ? owned->id : 0),
      statData{model.damage, model.hp, model.cri},
      obstacleData(owned),
      ownCurrent_(std::make_unique<CurrentData>()) {
    modelData.attackRange = model.attackRange;
    modelData.attackCool = model.attackCool;
    modelData.damage = model.damage;
    ownCurrent_->currentHp = owned ? owned->currentHp : 0;
    currentData = ownCurrent_.get();
}

// One list of fields for copying and assigning: the copy is an assignment to an empty view.
Character::Data::Data(const Data& o) {
    *this = o;
}

// Field by field, so a pooled unit given the same kind again keeps its strings' storage; a
// mechanic's own entry is copied with it, never shared between two views.
Character::Data& Character::Data::operator=(const Data& o) {
    if (this == &o) return *this;
    id = o.id;
    level = o.level;
    modelData = o.modelData;
    statData = o.statData;
    unlockLevel = o.unlockLevel;
    obstacleData = o.obstacleData;
    if (o.ownCurrent_) {
        if (ownCurrent_)
            *ownCurrent_ = *o.ownCurrent_;
        else
            ownCurrent_ = std::make_unique<CurrentData>(*o.ownCurrent_);
        currentData = o.currentData == o.ownCurrent_.get() ? ownCurrent_.get() : o.currentData;
    } else {
        // The other may point into this one's own entry: it goes only when nothing points there.
        currentData = o.currentData;
        if (currentData != ownCurrent_.get()) ownCurrent_.reset();
    }
    return *this;
}

}  // namespace vosk
