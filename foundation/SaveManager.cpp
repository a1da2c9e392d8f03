/*
 * Keeps the player record and the arena record as enciphered JSON, one preference key each. A save
 * turns the record into JSON, enciphers it and sets the string; a load goes back through
 * ReadStored, which yields either a record or a reason. When a stored text gives no record,
 * KeepAside copies it to a new key before a fresh record takes its place. If that copy fails, the
 * load returns an empty record and writes nothing.
 */
#include "foundation/SaveManager.h"

#include "foundation/Util.h"
#include "game/PrefsKey.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/device/Prefs.h"

namespace vosk {
namespace {

// Built on the first call, so a factory may be set even from a static initialiser. The reference
// gives the setter and the load the same slot.
SaveManager::ArenaDataFactory& ArenaFactory() {
    static SaveManager::ArenaDataFactory f;
    return f;
}

/// Keeps `text` under "<base>_BROKEN_<unix seconds>" and returns that key, or empty when the
/// store did not take it.
std::string KeepAside(const std::string& base, const std::string& text) {
    std::string key = base + "_BROKEN_" + std::to_string(DateTime::UtcNow().UnixSeconds());
    // Keeps an earlier kept text from being overwritten: if the key for second 1700000000 is
    // taken, the next one ends in _1700000000_2, then _3.
    for (int n = 2; engine::Prefs::HasKey(key); ++n)
        key = base + "_BROKEN_" + std::to_string(DateTime::UtcNow().UnixSeconds()) + "_" + std::to_string(n);
    engine::Prefs::SetString(key, text);
    // Reading the text back is how a failed write is noticed; callers rely on the empty result
    // before they overwrite the original.
    return engine::Prefs::GetString(key) == text ? key : std::string();
}

/// Reads the record stored under `key`, or tells why it cannot be read.
template <class T, class Parse>
std::shared_ptr<T> ReadStored(const char* key, Parse parse, std::string& why) {
    std::string text = engine::Prefs::GetString(key);
    auto plain = Util::TryDecrypt(text);
    if (!plain) {
        why = "not valid Base64 or does not decipher";
        return nullptr;
    }
    // An exception from parse becomes a reason here, so the load can go on to keep the text aside
    // instead of failing.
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

void SaveManager::SaveData(const PlayerData& data) {
    engine::Prefs::SetString(PrefsKey::PLAYERDATA, Util::Encrypt(PlayerDataToJson(data)));
}

bool SaveManager::HasPlayerData() const { return engine::Prefs::HasKey(PrefsKey::PLAYERDATA); }

std::shared_ptr<PlayerData> SaveManager::LoadData() {
    if (engine::Prefs::HasKey(PrefsKey::PLAYERDATA)) {
        std::string why;
        auto data = ReadStored<PlayerData>(
            PrefsKey::PLAYERDATA,
            [](const std::string& json) -> std::shared_ptr<PlayerData> {
                // A parse without a record becomes a null pointer, which ReadStored reports as a
                // reason, so such a text is kept aside like a damaged one.
                auto d = PlayerDataFromJson(json);
                return d ? std::make_shared<PlayerData>(std::move(*d)) : nullptr;
            },
            why);
        if (data) return data;
        // A damaged save is kept, never overwritten unseen: the player may still get it back.
        std::string kept = KeepAside(PrefsKey::PLAYERDATA, engine::Prefs::GetString(PrefsKey::PLAYERDATA));
        if (kept.empty()) {
            engine::Debug::LogError("SaveManager: the stored player record " + why +
                                    ", and it could not be kept aside; it is left in place");
            // Returned without SaveData, which would overwrite the only copy of the unreadable
            // text.
            return std::make_shared<PlayerData>();
        }
        engine::Debug::LogError("SaveManager: the stored player record " + why + "; kept under " + kept +
                                ", starting a new game");
        brokenKey_ = kept;
    }
    auto fresh = std::make_shared<PlayerData>();
    SaveData(*fresh);
    return fresh;
}

void SaveManager::SaveArenaData(const PlayerArenaData& data) {
    engine::Prefs::SetString(PrefsKey::PLAYER_ARENA_DATA, Util::Encrypt(ToJson(data).dump()));
}

std::shared_ptr<PlayerArenaData> SaveManager::LoadPlayerArenaData() {
    if (engine::Prefs::HasKey(PrefsKey::PLAYER_ARENA_DATA)) {
        std::string why;
        auto data = ReadStored<PlayerArenaData>(
            PrefsKey::PLAYER_ARENA_DATA,
            [](const std::string& json) -> std::shared_ptr<PlayerArenaData> {
                // Three outcomes: malformed text or a non-object such as [] throws, null gives no
                // record, and an object is read into a new record. The first two both end in
                // KeepAside.
                auto j = Json::parse(json);
                if (j.is_null()) return nullptr;
                if (!j.is_object()) throw JsonRecordError("not an object");
                auto d = std::make_shared<PlayerArenaData>();
                FromJson(j, *d);
                return d;
            },
            why);
        if (data) return data;
        std::string kept = KeepAside(PrefsKey::PLAYER_ARENA_DATA,
                                     engine::Prefs::GetString(PrefsKey::PLAYER_ARENA_DATA));
        engine::Debug::LogError("SaveManager: the stored arena record " + why +
                                (kept.empty() ? std::string(", and it could not be kept aside")
                                              : "; kept under " + kept));
        if (kept.empty()) return std::make_shared<PlayerArenaData>();
    }
    // The first call fetches the slot, the second runs the factory. No factory, or one that
    // returns null, leads to the empty record below.
    auto fresh = ArenaFactory() ? ArenaFactory()() : nullptr;
    if (!fresh) fresh = std::make_shared<PlayerArenaData>();
    SaveArenaData(*fresh);
    return fresh;
}

std::string SaveManager::TakeBrokenRecordNotice() { return std::exchange(brokenKey_, {}); }

void SaveManager::SetArenaDataFactory(ArenaDataFactory factory) { ArenaFactory() = std::move(factory); }

}  // namespace vosk
