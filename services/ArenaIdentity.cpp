/*
 * Reads the player's arena identity from the data folder, or makes one from random bytes and
 * stores it there. An existing file ends the matter either way: it is deciphered, parsed and
 * checked, and a bad one gives an error instead of a replacement. A new identity is returned only
 * after its enciphered text has been written, so the caller never gets one that would be lost at
 * the next start.
 */
#include "services/ArenaIdentity.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "foundation/SaveCipher.h"

namespace vosk {
namespace {

constexpr const char* kFile = "arena_identity";

// Each byte gives two digits, high half first: 0xA7 becomes "a7". Thus 12 bytes make 24
// characters.
std::optional<std::string> RandomHexOrNone(int bytes) {
    std::string raw(static_cast<size_t>(bytes), '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), bytes) != 1) return std::nullopt;
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char b : raw) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

/// Written beside the target and renamed over it, owner-only from the first byte.
bool WriteOwnerOnly(const std::filesystem::path& path, const std::string& text) {
    const std::string tmp = path.string() + ".new";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // A short write counts as failure. The fsync comes before the rename, so the final name does
    // not come to stand for contents not yet on disk.
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
              ::fsync(fd) == 0;
    // The close stands first in the condition so that the descriptor is released even when writing
    // failed.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}

}  // namespace

std::optional<ArenaIdentity> ArenaIdentity::LoadOrCreate(const std::string& folder,
                                                         std::string& error) {
    const std::filesystem::path path = std::filesystem::path(folder) / kFile;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto plain = SaveCipher::TryDecrypt(text.str());
        // Parsing without exceptions gives a discarded value for bad text; that and the null of a
        // failed decipher both fail the object test below.
        nlohmann::json j = plain ? nlohmann::json::parse(*plain, nullptr, false) : nlohmann::json();
        if (!j.is_object() || !j.contains("playerId") || !j["playerId"].is_string() ||
            !j.contains("secret") || !j["secret"].is_string() ||
            j["playerId"].get<std::string>().empty() ||
            j["secret"].get<std::string>().size() < 16) {
            error = "the arena identity in " + path.string() +
                    " cannot be read; it is left as it is (move it away to start a new player)";
            return std::nullopt;
        }
        return ArenaIdentity{j["playerId"].get<std::string>(), j["secret"].get<std::string>()};
    }
    auto id = RandomHexOrNone(12), secret = RandomHexOrNone(32);
    if (!id || !secret) {
        error = "no random bytes for a new arena identity";
        return std::nullopt;
    }
    ArenaIdentity made{"local-" + *id, *secret};
    const std::string stored = SaveCipher::Encrypt(
        nlohmann::json{{"playerId", made.playerId}, {"secret", made.secret}}.dump());
    // The error code is not looked at: if the folder is not there, the write below fails and
    // reports it.
    std::filesystem::create_directories(folder, ec);
    if (stored.empty() || !WriteOwnerOnly(path, stored)) {
        error = "the arena identity cannot be stored in " + path.string();
        return std::nullopt;
    }
    return made;
}

}  // namespace vosk
