/// The service's settings, read from its environment only: the database address never lives in
/// a file of the tree or in a client.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace arena {

/// What a player's cell may hold: survivor and item level caps and the arena factors the game
/// scales attack and hit points by.
struct CellLimits {
    int maxLevel = 15;
    int itemLevel = 7;
    float buffAtk = 1.0f;
    float buffHp = 2.0f;
};

struct Config {
    /// A libpq connection string or URI (VOSK_ARENA_DATABASE).
    std::string database;
    std::string host = "127.0.0.1";
    int port = 8741;
    /// Request threads; each open change stream holds one.
    int threads = 128;
    int dbConnections = 48;
    /// How long a fight lock stays live, in seconds.
    int64_t fightTimeLimit = 60;
    /// Fights a player may start per day (UTC+9); 0 = no limit.
    int fightsPerDay = 5;
    /// Seconds after a fight start before the next; 0 = none.
    int64_t coolTime = 600;
    int64_t tokenLifetime = 30 * 24 * 3600;
    /// The design table the survivor kinds and their base stats come from.
    std::string designData;
    CellLimits limits;
};

/// Reads VOSK_ARENA_* from the environment; none with `error` set when a value is unusable.
std::optional<Config> ConfigFromEnvironment(std::string& error);

}  // namespace arena
