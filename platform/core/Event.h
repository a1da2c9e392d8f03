/// A list of listeners called in the order added. Listeners may add or remove listeners
/// (including themselves) while it runs: removed ones are not called, added ones run from the
/// next Invoke. Exceptions from a listener are logged and the rest still run.
#pragma once
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

namespace detail {
void LogListenerException(std::string_view what);
}

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    /// Returns an id for RemoveListener (never 0).
    int AddListener(Listener fn) {
        entries_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    void RemoveListener(int id) {
        for (auto& e : entries_)
            if (e.id == id) e.id = 0;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e.id = 0;
        Compact();
    }
    int listenerCount() const {
        int n = 0;
        for (auto& e : entries_) n += e.id != 0;
        return n;
    }
    void Invoke(Args... args) {
        ++depth_;
        size_t n = entries_.size();
        for (size_t i = 0; i < n && i < entries_.size(); ++i) {
            if (entries_[i].id == 0) continue;
            Listener fn = entries_[i].fn;  // the listener may remove itself
            try {
                fn(args...);
            } catch (const std::exception& ex) {
                detail::LogListenerException(ex.what());
            } catch (...) {
                detail::LogListenerException("unknown exception");
            }
        }
        --depth_;
        Compact();
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    void Compact() {
        if (depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
    }
    std::vector<Entry> entries_;
    int lastId_ = 0;
    int depth_ = 0;
};

}  // namespace engine
