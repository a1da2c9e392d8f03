/*
 * Carries the ids of changed records between processes through PostgreSQL notifications. On the
 * sending side, callers queue ids and one thread joins them into payloads for pg_notify. On the
 * receiving side, another thread listens on the same channel, splits each payload and raises the
 * version of the subscriptions to those ids. Each thread has its own connection, so callers share
 * only the queue or the subscription map, under a mutex.
 */
#include "server/Notices.h"

#include <poll.h>

#include <chrono>

#include "server/Database.h"

namespace arena {

// The thread starts inside the initialiser list. That works because thread_ is the last member
// declared, so the mutex, queue and flag exist before Run uses them.
Notifier::Notifier(std::string conninfo)
    : conninfo_(std::move(conninfo)), thread_([this] { Run(); }) {}

// Setting stop_ under the lock means the sender cannot miss it between its check and its sleep.
// Ids still queued are sent before the thread ends.
Notifier::~Notifier() {
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    cv_.notify_all();
    thread_.join();
}

void Notifier::Post(const std::string& id) {
    {
        std::lock_guard lock(m_);
        pending_.push_back(id);
    }
    cv_.notify_one();
}

void Notifier::Run() {
    Connection conn(conninfo_);
    std::vector<std::string> batch;
    for (;;) {
        {
            std::unique_lock lock(m_);
            cv_.wait(lock, [&] { return stop_ || !pending_.empty(); });
            if (stop_ && pending_.empty()) return;
        }
        // Gather what arrives within a few milliseconds into one notice.
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        {
            std::lock_guard lock(m_);
            // batch is empty here, so the swap leaves an empty queue and holds the lock only for a
            // moment, not during the sending.
            batch.swap(pending_);
        }
        // A payload holds under 8000 bytes: ids are joined by newlines in pieces below that.
        std::string payload;
        auto send = [&] {
            if (payload.empty()) return;
            conn.ResetIfBroken();
            conn.Exec("SELECT pg_notify($1, $2)", {std::string(kChannel), payload});
            payload.clear();
        };
        for (const std::string& id : batch) {
            // The 1 is the newline. A payload of 6990 and an id of 12 make 7003, so the payload
            // goes out first and the id starts the next one.
            if (payload.size() + id.size() + 1 > 7000) send();
            if (!payload.empty()) payload += '\n';
            payload += id;
        }
        send();
        batch.clear();
    }
}

ListenerHub::ListenerHub(std::string conninfo)
    : conninfo_(std::move(conninfo)), thread_([this] { Run(); }) {}

// While connected and idle the loop looks at stop_ about every 200 ms, so the join can take that
// long, or longer during a reconnect.
ListenerHub::~ListenerHub() {
    stop_ = true;
    thread_.join();
}

std::shared_ptr<Subscription> ListenerHub::Subscribe(const std::string& id) {
    auto s = std::make_shared<Subscription>();
    std::lock_guard lock(m_);
    subs_.emplace(id, s);
    return s;
}

// Several streams may follow one id, so the entry is found by its pointer and the others stay. An
// unknown pair changes nothing.
void ListenerHub::Unsubscribe(const std::string& id, const std::shared_ptr<Subscription>& s) {
    std::lock_guard lock(m_);
    auto [b, e] = subs_.equal_range(id);
    for (auto it = b; it != e; ++it)
        if (it->second == s) {
            subs_.erase(it);
            return;
        }
}

// Locks the hub first and the subscription second. Code that holds a subscription's mutex must not
// call into the hub, or the two could deadlock.
void ListenerHub::Wake(const std::string& id) {
    std::lock_guard lock(m_);
    auto [b, e] = subs_.equal_range(id);
    for (auto it = b; it != e; ++it) {
        Subscription& s = *it->second;
        {
            std::lock_guard l(s.m);
            ++s.version;
        }
        s.cv.notify_all();
    }
}

void ListenerHub::WakeAll() {
    std::lock_guard lock(m_);
    for (auto& [id, sp] : subs_) {
        {
            std::lock_guard l(sp->m);
            ++sp->version;
        }
        sp->cv.notify_all();
    }
}

void ListenerHub::Run() {
    while (!stop_) {
        Connection conn(conninfo_);
        if (!conn.ok() || !conn.Exec(std::string("LISTEN ") + kChannel).ok) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            continue;
        }
        // Notices sent while this instance was not listening are lost: every stream reads its
        // record again.
        WakeAll();
        while (!stop_ && conn.ok()) {
            pollfd p{PQsocket(conn.raw()), POLLIN, 0};
            // The timeout only gives the loop a chance to see stop_. An error here or in reading
            // leaves the inner loop, and the outer one opens a new connection.
            if (poll(&p, 1, 200) < 0) break;
            if (!PQconsumeInput(conn.raw())) break;
            while (PGnotify* n = PQnotifies(conn.raw())) {
                // Copied first, because PQfreemem releases the text along with the notice.
                std::string payload = n->extra;
                PQfreemem(n);
                size_t start = 0;
                while (start <= payload.size()) {
                    size_t end = payload.find('\n', start);
                    if (end == std::string::npos) end = payload.size();
                    // For "a\nb" this wakes "a", then "b", and start becomes 4, past the size of
                    // 3, which ends the loop. Empty pieces are skipped.
                    if (end > start) Wake(payload.substr(start, end - start));
                    start = end + 1;
                }
            }
        }
    }
}

}  // namespace arena
