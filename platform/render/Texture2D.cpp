/*
 * Stores RGBA8 pixels row by row, four bytes each, and draws ids from one atomic counter. Resize
 * raises version() but SetPixel does not, so MarkChanged() must follow a run of SetPixel calls for
 * the backend to upload them.
 */
#include "platform/render/Texture2D.h"

#include <atomic>

namespace engine {

uint64_t Texture2D::NextId() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

Texture2D::Texture2D(int width, int height) : id_(NextId()) {
    Resize(width, height);
}

void Texture2D::Resize(int width, int height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    // Zero bytes are transparent black. A negative size has become 0, which leaves the array
    // empty.
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    ++version_;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128, and 1 stays 255.
    auto b = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    p[0] = b(c.r);
    p[1] = b(c.g);
    p[2] = b(c.b);
    p[3] = b(c.a);
}

}  // namespace engine
