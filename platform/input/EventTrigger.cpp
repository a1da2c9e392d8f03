/*
 * Keeps callbacks in the order they were added and runs those matching an event. Removal only
 * zeroes an entry's id, and Fire erases such entries after its walk, so a removal does not shift
 * the entries being walked.
 */
#include "platform/input/EventTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace engine {

ENGINE_COMPONENT(EventTrigger, "EventTrigger");

int EventTrigger::AddListener(EventTriggerType type, Callback fn) {
    entries_.push_back({++lastId_, type, std::move(fn)});
    return lastId_;
}

void EventTrigger::RemoveListener(int id) {
    for (auto& e : entries_)
        if (e.id == id) e.id = 0;
}

void EventTrigger::RemoveAllListeners() {
    for (auto& e : entries_) e.id = 0;
}

void EventTrigger::Fire(EventTriggerType type, PointerEventData& ev) {
    if (!isActiveAndEnabled()) return;
    size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        if (entries_[i].id == 0 || entries_[i].type != type) continue;
        // Copied because a callback that adds a listener can reallocate entries_ while it is
        // running.
        Callback fn = entries_[i].fn;
        Runtime::SafeCall(this, "EventTrigger", [&] { fn(ev); });
        // The callback may have destroyed this component, so entries_ must not be touched.
        if (!IsAlive(this)) return;
    }
    std::erase_if(entries_, [](const Entry& e) { return e.id == 0; });
}

}  // namespace engine
