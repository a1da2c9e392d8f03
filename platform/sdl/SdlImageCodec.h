/// PNG reading and writing through SDL2_image, the engine's image codec once InstallBackends has
/// run.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture2D.h"

namespace engine::sdl {

/// The image file at `path` as RGBA; nullptr when it cannot be read.
std::shared_ptr<Texture2D> DecodeImage(const std::string& path);
/// `image` as PNG bytes in `png`; false when SDL2_image cannot write it.
bool EncodeImage(const Texture2D& image, std::vector<uint8_t>& png);

}  // namespace engine::sdl
