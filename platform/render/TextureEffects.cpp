/*
 * Bakes greyscale and outline pictures on the CPU and keeps them in one shared cache. Apply runs
 * Greyscale first and Outline on its result, so the outline keeps its own colour. Each step
 * returns its input when it has nothing to do; otherwise it looks up the source's id, version and
 * settings before building a picture.
 */
#include "platform/render/TextureEffects.h"

#include <cmath>
#include <map>
#include <tuple>

namespace engine::TextureEffects {
namespace {
struct Key {
    uint64_t id;
    uint32_t version;
    int kind;  // 0 grey, 1 outline
    int a;     // grey step or outline size
    uint32_t color;
    auto tie() const { return std::tie(id, version, kind, a, color); }
    bool operator<(const Key& o) const { return tie() < o.tie(); }
};
// The source is held weakly, so the cache does not keep it alive; the result is held until its
// entry is erased or replaced.
struct Entry {
    std::weak_ptr<const Texture2D> source;
    TexturePtr result;
};
std::map<Key, Entry>& Cache() {
    static std::map<Key, Entry> c;
    return c;
}
uint32_t Pack(Color c) {
    auto b = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | b(c.a);
}
}  // namespace

TexturePtr Greyscale(const TexturePtr& src, float amount) {
    if (!src || amount <= 0) return src;
    // Rounding to 32 steps limits the entries per picture: 0.5 gives step 16, while 0.01 rounds to
    // 0 and returns the source.
    int step = static_cast<int>(std::lround(std::clamp(amount, 0.f, 1.f) * 32));
    if (step == 0) return src;
    Key k{src->id(), src->version(), 0, step, 0};
    auto& c = Cache();
    if (auto it = c.find(k); it != c.end() && !it->second.source.expired())
        return it->second.result;
    auto out = std::make_shared<Texture2D>(src->width(), src->height());
    float t = step / 32.f;
    const uint8_t* s = src->pixels();
    uint8_t* d = out->pixels();
    for (size_t i = 0; i < src->byteSize(); i += 4) {
        float l = 0.299f * s[i] + 0.587f * s[i + 1] + 0.114f * s[i + 2];
        for (int ch = 0; ch < 3; ++ch)
            d[i + ch] = static_cast<uint8_t>(s[i + ch] + (l - s[i + ch]) * t + 0.5f);
        d[i + 3] = s[i + 3];
    }
    c[k] = {src, out};
    return out;
}

TexturePtr Outline(const TexturePtr& src, Color color, int size) {
    if (!src || size <= 0) return src;
    size = std::min(size, 32);
    Key k{src->id(), src->version(), 1, size, Pack(color)};
    auto& c = Cache();
    if (auto it = c.find(k); it != c.end() && !it->second.source.expired())
        return it->second.result;
    int w = src->width(), h = src->height();
    int W = w + 2 * size, H = h + 2 * size;
    auto out = std::make_shared<Texture2D>(W, H);
    // Distance-limited dilation of the opaque pixels, then the source on top.
    std::vector<uint8_t> solid(static_cast<size_t>(w) * h);
    for (int i = 0; i < w * h; ++i) solid[i] = src->pixels()[i * 4 + 3] >= 128;
    uint8_t* d = out->pixels();
    uint8_t oc[4] = {static_cast<uint8_t>(Pack(color) >> 24),
                     static_cast<uint8_t>(Pack(color) >> 16),
                     static_cast<uint8_t>(Pack(color) >> 8), static_cast<uint8_t>(Pack(color))};
    // Comparing squared distances rounds the outline without a square root: at size 2, offset (2,
    // 0) gives 4 and counts, (2, 1) gives 5 and does not.
    int r2 = size * size;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Source coordinates of this output pixel; in the added border they fall outside the
            // source.
            int sx = x - size, sy = y - size;
            bool near = false;
            for (int dy = -size; dy <= size && !near; ++dy) {
                int yy = sy + dy;
                if (yy < 0 || yy >= h) continue;
                for (int dx = -size; dx <= size; ++dx) {
                    int xx = sx + dx;
                    if (xx < 0 || xx >= w || dx * dx + dy * dy > r2) continue;
                    if (solid[static_cast<size_t>(yy) * w + xx]) {
                        near = true;
                        break;
                    }
                }
            }
            uint8_t* p = &d[(static_cast<size_t>(y) * W + x) * 4];
            if (near) std::copy(oc, oc + 4, p);
            if (sx >= 0 && sy >= 0 && sx < w && sy < h) {
                const uint8_t* s = &src->pixels()[(static_cast<size_t>(sy) * w + sx) * 4];
                float a = s[3] / 255.f;
                // Blends the source over the outline by its alpha. The larger alpha is kept, so a
                // soft edge on an opaque outline stays opaque.
                for (int ch = 0; ch < 3; ++ch)
                    p[ch] = static_cast<uint8_t>(s[ch] * a + p[ch] * (1 - a) + 0.5f);
                p[3] = static_cast<uint8_t>(std::max<float>(s[3], p[3]));
            }
        }
    c[k] = {src, out};
    return out;
}

TexturePtr Apply(const TexturePtr& src, const MaterialEffect& e, int& padding) {
    padding = 0;
    TexturePtr t = Greyscale(src, e.greyscale);
    if (e.outline) {
        // Uses the same limit of 32 as Outline, so padding matches the border really added.
        padding = std::clamp(static_cast<int>(std::lround(e.outlineSize)), 0, 32);
        t = Outline(t, e.outlineColor, padding);
    }
    return t;
}

void Collect() {
    auto& c = Cache();
    // An outline of a greyscale has that greyscale as its source. Its key holds the later id and
    // so sorts after the greyscale's entry, which lets one pass drop both when nothing else holds
    // the greyscale.
    for (auto it = c.begin(); it != c.end();)
        it = it->second.source.expired() ? c.erase(it) : std::next(it);
}

void Clear() {
    // Pictures held elsewhere live on; the next request bakes a new one.
    Cache().clear();
}

}  // namespace engine::TextureEffects
