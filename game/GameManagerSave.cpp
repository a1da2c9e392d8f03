// The game manager's saving and record operations. Sections: adopting a record / saving and
// played time / day roll-over and quests / error log / design data lookups / deck / wiring.
#include <cmath>

#include "foundation/SaveManager.h"
#include "foundation/TextManager.h"
#include "foundation/Util.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/PrefsKey.h"
#include "game/QuestManager.h"
#include "modes/PlayerArenaData.h"
#include "platform/core/Log.h"
#include "platform/device/Prefs.h"
#include "platform/core/Time.h"
#include "ui/PopupManager.h"

namespace vosk {

// --- Adopting a record ------------------------------------------------------------------------

void GameManager::SetPlayerData(std::shared_ptr<PlayerData> data) {
    // A null record is refused before anything is touched, so the manager keeps working with the
    // record it already holds.
    if (!data) {
        engine::Debug::LogError("GameManager.SetPlayerData: no record given; the current one is kept");
        return;
    }
    // The record must be stored before the steps below: InitPlayerCharacterDatas and
    // CheckDestoryedDeploy take no argument and work on playerData.
    playerData = std::move(data);
    PlayerData& p = *playerData;
    InitPlayerCharacterDatas();
    if (!p.dragTutorial) {
        // Only a missing entry is filled: a count of 0 was spent and stays spent.
        for (auto kit : {Resource::Type::HP_KIT, Resource::Type::MECHANIC_KIT})
            if (!p.hasResources.contains(kit)) p.hasResources[kit] = 3;
    }
    // Cleared waves are only ever raised here: with currentWaves 12, a clearWaves of 9 becomes 11,
    // while 11 or more stays as it is.
    if (p.clearWaves < p.currentWaves - 1) p.clearWaves = p.currentWaves - 1;
    engine::Debug::Log("SetPlayerData  " + std::string(p.tutorial ? "True" : "False") + "//" +
                       (p.HasBuilding(7) ? "True" : "False") + "//" + std::to_string(p.researchObjects.size()));
    if (p.tutorial) {
        PackageForceOpen("vosk.beginner", "2020-07-02");
        PackageForceOpen("vosk.flame_character", "2020-07-02");
        // Records made before research existed get the research their factory level allows.
        auto factory = p.buildingDatas.find(7);
        // The grant runs only while researchObjects is empty, so existing research is not
        // overwritten. It also waits for a factory of level 2 and for loaded design data.
        if (factory != p.buildingDatas.end() && factory->second.level >= 2 && p.researchObjects.empty() && gameData) {
            // At factory level 3, rows with an unlockLevel up to 3 are taken. Where several rows
            // share a path, the first one sets the level, because the count check skips the rest.
            for (const auto& m : gameData->obstacleDatas)
                if (!p.researchObjects.count(m.path) && m.unlockLevel <= factory->second.level)
                    p.researchObjects[m.path] = m.level;
            // Assignments are stored on both sides, in the building's list and in the character,
            // so both are cleared together; clearing one would leave the other pointing at a job
            // that no longer exists.
            for (auto& [id, b] : p.buildingDatas) b.workCharacters.clear();
            for (auto& [id, c] : p.characterDatas) c.working = c.building = 0;
        }
    }
    // This runs after the starting characters are added, since it judges character cells by what
    // characterDatas holds.
    CheckDestoryedDeploy();

    // A damaged save was kept aside while loading: tell the player once.
    if (SaveManager::HasInstance()) {
        // Only whether the returned text is empty matters here; the player sees the translated
        // message, not the text itself.
        std::string kept = SaveManager::Instance()->TakeBrokenRecordNotice();
        if (!kept.empty()) PopupManager::Instance()->Message(TextManager::Instance()->Get("save_record_damaged"));
    }
}

int64_t GameManager::GetPlayerGameStartTime() const { return playerData ? playerData->gameStartTime : 0; }

void GameManager::InitPlayerCharacterDatas() {
    // Only an empty roster is filled, so a player who already has characters gets nothing new from
    // this.
    if (!playerData || !playerData->characterDatas.empty() || !gameData) return;
    std::vector<int> added;
    for (const auto& model : gameData->characterDatas) {
        // Characters with cost 0 are the starting set; the count check keeps a repeated id from
        // being added twice.
        if (model.cost != 0 || playerData->characterDatas.count(model.id)) continue;
        playerData->characterDatas[model.id] = Character::CurrentData(model, 1);
        added.push_back(model.id);
    }
    // Deck keys and new characters are paired by position until either list ends: with five keys
    // and two characters, the first two keys are filled.
    for (size_t i = 0; i < deckOrder.size() && i < added.size(); ++i) DeployCharacter(deckOrder[i], added[i]);
}

// --- Saving and played time -------------------------------------------------------------------

void GameManager::SaveGame() {
    // With characterAllUnlock set, neither the record nor its played time is written.
    if (characterAllUnlock || !playerData) return;
    // The played time is added first so that the record written next already contains it.
    UpdatePlayTime();
    SaveManager::Instance()->SaveData(*playerData);
}

void GameManager::UpdatePlayTime() {
    if (characterAllUnlock || !playerData) return;
    playerData->playTime += GetPlayTime();
}

int64_t GameManager::GetPlayTime() {
    // Reading the time also consumes it: the mark moves to now, so a second call right after
    // returns 0. Any caller other than UpdatePlayTime would take seconds away from the saved
    // total.
    double now = engine::Time::State().realtimeSinceStartup;
    // nearbyint rounds halves to the even neighbour.
    auto n = static_cast<int64_t>(std::nearbyint(now - currentPlayTime));
    currentPlayTime = now;
    return n;
}

// --- Day roll-over and quests -----------------------------------------------------------------

void GameManager::CheckUpdateDay(PlayerData& data) {
    std::string today = Util::GetToday();
    // Days are compared for equality, not order, so a clock set back to an earlier day also counts
    // as a new day. CheckDailyQuest stamps the same updateDay, so whichever of the two runs first
    // uses up the change.
    if (today == data.updateDay) return;
    data.updateDay = today;
    data.remainSellCost = totalSellCost;
    // ResetDailyQuest acts on the adopted record only; any other record passed in has to be
    // cleared directly.
    if (&data == playerData.get()) ResetDailyQuest();
    else data.dailyQuestDatas.clear();
}

void GameManager::CheckDailyQuest() {
    if (!playerData) return;
    std::string today = Util::GetToday();
    if (today == playerData->updateDay) return;
    playerData->updateDay = today;
    playerData->remainSellCost = totalSellCost;
    ResetDailyQuest();
    // The quest manager is given the record after the daily quests are cleared, so it does not
    // start from yesterday's progress.
    if (gameData) QuestManager::Instance()->SetData(*gameData, *playerData);
}

void GameManager::ResetDailyQuest() {
    if (playerData) playerData->dailyQuestDatas.clear();
}

void GameManager::ResetSellCost() {
    if (playerData) playerData->remainSellCost = totalSellCost;
}

void GameManager::SetPlayerQuestData(const Quest::CurrentData& data) {
    // An entry with the same id is replaced whole, and a new id is added.
    if (playerData) playerData->questDatas[data.id] = data;
}

void GameManager::SetPlayerDailyQuestData(const Quest::CurrentData& data) {
    if (playerData) playerData->dailyQuestDatas[data.id] = data;
}

// --- Error log --------------------------------------------------------------------------------

void GameManager::HandleLog(const std::string& message, const std::string& stackTrace, engine::LogType type) {
    static bool inside = false;  // the store may itself log; never loop on it
    if (inside) return;
    // Every path from here on must reach the reset at the end; a return added in between would
    // silence the handler for the rest of the run.
    inside = true;
    bool error = type == engine::LogType::Error || type == engine::LogType::Exception;
    // Only errors and exceptions are stored. Warnings and plain messages go no further than the
    // display controlled by LOG.
    if (error) {
        std::string log = engine::Prefs::GetString(PrefsKey::ERROR_LOG);
        // New entries go at the end, which is why trimming takes text from the front.
        log += "\n" + std::string(56, '-') + message + "\n" + stackTrace;
        // The log is mailed: keep its newest part, from a line start.
        if (log.size() > kErrorLogLimit) {
            // Were the limit 1000 and the log 1200 long, the first 200 characters would go, then
            // the rest of the line that was cut. The newline itself stays; if none is left, the
            // whole log is emptied.
            log.erase(0, log.size() - kErrorLogLimit);
            auto nl = log.find('\n');
            log.erase(0, nl == std::string::npos ? log.size() : nl);
        }
        engine::Prefs::SetString(PrefsKey::ERROR_LOG, log);
    }
    if (LOG) {
        engine::Color yellow(1, 0.92f, 0.016f, 1);
        Log(message, error ? engine::Color::red() : type == engine::LogType::Warning ? yellow : engine::Color::green());
    }
    inside = false;
}

// --- Design data lookups ----------------------------------------------------------------------

const std::vector<PopupDialogue::Data>* GameManager::GetDialogueData(int id) const {
    // The result is null until the design data is loaded, so callers must check it.
    return gameData ? gameData->GetDialogueData(id) : nullptr;
}

const StatData* GameManager::GetStatData(int, int) const { return nullptr; }

// --- Deck -------------------------------------------------------------------------------------

void GameManager::DeployCharacter(const std::string& key, int characterId) {
    if (!playerData) return;
    // The deployment is recorded twice, as a key in the character and as an id in the deck cell.
    // An unknown id still fills the cell, and CheckDestoryedDeploy empties it later.
    if (auto c = playerData->characterDatas.find(characterId); c != playerData->characterDatas.end())
        c->second.deploy = key;
    auto cell = playerData->currentDeck.find(key);
    if (cell == playerData->currentDeck.end()) cell = playerData->currentDeck.emplace(key, DeployData(key)).first;
    cell->second.type = DeployType::CHARACTER;
    cell->second.deployId = characterId;
}

void GameManager::CheckDestoryedDeploy() {
    if (!playerData) return;
    for (auto& [key, cell] : playerData->currentDeck) {
        bool gone = false;
        if (cell.type == DeployType::MECHANIC) {
            // A mechanic counts as gone until an obstacle with its id is found, so one missing
            // from the list is removed just like one with no hit points left.
            gone = true;
            for (const auto& m : playerData->obstacleDatas)
                if (m.id == cell.deployId) gone = m.currentHp <= 0;
        } else if (cell.type == DeployType::CHARACTER) {
            auto c = playerData->characterDatas.find(cell.deployId);
            // The end check must come first, since the right side reads through the iterator.
            gone = c == playerData->characterDatas.end() || c->second.currentHp <= 0;
        }
        if (gone) {
            // The cell is emptied but not erased, which keeps its key in the deck and the loop's
            // iterator valid.
            cell.type = DeployType::NONE;
            cell.deployId = 0;
        }
    }
}

// --- Wiring -----------------------------------------------------------------------------------

namespace {
// Start-up reaches the record operations through the manager's hooks; the arena record is made
// from the adopted player record.
const bool kWired = [] {
    // This runs during static initialisation and only stores functions. The manager is looked up
    // when a hook is called, not here.
    auto& h = GameManager::hooks();
    h.setPlayerData = [](std::shared_ptr<PlayerData> d) { GameManager::Instance()->SetPlayerData(std::move(d)); };
    h.saveGame = [] { GameManager::Instance()->SaveGame(); };
    h.checkUpdateDay = [] {
        GameManager* gm = GameManager::Instance();
        // CheckUpdateDay takes a reference, so the record must exist before it is dereferenced.
        if (gm->playerData) gm->CheckUpdateDay(*gm->playerData);
    };
    h.handleLog = [](const std::string& m, const std::string& s, int type) {
        GameManager::Instance()->HandleLog(m, s, static_cast<engine::LogType>(type));
    };
    SaveManager::SetArenaDataFactory([]() -> std::shared_ptr<PlayerArenaData> {
        // HasInstance is asked first so that Instance is not called without a manager. Until
        // SetPlayerData has adopted a record, the factory yields null.
        if (!GameManager::HasInstance() || !GameManager::Instance()->playerData) return nullptr;
        return std::make_shared<PlayerArenaData>(*GameManager::Instance()->playerData);
    });
    return true;
}();
}  // namespace

}  // namespace vosk
