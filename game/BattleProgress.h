/// The game manager's part for the wave battle's state: the saved battle deck (which survivor
/// or mechanic stands on which cell of the deploy grid), the wave progress and the stage select
/// that replays earlier waves, the zombie data a battle needs, the reward lists of a won or lost
/// battle and their grant (the result panel only shows them), and the continues of a running
/// battle. The battle, the grid and the spawner read and
/// change this state through these operations. Main thread only.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "game/DeployData.h"
#include "game/RewardItem.h"
#include "game/StageView.h"
#include "game/WaveData.h"
#include "game/ZombieWaveData.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Object.h"
#include "ui/StageSelectList.h"
#include "units/Character.h"

namespace vosk {

class Mechanics;
class Promotions;
class RecordKeeper;
class SceneFlow;
class Survivors;
class Wallet;
struct ZombieCreateData;

class BattleProgress {
public:
    /// Deck lines opened by a headquarters level.
    struct DeployLineData {
        int line = 0;
        int hqLevel = 0;
    };
    /// One row of the win drop table: kept with `rate` percent.
    struct BattleDropData {
        int rate = 0;
        RewardItem::Data data;
    };

    BattleProgress(RecordKeeper& records, Wallet& wallet, Survivors& survivors,
                   Mechanics& mechanics, const SceneFlow& scenes, Promotions& promotions,
                   ViewSource<StageView> view);

    // --- Deck ---------------------------------------------------------------------------------
    /// Stores `deploy` under `key` (replacing a cell already there); the stored cell, which the
    /// deploy grid's cells share. Without a player record the cell is kept aside, not stored.
    DeployData& SetBattleDeploy(const std::string& key, const DeployData& deploy);
    /// The stored cell, first cleared of a survivor that died or lies in a bed and of a mechanic
    /// that is gone or destroyed (a destroyed one leaves the owned list); for a key without a
    /// cell an empty cell kept aside per key (emptied at every call), not stored.
    DeployData& GetBattleDeploy(const std::string& key);
    /// The owned mechanic at list position `obstacleId` stands on `key`.
    void DeployObstacle(const std::string& key, int obstacleId);
    /// Deck lines open at the headquarters' usable level (its level minus 1 while it is built).
    int GetCurrentDeployLineCount() const;
    /// The headquarters level that opens the next line; the usable level when none is left.
    int NextUnlockDeployLineHQLevel() const;

    // --- Waves and zombies --------------------------------------------------------------------
    int GetCurrentWave() const;
    void SetCurrentWave(int stage);
    int CurrentClearStage() const;
    /// A won battle: a wave won for the first time advances the wave; stage texts, quests, save.
    void ClearWave();
    /// A lost battle: the kill quest; no save.
    void FailWave();
    void KilledZombie();
    /// The next new wave and at most `stageSelectMax` - 1 cleared waves before it, ascending.
    std::vector<StageSelectList::Data> GetStageSelectData() const;
    /// Pays the row's food and makes its stage the current wave; nothing without the food.
    void SetCurrentStage(const StageSelectList::Data& data);
    /// The wave-range row covering the current wave (a fixed row early in the tutorial).
    std::optional<ZombieWaveData> GetZombieWaveData() const;
    /// The current wave file's spawn list; nothing (and "need_update") when it is missing.
    std::optional<std::vector<EnemySpawnData>> GetCurrentWaveData() const;
    const ZombieCreateData* GetCurrentWaveZombieDatas() const;
    std::optional<Character::Data> GetZombieData(const std::string& path, int level) const;
    std::optional<Character::Data> GetZombieData(int id, int level) const;
    /// Every zombie model at the current wave's level, in table order.
    std::vector<Character::Data> GetAllZombieDatas() const;

