/// The player's mechanics and battle skills: owned barricades and turrets added, damaged, sold,
/// removed after their destruction and priced, the warehouse space they take, and the skill
/// counts with the skills' strength by the headquarters level. The owned list is the player
/// record's; the mechanic store keeps a lookup of the same entries and is handed the list again
/// after every addition.
///
/// The MECHANIC stock entry is not counted beside the list: every change of the list sets it to
/// the number of owned mechanics, so the two can never drift apart (a sale, a removal after a
/// destruction or a repair each changed it on their own before).
///
/// Entries live in a deque: removing one from the middle moves the others, so whoever keeps
/// pointers to entries takes them again after a removal (the mechanic store does).
#pragma once
#include <deque>
#include <string>

#include "battle/Obstacle.h"
#include "game/DeployData.h"
#include "game/SkillCountView.h"
#include "game/SkillType.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"

namespace vosk {

class RecordKeeper;
struct PlayerData;

class Mechanics {
public:
    Mechanics(RecordKeeper& records, ViewSource<SkillCountView> view)
        : records_(records), view_(std::move(view)) {}

    // --- Owned mechanics ----------------------------------------------------------------------
    /// One new owned mechanic of the model: next id, full hit points, on no cell; the store is
    /// handed the list again; saves. nullptr (logged) without a record or a model of that id.
    Obstacle::CurrentData* ChargeObstacle(int modelId);
    /// Delivers the factory's finished mechanic and forgets it.
    void ChargeObstacle();
    /// 1 + the highest owned id; 0 when none is owned.
    int GetObstacleID() const;
    /// The owned list itself (empty without a record).
    std::deque<Obstacle::CurrentData>& GetCurrentObstacleDatas();
    Obstacle::CurrentData* GetCurrentObstacleData(int id);
    int GetObstacleAmount(int modelId) const;
    /// Every owned entry of that id takes `data.currentHp`; no save.
    void UpdateMechanicItem(const Obstacle::CurrentData& data);
    /// A sale: the analytics event, then DropMechanic. Grants nothing and does not save.
    void SellMechanicItem(const Obstacle::CurrentData& data);
    /// Takes the mechanic of `data.id` out of the owned list and frees the first deck cell
    /// holding it, without any analytics (a mechanic lost in battle is not a sale).
    void DropMechanic(const Obstacle::CurrentData& data);
    /// Removes the first owned mechanic of that id (logged with its place, -1 when absent).
    void RemoveMechanic(int id);
    /// A destroyed mechanic back on its cell at full hit points.
    void RepairMechanic(Obstacle::CurrentData data);
    /// The coins a sale pays, scaled by the hit points left; 0 without a model.
    int GetMechanicSellCost(const Obstacle::CurrentData& data) const;
    /// Storage units the owned mechanics take (0 for one whose model is missing).
    int GetMechanicStorageCount() const;
    /// Sets the MECHANIC stock to the number of owned mechanics (a load does it once).
    void SyncMechanicCount();
    bool IsAvailableBuyObject(int) const { return false; }
    void BuyMechanicItem(const DeployData&) {}

    // --- Skills -------------------------------------------------------------------------------
    /// Adds `num` uses and refreshes the skill buttons; no save.
    void ChargeSkill(SkillType type, int num);
    /// One use less; false when none is left; no save.
    bool UseSkill(SkillType type);
    int GetSkillCost(SkillType type) const;
    static std::string GetSkillSpritePath(SkillType type);
    engine::SpritePtr GetSkillSprite(SkillType type) const;
    /// defaultStat x level, rounded to the nearest integer.
    static int GetSkillLevelStat(int defaultStat, int level);
    /// The headquarters' saved level (the target level during an upgrade); 0 without one.
    int HQLevel() const;

    // Settings.
    int skillCostAirDrop = 0;
    int skillCostPig = 0;
    int skillCostGroundFlame = 0;
    static constexpr float resourceLevelRate = 1.4f;

private:
    PlayerData* Player() const;
    const struct Obstacle::ModelData* Model(int modelId) const;
    /// The MECHANIC stock follows the owned list; the bar is refreshed.
    void SyncMechanicCount(PlayerData& p);

    RecordKeeper& records_;
    ViewSource<SkillCountView> view_;
};

}  // namespace vosk
