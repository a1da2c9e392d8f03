/*
 * Turns text into Base64 of its triple-DES form and back. Encrypt runs the cipher and then the
 * encoding; TryDecrypt undoes them in reverse, giving nothing as soon as one stage refuses its
 * input, and Decrypt adds a log line to that. The key comes from an override, else a setting read
 * once, else the built-in default. That key state has no lock, so work for another thread takes a
 * key copy through EncryptorForThread.
 */
#include "foundation/SaveCipher.h"

#include <openssl/evp.h>

#include <cctype>
#include <memory>
#include <utility>

#include "foundation/GameSetting.h"
#include "platform/core/Log.h"

namespace vosk {
namespace {

// Saves and cloud saves depend on this value: it must never change once released.
constexpr char kDefaultEncryptionKey[] = "VoskTownDefence#2026!Key";
// The array's size counts the terminating zero, hence the minus one. The default does not pass
// through ValidKey, so its length is checked here.
static_assert(sizeof(kDefaultEncryptionKey) - 1 == 24, "the save key is 24 characters");

std::string& KeyOverride() {
    static std::string key;
    return key;
}

// The cipher reads 24 bytes from a bare pointer, so a shorter key would be read past its end.
// Refusing bytes from 0x80 up makes 24 bytes mean 24 characters.
bool ValidKey(const std::string& k) {
    if (k.size() != 24) return false;
    for (unsigned char c : k)
        if (c >= 0x80) return false;
    return true;
}

const std::string& EncryptionKey() {
    static std::string fromSetting;
    static bool read = false;
    if (!KeyOverride().empty()) return KeyOverride();
    if (!read) {
        // Marked before the lookup, so a missing or rejected setting is neither looked up nor
        // logged again.
        read = true;
        fromSetting = GameSettingText("VOSK_ENCRYPTION_KEY", "encryptionKey");
        if (!fromSetting.empty() && !ValidKey(fromSetting)) {
            // The value itself is never written out.
            engine::Debug::LogError(
                "The save key setting is not 24 single-byte characters; using the default");
            fromSetting.clear();
        }
        if (fromSetting.empty()) fromSetting = kDefaultEncryptionKey;
    }
    return fromSetting;
}

std::optional<std::string> RunCipherWith(const std::string& key, std::string_view in,
                                         bool encrypt) {
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede3_ecb(), nullptr, k, nullptr, encrypt ? 1 : 0) != 1)
        return std::nullopt;  // PKCS #7 padding is the default
    // Padding adds 1 to 8 bytes when encrypting: 5 bytes become 8, and 8 become 16. The spare room
    // covers that, and the resize below cuts the rest.
    std::string out(in.size() + 16, '\0');
    int n1 = 0, n2 = 0;
    if (EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(out.data()), &n1,
                         reinterpret_cast<const unsigned char*>(in.data()),
                         static_cast<int>(in.size())) != 1)
        return std::nullopt;
    // Writes behind the n1 bytes already produced. When decrypting, this is where malformed
    // padding is detected.
    if (EVP_CipherFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(out.data()) + n1, &n2) != 1)
        return std::nullopt;
    out.resize(static_cast<size_t>(n1 + n2));
    return out;
}

std::optional<std::string> RunCipher(std::string_view in, bool encrypt) {
    return RunCipherWith(EncryptionKey(), in, encrypt);
}

}  // namespace

std::string SaveCipher::EncryptBytes(std::string_view plain) {
    return RunCipher(plain, true).value_or("");
}

std::optional<std::string> SaveCipher::DecryptBytes(std::string_view cipher) {
    // Padded output is at least one 8-byte block and a multiple of 8, so other lengths cannot be
    // ours.
    if (cipher.empty() || cipher.size() % 8 != 0) return std::nullopt;
    return RunCipher(cipher, false);
}

std::string SaveCipher::Base64Encode(std::string_view bytes) {
    // EVP_EncodeBlock also writes a terminating zero, hence the extra byte: 8 bytes need 12
    // characters plus 1, and the resize drops it.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> SaveCipher::Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool alpha = std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/';
        if (c == '=') {
            if (i + 2 < text.size()) return std::nullopt;  // only the last two may be padding
            // Once padding has begun, a letter is refused too: "AB=C" fails at the C.
            ++pad;
        } else if (!alpha || pad > 0) {
            return std::nullopt;
        }
    }
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts padding as decoded bytes: "QQ==" returns 3, and taking off 2 leaves
    // the one real byte.
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

std::string SaveCipher::Encrypt(std::string_view text) {
    return Base64Encode(EncryptBytes(text));
}

// The key is copied on the calling thread, so the returned function touches no shared key state
// and a later SetEncryptionKey does not affect it.
std::function<std::string(std::string_view)> SaveCipher::EncryptorForThread() {
    return [key = EncryptionKey()](std::string_view text) {
        return Base64Encode(RunCipherWith(key, text, true).value_or(""));
    };
}

std::optional<std::string> SaveCipher::TryDecrypt(std::string_view text) {
    auto bytes = Base64Decode(text);
    if (!bytes) return std::nullopt;
    return DecryptBytes(*bytes);
}

std::string SaveCipher::Decrypt(std::string_view text) {
    auto plain = TryDecrypt(text);
    if (!plain) {
        engine::Debug::LogError("A stored text could not be deciphered");
        return {};
    }
    return *plain;
}

// An empty key removes the override, so EncryptionKey goes back to the setting or the default.
// Text enciphered under another key needs that key to be read again.
void SaveCipher::SetEncryptionKey(std::string key) {
    if (!key.empty() && !ValidKey(key)) {
        engine::Debug::LogError(
            "A save key must be 24 single-byte characters; kept the current one");
        return;
    }
    KeyOverride() = std::move(key);
}

}  // namespace vosk
