// vosk-arena: the shared arena service, and its admin command for bot records.
//
//   vosk-arena                       serve on VOSK_ARENA_ADDRESS (default 127.0.0.1:8741)
//   vosk-arena put-bots FILE         write the bot records in FILE (a JSON array of records
//                                    whose ids begin with "bot_"), straight to the database
//
// The database address comes from VOSK_ARENA_DATABASE only.
#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "server/ArenaService.h"

namespace {

// Writes the whole file in one transaction: a bad entry or a failed insert rolls back the entries
// before it. It talks to the database directly, so no service has to be running.
int PutBots(const arena::Config& config, const char* path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "vosk-arena: cannot read %s\n", path);
        return 1;
    }
    // With exceptions turned off, bad JSON gives a discarded value, which is not an array and so
    // ends in the message below. A single object is taken as an array of one.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_object()) doc = nlohmann::json::array({doc});
    if (!doc.is_array()) {
        std::fprintf(stderr, "vosk-arena: %s is not a JSON array of records\n", path);
        return 1;
    }
    arena::Connection conn(config.database);
    if (!conn.ok()) {
        std::fprintf(stderr, "vosk-arena: cannot reach the arena database: %s\n",
                     conn.error().c_str());
        return 1;
    }
    // Creating the schema here lets the command work on a database that no service has opened yet.
    if (std::string why = arena::CreateSchema(conn); !why.empty()) {
        std::fprintf(stderr, "vosk-arena: schema: %s\n", why.c_str());
        return 1;
    }
    conn.Exec("BEGIN");
    // The lock lasts until COMMIT or ROLLBACK, so other sessions that take the same key wait until
    // this batch has ended.
    conn.Exec("SELECT pg_advisory_xact_lock(4102)");
    int n = 0;
    for (const auto& item : doc) {
        auto r = engine::arena::RecordFromJson(item);
        // rfind from position 0 tests the prefix only: "bot_7" passes and "my_bot_7" does not. The
        // entry number in the message counts from 0.
        if (!r || r->id.rfind("bot_", 0) != 0 || r->rank < 1) {
            std::fprintf(stderr,
                         "vosk-arena: entry %d is not a bot record (id \"bot_...\", rank >= 1)\n",
                         n);
            conn.Exec("ROLLBACK");
            return 1;
        }
        // An id that is already stored has its rank, level, name and cells overwritten; any other
        // columns of the row keep their values.
        arena::Rows done = conn.Exec(
            "INSERT INTO arena_record (id, rank, level, nick_name, cells) "
            "VALUES ($1, $2, $3, $4, $5::jsonb) ON CONFLICT (id) DO UPDATE SET rank = "
            "EXCLUDED.rank, level = EXCLUDED.level, nick_name = EXCLUDED.nick_name, cells = "
            "EXCLUDED.cells",
            {r->id, std::to_string(r->rank), std::to_string(r->level), r->nickName,
             engine::arena::CellsToJson(r->characterDatas).dump()});
        if (!done.ok) {
            std::fprintf(stderr, "vosk-arena: %s (rank %lld): %s", r->id.c_str(),
                         static_cast<long long>(r->rank), done.error.c_str());
            conn.Exec("ROLLBACK");
            return 1;
        }
        // PostgreSQL delivers a notification only when its transaction commits, so listeners that
        // read the record on waking find the new values, and a rollback sends nothing.
        conn.Exec("SELECT pg_notify($1, $2)", {std::string(arena::kChannel), r->id});
        ++n;
    }
    if (!conn.Exec("COMMIT").ok) {
        std::fprintf(stderr, "vosk-arena: the bot records were not stored\n");
        return 1;
    }
    std::printf("vosk-arena: %d bot record(s) written\n", n);
    return 0;
}

}  // namespace

// The signal mask must come first, before anything can start a thread. Bad settings or arguments
// exit with 2, failures while working with 1.
int main(int argc, char** argv) {
    // SIGINT and SIGTERM are taken by a thread of their own (a handler may not lock); every
    // thread started later inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A write to a connection the peer has closed then returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    std::string error;
    auto config = arena::ConfigFromEnvironment(error);
    if (!config) {
        std::fprintf(stderr, "vosk-arena: %s\n", error.c_str());
        return 2;
    }
    // Handled before the cell rules are loaded, so this command needs valid settings but not the
    // design data.
    if (argc == 3 && std::string(argv[1]) == "put-bots") return PutBots(*config, argv[2]);
    if (argc != 1) {
        std::fprintf(stderr, "usage: vosk-arena [put-bots FILE]\n");
        return 2;
    }
    auto rules = arena::CellRules::Load(config->designData, config->limits, error);
    if (!rules) {
        std::fprintf(stderr, "vosk-arena: %s\n", error.c_str());
        return 2;
    }
    arena::ArenaService service(*config, std::move(*rules));
    if (std::string why = service.Open(); !why.empty()) {
        std::fprintf(stderr, "vosk-arena: %s\n", why.c_str());
        return 1;
    }
    // Started before Serve so that a signal can stop it. Detached because Serve may also return
    // without a signal, when it cannot listen, and a join would then wait in sigwait for one.
    std::thread([&service, stopSignals] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        service.Stop();
    }).detach();
    std::printf("vosk-arena: serving on %s:%d\n", config->host.c_str(), config->port);
    // When stdout is a pipe or a file it is buffered, and without the flush the line could stay
    // unseen while the service runs.
    std::fflush(stdout);
    if (!service.Serve()) {
        std::fprintf(stderr, "vosk-arena: cannot listen on %s:%d\n", config->host.c_str(),
                     config->port);
        return 1;
    }
    return 0;
}
