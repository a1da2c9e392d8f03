/*
 * Hands out the slot and generation pairs by which Ref tells live objects from destroyed ones.
 * Freed slots are taken first, latest freed first, and the table grows only when none is left.
 */
#include "platform/core/Object.h"

#include <cstring>
#include <new>

namespace engine::detail {
namespace {
// Both arrays grow together: the free list can then take every slot.
void Grow(HandleTable& t) {
    const size_t capacity = t.capacity ? 2 * t.capacity : 1024;
    auto* gens = static_cast<uint32_t*>(::operator new(capacity * sizeof(uint32_t)));
    auto* freeSlots = static_cast<uint32_t*>(::operator new(capacity * sizeof(uint32_t)));
    if (t.size) std::memcpy(gens, t.gens, t.size * sizeof(uint32_t));
    if (t.freeCount) std::memcpy(freeSlots, t.freeSlots, t.freeCount * sizeof(uint32_t));
    ::operator delete(t.gens);
    ::operator delete(t.freeSlots);
    t.gens = gens;
    t.freeSlots = freeSlots;
    t.capacity = capacity;
}
}  // namespace

ObjectHandle AllocHandle() {
    HandleTable& t = g_handles;
    uint32_t idx;
    if (t.freeCount > 0) {
        idx = t.freeSlots[--t.freeCount];
    } else {
        if (t.size == t.capacity) Grow(t);
        // Uses up slot 0 on the first call, so the first handle is {1, 1}.
        if (t.size == 0) t.gens[t.size++] = 0;  // slot 0: never live
        idx = static_cast<uint32_t>(t.size);
        t.gens[t.size++] = 1;
    }
    // FreeHandle has already raised the generation of a reused slot: {5, 1} comes back as {5, 2},
    // and old references to {5, 1} stay dead.
    return {idx, t.gens[idx]};
}

}  // namespace engine::detail
