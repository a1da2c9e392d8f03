#include "platform/sdl/SdlRenderBackend.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Log.h"
#include "platform/sdl/SdlFontBackend.h"

// Sections: caches; the command loop; sprite-mask groups; outputs.

namespace engine::sdl {

static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

struct SdlRenderBackend::Impl {
    SDL_Renderer* r = nullptr;
    bool ownsRenderer = false;
    SDL_Surface* surface = nullptr;  // off-screen target
    bool hidden = false;             // a minimised window
    uint64_t frame = 0;

    struct Tex {
        SDL_Texture* t = nullptr;
        uint32_t version = 0;
        std::weak_ptr<const Texture2D> src;
    };
    std::unordered_map<uint64_t, Tex> textures;
    std::vector<uint8_t> convert;
    struct TextImg {
        SDL_Texture* t = nullptr;
        int w = 0, h = 0;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<std::string, TextImg> texts;
    std::string textKey;

    // Mask groups.
    SDL_Texture* layer = nullptr;
    SDL_Texture* composed = nullptr;
    SDL_Texture* maskTarget = nullptr;
    int layerW = 0, layerH = 0;
    std::vector<const DrawCommand*> maskShapes;
    std::vector<uint8_t> coverage;
    bool coverageReady = false;
    SDL_Texture* target = nullptr;  // where drawing goes outside mask groups
    SDL_Texture* captureTarget = nullptr;
    int captureW = 0, captureH = 0;

    // A window keeps its last frame in `frame` and redraws only the rectangles where this
    // frame's drawing differs from the last one's (a walking figure, a counter): a software
    // renderer pays per pixel it blends, and most of an idle screen stays as it was. Each
    // command is split into items (a quad, a run of triangles, a text, a clear) with what they
    // draw as a number and the pixels they may touch.
    bool keepFrame = false;    // a window whose renderer has target textures
    bool frameCaching = true;  // off: every frame redrawn in full (a reference)
    SDL_Texture* frameTex = nullptr;
    uint32_t frameFormat = SDL_PIXELFORMAT_ARGB8888;
    int frameW = 0, frameH = 0;
    bool frameValid = false;
    // SDL's software renderer draws on the window's own surface, which keeps its pixels from
    // one present to the next: only the redrawn rectangles need copying onto it.
    bool surfaceKeeps = false;
    bool showWhole = true;  // the window's pixels may be lost (exposed, resized)
    struct Plan {           // how a quad is drawn as a rectangle
        SDL_FRect dst{};
        SDL_Rect src{};
        int flip = SDL_FLIP_NONE;
        bool skip = false;  // nothing to draw
        bool fill = false;  // a plain rectangle
        bool copy = false;  // drawn from a copy at the drawn size and tint
        bool scaled = false;
    };
    struct Item {
        uint64_t hash = 0;
        SDL_Rect box{};                 // pixels it may touch; w 0: none
        uint32_t first = 0, count = 0;  // index range (geometry)
        bool rect = false;              // a quad drawn by `plan`
        bool fragile = false;  // drawn by a blit whose pixels depend on where a clip cuts it
        Plan plan;
    };
    std::vector<Item> items, lastItems;
    std::vector<std::pair<uint32_t, uint32_t>> commandItems;  // each command's [begin, end)
    std::vector<std::pair<uint64_t, uint32_t>> lastSorted;    // last frame's (hash, item)
    std::vector<uint8_t> lastMatched;
    std::vector<SDL_Rect> damage;
    int64_t redrawn = 0;  // pixels redrawn in the last window frame
    SDL_Rect area{};      // the damage rectangle being drawn (w 0: everything)

    // A window's sprites drawn at another size than their pixels: SDL's software renderer
    // scales and blends pixel by pixel, many times slower than an unscaled blend. A copy at the
    // drawn size, made once the same size has been on screen on two frames, is blended in its
    // place. Copies off screen for a while are dropped. Pictures (RenderToPixels) draw as
    // before.
    struct ScaledKey {
        SDL_Texture* t;
        int sx, sy, sw, sh, dw, dh;
        uint32_t rgba;  // the tint baked in
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        size_t operator()(const ScaledKey& k) const {
            size_t h = std::hash<const void*>()(k.t);
            for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh})
                h = h * 1000003u ^ std::hash<int>()(v);
            return h;
        }
    };
    struct Scaled {
        SDL_Texture* t = nullptr;  // null until drawn on a second frame
        uint64_t firstSeen = 0, lastUsed = 0;
    };
    std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled;

    ~Impl() {
        for (auto& [k, t] : textures) SDL_DestroyTexture(t.t);
        for (auto& [k, t] : texts) SDL_DestroyTexture(t.t);
        for (auto& [k, t] : scaled)
            if (t.t) SDL_DestroyTexture(t.t);
        for (SDL_Texture* t : {layer, composed, maskTarget, captureTarget, frameTex})
            if (t) SDL_DestroyTexture(t);
        if (ownsRenderer && r) SDL_DestroyRenderer(r);
        if (surface) SDL_FreeSurface(surface);
    }

