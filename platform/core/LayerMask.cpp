/*
 * Maps layer names to bit positions 0 to 31 and back through one shared table, which is filled
 * from JSON on first use and kept until Reload marks it stale.
 */
#include "platform/core/LayerMask.h"

#include <array>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace engine::LayerMask {
namespace {
struct Table {
    bool loaded = false;
    std::array<std::string, 32> names;
};
Table& T() {
    static Table t;
    if (!t.loaded) {
        // Set before reading, so a missing or malformed file is not tried again at every lookup.
        t.loaded = true;
        t.names = {};
        t.names[0] = "Default";
        t.names[5] = "UI";
        if (const nlohmann::json* j = Resources::LoadJson("Settings/Layers")) {
            try {
                const auto& arr = j->at("layers");
                // Entries overwrite by index: a list of three leaves "UI" at 5, and a non-string
                // at 2 still keeps the new 0 and 1.
                for (size_t i = 0; i < arr.size() && i < 32; ++i)
                    t.names[i] = arr[i].get<std::string>();
            } catch (const std::exception& e) {
                Debug::LogError(std::string("Settings/Layers: ") + e.what());
            }
        }
    }
    return t;
}
}  // namespace

int NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so an empty name would match one of them.
    if (name.empty()) return -1;
    const auto& n = T().names;
    for (size_t i = 0; i < n.size(); ++i)
        if (n[i] == name) return static_cast<int>(i);
    return -1;
}

std::string LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return T().names[static_cast<size_t>(layer)];
}

uint32_t GetMask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    // Unknown names add no bit; with the built-in names, "Default" and "UI" give 1 | 32 = 33.
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) m |= 1u << l;
    return m;
}

void Reload() {
    T().loaded = false;
}
}  // namespace engine::LayerMask
