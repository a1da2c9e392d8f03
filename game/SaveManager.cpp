#include "game/SaveManager.h"

#include <atomic>
#include <deque>
#include <exception>
#include <utility>

#include "foundation/JsonRecord.h"
#include "foundation/SaveStore.h"
#include "game/PlayerData.h"
#include "game/PrefsKey.h"
#include "game/RecordSnapshot.h"
#include "modes/PlayerArenaData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Prefs.h"

namespace vosk {
namespace {

/// The record read from its deciphered text, or nothing with `why` telling why it cannot be.
template <class T, class Parse>
std::shared_ptr<T> ParseStored(const std::optional<std::string>& plain, Parse parse,
                               std::string& why) {
    if (!plain) return nullptr;
    try {
        auto record = parse(*plain);
        if (!record) why = "holds no record (null)";
        return record;
    } catch (const std::exception& e) {
        why = std::string("does not read as the record: ") + e.what();
        return nullptr;
    }
}

}  // namespace

void SaveManager::Awake() {
    Singleton<SaveManager>::Awake();
    engine::DontDestroyOnLoad(gameObject());
}

bool SaveManager::HasPlayerData() const {
    Flush();
    return engine::Prefs::HasKey(PrefsKey::PLAYERDATA);
}

void SaveManager::Flush() {
    SaveStore::Flush();
}

std::string SaveManager::TakeBrokenRecordNotice() {
    return std::exchange(brokenKey_, {});
}

void SaveManager::SetArenaDataFactory(ArenaDataFactory factory) {
    arenaFactory() = std::move(factory);
}

SaveManager::ArenaDataFactory& SaveManager::arenaFactory() {
    static ArenaDataFactory f;
    return f;
}

namespace {

// A copy of the record for the writer, refilled at each save (RecordSnapshot.h). `busy` while a
// write holds it: set here, cleared by the writer's thread when it lets the copy go.
struct Snapshot {
    PlayerData data;
    std::atomic<bool> busy{false};
};

// Held by the write's function: lets the copy go when the writer is done with it (or the write
// was superseded before it began).
struct SnapshotLease {
    explicit SnapshotLease(Snapshot& s) : snapshot(&s) {
        s.busy.store(true, std::memory_order_relaxed);
    }
    ~SnapshotLease() { snapshot->busy.store(false, std::memory_order_release); }
    SnapshotLease(const SnapshotLease&) = delete;
    SnapshotLease& operator=(const SnapshotLease&) = delete;
    Snapshot* snapshot;
};

// A write in progress and one waiting behind it cover the steady state; more are made only
// while the disk lags that far behind.
std::deque<Snapshot>& Snapshots() {
    static auto* kept = new std::deque<Snapshot>();  // outlives the writer's last write
    return *kept;
}

Snapshot& FreeSnapshot() {
    for (Snapshot& s : Snapshots())
        if (!s.busy.load(std::memory_order_acquire)) return s;
    return Snapshots().emplace_back();
}

}  // namespace

void SaveManager::SaveData(const PlayerData& data) {
    // The copy is all the main thread pays; the worker makes the text from it.
    Snapshot& s = FreeSnapshot();
    AssignStoredFields(s.data, data);
    auto lease = std::make_shared<SnapshotLease>(s);
    SaveStore::StoreText(PrefsKey::PLAYERDATA,
                         [lease] { return PlayerDataToJson(lease->snapshot->data); });
}

std::shared_ptr<PlayerData> SaveManager::LoadData() {
    Flush();
    if (engine::Prefs::HasKey(PrefsKey::PLAYERDATA)) {
        std::string why;
        auto data = ParseStored<PlayerData>(
            SaveStore::ReadText(PrefsKey::PLAYERDATA, why),
            [](const std::string& json) -> std::shared_ptr<PlayerData> {
                auto d = PlayerDataFromJson(json);
                return d ? std::make_shared<PlayerData>(std::move(*d)) : nullptr;
            },
            why);
        if (data) return data;
        // A damaged save is kept, never overwritten unseen: the player may still get it back.
        std::string kept = SaveStore::KeepAside(PrefsKey::PLAYERDATA,
                                                engine::Prefs::GetString(PrefsKey::PLAYERDATA));
        if (kept.empty()) {
            engine::Debug::LogError("SaveManager: the stored player record " + why +
                                    ", and it could not be kept aside; it is left in place");
            return std::make_shared<PlayerData>();
        }
        engine::Debug::LogError("SaveManager: the stored player record " + why + "; kept under " +
                                kept + ", starting a new game");
        brokenKey_ = kept;
    }
    auto fresh = std::make_shared<PlayerData>();
    SaveData(*fresh);
    Flush();  // stored before the game goes on with it
    return fresh;
}

void SaveManager::SaveArenaData(const PlayerArenaData& data) {
    auto copy = std::make_shared<const PlayerArenaData>(data);
    SaveStore::StoreText(PrefsKey::PLAYER_ARENA_DATA, [copy] { return ToJson(*copy).dump(); });
}

std::shared_ptr<PlayerArenaData> SaveManager::LoadPlayerArenaData() {
    Flush();
    if (engine::Prefs::HasKey(PrefsKey::PLAYER_ARENA_DATA)) {
        std::string why;
        auto data = ParseStored<PlayerArenaData>(
            SaveStore::ReadText(PrefsKey::PLAYER_ARENA_DATA, why),
            [](const std::string& json) -> std::shared_ptr<PlayerArenaData> {
                auto j = Json::parse(json);
                if (j.is_null()) return nullptr;
                if (!j.is_object()) throw JsonRecordError("not an object");
                auto d = std::make_shared<PlayerArenaData>();
                FromJson(j, *d);
                return d;
            },
            why);
        if (data) return data;
        std::string kept = SaveStore::KeepAside(
            PrefsKey::PLAYER_ARENA_DATA, engine::Prefs::GetString(PrefsKey::PLAYER_ARENA_DATA));
        engine::Debug::LogError("SaveManager: the stored arena record " + why +
                                (kept.empty() ? std::string(", and it could not be kept aside")
                                              : "; kept under " + kept));
        if (kept.empty()) return std::make_shared<PlayerArenaData>();
    }
    auto fresh = arenaFactory() ? arenaFactory()() : nullptr;
    if (!fresh) fresh = std::make_shared<PlayerArenaData>();
    SaveArenaData(*fresh);
    Flush();
    return fresh;
}

}  // namespace vosk