    SDL_Texture* Upload(const TexturePtr& src) {
        if (!src || src->width() <= 0 || src->height() <= 0) return nullptr;
        auto& e = textures[src->id()];
        if (e.t && e.version == src->version()) return e.t;
        if (e.t) {
            DropScaled(e.t);
            SDL_DestroyTexture(e.t);
        }
        // ARGB8888 is the format SDL's blitters have fast paths for.
        e.t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, src->width(),
                                src->height());
        if (e.t) {
            convert.resize(src->byteSize());
            SDL_ConvertPixels(src->width(), src->height(), SDL_PIXELFORMAT_RGBA32, src->pixels(),
                              src->width() * 4, SDL_PIXELFORMAT_ARGB8888, convert.data(),
                              src->width() * 4);
            SDL_UpdateTexture(e.t, nullptr, convert.data(), src->width() * 4);
            SDL_SetTextureBlendMode(e.t, SDL_BLENDMODE_BLEND);
        }
        e.version = src->version();
        e.src = src;
        return e.t;
    }

    TextImg* TextImage(const DrawCommand& c) {
        // Built in a kept string: a frame of texts allocates nothing once they are uploaded.
        std::string& key = textKey;
        key.assign(c.fontFile);
        key += '\x1f';
        char size[16];
        const int n = std::snprintf(size, sizeof size, "%d", c.pixelSize);
        key.append(size, n > 0 ? static_cast<size_t>(n) : 0);
        key += c.bold ? 'b' : '-';
        key += c.italic ? 'i' : '-';
        key += c.text;
        auto it = texts.find(key);
        if (it != texts.end()) {
            it->second.lastUsed = frame;
            return &it->second;
        }
        TTF_Font* f = Fonts().Get(c.fontFile, c.pixelSize, c.bold, c.italic);
        if (!f) return nullptr;
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, c.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) return nullptr;
        TextImg img;
        img.t = SDL_CreateTextureFromSurface(r, s);
        img.w = s->w;
        img.h = s->h;
        img.lastUsed = frame;
        SDL_FreeSurface(s);
        if (!img.t) return nullptr;
        SDL_SetTextureBlendMode(img.t, SDL_BLENDMODE_BLEND);
        return &(texts[key] = img);
    }

    // Copies not drawn for a while, and those of `of` (about to go).
    void DropScaled(SDL_Texture* of = nullptr) {
        for (auto it = scaled.begin(); it != scaled.end();)
            if (it->first.t == of || frame - it->second.lastUsed > 120) {
                if (it->second.t) SDL_DestroyTexture(it->second.t);
                it = scaled.erase(it);
            } else {
                ++it;
            }
    }

    void Collect() {
        DropScaled();
        for (auto it = textures.begin(); it != textures.end();)
            if (it->second.src.expired()) {
                DropScaled(it->second.t);  // copies are keyed by their source's address
                SDL_DestroyTexture(it->second.t);
                it = textures.erase(it);
            } else {
                ++it;
            }
        // Texts not drawn for a while (changing counters make many).
        for (auto it = texts.begin(); it != texts.end();)
            if (frame - it->second.lastUsed > 120) {
                SDL_DestroyTexture(it->second.t);
                it = texts.erase(it);
            } else {
                ++it;
            }
    }

    void SetClip(const ClipRect& c) {
        SDL_Rect rc{c.x, c.y, std::max(0, c.w), std::max(0, c.h)};
        if (area.w > 0) {
            if (!c.enabled)
                rc = area;
            else if (!SDL_IntersectRect(&rc, &area, &rc))
                rc = {area.x, area.y, 0, 0};
            // An empty clip rectangle means none to SDL: one pixel off the output instead.
            if (rc.w <= 0 || rc.h <= 0) rc = {-2, -2, 1, 1};
            SDL_RenderSetClipRect(r, &rc);
        } else if (c.enabled) {
            SDL_RenderSetClipRect(r, &rc);
        } else {
            SDL_RenderSetClipRect(r, nullptr);
        }
    }

    // Makes the copy of `key`: a part of `t` at another size, tinted by `v`'s colour.
    SDL_Texture* MakeScaledCopy(Scaled& e, SDL_Texture* t, const ScaledKey& key,
                                const DrawVertex& v, const ClipRect& clip) {
        const SDL_Rect src{key.sx, key.sy, key.sw, key.sh};
        const int dw = key.dw, dh = key.dh;
        e.t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, dw, dh);
        if (!e.t) return nullptr;
        // Back to where drawing went: the frame, or a mask group's layer.
        SDL_Texture* was = SDL_GetRenderTarget(r);
        SDL_SetRenderTarget(r, e.t);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(t, v.r, v.g, v.b);
        SDL_SetTextureAlphaMod(t, v.a);
        SDL_RenderCopy(r, t, &src, nullptr);
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureBlendMode(e.t, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(r, was);
        SetClip(clip);
        return e.t;
    }

    // How an axis-aligned, evenly coloured quad is copied as a rectangle: much cheaper than
    // triangles in SDL's software renderer. False when the quad is not such a rectangle.
    bool PlanRect(SDL_Texture* t, const DrawVertex* v, Plan& p) {
        p = {};
        const DrawVertex &a = v[0], &b = v[1], &c = v[2], &d = v[3];
        if (a.y != b.y || c.y != d.y || a.x != d.x || b.x != c.x) return false;
        if (a.v != b.v || c.v != d.v || a.u != d.u || b.u != c.u) return false;
        for (const DrawVertex* q : {&b, &c, &d})
            if (q->r != a.r || q->g != a.g || q->b != a.b || q->a != a.a) return false;
        // Edges snap to whole pixels the same way on both sides, so quads that share an edge
        // (nine-sliced images, tiles) meet without a seam.
        float x0 = std::round(std::min(a.x, b.x)), x1 = std::round(std::max(a.x, b.x));
        float y0 = std::round(std::min(a.y, d.y)), y1 = std::round(std::max(a.y, d.y));
        p.dst = {x0, y0, x1 - x0, y1 - y0};
        if (!(p.dst.w > 0 && p.dst.h > 0)) {
            p.skip = true;
            return true;
        }
        if (!t) {
            p.fill = true;
            return true;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        float u0 = std::min(a.u, b.u), u1 = std::max(a.u, b.u), v0 = std::min(a.v, d.v),
              v1 = std::max(a.v, d.v);
        p.src = {static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                 static_cast<int>(std::lround((u1 - u0) * tw)),
                 static_cast<int>(std::lround((v1 - v0) * th))};
        if (p.src.w <= 0 || p.src.h <= 0) {
            p.skip = true;
            return true;
        }
        if ((b.x - a.x) * (b.u - a.u) < 0) p.flip |= SDL_FLIP_HORIZONTAL;
        if ((d.y - a.y) * (d.v - a.v) < 0) p.flip |= SDL_FLIP_VERTICAL;
        p.scaled = p.dst.w != static_cast<float>(p.src.w) || p.dst.h != static_cast<float>(p.src.h);
        return true;
    }

    // Whether a planned copy may be blended from a copy at its drawn size and tint, and that
    // copy's key.
    static bool Prescalable(SDL_Texture* t, const Plan& p, const DrawVertex& a, ScaledKey& key) {
        // A runaway size (past what an int holds, or not a number) is drawn but never copied.
        const bool copyable =
            p.dst.w >= 1 && p.dst.h >= 1 && p.dst.w <= 65536.f && p.dst.h <= 65536.f;
        if (!copyable || p.flip != SDL_FLIP_NONE || p.fill || p.skip) return false;
        const int dw = static_cast<int>(p.dst.w), dh = static_cast<int>(p.dst.h);
        // Tinted copies too: an untinted blend has the renderer's fast path.
        const bool tinted = a.r != 255 || a.g != 255 || a.b != 255 || a.a != 255;
        if (!(dw != p.src.w || dh != p.src.h || tinted) || int64_t{dw} * dh > 2048 * 2048)
            return false;
        const uint32_t rgba = uint32_t{a.r} << 24 | uint32_t{a.g} << 16 | uint32_t{a.b} << 8 | a.a;
        key = ScaledKey{t, p.src.x, p.src.y, p.src.w, p.src.h, dw, dh, rgba};
        return true;
    }

    void Blit(SDL_Texture* t, const Plan& p, const DrawVertex& a) {
        if (p.skip) return;
        if (p.fill) {
            SDL_SetRenderDrawColor(r, a.r, a.g, a.b, a.a);
            SDL_RenderFillRectF(r, &p.dst);
            return;
        }
        SDL_SetTextureColorMod(t, a.r, a.g, a.b);
        SDL_SetTextureAlphaMod(t, a.a);
        if (p.flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(r, t, &p.src,
                            &p.dst);  // the software renderer's Ex path makes temporary surfaces
        else
            SDL_RenderCopyExF(r, t, &p.src, &p.dst, 0, nullptr,
                              static_cast<SDL_RendererFlip>(p.flip));
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }

    bool CopyRect(SDL_Texture* t, const DrawVertex* v) {
        Plan p;
        if (!PlanRect(t, v, p)) return false;
        Blit(t, p, v[0]);
        return true;
    }

    void Geometry(const DrawList& l, const DrawCommand& c) {
        if (c.count == 0) return;
        SDL_Texture* t = c.texture ? Upload(c.texture) : nullptr;
        if (c.texture && !t) return;
        SetClip(c.clip);
        const int* idx = l.indices.data() + c.first;
        const auto* verts = reinterpret_cast<const SDL_Vertex*>(l.vertices.data());
        int nv = static_cast<int>(l.vertices.size());
        size_t n = c.count, i = 0, run = 0;
        auto flush = [&](size_t from, size_t to) {
            if (to > from)
                SDL_RenderGeometry(r, t, verts, nv, idx + from, static_cast<int>(to - from));
        };
        while (i + 6 <= n) {
            int b = idx[i];
            if (idx[i + 1] == b + 1 && idx[i + 2] == b + 2 && idx[i + 3] == b &&
                idx[i + 4] == b + 2 && idx[i + 5] == b + 3 &&
                CopyRect(t, &l.vertices[static_cast<size_t>(b)])) {
                flush(run, i);
                i += 6;
                run = i;
            } else {
                i += 3;
            }
        }
        flush(run, n);
    }

    void Text(const DrawCommand& c) {
        TextImg* img = TextImage(c);
        if (!img) return;
        SetClip(c.clip);
        auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
        SDL_SetTextureColorMod(img->t, b(c.color.r), b(c.color.g), b(c.color.b));
        SDL_SetTextureAlphaMod(img->t, b(c.color.a));
        SDL_FRect dst{std::round(c.x), std::round(c.y), static_cast<float>(img->w),
                      static_cast<float>(img->h)};
        SDL_RenderCopyF(r, img->t, nullptr, &dst);
    }

    bool EnsureLayer(int w, int h) {
        if (layer && layerW == w && layerH == h) return true;
        for (SDL_Texture** t : {&layer, &composed, &maskTarget})
            if (*t) SDL_DestroyTexture(*t), *t = nullptr;
        layer = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        maskTarget = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        composed = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        layerW = w;
        layerH = h;
        if (!layer || !maskTarget || !composed) {
            Debug::LogError(std::string("SDL renderer: no off-screen layers for sprite masks: ") +
                            SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(layer, SDL_BLENDMODE_BLEND);
        SDL_SetTextureBlendMode(composed, SDL_BLENDMODE_BLEND);
        return true;
    }

    void ClearTarget(SDL_Texture* t) {
        SDL_SetRenderTarget(r, t);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderFillRect(r, nullptr);
    }

    // Mask coverage of this camera: the mask shapes' alpha above their cut-off.
    void BuildCoverage(const DrawList& l) {
        coverageReady = true;
        coverage.assign(static_cast<size_t>(l.width) * l.height, 0);
        if (maskShapes.empty()) return;
        ClearTarget(maskTarget);
        std::vector<uint8_t> px(static_cast<size_t>(l.width) * l.height * 4);
        for (const DrawCommand* c : maskShapes) {
            ClearTarget(maskTarget);
            Geometry(l, *c);
            SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), l.width * 4);
            uint8_t cut = static_cast<uint8_t>(std::clamp(c->alphaCutoff, 0.f, 1.f) * 255.f);
            for (size_t i = 0; i < coverage.size(); ++i)
                if (px[i * 4 + 3] > cut) coverage[i] = 255;
        }
        SDL_SetRenderTarget(r, target);
    }

    void Composite(const DrawList& l, MaskMode mode) {
        std::vector<uint8_t> px(static_cast<size_t>(l.width) * l.height * 4);
        SDL_SetRenderTarget(r, layer);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), l.width * 4);
        for (size_t i = 0; i < coverage.size(); ++i) {
            uint8_t* p = &px[i * 4];
            int cov = mode == MaskMode::Inside ? coverage[i] : 255 - coverage[i];
            if (p[3] == 0) continue;
            // The layer holds colours already multiplied by their alpha: undo it.
            for (int ch = 0; ch < 3; ++ch)
                p[ch] = static_cast<uint8_t>(std::min(255, p[ch] * 255 / p[3]));
            p[3] = static_cast<uint8_t>(p[3] * cov / 255);
        }
        SDL_UpdateTexture(composed, nullptr, px.data(), l.width * 4);
        SDL_SetRenderTarget(r, target);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_RenderCopy(r, composed, nullptr, nullptr);
    }

    // ---- a window's frame: what changed since the last one ----

    struct Hasher {
        uint64_t h = 1469598103934665603ull;
        void mix(uint64_t v) { h = (h ^ v) * 1099511628211ull + (h >> 29); }
        static uint64_t bits(float f) {
            uint32_t u;
            std::memcpy(&u, &f, sizeof u);
            return uint64_t{u};
        }
        void vertex(const DrawVertex& v) {
            mix(bits(v.x) << 32 | bits(v.y));
            mix(bits(v.u) << 32 | bits(v.v));
            mix(uint64_t(v.r) << 24 | uint64_t(v.g) << 16 | uint64_t(v.b) << 8 | v.a);
        }
    };

    // What every item of a command shares: equal numbers, equal pixels (but for a collision).
    static Hasher CommandHash(const DrawCommand& c) {
        Hasher h;
        h.mix(c.kind);
        h.mix(uint64_t(uint32_t(c.clip.x)) << 32 | uint32_t(c.clip.y));
        h.mix(uint64_t(uint32_t(c.clip.w)) << 32 | uint32_t(c.clip.h));
        h.mix(c.clip.enabled);
        h.mix(Hasher::bits(c.color.r) << 32 | Hasher::bits(c.color.g));
        h.mix(Hasher::bits(c.color.b) << 32 | Hasher::bits(c.color.a));
        if (c.texture) h.mix(c.texture->id()), h.mix(c.texture->version());
        return h;
    }

    SDL_Rect ClipBox(const DrawCommand& c, SDL_Rect box) const {
        const SDL_Rect out{0, 0, frameW, frameH};
        if (!SDL_IntersectRect(&box, &out, &box)) return {};
        if (c.clip.enabled) {
            const SDL_Rect clip{c.clip.x, c.clip.y, c.clip.w, c.clip.h};
            if (!SDL_IntersectRect(&box, &clip, &box)) return {};
        }
        return box;
    }

    // The pixels of vertices [first, first + count) of the index list, a pixel wider all round.
    static SDL_Rect VertexBox(const DrawList& l, uint32_t first, uint32_t count) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (uint32_t i = first; i < first + count; ++i) {
            const int at = l.indices[i];
            if (at < 0 || static_cast<size_t>(at) >= l.vertices.size()) continue;
            const DrawVertex& v = l.vertices[static_cast<size_t>(at)];
            if (!(v.x == v.x && v.y == v.y)) return {-(1 << 28), -(1 << 28), 1 << 29, 1 << 29};
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
        }
        if (x0 > x1) return {};
        auto px = [](float f) {
            return static_cast<int>(std::clamp(f, -float(1 << 28), float(1 << 28)));
        };
        const int ix0 = px(std::floor(x0)) - 1, iy0 = px(std::floor(y0)) - 1;
        return {ix0, iy0, px(std::ceil(x1)) + 1 - ix0, px(std::ceil(y1)) + 1 - iy0};
    }

    // This frame's items, and the scaled copies' bookkeeping for every quad on screen (drawn
    // this frame or kept from an earlier one), so a copy's first use redraws its quad.
    void BuildItems(const DrawList& l) {
        items.clear();
        commandItems.clear();
        for (const DrawCommand& c : l.commands) {
            const uint32_t begin = static_cast<uint32_t>(items.size());
            Hasher base = CommandHash(c);
            if (c.kind == DrawCommand::Clear) {
                Item it;
                it.hash = base.h;
                it.box = ClipBox(c, {0, 0, frameW, frameH});
                items.push_back(it);
            } else if (c.kind == DrawCommand::Text) {
                Item it;
                Hasher h = base;
                for (const std::string* str : {&c.text, &c.fontFile}) {
                    h.mix(str->size());
                    for (unsigned char ch : *str) h.mix(ch);
                }
                h.mix(uint64_t(uint32_t(c.pixelSize)) << 2 | (c.bold ? 2u : 0u) |
                      (c.italic ? 1u : 0u));
                h.mix(Hasher::bits(c.x) << 32 | Hasher::bits(c.y));
                it.hash = h.h;
                if (TextImg* img = TextImage(c); img && c.x == c.x && c.y == c.y) {
                    const float x = std::clamp(std::round(c.x), -float(1 << 28), float(1 << 28));
                    const float y = std::clamp(std::round(c.y), -float(1 << 28), float(1 << 28));
                    it.box = ClipBox(c, {static_cast<int>(x), static_cast<int>(y), img->w, img->h});
                }
                items.push_back(it);
            } else if (c.kind == DrawCommand::Geometry) {
                GeometryItems(l, c, base);
            } else {
                // Mask commands: the frame is drawn in full (see DrawWindow).
                Item it;
                it.hash = base.h;
                items.push_back(it);
            }
            commandItems.emplace_back(begin, static_cast<uint32_t>(items.size()));
        }
    }

    void GeometryItems(const DrawList& l, const DrawCommand& c, const Hasher& base) {
        if (c.count == 0) return;
        SDL_Texture* t = c.texture ? Upload(c.texture) : nullptr;
        if (c.texture && !t) return;
        const size_t end = std::min<size_t>(c.first + size_t{c.count}, l.indices.size());
        const int* idx = l.indices.data();
        const int nv = static_cast<int>(l.vertices.size());
        size_t i = c.first, run = c.first;
        auto runItem = [&](size_t from, size_t to) {
            if (to <= from) return;
            Item it;
            Hasher h = base;
            for (size_t k = from; k < to; ++k)
                if (idx[k] >= 0 && idx[k] < nv) h.vertex(l.vertices[static_cast<size_t>(idx[k])]);
            it.hash = h.h;
            it.first = static_cast<uint32_t>(from);
            it.count = static_cast<uint32_t>(to - from);
            it.box = ClipBox(c, VertexBox(l, it.first, it.count));
            it.fragile = true;  // triangles: redrawn whole, never cut by a clip of ours
            items.push_back(it);
        };
        while (i + 6 <= end) {
            const int b = idx[i];
            Item it;
            if (b >= 0 && b + 3 < nv && idx[i + 1] == b + 1 && idx[i + 2] == b + 2 &&
                idx[i + 3] == b && idx[i + 4] == b + 2 && idx[i + 5] == b + 3 &&
                PlanRect(t, &l.vertices[static_cast<size_t>(b)], it.plan)) {
                runItem(run, i);
                const DrawVertex* v = &l.vertices[static_cast<size_t>(b)];
                Hasher h = base;
                for (int k = 0; k < 4; ++k) h.vertex(v[k]);
                ScaledKey key{};
                if (Prescalable(t, it.plan, v[0], key)) {
                    Scaled& e = scaled[key];
                    if (e.lastUsed == 0) e.firstSeen = frame;
                    e.lastUsed = frame;
                    it.plan.copy = e.t || e.firstSeen != frame;
                }
                h.mix(it.plan.copy);
                it.hash = h.h;
                it.first = static_cast<uint32_t>(i);
                it.count = 6;
                it.rect = true;
                if (!it.plan.skip) {
                    const auto& d = it.plan.dst;
                    it.box = ClipBox(c, {static_cast<int>(std::max(d.x, -float(1 << 28))),
                                         static_cast<int>(std::max(d.y, -float(1 << 28))),
                                         static_cast<int>(std::min(d.w, float(1 << 29))),
                                         static_cast<int>(std::min(d.h, float(1 << 29)))});
                }
                // SDL's scaling blit samples from where a clip cuts it.
                it.fragile = it.plan.scaled && !it.plan.copy && it.plan.flip == SDL_FLIP_NONE;
                items.push_back(it);
                i += 6;
                run = i;
            } else {
                i += 3;
            }
        }
        runItem(run, end);
    }

    static bool Touches(const SDL_Rect& a, const SDL_Rect& b) {
        return a.w > 0 && b.w > 0 && a.h > 0 && b.h > 0 && a.x <= b.x + b.w && b.x <= a.x + a.w &&
               a.y <= b.y + b.h && b.y <= a.y + a.h;
    }
    static int64_t Area(const SDL_Rect& a) { return int64_t{a.w} * a.h; }

    void AddDamage(SDL_Rect box) {
        if (box.w <= 0 || box.h <= 0) return;
        constexpr size_t kMostRects = 8;
        // Rectangles that meet are one; past the most kept, the two whose union wastes least.
        for (;;) {
            bool merged = false;
            for (size_t k = 0; k < damage.size(); ++k)
                if (Touches(damage[k], box)) {
                    SDL_UnionRect(&damage[k], &box, &box);
                    damage[k] = damage.back();
                    damage.pop_back();
                    merged = true;
                    break;
                }
            if (!merged) break;
        }
        damage.push_back(box);
        while (damage.size() > kMostRects) {
            size_t bi = 0, bj = 1;
            int64_t best = INT64_MAX;
            for (size_t i = 0; i < damage.size(); ++i)
                for (size_t j = i + 1; j < damage.size(); ++j) {
                    SDL_Rect u;
                    SDL_UnionRect(&damage[i], &damage[j], &u);
                    const int64_t waste = Area(u) - Area(damage[i]) - Area(damage[j]);
                    if (waste < best) best = waste, bi = i, bj = j;
                }
            SDL_Rect u;
            SDL_UnionRect(&damage[bi], &damage[bj], &u);
            damage[bj] = damage.back();
            damage.pop_back();
            damage[bi] = damage.back();
            damage.pop_back();
            AddDamage(u);
        }
    }

    // The rectangles to redraw: where an item of this frame or the last is not in the other
    // at the same place in the drawing order. Matched items keep their order, so a pixel
    // outside them is drawn by the same items in the same order as last frame.
    void FindDamage() {
        damage.clear();
        lastSorted.clear();
        for (uint32_t j = 0; j < lastItems.size(); ++j)
            lastSorted.emplace_back(lastItems[j].hash, j);
        std::sort(lastSorted.begin(), lastSorted.end());
        lastMatched.assign(lastItems.size(), 0);
        int64_t next = 0;  // the first of last frame's items still free to match
        for (const Item& it : items) {
            auto at = std::lower_bound(lastSorted.begin(), lastSorted.end(),
                                       std::pair<uint64_t, uint32_t>{it.hash, uint32_t(next)});
            if (at != lastSorted.end() && at->first == it.hash) {
                lastMatched[at->second] = 1;
                next = int64_t{at->second} + 1;
            } else {
                AddDamage(it.box);
            }
        }
        for (size_t j = 0; j < lastItems.size(); ++j)
            if (!lastMatched[j]) AddDamage(lastItems[j].box);
        // A scaled blit cut by a damage rectangle would sample differently: take it whole.
        for (bool grown = true; grown && !damage.empty();) {
            grown = false;
            for (const Item& it : items) {
                if (!it.fragile || it.box.w <= 0) continue;
                for (const SDL_Rect& d : damage) {
                    SDL_Rect in;
                    if (SDL_IntersectRect(&d, &it.box, &in) &&
                        !(in.w == it.box.w && in.h == it.box.h)) {
                        AddDamage(it.box);
                        grown = true;
                        break;
                    }
                }
                if (grown) break;
            }
        }
    }

    bool EnsureFrame(int w, int h) {
        if (frameTex && frameW == w && frameH == h) return true;
        if (frameTex) SDL_DestroyTexture(frameTex);
        frameValid = false;
        frameW = w;
        frameH = h;
        // The window's own format: the copy out is a plain copy, and blending gives the same
        // pixels as drawing on the window itself.
        frameTex = SDL_CreateTexture(r, frameFormat, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!frameTex) {
            Debug::LogError(std::string("SDL renderer: no frame copy, drawing every frame: ") +
                            SDL_GetError());
            keepFrame = false;
            return false;
        }
        SDL_SetTextureBlendMode(frameTex, SDL_BLENDMODE_NONE);
        return true;
    }

    // A window's frame: only what changed is drawn into the kept frame, which is then shown.
    void DrawWindow(const DrawList& l) {
        ++frame;
        maskShapes.clear();
        coverageReady = false;
        if (!EnsureFrame(l.width, l.height)) {
            Draw(l, nullptr, false);
            return;
        }
        BuildItems(l);
        bool full = !frameValid || !frameCaching;
        for (const DrawCommand& c : l.commands)
            full = full || c.kind == DrawCommand::MaskShape || c.kind == DrawCommand::MaskedBegin;
        if (full) {
            damage.assign(1, SDL_Rect{0, 0, l.width, l.height});
        } else {
            FindDamage();
            // Past most of the screen, one rectangle does it for less.
            int64_t sum = 0;
            for (const SDL_Rect& d : damage) sum += Area(d);
            if (sum * 4 > int64_t{l.width} * l.height * 3)
                damage.assign(1, SDL_Rect{0, 0, l.width, l.height});
        }
        target = frameTex;
        SDL_SetRenderTarget(r, target);
        redrawn = 0;
        for (const SDL_Rect& d : damage) {
            SDL_Rect in;
            const SDL_Rect all{0, 0, l.width, l.height};
            if (!SDL_IntersectRect(&d, &all, &in)) continue;
            redrawn += Area(in);
            area = in;
            ItemCommands(l, in);
        }
        area = {};
        lastItems.swap(items);
        frameValid = true;
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderSetClipRect(r, nullptr);
        if (surfaceKeeps && !showWhole && !full) {
            for (const SDL_Rect& d : damage) SDL_RenderCopy(r, frameTex, &d, &d);
        } else {
            SDL_RenderCopy(r, frameTex, nullptr, nullptr);
        }
        showWhole = false;
        if (frame % 120 == 0) Collect();
    }

    void DrawItem(const DrawList& l, SDL_Texture* t, const Item& it, const ClipRect& clip) {
        if (!it.rect) {
            SDL_RenderGeometry(r, t, reinterpret_cast<const SDL_Vertex*>(l.vertices.data()),
                               static_cast<int>(l.vertices.size()), l.indices.data() + it.first,
                               static_cast<int>(it.count));
            return;
        }
        const DrawVertex& a = l.vertices[static_cast<size_t>(l.indices[it.first])];
        if (!it.plan.copy) {
            Blit(t, it.plan, a);
            return;
        }
        Plan p = it.plan;
        DrawVertex tint = a;
        ScaledKey key{};
        Prescalable(t, p, a, key);
        Scaled& e = scaled[key];
        SDL_Texture* copy = e.t ? e.t : MakeScaledCopy(e, t, key, a, clip);
        if (copy) {
            t = copy;
            p.src = {0, 0, key.dw, key.dh};
            tint.r = tint.g = tint.b = tint.a = 255;
        }
        Blit(t, p, tint);
    }

    // The frame's commands inside `in`, through their items (those outside are left out).
    void ItemCommands(const DrawList& l, const SDL_Rect& in) {
        bool inGroup = false;
        MaskMode mode = MaskMode::Inside;
        for (size_t ci = 0; ci < l.commands.size(); ++ci) {
            const DrawCommand& c = l.commands[ci];
            const auto [begin, end] = commandItems[ci];
            switch (c.kind) {
                case DrawCommand::Geometry: {
                    SDL_Texture* t = c.texture ? Upload(c.texture) : nullptr;
                    if (c.texture && !t) break;
                    bool clipped = false;
                    for (uint32_t k = begin; k < end; ++k) {
                        const Item& it = items[k];
                        if (!SDL_HasIntersection(&it.box, &in)) continue;
                        if (!clipped) SetClip(c.clip), clipped = true;
                        DrawItem(l, t, it, c.clip);
                    }
                    break;
                }
                case DrawCommand::Clear:
                case DrawCommand::Text:
                    if (begin < end && SDL_HasIntersection(&items[begin].box, &in))
                        OneCommand(l, c, inGroup, mode);
                    break;
                default:
                    OneCommand(l, c, inGroup, mode);
                    break;
            }
        }
        if (inGroup) Composite(l, mode);
    }

    void Draw(const DrawList& l, SDL_Texture* tgt, bool count = true) {
        if (count) ++frame;
        maskShapes.clear();
        coverageReady = false;
        target = tgt;
        SDL_SetRenderTarget(r, target);
        Commands(l, 0, l.commands.size());
        SDL_RenderSetClipRect(r, nullptr);
        if (frame % 120 == 0) Collect();
    }

    void Commands(const DrawList& l, size_t from, size_t to) {
        bool inGroup = false;
        MaskMode mode = MaskMode::Inside;
        for (size_t ci = from; ci < to; ++ci) OneCommand(l, l.commands[ci], inGroup, mode);
        if (inGroup) Composite(l, mode);
    }

    void OneCommand(const DrawList& l, const DrawCommand& c, bool& inGroup, MaskMode& mode) {
        switch (c.kind) {
            case DrawCommand::Clear: {
                SetClip(c.clip);
                auto b = [](float v) {
                    return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
                };
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(r, b(c.color.r), b(c.color.g), b(c.color.b), b(c.color.a));
                if (c.clip.enabled) {
                    SDL_Rect rc{c.clip.x, c.clip.y, c.clip.w, c.clip.h};
                    SDL_RenderFillRect(r, &rc);
                } else {
                    SDL_RenderFillRect(r, nullptr);
                }
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                break;
            }
            case DrawCommand::Geometry:
                Geometry(l, c);
                break;
            case DrawCommand::Text:
                Text(c);
                break;
            case DrawCommand::MaskReset:
                maskShapes.clear();
                coverageReady = false;
                break;
            case DrawCommand::MaskShape:
                maskShapes.push_back(&c);
                break;
            case DrawCommand::MaskedBegin:
                if (!EnsureLayer(l.width, l.height)) break;
                if (!coverageReady) BuildCoverage(l);
                ClearTarget(layer);
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
                inGroup = true;
                mode = c.maskMode;
                break;
            case DrawCommand::MaskedEnd:
                if (inGroup) Composite(l, mode);
                inGroup = false;
                break;
        }
    }
};

