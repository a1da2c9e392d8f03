/// The player record and the design tables, and the rules that keep them: adopting a record
/// (completing it and bringing older records up to date), the preference store at start-up,
/// saving with the time played, the day roll-over, the quest books of the record, the error
/// log, and the deck cells the adoption fixes.
///
/// Saves asked for within one frame are written once, at the end of that frame (a routine on
/// the host); the write itself runs off the main thread (SaveManager). Pause and quit write
/// at once and wait (FlushSaves). Without a host every save is written at once.
///
/// Neither table can be replaced from outside: a record comes in through Adopt, the design
/// tables through LoadDesignData (or AdoptDesignData for tables made elsewhere).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/ErrorLog.h"
#include "game/GameData.h"
#include "game/GameFlags.h"
#include "game/Quest.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "ui/PopupDialogue.h"

namespace engine {
class Component;
class Runtime;
}  // namespace engine

namespace vosk {

struct PlayerData;
class Promotions;
class ScreenLog;

class RecordKeeper {
public:
    RecordKeeper(const GameFlags& flags, ScreenLog& log, Promotions& promotions,
                 engine::Component* host = nullptr)
        : flags_(flags), log_(log), promotions_(promotions), host_(host) {}
    /// Stops the routine of a save still waiting for the frame's end (it would outlive this).
    ~RecordKeeper();
    RecordKeeper(const RecordKeeper&) = delete;
    RecordKeeper& operator=(const RecordKeeper&) = delete;

    const std::shared_ptr<PlayerData>& playerData() const { return player_; }
    const std::shared_ptr<GameData>& gameData() const { return design_; }

    // --- Start-up -----------------------------------------------------------------------------
    /// Before anything reads the store: the developer wipe, and in test mode the test record
    /// ("Data/test_data") when none is stored.
    void PrepareStore();
    /// Keys the store must hold: local push off when never set.
    void SetStoreDefaults();
    /// Loads the design tables ("Data/Data") and hands the warehouse table to the building
    /// manager; no tables when they do not load.
    void LoadDesignData();
    /// Design tables made elsewhere in place of the loaded ones; the warehouse table is not
    /// handed on.
    void AdoptDesignData(std::shared_ptr<GameData> data);

    // --- Adopting a record --------------------------------------------------------------------
    /// Adopts a loaded or new record, completes it and brings older records up to date; a
    /// missing record keeps the current one.
    void Adopt(std::shared_ptr<PlayerData> data);
    /// The title tap's record: the stored one (made and stored when missing), adopted.
    void AdoptStored();
    int64_t GetPlayerGameStartTime() const;
    /// The free survivors at level 1, the first ones on the deckOrder cells; only for an empty
    /// roster.
    void InitPlayerCharacterDatas();

    // --- Saving and played time ---------------------------------------------------------------
    /// Stores the record with the time played added; nothing before a record is adopted or
    /// while the all-survivors developer switch is on. The time is counted now; the record is
    /// taken as it is at the end of the frame.
    void SaveGame();
    /// Writes a save asked for in this frame now and waits until every save is in the store
    /// (pause and quit). `tell`: a store fault found is shown to the player (not at quit).
    void FlushSaves(bool tell = true);
    /// The player is told once of a store that cannot keep the progress (Prefs::fault()).
    void TellStoreFault();
    void UpdatePlayTime();
    /// Whole seconds of real time since the last count (halves to even); starts a new count.
    int64_t GetPlayTime();

    // --- Day roll-over and quests -------------------------------------------------------------
    /// Day roll-over on town entry: the sell allowance and the daily quests.
    void CheckUpdateDay(PlayerData& data);
    /// Day roll-over before a daily quest report; also rebuilds the quest books.
    void CheckDailyQuest();
    void ResetDailyQuest();
    void ResetSellCost();
    void SetPlayerQuestData(const Quest::CurrentData& data);
    void SetPlayerDailyQuestData(const Quest::CurrentData& data);

    // --- Error log ----------------------------------------------------------------------------
    /// The runtime's log notice: errors and exceptions go to the error log (ErrorLog, its last
    /// 32 KB); every line is echoed to the on-screen log.
    void HandleLog(const std::string& message, const std::string& stackTrace, engine::LogType type);
    static constexpr size_t kErrorLogLimit = ErrorLog::kLimit;

    // --- Design data lookups ------------------------------------------------------------------
    const std::vector<PopupDialogue::Data>* GetDialogueData(int id) const;
    /// Always nothing: the stat index is never filled.
    const StatData* GetStatData(int id, int level) const;

    // --- Deck ---------------------------------------------------------------------------------
    // Deck operations the adoption uses; the rest of the battle deck rules come later.
    void DeployCharacter(const std::string& key, int characterId);
    void CheckDestoryedDeploy();

    /// The deck cells the free survivors of a new game take, in order (setting).
    std::vector<std::string> deckOrder;
    /// The roster is the developer switch CHARACTER_ALL_UNLOCK's (DevSwitches): never saved, and
    /// the played time is not counted.
    bool characterAllUnlock = false;
    /// The daily sell allowance.
    int totalSellCost = 1000;
    /// Real time since start at the last play-time count.
    double currentPlayTime = 0;

private:
    bool SaveScheduled() const;
    engine::Routine SaveAtFrameEnd();
    void WriteWantedSave();

    const GameFlags& flags_;
    ScreenLog& log_;
    Promotions& promotions_;
    engine::Component* host_;
    // A save asked for and not yet written, and the routine that writes it at the frame's end.
    bool saveWanted_ = false;
    engine::Coroutine saveRoutine_;
    engine::Runtime* saveRuntime_ = nullptr;
    std::shared_ptr<PlayerData> player_;
    std::shared_ptr<GameData> design_;
};

}  // namespace vosk
