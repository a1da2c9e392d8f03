/// Change notices between service instances over PostgreSQL's LISTEN/NOTIFY. Writers post the
/// ids they changed after their commit; a sender thread batches them into one NOTIFY every few
/// milliseconds (a NOTIFY inside the exchange itself would serialise every commit behind one
/// lock). Each instance listens on one connection and wakes the change streams of those ids.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace arena {

inline constexpr const char* kChannel = "arena_changed";

class Notifier {
public:
    explicit Notifier(std::string conninfo);
    ~Notifier();
    void Post(const std::string& id);

private:
    void Run();
    std::string conninfo_;
    std::mutex m_;
    std::condition_variable cv_;
    std::vector<std::string> pending_;
    bool stop_ = false;
    std::thread thread_;
};

/// One open change stream's wake-up: `version` grows with every notice of its id.
struct Subscription {
    std::mutex m;
    std::condition_variable cv;
    uint64_t version = 0;
};

class ListenerHub {
public:
    explicit ListenerHub(std::string conninfo);
    ~ListenerHub();
    std::shared_ptr<Subscription> Subscribe(const std::string& id);
    void Unsubscribe(const std::string& id, const std::shared_ptr<Subscription>& s);
    bool stopping() const { return stop_; }

private:
    void Run();
    void Wake(const std::string& id);
    void WakeAll();
    std::string conninfo_;
    std::mutex m_;
    std::multimap<std::string, std::shared_ptr<Subscription>> subs_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace arena
