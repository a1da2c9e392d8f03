// Sections: start-up / adopting a record / saving and played time / day roll-over and quests /
// error log / design data lookups / deck.
#include "game/RecordKeeper.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>

#include "foundation/GameClock.h"
#include "foundation/SaveCipher.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/BuildingLevels.h"
#include "game/CharacterManager.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/PrefsKey.h"
#include "game/Promotions.h"
#include "game/QuestManager.h"
#include "game/RecordRanges.h"
#include "game/SaveManager.h"
#include "game/ScreenLog.h"
#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/device/Prefs.h"
#include "town/BuildingManager.h"
#include "ui/PopupManager.h"

namespace vosk {

namespace {
// The ranges of a record's stored numbers, from the design tables and the settings.
RecordRanges RangesOf(const GameData* design) {
    RecordRanges r;
    if (GameManager::HasInstance()) {
        // Crafting three items of the price lists' last level makes one of the level above.
        const Survivors& s = GameManager::Instance()->survivors();
        r.itemLevel = static_cast<int>(
            std::max({s.itemBuyCosts.size(), s.itemSellCosts.size(), s.itemCraftCosts.size()}));
    }
    if (CharacterManager::HasInstance())
        r.survivorLevel = static_cast<int>(CharacterManager::Instance()->levelupCosts.size());
    if (!design) return r;
    for (const auto& row : design->zombieWaveData) r.lastWave = std::max(r.lastWave, row.finishDay);
    auto top = [](const auto& rows) {
        int level = 0;
        for (const auto& row : rows) level = std::max(level, row.level);
        return level;
    };
    for (const auto& b : design->buildingDatas) {
        int level = 0;
        if (b.type == Building::Type::WAREHOUSE)
            level = top(design->levelDataWAREHOUSE);
        else if (const auto* table = BuildingLevelTable(*design, b.type))
            level = top(*table);
        else
            continue;
        r.buildingLevels[b.id] = level;
    }
    return r;
}

}  // namespace

// --- Start-up ---------------------------------------------------------------------------------

void RecordKeeper::PrepareStore() {
    if (flags_.deleteSave) engine::Prefs::DeleteAll();
    if (flags_.TESTMODE && !engine::Prefs::HasKey(PrefsKey::PLAYERDATA)) {
        auto text = engine::Resources::LoadText("Data/test_data");
        if (text && !text->empty())
            engine::Prefs::SetString(PrefsKey::PLAYERDATA, SaveCipher::Encrypt(*text));
    }
}

void RecordKeeper::SetStoreDefaults() {
    if (!engine::Prefs::HasKey(PrefsKey::LOCAL_PUSH))
        engine::Prefs::SetInt(PrefsKey::LOCAL_PUSH, 0);
}

void RecordKeeper::LoadDesignData() {
    design_ = GameData::Load();
    if (!design_) {
        engine::Debug::LogError("GameManager: the design tables \"Data/Data\" did not load");
        return;
    }
    BuildingManager::Instance()->SetWarehouseData(design_->levelDataWAREHOUSE);
}

void RecordKeeper::AdoptDesignData(std::shared_ptr<GameData> data) {
    design_ = std::move(data);
}

// --- Adopting a record ------------------------------------------------------------------------

void RecordKeeper::Adopt(std::shared_ptr<PlayerData> data) {
    if (!data) {
        engine::Debug::LogError(
            "GameManager.SetPlayerData: no record given; the current one is kept");
        return;
    }
    // The quest books point into the record being replaced; the town entry builds them anew.
    if (QuestManager::HasInstance()) QuestManager::Instance()->Clear();
    player_ = std::move(data);
    PlayerData& p = *player_;
    // A stored number past what the game can reach would overflow the rules that use it.
    for (const std::string& why : ClampPlayerData(p, RangesOf(design_.get())))
        engine::Debug::LogError("GameManager.SetPlayerData: " + why);
    InitPlayerCharacterDatas();
    if (!p.dragTutorial) {
        // Only a missing entry is filled: a count of 0 was spent and stays spent.
        for (auto kit : {Resource::Type::HP_KIT, Resource::Type::MECHANIC_KIT})
            if (!p.hasResources.contains(kit)) p.hasResources[kit] = 3;
    }
    // In 64 bits: a record made in code has not been through the load's range check.
    if (int64_t{p.clearWaves} < int64_t{p.currentWaves} - 1) p.clearWaves = p.currentWaves - 1;
    engine::Debug::Log("SetPlayerData  " + std::string(p.tutorial ? "True" : "False") + "//" +
                       (p.HasBuilding(7) ? "True" : "False") + "//" +
                       std::to_string(p.researchObjects.size()));
    if (p.tutorial) {
        promotions_.PackageForceOpen("vosk.beginner", "2020-07-02");
        promotions_.PackageForceOpen("vosk.flame_character", "2020-07-02");
        // Records made before research existed get the research their factory level allows.
        auto factory = p.buildingDatas.find(7);
        if (factory != p.buildingDatas.end() && factory->second.level >= 2 &&
            p.researchObjects.empty() && design_) {
            for (const auto& m : design_->obstacleDatas)
                if (!p.researchObjects.count(m.path) && m.unlockLevel <= factory->second.level)
                    p.researchObjects[m.path] = m.level;
            for (auto& [id, b] : p.buildingDatas) b.workCharacters.clear();
            for (auto& [id, c] : p.characterDatas) c.working = c.building = 0;
        }
    }
    CheckDestoryedDeploy();

    // A damaged save was kept aside while loading: tell the player once.
    if (SaveManager::HasInstance()) {
        std::string kept = SaveManager::Instance()->TakeBrokenRecordNotice();
        if (!kept.empty())
            PopupManager::Instance()->Message(TextManager::Instance()->Get("save_record_damaged"));
    }
    // And a damaged preference store, moved aside in the data folder when it opened: say under
    // which name (the whole path is in the error log).
    std::string movedTo = engine::Prefs::TakeRecoveryNotice();
    if (!movedTo.empty())
        PopupManager::Instance()->Message(
            TextFormat::Format(TextManager::Get("save_store_damaged"),
                               std::filesystem::path(movedTo).filename().string()));
    // So is a store that cannot keep the progress (found when it opened).
    TellStoreFault();
}

void RecordKeeper::AdoptStored() {
    std::shared_ptr<PlayerData> data = SaveManager::Instance()->LoadData();
    if (!data) {
        engine::Debug::LogError("GameManager: no player record could be loaded");
        return;
    }
    Adopt(std::move(data));
}

int64_t RecordKeeper::GetPlayerGameStartTime() const {
    return player_ ? player_->gameStartTime : 0;
}

void RecordKeeper::InitPlayerCharacterDatas() {
    if (!player_ || !player_->characterDatas.empty() || !design_) return;
    std::vector<int> added;
    for (const auto& model : design_->characterDatas) {
        if (model.cost != 0 || player_->characterDatas.count(model.id)) continue;
        player_->characterDatas[model.id] = Character::CurrentData(model, 1);
        added.push_back(model.id);
    }
    for (size_t i = 0; i < deckOrder.size() && i < added.size(); ++i)
        DeployCharacter(deckOrder[i], added[i]);
}

// --- Saving and played time -------------------------------------------------------------------

void RecordKeeper::SaveGame() {
    if (characterAllUnlock || !player_) return;
    UpdatePlayTime();
    saveWanted_ = true;
    if (SaveScheduled()) return;
    if (host_ && host_->isActiveAndEnabled()) {
        saveRoutine_ = host_->StartCoroutine(SaveAtFrameEnd());
        saveRuntime_ = engine::Runtime::Current();
    }
    if (!SaveScheduled()) WriteWantedSave();  // no frame to wait for
}

RecordKeeper::~RecordKeeper() {
    if (SaveScheduled()) engine::Runtime::Current()->routines().Stop(saveRoutine_);
}

bool RecordKeeper::SaveScheduled() const {
    engine::Runtime* rt = engine::Runtime::Current();
    return saveRoutine_ && rt && rt == saveRuntime_ && rt->routines().IsRunning(saveRoutine_);
}

engine::Routine RecordKeeper::SaveAtFrameEnd() {
    co_await engine::WaitForEndOfFrame{};
    saveRoutine_ = {};
    WriteWantedSave();
    TellStoreFault();
}

void RecordKeeper::WriteWantedSave() {
    if (!std::exchange(saveWanted_, false)) return;
    // The switch may have come on since the save was asked for: its roster is never stored.
    if (characterAllUnlock || !player_) return;
    SaveManager::SaveData(*player_);
}

void RecordKeeper::FlushSaves(bool tell) {
    WriteWantedSave();
    SaveManager::Flush();
    if (tell) TellStoreFault();
}

void RecordKeeper::TellStoreFault() {
    const char* key = nullptr;
    switch (engine::Prefs::TakeFaultNotice()) {
        case engine::Prefs::Fault::None:
            return;
        case engine::Prefs::Fault::DiskFull:
            key = "save_disk_full";
            break;
        case engine::Prefs::Fault::ReadOnly:
        case engine::Prefs::Fault::Unavailable:
            key = "save_store_read_only";
            break;
        case engine::Prefs::Fault::WriteFailed:
            key = "save_write_failed";
            break;
    }
    PopupManager::Instance()->Message(TextManager::Instance()->Get(key));
}

void RecordKeeper::UpdatePlayTime() {
    if (characterAllUnlock || !player_) return;
    player_->playTime += GetPlayTime();
}

int64_t RecordKeeper::GetPlayTime() {
    double now = engine::Time::State().realtimeSinceStartup;
    // nearbyint rounds halves to the even neighbour.
    auto n = static_cast<int64_t>(std::nearbyint(now - currentPlayTime));
    currentPlayTime = now;
    return n;
}

// --- Day roll-over and quests -----------------------------------------------------------------

void RecordKeeper::CheckUpdateDay(PlayerData& data) {
    std::string today = GameClock::GetToday();
    if (today == data.updateDay) return;
    data.updateDay = today;
    data.remainSellCost = totalSellCost;
    data.dailyQuestDatas.clear();
    // The quest books may point into the cleared records; the town entry rebuilds them next.
    if (&data == player_.get() && QuestManager::HasInstance()) QuestManager::Instance()->Clear();
}

void RecordKeeper::CheckDailyQuest() {
    if (!player_) return;
    std::string today = GameClock::GetToday();
    if (today == player_->updateDay) return;
    player_->updateDay = today;
    player_->remainSellCost = totalSellCost;
    ResetDailyQuest();
}

void RecordKeeper::ResetDailyQuest() {
    if (!player_) return;
    player_->dailyQuestDatas.clear();
    // The quest books point into the cleared records: rebuilt at once, so the day's first
    // report already counts toward the new day's quests.
    if (QuestManager::HasInstance()) {
        if (design_)
            QuestManager::Instance()->SetData(*design_, *player_);
        else
            QuestManager::Instance()->Clear();
    }
}

void RecordKeeper::ResetSellCost() {
    if (player_) player_->remainSellCost = totalSellCost;
}

void RecordKeeper::SetPlayerQuestData(const Quest::CurrentData& data) {
    if (player_) player_->questDatas[data.id] = data;
}

void RecordKeeper::SetPlayerDailyQuestData(const Quest::CurrentData& data) {
    if (player_) player_->dailyQuestDatas[data.id] = data;
}

// --- Error log --------------------------------------------------------------------------------

void RecordKeeper::HandleLog(const std::string& message, const std::string& stackTrace,
                             engine::LogType type) {
    static bool inside = false;  // the store may itself log; never loop on it
    if (inside) return;
    inside = true;
    if (type == engine::LogType::Error || type == engine::LogType::Exception)
        ErrorLog::Append("\n" + std::string(56, '-') + message + "\n" + stackTrace);
    log_.Echo(message, type);
    inside = false;
}

// --- Design data lookups ----------------------------------------------------------------------

const std::vector<PopupDialogue::Data>* RecordKeeper::GetDialogueData(int id) const {
    return design_ ? design_->GetDialogueData(id) : nullptr;
}

const StatData* RecordKeeper::GetStatData(int, int) const {
    return nullptr;
}

// --- Deck -------------------------------------------------------------------------------------

void RecordKeeper::DeployCharacter(const std::string& key, int characterId) {
    if (!player_) return;
    if (auto c = player_->characterDatas.find(characterId); c != player_->characterDatas.end())
        c->second.deploy = key;
    auto cell = player_->currentDeck.find(key);
    if (cell == player_->currentDeck.end())
        cell = player_->currentDeck.emplace(key, DeployData(key)).first;
    cell->second.type = DeployType::CHARACTER;
    cell->second.deployId = characterId;
}

void RecordKeeper::CheckDestoryedDeploy() {
    if (!player_) return;
    auto& owned = player_->obstacleDatas;
    for (auto& [key, cell] : player_->currentDeck) {
        bool gone = false;
        if (cell.type == DeployType::MECHANIC) {
            // A destroyed mechanic (the last of the id) leaves the owned list with its cell.
            gone = true;
            auto destroyed = owned.end();
            for (auto m = owned.begin(); m != owned.end(); ++m) {
                if (m->id != cell.deployId) continue;
                gone = m->currentHp <= 0;
                if (gone) destroyed = m;
            }
            if (destroyed != owned.end()) owned.erase(destroyed);
        } else if (cell.type == DeployType::CHARACTER) {
            auto c = player_->characterDatas.find(cell.deployId);
            gone = c == player_->characterDatas.end() || c->second.currentHp <= 0;
        }
        if (gone) {
            cell.type = DeployType::NONE;
            cell.deployId = 0;
        }
    }
}

}  // namespace vosk
