/*
 * Builds a list of layer names from the settings at the first look-up and uses a name's position
 * in it as its drawing rank. The list always holds "Default", so unknown names have a rank to fall
 * back on.
 */
#include "platform/render/SortingLayer.h"

#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Resources.h"

namespace engine::SortingLayer {
namespace {
struct Table {
    bool loaded = false;
    std::vector<std::string> names;
    int defaultRank = 0;
};
Table& T() {
    static Table t;
    if (!t.loaded) {
        t.loaded = true;
        t.names.clear();
        if (Resources::Exists("Settings/SortingLayers"))
            if (const auto* j = Resources::LoadJson("Settings/SortingLayers"))
                if (j->contains("sortingLayers") && (*j)["sortingLayers"].is_array())
                    for (const auto& n : (*j)["sortingLayers"])
                        if (n.is_string()) t.names.push_back(n.get<std::string>());
        t.defaultRank = 0;
        bool hasDefault = false;
        for (size_t i = 0; i < t.names.size(); ++i)
            if (t.names[i] == "Default") {
                t.defaultRank = static_cast<int>(i);
                hasDefault = true;
            }
        if (!hasDefault) {
            // Added at the front, it shifts the others up: "Background", "UI" becomes "Default" 0,
            // "Background" 1, "UI" 2.
            t.names.insert(t.names.begin(), "Default");
            t.defaultRank = 0;
        }
    }
    return t;
}
}  // namespace

int Rank(std::string_view name) {
    const Table& t = T();
    for (size_t i = 0; i < t.names.size(); ++i)
        if (t.names[i] == name) return static_cast<int>(i);
    return t.defaultRank;
}

bool Exists(std::string_view name) {
    for (const auto& n : T().names)
        if (n == name) return true;
    return false;
}

void Reload() {
    // The table is rebuilt at the next look-up. Ranks already stored, as in Renderer, stay as they
    // were.
    T().loaded = false;
}

}  // namespace engine::SortingLayer
