/*
 * Keeps the player's battle state on the loaded record: the deck, the current and cleared waves,
 * and the rewards of a finished battle. Methods fetch the player or game data from records_ when
 * called and fall back to a neutral result if it is absent. currentWaves picks the wave file and
 * zombie rows; clearWaves limits stage choice and marks replays. Rewards follow an order:
 * BeginBattleRewards empties the list, CollectBattleReward adds rows, SettleBattleRewards adds the
 * drawn ones and grants them on a win, and DoubleBattleRewards may then grant them once more.
 */
#include "game/BattleProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "foundation/RandomPick.h"
#include "foundation/TextManager.h"
#include "game/CharacterManager.h"
#include "game/GameData.h"
#include "game/Mechanics.h"
#include "game/PlayerData.h"
#include "game/Promotions.h"
#include "game/QuestManager.h"
#include "game/RecordKeeper.h"
#include "game/SceneFlow.h"
#include "game/Survivors.h"
#include "game/TutorialManager.h"
#include "game/Wallet.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "services/FBANManager.h"
#include "ui/PopupManager.h"

namespace vosk {

BattleProgress::BattleProgress(RecordKeeper& records, Wallet& wallet, Survivors& survivors,
                               Mechanics& mechanics, const SceneFlow& scenes,
                               Promotions& promotions, ViewSource<StageView> view)
    : records_(records),
      wallet_(wallet),
      survivors_(survivors),
      mechanics_(mechanics),
      scenes_(scenes),
      promotions_(promotions),
      view_(std::move(view)) {}

// --- Deck ----------------------------------------------------------------------------------------

DeployData& BattleProgress::SetBattleDeploy(const std::string& key, const DeployData& deploy) {
    PlayerData* p = records_.playerData().get();
    // With no record the cell lives in looseDeploys_, so there is still something to return a
    // reference to; it is not part of the player's deck.
    if (!p) return looseDeploys_[key] = deploy;
    DeployData& cell = p->currentDeck[key];
    cell = deploy;
    return cell;
}

bool BattleProgress::IsHealCharacter(int id) const {
    const PlayerData* p = records_.playerData().get();
    if (!p) return false;
    return std::any_of(p->bedDatas.begin(), p->bedDatas.end(),
                       [id](const BedData& b) { return b.characterId == id; });
}

bool BattleProgress::IsHealWaitCharacter(int id) const {
    const PlayerData* p = records_.playerData().get();
    if (!p) return false;
    return std::find(p->healWaitCharacters.begin(), p->healWaitCharacters.end(), id) !=
           p->healWaitCharacters.end();
}

// More than a read: a cell whose survivor or mechanic cannot fight is set to NONE in the record
// itself, and a wrecked mechanic is removed from the owned list. For a key the deck holds, the
// returned reference points into the record, so writing through it changes the deck.
DeployData& BattleProgress::GetBattleDeploy(const std::string& key) {
    PlayerData* p = records_.playerData().get();
    if (!p) return looseDeploys_[key] = DeployData(key);
    auto it = p->currentDeck.find(key);
    // A key the deck lacks gets a fresh loose cell on each call, so earlier edits to that cell are
    // lost. SetBattleDeploy and DeployObstacle are the ways here to add a key to the deck.
    if (it == p->currentDeck.end()) return looseDeploys_[key] = DeployData(key);
    DeployData& cell = it->second;
    if (cell.type == DeployType::CHARACTER) {
        // A survivor the record no longer holds is as absent as a dead one; one in a bed or
        // waiting for one is at the hospital, not on the deck.
        auto c = p->characterDatas.find(cell.deployId);
        if (c == p->characterDatas.end() || c->second.currentHp <= 0 ||
            IsHealCharacter(cell.deployId) || IsHealWaitCharacter(cell.deployId))
            cell.type = DeployType::NONE;
    } else if (cell.type == DeployType::MECHANIC) {
        auto& owned = p->obstacleDatas;
        // Stays at the end unless an entry with this id has no hp left; of several, the latest is
        // kept. Erasing waits until the loop is over because it would invalidate the iterators in
        // use.
        auto last = owned.end();
        bool found = false;
        for (auto m = owned.begin(); m != owned.end(); ++m) {
            if (m->id != cell.deployId) continue;
            found = true;
            if (m->currentHp <= 0) last = m;
        }
        if (!found) {
            cell.type = DeployType::NONE;
        } else if (last != owned.end()) {
            cell.type = DeployType::NONE;
            owned.erase(last);
        }
    }
    return cell;
}

void BattleProgress::DeployObstacle(const std::string& key, int obstacleId) {
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    // A position outside the owned list names no mechanic: nothing is placed.
    if (obstacleId < 0 || obstacleId >= static_cast<int>(p->obstacleDatas.size())) return;
    // The placement is written twice, on the owned entry and in the deck cell, so code that moves
    // a mechanic has to keep both in step.
    p->obstacleDatas[static_cast<size_t>(obstacleId)].deploy = key;
    auto cell = p->currentDeck.find(key);
    if (cell == p->currentDeck.end()) cell = p->currentDeck.emplace(key, DeployData(key)).first;
    cell->second.type = DeployType::MECHANIC;
    cell->second.deployId = obstacleId;
}

// Read from the record itself: the building registry's links into it are renewed only when the
// town is entered, so after a record is adopted they can point into the one it replaced.
int BattleProgress::UsableHQLevel() const {
    const PlayerData* p = records_.playerData().get();
    if (!p) return 0;
    auto hq = p->buildingDatas.find(static_cast<int>(Building::Type::HQ));
    if (hq == p->buildingDatas.end()) return 0;
    int level = hq->second.level;
    // While the HQ is being built its level already names the one under way, so level 3 in that
    // state counts as 2.
    return hq->second.state == Building::State::BUILDING ? level - 1 : level;
}

int BattleProgress::GetCurrentDeployLineCount() const {
    int usable = UsableHQLevel();
    int lines = 0;
    for (const auto& row : deployLineDatas) {
        // Stopping at the first locked row relies on the table rising by hqLevel. With rows for
        // levels 1, 3 and 5 and a usable level of 4, the second row's line count is returned.
        if (row.hqLevel > usable) break;
        lines = row.line;
    }
    return lines;
}

int BattleProgress::NextUnlockDeployLineHQLevel() const {
    int usable = UsableHQLevel();
    for (const auto& row : deployLineDatas)
        if (row.hqLevel > usable) return row.hqLevel;
    // With no locked row left the usable level itself comes back, so a result equal to it means
    // there is nothing more to unlock.
    return usable;
}

// --- Waves and zombies
// -----------------------------------------------------------------------------

int BattleProgress::GetCurrentWave() const {
    const PlayerData* p = records_.playerData().get();
    return p ? p->currentWaves : 0;
}

void BattleProgress::SetCurrentWave(int stage) {
    if (PlayerData* p = records_.playerData().get()) p->currentWaves = stage;
}

int BattleProgress::CurrentClearStage() const {
    const PlayerData* p = records_.playerData().get();
    return p ? p->clearWaves : 0;
}

void BattleProgress::ClearWave() {
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    // A first clear moves both counters: cleared 4 and current 5 become 5 and 6. Replaying an
    // already cleared wave leaves both alone.
    if (p->clearWaves < p->currentWaves) {
        p->clearWaves = p->currentWaves;
        ++p->currentWaves;
    }
    // The view is asked for at the moment of use and may be null; progress is still counted and
    // saved then.
    if (StageView* view = view_()) view->UpdateStage(p);
    // After a first clear currentWaves has already moved on, so one less is the wave just won.
    QuestManager::Instance()->CheckQuest(Quest::Type::BATTLE_CLEAR, 0, p->currentWaves - 1);
    QuestManager::Instance()->CheckQuest(Quest::Type::KILL_ENEMY, 0, p->comulativeKills);
    records_.SaveGame();
}

// Kills made in a lost battle still count towards quests. The wave counters stay as they are, and
// this method does not save.
void BattleProgress::FailWave() {
    const PlayerData* p = records_.playerData().get();
    if (!p) return;
    QuestManager::Instance()->CheckQuest(Quest::Type::KILL_ENEMY, 0, p->comulativeKills);
}

// Only counts; the quests hear of the new total when ClearWave or FailWave ends the battle.
void BattleProgress::KilledZombie() {
    if (PlayerData* p = records_.playerData().get()) ++p->comulativeKills;
}

std::vector<StageSelectList::Data> BattleProgress::GetStageSelectData() const {
    std::vector<StageSelectList::Data> out;
    int clear = CurrentClearStage();
    int last = clear + 1;
    // Offers the next uncleared stage and those just before it. With 12 cleared and a maximum of
    // 10, the list runs from 4 to 13; with none cleared it is stage 1 alone.
    int first = std::max(1, clear + 2 - stageSelectMax);
    for (int stage = first; stage <= last; ++stage) out.push_back({stage, 0});
    return out;
}

void BattleProgress::SetCurrentStage(const StageSelectList::Data& data) {
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    // A free stage needs no food entry in the record (the wallet refuses a kind never held).
    if (data.food > 0 && !wallet_.UseResource(Resource::Type::FOOD, data.food)) return;
    p->currentWaves = data.stage;
    FBANManager::Instance()->StageSelect(data.stage);
}

// Both GetZombieWaveData and GetCurrentWaveData switch to tutorial data on this answer, which
// keeps the zombie row and the spawn file in step.
bool BattleProgress::IsEarlyTutorial() const {
    if (!TutorialManager::HasInstance()) return false;
    const TutorialManager* t = TutorialManager::Instance();
    return t->isTutorial && t->currentCategory < 5;
}

std::optional<ZombieWaveData> BattleProgress::GetZombieWaveData() const {
    // The tutorial row is built here, so it needs no game data. It is returned without the range
    // test below, so its startDay and finishDay do not limit when it applies.
    if (IsEarlyTutorial()) {
        ZombieWaveData row;
        row.level = 20;
        row.startDay = 10;
        row.finishDay = 1;
        row.startHPS = 500;
        row.finishHPS = 600;
        row.zombie_normal = 20;
        row.zombie_fat = 20;
        row.zombie_run = 20;
        row.zombie_land = 60;
        row.zombie_explode = 30;
        row.zombie_F = 30;
        row.zombie_G = 30;
        row.zombie_H = 5;
        row.zombie_I = 30;
        row.zombie_J = 30;
        return row;
    }
    const GameData* d = records_.gameData().get();
    if (!d) return std::nullopt;
    int wave = GetCurrentWave();
    // Both ends of a range count, and the first matching row wins if ranges overlap.
    for (const auto& row : d->zombieWaveData)
        if (row.startDay <= wave && wave <= row.finishDay) return row;
    return std::nullopt;
}

std::optional<std::vector<EnemySpawnData>> BattleProgress::GetCurrentWaveData() const {
    std::string path = "Data/Wave/Tutorial";
    if (!IsEarlyTutorial()) {
        char name[32];
        // Wave 7 gives Wave_0007. The buffer fits the longest int: 15 characters of path, up to 11
        // for the number and the closing zero make 27.
        std::snprintf(name, sizeof name, "Data/Wave/Wave_%04d", GetCurrentWave());
        path = name;
    }
    std::optional<std::string> text = engine::Resources::LoadText(path);
    WaveData wave;
    bool read = false;
    if (text) {
        // The last argument turns parse exceptions off: bad JSON comes back as a discarded value,
        // leaving the catch below to deal with records of the wrong shape.
        nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
        if (!j.is_discarded()) {
            try {
                FromJson(j, wave);
                // Set only once FromJson has returned, so a wave half filled before an exception
                // is not used.
                read = true;
            } catch (const JsonRecordError&) {
                // A damaged wave file counts as a missing one.
            }
        }
    }
    // A missing, unreadable or misshapen file ends here. The getter then shows the player a popup,
    // so calling it just to test for a wave has a visible effect.
    if (!read) {
        PopupManager::Instance()->Message(TextManager::Get("need_update"));
        return std::nullopt;
    }
    return wave.waveData;
}

// The pointer leads into the game data's own table, so it must not be kept beyond that data. Null
// means no game data or no row for exactly this wave.
const ZombieCreateData* BattleProgress::GetCurrentWaveZombieDatas() const {
    const GameData* d = records_.gameData().get();
    if (!d) return nullptr;
    int wave = GetCurrentWave();
    for (const auto& row : d->zombieCreateDatas)
        if (row.wave == wave) return &row;
    return nullptr;
}

std::optional<Character::Data> BattleProgress::GetZombieData(const std::string& path,
                                                             int level) const {
    const GameData* d = records_.gameData().get();
    if (!d) return std::nullopt;
    for (const auto& m : d->zombieDatas)
        if (m.path == path) return Character::Data(m, level);
    return std::nullopt;
}

std::optional<Character::Data> BattleProgress::GetZombieData(int id, int level) const {
    const GameData* d = records_.gameData().get();
    if (!d) return std::nullopt;
    for (const auto& m : d->zombieDatas)
        if (m.id == id) return Character::Data(m, level);
    return std::nullopt;
}

// Uses the current wave as the level for each model, where the two lookups above take the level
// from their caller.
std::vector<Character::Data> BattleProgress::GetAllZombieDatas() const {
    std::vector<Character::Data> out;
    const GameData* d = records_.gameData().get();
    if (!d) return out;
    int wave = GetCurrentWave();
    out.reserve(d->zombieDatas.size());
    for (const auto& m : d->zombieDatas) out.emplace_back(m, wave);
    return out;
}

// --- Rewards and continues
// -------------------------------------------------------------------------

std::pair<int, int> BattleProgress::BattleCoinRange(bool success) const {
    std::optional<ZombieWaveData> row = GetZombieWaveData();
    // Without a matching row the coin base is 0, so both ends of the range are 0 and the reward is
    // a row of zero coins.
    const float w = row ? static_cast<float>(row->coin) : 0.f;
    const float r = static_cast<float>(promotions_.currentCoinDropRate);
    const PlayerData* p = records_.playerData().get();
    // A first clear gives the same answer before and after ClearWave: cleared 4 and current 5
    // become 5 and 6, so cleared stays the lower. Choosing wave 3 again with 5 cleared is a
    // replay.
    bool replay = p && p->clearWaves >= p->currentWaves;
    float a = 0.003f, b = 0.005f;
    // With a coin base of 10000 and a drop rate of 1, a first win pays about 100 to 120, while a
    // replay or a loss pays about 30 to 50.
    if (success && !replay) a = 0.01f, b = 0.012f;
    // Single precision, in the order the rule is written.
    int low = static_cast<int>(std::floor(a * r * w));
    int high = static_cast<int>(std::floor(b * r * w));
    if (!success) {
        low = static_cast<int>(std::floor(r * 0.003f * w));
        high = static_cast<int>(std::floor(r * 0.005f * w));
    }
    return {low, high};
}

std::vector<RewardItem::Data> BattleProgress::GetBattleSuccessReward() const {
    std::vector<RewardItem::Data> list;
    const size_t cap = static_cast<size_t>(std::max(0, battleSuccessRewardMaxCount));
    // Rows are tried in table order, each with its own draw. Once the list reaches the cap the
    // remaining rows get no draw, so the order of the table matters.
    for (const auto& row : battleSuccesReward) {
        if (RandomPick::RandomRange(0, 100) < row.rate) {
            RewardItem::Data copy{row.data.type, row.data.id, row.data.level, row.data.amount,
                                  false};
            // Rows of the same type and id are merged and take no extra place under the cap. Level
            // is not compared, so the sum keeps the level of the row that came first.
            auto same = std::find_if(list.begin(), list.end(), [&](const RewardItem::Data& r) {
                return r.type == copy.type && r.id == copy.id;
            });
            if (same != list.end())
                same->amount += copy.amount;
            else
                list.push_back(copy);
        }
        if (list.size() >= cap) break;
    }
    auto [low, high] = BattleCoinRange(true);
    // Small bases can floor both ends to the same number; the draw is skipped then and that number
    // is paid.
    int coin = high > low ? RandomPick::RandomRange(low, high) : low;
    // The coin row is added after the cap has been applied, so a maximum of 3 can give 4 rows.
    list.push_back({RewardItem::Type::COIN, 0, 0, coin, false});
    return list;
}

std::vector<RewardItem::Data> BattleProgress::GetBattleFailReward() const {
    auto [low, high] = BattleCoinRange(false);
    int coin = high > low ? RandomPick::RandomRange(low, high) : low;
    return {{RewardItem::Type::COIN, 0, 0, coin, false}};
}

// continueCount is the index into the price list: with three prices, counts 0 to 2 have one.
// Outside the list the result is 0.
int BattleProgress::GetContinueCost() const {
    if (continueCount < 0 || continueCount >= static_cast<int>(continueCost.size())) return 0;
    return continueCost[static_cast<size_t>(continueCount)];
}

// --- The result's rewards ----------------------------------------------------------------------

void BattleProgress::ChargeReward(const RewardItem::Data& data, bool force) {
    PlayerData* p = records_.playerData().get();
    // Without a player record nothing is granted, not even the kinds handled by the wallet or the
    // survivors. The force flag matters to ordinary resources alone.
    if (!p) return;
    using T = RewardItem::Type;
    switch (data.type) {
        case T::NONE:
            return;
        case T::COIN:
            wallet_.ChargeCoin(data.amount);
            return;
        case T::RESOURCE:
            // A boost row carries its rate in `level` and its seconds in `amount`.
            if (data.id == static_cast<int>(Resource::Type::BOOSTER))
                wallet_.UseBoosting(data.level, data.amount);
            else
                wallet_.ChargeResource(static_cast<Resource::Type>(data.id), data.amount, force);
            return;
        case T::CHARACTER: {
            const Character::Data survivor =
                CharacterManager::Instance()->GetCharacterData(data.id);
            // The lookup's answer is checked against the id asked for, so a survivor of another
            // model is not handed out in its place.
            if (survivor.modelData.id != data.id) {
                engine::Debug::LogWarning("ChargeReward: no survivor model " +
                                          std::to_string(data.id) + "; nothing granted");
                return;
            }
            survivors_.GetCharacter(survivor.modelData, data.level);
            return;
        }
        case T::SKILL:
            mechanics_.ChargeSkill(static_cast<SkillType>(data.id), data.amount);
            return;
        case T::CHARACTER_ITEM:
            survivors_.ChargeCharacterItem(static_cast<Character::ItemType>(data.id), data.level,
                                           data.amount);
            return;
        case T::BUILDING_BOOSTER:
            // Boosters are counted by the seconds they take off.
            p->hasBuildingBooster[data.level] += data.amount;
            return;
        default:
            return;  // mechanics, boxes and packages are shown, never granted by themselves
    }
}

// Has to run before a new battle collects rows; otherwise the last battle's rows would be settled
// again and its doubling could still be claimed.
void BattleProgress::BeginBattleRewards() {
    battleRewards_.clear();
    rewardsDoublable_ = false;
}

// Rows are only listed here; nothing reaches the player before SettleBattleRewards.
void BattleProgress::CollectBattleReward(const RewardItem::Data& row) {
    battleRewards_.push_back(row);
}

// Call once per BeginBattleRewards: a second call would append another draw and, on a win, grant
// the earlier rows again. The returned reference is to the live list, which DoubleBattleRewards
// and the next battle change.
const std::vector<RewardItem::Data>& BattleProgress::SettleBattleRewards(bool clear) {
    for (const auto& row : clear ? GetBattleSuccessReward() : GetBattleFailReward())
        battleRewards_.push_back(row);
    rewardsDoublable_ = clear;
    // A loss hands back its rows without granting or saving them, and they cannot be doubled.
    if (!clear) return battleRewards_;
    for (const auto& row : battleRewards_) ChargeReward(row, false);
    records_.SaveGame();
    return battleRewards_;
}

bool BattleProgress::DoubleBattleRewards() {
    if (!rewardsDoublable_) return false;
    // Cleared before granting, so a second call returns false and pays nothing.
    rewardsDoublable_ = false;
    for (auto& row : battleRewards_) {
        // The original amount is granted before the row is doubled: 50 at settling and 50 here
        // make the 100 the list then shows. The other order would pay 150 in total.
        ChargeReward(row, false);
        row.amount *= 2;
    }
    records_.SaveGame();
    return true;
}

bool BattleProgress::IsClearBonusStage(int clearWaves) const {
    // An interval of zero or less switches the bonus off and keeps the remainder from dividing by
    // zero. With an interval of 5, wave 10 qualifies and 12 does not.
    return clearBonusStage > 0 && clearWaves % clearBonusStage == 0;
}

}  // namespace vosk
