/// PNG reading and writing. The core has no image library of its own: the SDL backend installs
/// SDL2_image's decoder and encoder at start-up (engine::sdl::InstallBackends).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture2D.h"

namespace engine {

namespace ImageCodec {
/// Decodes an image file (PNG) to RGBA; nullptr when unreadable. Called from several threads at
/// once while a scene loads.
using Decoder = std::function<std::shared_ptr<Texture2D>(const std::string& filePath)>;
/// Encodes to PNG bytes; false on failure.
using Encoder = std::function<bool(const Texture2D& image, std::vector<uint8_t>& png)>;
void SetDecoder(Decoder d);
void SetEncoder(Encoder e);
/// nullptr (logged) when the file is missing, unreadable or no decoder is installed.
std::shared_ptr<Texture2D> Decode(const std::string& filePath);
}  // namespace ImageCodec

/// PNG bytes of `image`; false (logged) when no encoder is installed or encoding fails.
bool EncodePNG(const Texture2D& image, std::vector<uint8_t>& png);
/// Writes `image` as a PNG file, replacing it atomically (temporary file, then rename).
bool EncodePNG(const Texture2D& image, const std::string& filePath);

}  // namespace engine
