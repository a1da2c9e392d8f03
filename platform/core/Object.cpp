#include "platform/core/Object.h"

#include <vector>

namespace engine::detail {

HandleTable& Handles() {
    static HandleTable* const table = new HandleTable;
    return *table;
}

ObjectHandle AllocHandle() {
    HandleTable& s = Handles();
    uint32_t idx;
    if (!s.freeList.empty()) {
        idx = s.freeList.back();
        s.freeList.pop_back();
    } else {
        idx = static_cast<uint32_t>(s.gens.size());
        s.gens.push_back(1);
        g_handleGens = {s.gens.data(), s.gens.size()};
    }
    return {idx, s.gens[idx]};
}

void FreeHandle(ObjectHandle h) {
    HandleTable& s = Handles();
    if (h.index == 0 || h.index >= s.gens.size() || s.gens[h.index] != h.gen) return;
    ++s.gens[h.index];
    s.freeList.push_back(h.index);
}

}  // namespace engine::detail
