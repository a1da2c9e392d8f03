/*
 * Hands writes to the shared record writer as functions that make their JSON later, while ReadText
 * and KeepAside use the preference store directly. Neither waits for pending writes; Flush does.
 */
#include "foundation/SaveStore.h"

#include <utility>

#include "foundation/DateTime.h"
#include "foundation/RecordWriter.h"
#include "foundation/SaveCipher.h"
#include "platform/device/Prefs.h"

namespace vosk {

void SaveStore::Flush() {
    RecordWriter::Shared().Flush();
}

void SaveStore::StoreText(const char* key, std::function<std::string()> makeJson) {
    RecordWriter::Shared().Write(key, std::move(makeJson));
}

std::optional<std::string> SaveStore::ReadText(const char* key, std::string& why) {
    auto plain = SaveCipher::TryDecrypt(engine::Prefs::GetString(key));
    if (!plain) why = "not valid Base64 or does not decipher";
    return plain;
}

std::string SaveStore::KeepAside(const std::string& base, const std::string& text) {
    std::string key = base + "_BROKEN_" + std::to_string(DateTime::UtcNow().UnixSeconds());
    // The suffix starts at 2 and grows until the key is free, so two texts kept within one second
    // both survive.
    for (int n = 2; engine::Prefs::HasKey(key); ++n)
        key = base + "_BROKEN_" + std::to_string(DateTime::UtcNow().UnixSeconds()) + "_" +
              std::to_string(n);
    engine::Prefs::SetString(key, text);
    return engine::Prefs::GetString(key) == text ? key : std::string();
}

}  // namespace vosk
