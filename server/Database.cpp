/*
 * Runs SQL over a fixed set of libpq connections and holds the schema, whose stored functions
 * enter a player, claim a fight and finish it. A caller leases a connection from the pool, calls
 * Exec and reads the outcome from a Rows, which owns the libpq result. The end of the lease puts
 * the connection back and wakes one waiting thread. Because the functions do their checks and
 * updates in the database, a call sent as a single statement takes effect whole or not at all.
 */
#include "server/Database.h"

#include <cstdlib>

namespace arena {

// The result is handed to PQclear whatever its status, so a failed query is freed like a
// successful one.
Rows::Rows(PGresult* r) : res_(r, PQclear) {
    const ExecStatusType s = PQresultStatus(r);
    ok = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    if (!ok) {
        error = PQresultErrorMessage(r);
        // Errors raised by libpq itself, such as a lost connection, carry no SQLSTATE; the field
        // is then null and `state` keeps its initial value.
        if (const char* st = PQresultErrorField(r, PG_DIAG_SQLSTATE)) state = st;
    }
}

// SQL NULL reads as 0, so a caller that must tell the two apart has to ask null() first. The
// parsing relies on Exec requesting results in text form.
long long Rows::number(int row, int col) const {
    return null(row, col) ? 0 : std::strtoll(PQgetvalue(res_.get(), row, col), nullptr, 10);
}

// A failed connect still yields an object, with a bad status and a message; PQconnectdb returns
// null only when it cannot allocate one. That is why ok() and error() look at both.
Connection::Connection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str())) {}

Connection::~Connection() {
    // A connection that never came up must go through PQfinish too, since libpq allocated it all
    // the same.
    if (conn_) PQfinish(conn_);
}

bool Connection::ok() const {
    return conn_ && PQstatus(conn_) == CONNECTION_OK;
}

std::string Connection::error() const {
    return conn_ ? PQerrorMessage(conn_) : "out of memory";
}

Rows Connection::Exec(const std::string& sql, const std::vector<Param>& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    // The pointers borrow from `params`, which outlives this blocking call. An empty optional
    // becomes a null pointer, which libpq sends as SQL NULL, while an empty string stays an empty
    // string.
    for (const Param& p : params) values.push_back(p ? p->c_str() : nullptr);
    // Passing no types leaves the server to infer them from the statement. With no formats given,
    // parameters go as text, so lengths are not needed, and the last 0 asks for text results.
    PGresult* r = PQexecParams(conn_, sql.c_str(), static_cast<int>(values.size()), nullptr,
                               values.data(), nullptr, nullptr, 0);
    // libpq returns no result at all when memory runs out or the command cannot be sent, so the
    // message has to come from the connection.
    if (!r) {
        Rows failed;
        failed.error = error();
        return failed;
    }
    return Rows(r);
}

void Connection::ResetIfBroken() {
    // PQreset blocks while it reconnects with the original settings. If it fails the connection
    // stays broken, and the next Exec reports the error.
    if (conn_ && PQstatus(conn_) != CONNECTION_OK) PQreset(conn_);
}

// Connects one after another and does not report failures here; ok() does that afterwards. `all_`
// owns the connections for the pool's lifetime, while `free_` holds plain pointers to those not
// leased.
Pool::Pool(const std::string& conninfo, int size) {
    for (int i = 0; i < size; ++i) {
        all_.push_back(std::make_unique<Connection>(conninfo));
        free_.push_back(all_.back().get());
    }
}

// Meant for the time before leases are shared among threads: it reads the connections without the
// mutex, and a lease holder may be using or resetting one.
bool Pool::ok(std::string& error) const {
    for (const auto& c : all_)
        if (!c->ok()) {
            error = c->error();
            return false;
        }
    return true;
}

Pool::Lease Pool::Acquire() {
    std::unique_lock lock(m_);
    // Waits without a time limit, so a thread that holds one lease while asking for another can
    // block for good once the pool is used up.
    cv_.wait(lock, [&] { return !free_.empty(); });
    // Takes the connection returned last.
    Connection* c = free_.back();
    free_.pop_back();
    // The reset below may take as long as a network connect. Holding the mutex through it would
    // stall the other threads that take or return connections. The connection is already off
    // `free_`, so no other thread can lease it meanwhile.
    lock.unlock();
    c->ResetIfBroken();
    return Lease(*this, c);
}

// Uses the pool's mutex and list, so the pool must outlive its leases.
Pool::Lease::~Lease() {
    if (!conn_) return;
    {
        std::lock_guard lock(pool_->m_);
        pool_->free_.push_back(conn_);
    }
    // One returned connection can serve one waiter. Notifying after the mutex is released spares
    // the woken thread from blocking on it again.
    pool_->cv_.notify_one();
}

