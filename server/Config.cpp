/*
 * Builds the settings from environment variables, keeping a default for what is unset and refusing
 * the whole set at the first unusable value. The database string alone has no fallback. The
 * address is split by hand, while the numeric settings go through one range-checked reader,
 * chained so that the first failure stops the rest and keeps its message.
 */
#include "server/Config.h"

#include <charconv>
#include <cstdlib>

namespace arena {
namespace {

const char* Env(const char* name) {
    // An empty variable counts as unset, so callers have a single null case to handle.
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

template <class T>
bool ReadNumber(const char* name, T& out, T low, T high, std::string& error) {
    const char* v = Env(name);
    // Unset is a success that leaves the default in `out`.
    if (!v) return true;
    T parsed{};
    const char* end = v + std::char_traits<char>::length(v);
    auto [p, ec] = std::from_chars(v, end, parsed);
    // Requiring the parse to reach `end` refuses trailing text such as "10s". `out` is written
    // only after this test, so a failure leaves it unchanged.
    if (ec != std::errc() || p != end || parsed < low || parsed > high) {
        error = std::string(name) + " must be a number from " + std::to_string(low) + " to " +
                std::to_string(high) + ", not \"" + v + "\"";
        return false;
    }
    out = parsed;
    return true;
}

}  // namespace

std::optional<Config> ConfigFromEnvironment(std::string& error) {
    Config c;
    if (const char* db = Env("VOSK_ARENA_DATABASE")) {
        c.database = db;
    } else {
        error =
            "VOSK_ARENA_DATABASE is not set (a libpq connection string, e.g. "
            "\"host=/run/postgresql dbname=arena\")";
        return std::nullopt;
    }
    if (const char* addr = Env("VOSK_ARENA_ADDRESS")) {
        std::string a = addr;
        // Splitting at the last colon leaves the colons of an IPv6 host alone: "::1:8741" gives
        // host "::1" and port 8741.
        const auto colon = a.rfind(':');
        if (colon == std::string::npos) {
            error = "VOSK_ARENA_ADDRESS must be host:port, not \"" + a + "\"";
            return std::nullopt;
        }
        c.host = a.substr(0, colon);
        const std::string port = a.substr(colon + 1);
        auto [p, ec] = std::from_chars(port.data(), port.data() + port.size(), c.port);
        // An empty port fails in from_chars; port 0 is accepted.
        if (ec != std::errc() || p != port.data() + port.size() || c.port < 0 || c.port > 65535) {
            error = "VOSK_ARENA_ADDRESS has no usable port: \"" + a + "\"";
            return std::nullopt;
        }
    }
    c.designData = std::string(VOSK_RESOURCE_DIR) + "/Data/Data.json";
    if (const char* d = Env("VOSK_ARENA_DESIGN_DATA")) c.designData = d;
    // The int64_t settings name their type because the int bounds would otherwise deduce a
    // conflicting T.
    const bool ok =
        ReadNumber("VOSK_ARENA_THREADS", c.threads, 4, 4096, error) &&
        ReadNumber("VOSK_ARENA_DB_CONNECTIONS", c.dbConnections, 1, 512, error) &&
        ReadNumber<int64_t>("VOSK_ARENA_FIGHT_TIME_LIMIT", c.fightTimeLimit, 1, 86400, error) &&
        ReadNumber("VOSK_ARENA_FIGHTS_PER_DAY", c.fightsPerDay, 0, 1000000, error) &&
        ReadNumber<int64_t>("VOSK_ARENA_COOL_TIME", c.coolTime, 0, 86400, error) &&
        ReadNumber("VOSK_ARENA_MAX_LEVEL", c.limits.maxLevel, 0, 1000, error) &&
        ReadNumber("VOSK_ARENA_ITEM_LEVEL", c.limits.itemLevel, 0, 1000, error) &&
        ReadNumber("VOSK_ARENA_BUFF_ATK", c.limits.buffAtk, 0.0f, 100.0f, error) &&
        ReadNumber("VOSK_ARENA_BUFF_HP", c.limits.buffHp, 0.0f, 100.0f, error);
    if (!ok) return std::nullopt;
    return c;
}

}  // namespace arena
