/// Sorting layers for sprites and canvases, in drawing order, named in
/// resources/Settings/SortingLayers.json ({"sortingLayers": ["Background", "Default", ...]}).
/// Without the file there is one layer, "Default".
#pragma once
#include <string>
#include <string_view>

namespace engine::SortingLayer {
/// Drawing rank of the layer (lower first); "Default"'s rank for unknown names.
int Rank(std::string_view name);
/// Whether the layer is named in the settings.
bool Exists(std::string_view name);
void Reload();
}  // namespace engine::SortingLayer
