/// The local player's identity at the shared arena service: a player id and the secret that its
/// first sign-in binds to that id. Kept in the data folder (file "arena_identity"), enciphered
/// with the save cipher and readable by its owner only; the secret is never logged.
#pragma once
#include <optional>
#include <string>

namespace vosk {

struct ArenaIdentity {
    std::string playerId;
    std::string secret;

    /// The identity stored in `folder`; a new one is made and stored when there is none. None
    /// when the stored one cannot be read or a new one cannot be stored (`error` says why): a
    /// stored identity is never replaced, or the player would lose the arena record bound to
    /// it. Main thread (the save cipher).
    static std::optional<ArenaIdentity> LoadOrCreate(const std::string& folder, std::string& error);
};

}  // namespace vosk
