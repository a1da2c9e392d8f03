/// The text level of the stored records: enciphered texts (SaveCipher) in the preference store,
/// written in order on the record writer's thread (RecordWriter::Shared), and the keeping aside
/// of a text that cannot be read. The records themselves are the save manager's (game/). Main
/// thread only.
#pragma once
#include <functional>
#include <optional>
#include <string>

namespace vosk {

struct SaveStore {
    /// Stores under `key` the enciphered text `makeJson` makes, on the writer's thread.
    static void StoreText(const char* key, std::function<std::string()> makeJson);
    /// The deciphered text stored under `key`; nothing, with `why` set, when it does not decipher.
    static std::optional<std::string> ReadText(const char* key, std::string& why);
    /// Keeps `text` under "<base>_BROKEN_<unix seconds>" and returns that key, or empty when
    /// the store did not take it.
    static std::string KeepAside(const std::string& base, const std::string& text);
    /// Waits until every write asked for so far is in the store.
    static void Flush();
};

}  // namespace vosk
