/// Physics and drawing layers by number (0..31), named in resources/Settings/Layers.json
/// ({"layers": ["Default", ...]}: the index is the number).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::LayerMask {
/// The layer's number, or -1 when no layer has that name.
int NameToLayer(std::string_view name);
/// The layer's name, or "" when unnamed.
std::string LayerToName(int layer);
/// A mask with the bits of the named layers (unknown names add nothing).
uint32_t GetMask(std::initializer_list<std::string_view> names);
/// Rereads the settings table (after the resource root changes).
void Reload();
}  // namespace engine::LayerMask
