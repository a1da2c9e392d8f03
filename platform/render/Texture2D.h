/// A picture in memory: RGBA8 pixels, rows from the top. Sprites share their texture; the
/// drawing backend keeps its own copy on the GPU keyed by `id()` and `version()`.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class Texture2D {
public:
    Texture2D() : id_(NextId()) {}
    Texture2D(int width, int height);
    // A copy is a new picture with its own id.
    Texture2D(const Texture2D& o)
        : width_(o.width_), height_(o.height_), pixels_(o.pixels_), id_(NextId()) {}
    Texture2D& operator=(const Texture2D& o) {
        if (this != &o) {
            width_ = o.width_;
            height_ = o.height_;
            pixels_ = o.pixels_;
            id_ = NextId();
            version_ = 0;
        }
        return *this;
    }
    Texture2D(Texture2D&&) noexcept = default;
    Texture2D& operator=(Texture2D&&) noexcept = default;

    int width() const { return width_; }
    int height() const { return height_; }
    /// Changes the size; the pixels become transparent.
    void Resize(int width, int height);
    uint8_t* pixels() { return pixels_.data(); }
    const uint8_t* pixels() const { return pixels_.data(); }
    size_t byteSize() const { return pixels_.size(); }

    /// Pixel at (x, y) with y from the top; clear outside the picture.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color c);
    /// Call after writing pixels directly, so the backend uploads them again.
    void MarkChanged() { ++version_; }

    uint64_t id() const { return id_; }
    uint32_t version() const { return version_; }

private:
    static uint64_t NextId();
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t id_;
    uint32_t version_ = 0;
};

using TexturePtr = std::shared_ptr<const Texture2D>;

}  // namespace engine
