/// The service's PostgreSQL side: a fixed pool of libpq connections, the schema it creates on
/// start, and one call per statement. A connection that broke is reset when next leased.
#pragma once
#include <libpq-fe.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace arena {

/// One statement's rows, as text; `ok` false with `error` set when the statement failed.
class Rows {
public:
    Rows() = default;
    explicit Rows(PGresult* r);
    bool ok = false;
    std::string error;
    /// The SQLSTATE of a failure ("23505" a unique violation).
    std::string state;
    int size() const { return res_ ? PQntuples(res_.get()) : 0; }
    bool null(int row, int col) const { return PQgetisnull(res_.get(), row, col); }
    std::string text(int row, int col) const { return PQgetvalue(res_.get(), row, col); }
    long long number(int row, int col) const;

private:
    std::shared_ptr<PGresult> res_;
};

using Param = std::optional<std::string>;

class Connection {
public:
    explicit Connection(const std::string& conninfo);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    bool ok() const;
    std::string error() const;
    Rows Exec(const std::string& sql, const std::vector<Param>& params = {});
    /// Reconnects when the server closed the connection (a restart, a kill).
    void ResetIfBroken();
    PGconn* raw() { return conn_; }

private:
    PGconn* conn_ = nullptr;
};

class Pool {
public:
    Pool(const std::string& conninfo, int size);
    /// False when a connection could not be opened; `error` says why.
    bool ok(std::string& error) const;

    class Lease {
    public:
        Lease(Pool& pool, Connection* c) : pool_(&pool), conn_(c) {}
        Lease(Lease&& o) noexcept : pool_(o.pool_), conn_(o.conn_) { o.conn_ = nullptr; }
        ~Lease();
        Connection* operator->() { return conn_; }

    private:
        Pool* pool_;
        Connection* conn_;
    };
    Lease Acquire();

private:
    std::vector<std::unique_ptr<Connection>> all_;
    std::vector<Connection*> free_;
    std::mutex m_;
    std::condition_variable cv_;
};

/// Creates the tables and functions when missing (safe to run at every start, by several
/// instances at once); empty when done, else why not.
std::string CreateSchema(Connection& c);

}  // namespace arena