    // --- Rewards and continues ----------------------------------------------------------------
    /// The drop rows kept by their rates (merged by type and id, at most
    /// `battleSuccessRewardMaxCount`), then a COIN row.
    std::vector<RewardItem::Data> GetBattleSuccessReward() const;
    /// One COIN row.
    std::vector<RewardItem::Data> GetBattleFailReward() const;
    /// The coin range of a battle's COIN row: [low, high).
    std::pair<int, int> BattleCoinRange(bool success) const;
    bool IsContinueAd() const { return continueCount < continueAd; }
    int GetContinueCost() const;
    void GameContinue() { ++continueCount; }
    void GameResult() { continueCount = 0; }
    /// One reward row into the record: coins and stock through the wallet (`force` past the
    /// caps), skills, survivor items and building boosters; other kinds are logged, not granted.
    void ChargeReward(const RewardItem::Data& data, bool force);

    // --- The result's rewards -----------------------------------------------------------------
    /// A new battle: the last result's rows go.
    void BeginBattleRewards();
    /// A row picked up during the battle, shown with the result and granted with a win.
    void CollectBattleReward(const RewardItem::Data& row);
    /// The battle's result: a win adds the drop rows and grants every row, saved at once (a
    /// closed game must not lose the rewards it showed); a loss adds the fail rows, which are
    /// only shown. The rows to show.
    const std::vector<RewardItem::Data>& SettleBattleRewards(bool clear);
    /// The advert's reward: every row of the won result granted once more and shown doubled,
    /// saved at once; once per result. False when nothing was granted.
    bool DoubleBattleRewards();
    /// The rows of the current result (or those collected so far in the battle).
    const std::vector<RewardItem::Data>& BattleRewards() const { return battleRewards_; }

    /// A doubled reward is offered for this cleared count (never when `clearBonusStage` is 0 or
    /// less).
    bool IsClearBonusStage(int clearWaves) const;

    // --- Settings -----------------------------------------------------------------------------
    std::vector<DeployLineData> deployLineDatas{{4, 1}, {5, 5}, {6, 10}, {7, 15}, {8, 20}};
    std::vector<BattleDropData> battleSuccesReward;
    int battleSuccessRewardMaxCount = 3;
    int stageSelectMax = 100;
    std::vector<int> continueCost;
    int continueAd = 0;
    /// Every this many cleared waves the win reward may be doubled for an advert.
    int clearBonusStage = 5;

    // --- State (not saved) --------------------------------------------------------------------
    int continueCount = 0;

    // --- The hospital's survivors, whom the deck leaves out -------------------------------------
    /// The survivor lies in a hospital bed.
    bool IsHealCharacter(int id) const;
    /// The survivor waits for a bed.
    bool IsHealWaitCharacter(int id) const;

private:
    int UsableHQLevel() const;
    bool IsEarlyTutorial() const;

    RecordKeeper& records_;
    Wallet& wallet_;
    Survivors& survivors_;
    Mechanics& mechanics_;
    std::map<std::string, DeployData> looseDeploys_;  // cells of keys the deck does not hold
    const SceneFlow& scenes_;
    Promotions& promotions_;
    ViewSource<StageView> view_;
    std::vector<RewardItem::Data> battleRewards_;
    /// The settled result was a win whose rows may still be doubled.
    bool rewardsDoublable_ = false;
};

VOSK_JSON_RECORD(BattleProgress::DeployLineData, line, hqLevel)
VOSK_JSON_RECORD(BattleProgress::BattleDropData, rate, data)

}  // namespace vosk

// The two settings tables are read from the scene like the records they are.
template <class Row>
requires std::is_same_v<Row, vosk::BattleProgress::DeployLineData> ||
    std::is_same_v<Row, vosk::BattleProgress::BattleDropData>
struct engine::FieldTraits<Row> {
    static void Read(Row& v, const nlohmann::json& j, ReadContext& ctx) {
        try {
            vosk::FromJson(j, v);
        } catch (const std::exception& e) {
            if (ctx.errors) ctx.errors->push_back(std::string("battle setting: ") + e.what());
        }
    }
    static void Copy(Row& dst, const Row& src, CopyContext&) { dst = src; }
};
