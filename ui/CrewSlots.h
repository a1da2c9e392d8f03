// The crew picked for a run: fixed places filled from the front, and the survivors left to pick
// from. Rows are taken by value, since the caller's row may be an entry of either list.
#pragma once

#include <algorithm>
#include <vector>

#include "units/Character.h"

namespace vosk::CrewSlots {

/// Into the first empty place; with every place taken the last one gives way.
inline void Place(std::vector<Character::Data>& slots, std::vector<Character::Data>& free,
                  const Character::Data data) {
    if (data.id <= 0 || slots.empty()) return;
    auto empty = std::find_if(slots.begin(), slots.end(),
                              [](const Character::Data& d) { return d.id <= 0; });
    if (empty != slots.end()) {
        *empty = data;
    } else {
        free.push_back(slots.back());
        slots.back() = data;
    }
    std::erase_if(free, [&](const Character::Data& d) { return d.id == data.id; });
}

/// Out of its place, the others moving up; false when it held none.
inline bool Take(std::vector<Character::Data>& slots, std::vector<Character::Data>& free,
                 const Character::Data data) {
    if (data.id <= 0) return false;
    auto at = std::find_if(slots.begin(), slots.end(),
                           [&](const Character::Data& d) { return d.id == data.id; });
    if (at == slots.end()) return false;
    slots.erase(at);
    slots.emplace_back();
    free.push_back(data);
    return true;
}

}  // namespace vosk::CrewSlots
