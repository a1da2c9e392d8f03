/// A unit's listener list (a death, a hit, the end of a death). Listeners run in the order added;
/// one added under a key replaces the listener already there under that key, so an owner that
/// registers itself on every reuse is never called twice. Listeners may add or remove listeners
/// while the list runs: removed ones are not called, added ones run from the next Invoke. An
/// exception from a listener is logged and the rest still run. Main thread only.
#pragma once
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Event.h"

namespace vosk {

template <class Arg>
class UnitEvent {
public:
    using Listener = std::function<void(Arg)>;

    /// Adds `fn`; with a key, first removes the listener of that key.
    void AddListener(Listener fn, const void* key = nullptr) {
        if (key) RemoveListener(key);
        entries_.push_back({key, true, std::move(fn)});
    }
    /// Removes the listener added under `key`, if any.
    void RemoveListener(const void* key) {
        for (Entry& e : entries_)
            if (e.live && e.key == key) e.live = false;
        Compact();
    }
    void RemoveAllListeners() {
        for (Entry& e : entries_) e.live = false;
        Compact();
    }
    /// Makes room for `n` listeners, so adding up to that many later does not allocate.
    void Reserve(size_t n) { entries_.reserve(n); }
    int listenerCount() const {
        int n = 0;
        for (const Entry& e : entries_) n += e.live;
        return n;
    }
    void Invoke(Arg arg) {
        ++depth_;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n && i < entries_.size(); ++i) {
            if (!entries_[i].live) continue;
            Listener fn = entries_[i].fn;  // the listener may remove itself
            try {
                fn(arg);
            } catch (const std::exception& ex) {
                engine::detail::LogListenerException(ex.what());
            } catch (...) {
                engine::detail::LogListenerException("unknown exception");
            }
        }
        --depth_;
        Compact();
    }
    /// Adds every listener of `other` after those here, keys kept; `other` is emptied.
    void Append(UnitEvent&& other) {
        for (Entry& e : other.entries_)
            if (e.live) AddListener(std::move(e.fn), e.key);
        other.entries_.clear();
    }

private:
    struct Entry {
        const void* key;
        bool live;
        Listener fn;
    };
    void Compact() {
        if (depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.live; });
    }
    std::vector<Entry> entries_;
    int depth_ = 0;
};

}  // namespace vosk
