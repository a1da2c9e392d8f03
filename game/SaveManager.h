/// Stores and loads the player record ("PLAYERDATA") and the arena record
/// ("PLAYER_ARENA_DATA") in the preference store, enciphered (SaveStore, SaveCipher). Lives from
/// its first use to the end of the run. Main thread only.
///
/// Saving takes a copy of the record; its text, the cipher and the store write happen on the
/// record writer's thread, in order (RecordWriter::Shared). The loads and HasPlayerData wait
/// for the saves asked for before them, so they read what was saved.
///
/// A stored record that cannot be read is never replaced silently: its text is kept under
/// "PLAYERDATA_BROKEN_<time>" (or "PLAYER_ARENA_DATA_BROKEN_<time>"), an error is logged, and
/// only then a new record is started; TakeBrokenRecordNotice() tells the game to inform the
/// player.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "foundation/Singleton.h"

namespace vosk {

struct PlayerData;       // game/PlayerData.h
struct PlayerArenaData;  // modes/PlayerArenaData.h

class SaveManager : public Singleton<SaveManager> {
public:
    void Awake() override;

    /// Saves a copy of `data` as it is now.
    static void SaveData(const PlayerData& data);
    /// Waits until every save asked for so far is in the store (pause, quit).
    static void Flush();
    /// The stored record, or a new one stored at once when none (or an unreadable one) is
    /// stored; nothing when the stored JSON is null.
    std::shared_ptr<PlayerData> LoadData();
    bool HasPlayerData() const;

    static void SaveArenaData(const PlayerArenaData& data);
    /// The same for the arena record; a new one is made from the game manager's player record.
    std::shared_ptr<PlayerArenaData> LoadPlayerArenaData();

    /// The key the last unreadable record was kept under, empty when none this run. Reading it
    /// clears it, so the player is told once.
    std::string TakeBrokenRecordNotice();

    /// How a new arena record is made when none is stored; the game manager installs one that
    /// builds it from its player record. Without one the record is empty.
    using ArenaDataFactory = std::function<std::shared_ptr<PlayerArenaData>()>;
    static void SetArenaDataFactory(ArenaDataFactory factory);

private:
    static ArenaDataFactory& arenaFactory();

    std::string brokenKey_;
};

}  // namespace vosk
