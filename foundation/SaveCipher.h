/// The cipher of the stored records: UTF-8 text -> PKCS #7 -> Triple DES ECB -> Base64, under
/// the save key. Main thread only, except where a function says otherwise.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vosk {

struct SaveCipher {
    /// UTF-8 text -> PKCS #7 -> Triple DES ECB -> Base64.
    static std::string Encrypt(std::string_view text);
    /// Encrypt with the key in force now, callable on any thread (reading the key setting is
    /// main-thread work, enciphering is not). Take it on the main thread.
    static std::function<std::string(std::string_view)> EncryptorForThread();
    /// The reverse; empty text when `text` does not decipher (the failure is logged).
    static std::string Decrypt(std::string_view text);
    /// The reverse, telling a failure apart from an empty text.
    static std::optional<std::string> TryDecrypt(std::string_view text);
    /// Cipher bytes without Base64 (cloud saves hold these).
    static std::string EncryptBytes(std::string_view plain);
    static std::optional<std::string> DecryptBytes(std::string_view cipher);
    static std::string Base64Encode(std::string_view bytes);
    /// Strict: standard alphabet, "=" padding, no line breaks; nothing for anything else.
    static std::optional<std::string> Base64Decode(std::string_view text);
    /// The key setting: $VOSK_ENCRYPTION_KEY, else "encryptionKey" of Settings/Game, else the
    /// built-in default. A value that is not 24 single-byte characters is refused (logged).
    static void SetEncryptionKey(std::string key);  // tests; empty restores the setting
};

}  // namespace vosk
