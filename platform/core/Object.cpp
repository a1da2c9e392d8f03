#include "platform/core/Object.h"

#include <vector>

namespace engine::detail {
namespace {
struct Slots {
    std::vector<uint32_t> gens{0};
    std::vector<uint32_t> freeList;
};
Slots& S() {
    static Slots s;
    return s;
}
}  // namespace

ObjectHandle AllocHandle() {
    Slots& s = S();
    uint32_t idx;
    if (!s.freeList.empty()) {
        idx = s.freeList.back();
        s.freeList.pop_back();
    } else {
        idx = static_cast<uint32_t>(s.gens.size());
        s.gens.push_back(1);
    }
    return {idx, s.gens[idx]};
}

void FreeHandle(ObjectHandle h) {
    Slots& s = S();
    if (h.index == 0 || h.index >= s.gens.size() || s.gens[h.index] != h.gen) return;
    ++s.gens[h.index];
    s.freeList.push_back(h.index);
}

bool HandleAlive(ObjectHandle h) {
    const Slots& s = S();
    return h.index != 0 && h.index < s.gens.size() && s.gens[h.index] == h.gen;
}
}  // namespace engine::detail