SdlRenderBackend::SdlRenderBackend() : impl_(std::make_unique<Impl>()) {}
SdlRenderBackend::~SdlRenderBackend() = default;

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::CreateOffscreen(int w, int h) {
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    b->impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32,
                                                       SDL_PIXELFORMAT_ARGB8888);
    if (b->impl_->surface) b->impl_->r = SDL_CreateSoftwareRenderer(b->impl_->surface);
    if (!b->impl_->r) {
        Debug::LogError(std::string("SDL renderer: cannot make an off-screen target: ") +
                        SDL_GetError());
        return nullptr;
    }
    b->impl_->ownsRenderer = true;
    SDL_SetRenderDrawBlendMode(b->impl_->r, SDL_BLENDMODE_BLEND);
    return b;
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::ForRenderer(SDL_Renderer* renderer) {
    if (!renderer) return nullptr;
    std::unique_ptr<SdlRenderBackend> b(new SdlRenderBackend());
    b->impl_->r = renderer;
    b->impl_->keepFrame = SDL_RenderTargetSupported(renderer) == SDL_TRUE;
    SDL_RendererInfo info{};
    b->impl_->surfaceKeeps = SDL_GetRendererInfo(renderer, &info) == 0 && info.name &&
                             std::strcmp(info.name, "software") == 0;
    if (SDL_Window* w = SDL_RenderGetWindow(renderer)) {
        const uint32_t format = SDL_GetWindowPixelFormat(w);
        // A format with an alpha channel, or none SDL can name, draws as ARGB.
        if (format != SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_ALPHA(format) &&
            SDL_BYTESPERPIXEL(format) == 4)
            b->impl_->frameFormat = format;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return b;
}

void SdlRenderBackend::OutputSize(int& w, int& h) const {
    w = h = 0;
    if (impl_->surface) {
        w = impl_->surface->w;
        h = impl_->surface->h;
    } else if (impl_->r) {
        SDL_GetRendererOutputSize(impl_->r, &w, &h);
    }
}

void SdlRenderBackend::Render(const DrawList& list) {
    if (!impl_->r) return;
    if (impl_->keepFrame && list.width > 0 && list.height > 0)
        impl_->DrawWindow(list);
    else
        impl_->Draw(list, nullptr);
    if (!impl_->surface) SDL_RenderPresent(impl_->r);
}

bool SdlRenderBackend::RenderToPixels(const DrawList& list, Texture2D& out) {
    Impl& m = *impl_;
    if (!m.r || list.width <= 0 || list.height <= 0) return false;
    SDL_Texture* tgt = nullptr;
    if (!m.surface) {
        if (!m.captureTarget || m.captureW != list.width || m.captureH != list.height) {
            if (m.captureTarget) SDL_DestroyTexture(m.captureTarget);
            m.captureTarget = SDL_CreateTexture(m.r, SDL_PIXELFORMAT_RGBA32,
                                                SDL_TEXTUREACCESS_TARGET, list.width, list.height);
            m.captureW = list.width;
            m.captureH = list.height;
        }
        if (!m.captureTarget) return false;
        tgt = m.captureTarget;
    }
    m.Draw(list, tgt);
    out.Resize(list.width, list.height);
    SDL_SetRenderTarget(m.r, tgt);
    bool ok = SDL_RenderReadPixels(m.r, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels(),
                                   list.width * 4) == 0;
    SDL_SetRenderTarget(m.r, nullptr);
    out.MarkChanged();
    if (!ok) Debug::LogError(std::string("SDL renderer: cannot read the frame: ") + SDL_GetError());
    return ok;
}

bool SdlRenderBackend::presents() const {
    return impl_->r && !impl_->surface && !impl_->hidden;
}

void SdlRenderBackend::SetHidden(bool hidden) {
    impl_->hidden = hidden;
}

void SdlRenderBackend::InvalidateFrame() {
    impl_->frameValid = false;
}

void SdlRenderBackend::ShowWhole() {
    impl_->showWhole = true;
}

void SdlRenderBackend::SetFrameCaching(bool on) {
    impl_->frameCaching = on;
}

int64_t SdlRenderBackend::redrawnPixels() const {
    return impl_->redrawn;
}

size_t SdlRenderBackend::cachedTextures() const {
    return impl_->textures.size() + impl_->texts.size() + impl_->scaled.size();
}

}  // namespace engine::sdl
