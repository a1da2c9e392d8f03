/// Stores and loads the player record ("PLAYERDATA") and the arena record
/// ("PLAYER_ARENA_DATA") in the preference store, enciphered (SaveCipher::Encrypt). Lives from its
/// first use to the end of the run. Main thread only.
///
/// Saving takes a copy of the record; its text, the cipher and the store write happen on the
/// record writer's thread, in order (RecordWriter::Shared). The loads and HasPlayerData wait
/// for the saves asked for before them, so they read what was saved.
///
/// A stored record that cannot be read is never replaced silently: its text is kept under
/// "PLAYERDATA_BROKEN_<time>" (or "PLAYER_ARENA_DATA_BROKEN_<time>"), an error is logged, and
/// only then a new record is started; brokenRecordNotice() tells the game to inform the player.
///
/// The storage, the cipher and the keeping aside are here; the members that read and write the
/// records themselves are defined with the records, in game/SaveManagerRecords.cpp.
#pragma once
#include <functional>
#include <memory>
#include <optional>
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
    // The text level the record members use.
    /// Stores under `key` the enciphered text `makeJson` makes, on the writer's thread.
    static void StoreText(const char* key, std::function<std::string()> makeJson);
    /// The deciphered text stored under `key`; nothing, with `why` set, when it does not decipher.
    static std::optional<std::string> ReadText(const char* key, std::string& why);
    /// Keeps `text` under "<base>_BROKEN_<unix seconds>" and returns that key, or empty when
    /// the store did not take it.
    static std::string KeepAside(const std::string& base, const std::string& text);
    static ArenaDataFactory& arenaFactory();

    std::string brokenKey_;
};

}  // namespace vosk