namespace {

// Ranks are unique; the check is deferrable so that one statement may swap two of them.
// Fight locks: `fighting_time` is the stamp the game reads, `fight_id` the fight that holds it.
// Every exchange that touches two records locks them in id order, so two exchanges never wait
// on each other in a circle.
const char* kSchema = R"SQL(
SET client_min_messages = warning;
SELECT pg_advisory_lock(4101);
CREATE TABLE IF NOT EXISTS arena_record (
  id text PRIMARY KEY,
  rank bigint NOT NULL,
  fighting_time bigint NOT NULL DEFAULT 0,
  fight_id bigint NOT NULL DEFAULT 0,
  level integer NOT NULL DEFAULT 0,
  nick_name text,
  cells jsonb NOT NULL DEFAULT '{}'::jsonb,
  CONSTRAINT arena_rank_unique UNIQUE (rank) DEFERRABLE INITIALLY IMMEDIATE
);
CREATE TABLE IF NOT EXISTS arena_player (
  id text PRIMARY KEY,
  secret_hash bytea NOT NULL,
  day_key integer NOT NULL DEFAULT 0,
  fight_count integer NOT NULL DEFAULT 0,
  last_fight_time bigint NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS arena_token (
  hash bytea PRIMARY KEY,
  player_id text NOT NULL REFERENCES arena_player(id),
  expires bigint NOT NULL
);
CREATE TABLE IF NOT EXISTS arena_fight (
  id bigserial PRIMARY KEY,
  player_id text NOT NULL,
  opponent_id text NOT NULL,
  started bigint NOT NULL,
  finished boolean NOT NULL DEFAULT false,
  win boolean,
  applied boolean,
  request_id text
);
ALTER TABLE arena_fight ADD COLUMN IF NOT EXISTS request_id text;
CREATE INDEX IF NOT EXISTS arena_fight_started ON arena_fight (started) WHERE finished;
CREATE UNIQUE INDEX IF NOT EXISTS arena_fight_request ON arena_fight (player_id, request_id);

CREATE OR REPLACE FUNCTION arena_enter(p_id text, p_level integer, p_nick text, p_cells jsonb)
RETURNS SETOF arena_record LANGUAGE plpgsql AS $$
DECLARE next_rank bigint;
BEGIN
  -- One entry at a time: the next rank is one past the last.
  PERFORM pg_advisory_xact_lock(4102);
  RETURN QUERY SELECT * FROM arena_record WHERE id = p_id;
  IF FOUND THEN RETURN; END IF;
  SELECT COALESCE(MAX(rank), 0) + 1 INTO next_rank FROM arena_record;
  RETURN QUERY INSERT INTO arena_record (id, rank, level, nick_name, cells)
    VALUES (p_id, next_rank, p_level, p_nick, p_cells) RETURNING *;
END $$;

-- A claim repeated with the same request id (its reply was lost) answers with the fight it
-- made, so a retry never locks the player in a fight it does not know of.
CREATE OR REPLACE FUNCTION arena_claim(p_player text, p_opponent text, p_now bigint,
  p_limit bigint, p_per_day integer, p_cool bigint, p_day integer, p_request text)
RETURNS TABLE (status text, fight bigint, rid text, rrank bigint, rtime bigint, rlevel integer,
  rnick text, rcells jsonb) LANGUAGE plpgsql AS $$
DECLARE r record; g record; n integer := 0; fid bigint; busy text; earlier record;
BEGIN
  IF p_request IS NOT NULL THEN
    SELECT * INTO earlier FROM arena_fight WHERE player_id = p_player AND request_id = p_request;
    IF FOUND THEN
      RETURN QUERY SELECT CASE WHEN earlier.opponent_id = p_opponent THEN 'ok' ELSE 'reused' END,
        earlier.id, a.id, a.rank, a.fighting_time, a.level, a.nick_name, a.cells
        FROM arena_record a WHERE a.id IN (p_player, earlier.opponent_id)
        ORDER BY (a.id = p_player) DESC;
      RETURN;
    END IF;
  END IF;
  -- A look without locks first: a refused claim then takes no row lock and needs no flush of
  -- its own at commit. The answer is checked again under the locks below.
  FOR r IN SELECT * FROM arena_record WHERE id IN (p_player, p_opponent) LOOP
    IF r.fighting_time >= 1 AND p_now - r.fighting_time < p_limit THEN
      RETURN QUERY SELECT CASE WHEN r.id = p_player THEN 'busy_self' ELSE 'busy' END, 0::bigint,
        NULL::text, NULL::bigint, NULL::bigint, NULL::integer, NULL::text, NULL::jsonb;
      RETURN;
    END IF;
  END LOOP;
  FOR r IN SELECT * FROM arena_record WHERE id IN (p_player, p_opponent) ORDER BY id FOR UPDATE
  LOOP
    n := n + 1;
    IF busy IS NULL AND r.fighting_time >= 1 AND p_now - r.fighting_time < p_limit THEN
      busy := CASE WHEN r.id = p_player THEN 'busy_self' ELSE 'busy' END;
    END IF;
  END LOOP;
  IF n < 2 THEN RETURN QUERY SELECT 'missing'::text, 0::bigint, NULL::text, NULL::bigint,
    NULL::bigint, NULL::integer, NULL::text, NULL::jsonb; RETURN; END IF;
  IF busy IS NOT NULL THEN RETURN QUERY SELECT busy, 0::bigint, NULL::text, NULL::bigint,
    NULL::bigint, NULL::integer, NULL::text, NULL::jsonb; RETURN; END IF;
  SELECT * INTO g FROM arena_player WHERE id = p_player FOR UPDATE;
  IF g.day_key <> p_day THEN g.fight_count := 0; END IF;
  IF p_per_day > 0 AND g.fight_count >= p_per_day THEN
    RETURN QUERY SELECT 'count'::text, 0::bigint, NULL::text, NULL::bigint, NULL::bigint,
      NULL::integer, NULL::text, NULL::jsonb; RETURN;
  END IF;
  IF p_cool > 0 AND p_now - g.last_fight_time < p_cool THEN
    RETURN QUERY SELECT 'cool'::text, 0::bigint, NULL::text, NULL::bigint, NULL::bigint,
      NULL::integer, NULL::text, NULL::jsonb; RETURN;
  END IF;
  INSERT INTO arena_fight (player_id, opponent_id, started, request_id)
    VALUES (p_player, p_opponent, p_now, p_request) RETURNING id INTO fid;
  UPDATE arena_record SET fighting_time = p_now, fight_id = fid WHERE id IN (p_player, p_opponent);
  UPDATE arena_player SET day_key = p_day, fight_count = g.fight_count + 1,
    last_fight_time = p_now WHERE id = p_player;
  RETURN QUERY SELECT 'ok'::text, fid, a.id, a.rank, a.fighting_time, a.level, a.nick_name, a.cells
    FROM arena_record a WHERE a.id IN (p_player, p_opponent)
    ORDER BY (a.id = p_player) DESC;
END $$;

CREATE OR REPLACE FUNCTION arena_finish(p_player text, p_fight bigint, p_win boolean,
  p_now bigint, p_limit bigint)
RETURNS TABLE (status text, applied boolean, player_rank bigint, opponent_rank bigint,
  opponent text) LANGUAGE plpgsql AS $$
DECLARE f record; r record; pr record; orow record; did boolean := false;
BEGIN
  SELECT * INTO f FROM arena_fight WHERE id = p_fight FOR UPDATE;
  IF NOT FOUND OR f.player_id <> p_player THEN
    RETURN QUERY SELECT 'unknown'::text, false, 0::bigint, 0::bigint, NULL::text; RETURN;
  END IF;
  FOR r IN SELECT * FROM arena_record WHERE id IN (f.player_id, f.opponent_id) ORDER BY id
    FOR UPDATE
  LOOP
    IF r.id = f.player_id THEN pr := r; ELSE orow := r; END IF;
  END LOOP;
  IF f.finished THEN
    -- A repeated finish (a retry after a lost reply) reports the outcome it had.
    RETURN QUERY SELECT 'done'::text, f.applied, pr.rank, orow.rank, f.opponent_id; RETURN;
  END IF;
  IF p_win AND pr.fight_id = p_fight AND orow.fight_id = p_fight
     AND p_now - f.started < p_limit AND orow.rank < pr.rank THEN
    UPDATE arena_record SET rank = CASE WHEN id = f.player_id THEN orow.rank ELSE pr.rank END
      WHERE id IN (f.player_id, f.opponent_id);
    did := true;
  END IF;
  UPDATE arena_record SET fighting_time = 0, fight_id = 0
    WHERE id IN (f.player_id, f.opponent_id) AND fight_id = p_fight;
  UPDATE arena_fight SET finished = true, win = p_win, applied = did WHERE id = p_fight;
  RETURN QUERY SELECT CASE WHEN p_now - f.started < p_limit AND pr.fight_id = p_fight
      THEN 'ok' ELSE 'late' END,
    did, (SELECT rank FROM arena_record WHERE id = f.player_id),
    (SELECT rank FROM arena_record WHERE id = f.opponent_id), f.opponent_id;
END $$;
SELECT pg_advisory_unlock(4101);
)SQL";

}  // namespace

// May run at each start: tables and indexes are created only if absent, and functions are
// replaced. Advisory lock 4101 makes services that start together take turns. The time test in the
// functions is strict: a lock stamped 1000 with limit 60 is live at 1059 and free at 1060. A win
// moves ranks only upwards for the player: 7 against 3 swaps to 3 and 7, while 7 against 9 leaves
// both.
std::string CreateSchema(Connection& c) {
    // A multi-statement text runs as one simple query (no parameters).
    PGresult* r = PQexec(c.raw(), kSchema);
    // PQexec returns the last result, and the server stops at the first error, so a failure
    // anywhere in the text shows up here.
    Rows rows(r);
    if (!rows.ok) {
        // The failed text is rolled back, but a session-level advisory lock survives a rollback.
        // Without this the open connection would keep lock 4101, and another service creating the
        // schema would wait on it.
        Rows(PQexec(c.raw(), "SELECT pg_advisory_unlock_all()"));
        return rows.error;
    }
    return {};
}

}  // namespace arena
