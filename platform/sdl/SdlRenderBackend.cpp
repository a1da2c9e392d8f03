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

    // The start of a window's frame that stays the same from frame to frame (the ground, the
    // buildings below the first moving sprite) is drawn once into `still` and copied from there
    // while it stays the same: a software renderer pays per sprite, a copy costs one.
    bool keepStill = false;
    SDL_Texture* still = nullptr;
    int stillW = 0, stillH = 0;
    size_t stillLen = 0;                       // commands held in `still`
    std::vector<uint64_t> hashes, lastHashes;  // of this frame's and the last frame's commands
    std::vector<uint64_t> stillHashes;

    // A window's sprites drawn at another size than their pixels: SDL's software renderer
    // scales and blends pixel by pixel, many times slower than an unscaled blend. A copy at the
    // drawn size, made once the same size has been drawn on two frames, is blended in its
    // place. Copies not drawn for a while are dropped. Pictures (RenderToPixels) draw as before.
    bool prescale = false;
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
        for (SDL_Texture* t : {layer, composed, maskTarget, captureTarget, still})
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
        if (c.enabled) {
            SDL_Rect rc{c.x, c.y, std::max(0, c.w), std::max(0, c.h)};
            SDL_RenderSetClipRect(r, &rc);
        } else {
            SDL_RenderSetClipRect(r, nullptr);
        }
    }

    // Copies an axis-aligned, evenly coloured quad as a rectangle: much cheaper than triangles
    // in SDL's software renderer. False when the quad is not such a rectangle.
    // `src` of `t` at `dw` x `dh` tinted by `v`'s colour, or null while it is drawn so for the
    // first frame.
    SDL_Texture* ScaledCopy(SDL_Texture* t, const SDL_Rect& src, int dw, int dh,
                            const DrawVertex& v, const ClipRect& clip) {
        const uint32_t rgba = uint32_t{v.r} << 24 | uint32_t{v.g} << 16 | uint32_t{v.b} << 8 | v.a;
        Scaled& e = scaled[ScaledKey{t, src.x, src.y, src.w, src.h, dw, dh, rgba}];
        if (e.lastUsed == 0) e.firstSeen = frame;
        e.lastUsed = frame;
        if (e.t || e.firstSeen == frame) return e.t;
        e.t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, dw, dh);
        if (!e.t) return nullptr;
        SDL_SetRenderTarget(r, e.t);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(t, v.r, v.g, v.b);
        SDL_SetTextureAlphaMod(t, v.a);
        SDL_RenderCopy(r, t, &src, nullptr);
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureBlendMode(e.t, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(r, target);
        SetClip(clip);
        return e.t;
    }

    bool CopyRect(SDL_Texture* t, const DrawVertex* v, const ClipRect& clip) {
        const DrawVertex &a = v[0], &b = v[1], &c = v[2], &d = v[3];
        if (a.y != b.y || c.y != d.y || a.x != d.x || b.x != c.x) return false;
        if (a.v != b.v || c.v != d.v || a.u != d.u || b.u != c.u) return false;
        for (const DrawVertex* p : {&b, &c, &d})
            if (p->r != a.r || p->g != a.g || p->b != a.b || p->a != a.a) return false;
        // Edges snap to whole pixels the same way on both sides, so quads that share an edge
        // (nine-sliced images, tiles) meet without a seam.
        float x0 = std::round(std::min(a.x, b.x)), x1 = std::round(std::max(a.x, b.x));
        float y0 = std::round(std::min(a.y, d.y)), y1 = std::round(std::max(a.y, d.y));
        SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        if (dst.w <= 0 || dst.h <= 0) return true;
        if (!t) {
            SDL_SetRenderDrawColor(r, a.r, a.g, a.b, a.a);
            SDL_RenderFillRectF(r, &dst);
            return true;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
        float u0 = std::min(a.u, b.u), u1 = std::max(a.u, b.u), v0 = std::min(a.v, d.v),
              v1 = std::max(a.v, d.v);
        SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                     static_cast<int>(std::lround((u1 - u0) * tw)),
                     static_cast<int>(std::lround((v1 - v0) * th))};
        if (src.w <= 0 || src.h <= 0) return true;
        int flip = SDL_FLIP_NONE;
        if ((b.x - a.x) * (b.u - a.u) < 0) flip |= SDL_FLIP_HORIZONTAL;
        if ((d.y - a.y) * (d.v - a.v) < 0) flip |= SDL_FLIP_VERTICAL;
        // A runaway size (past what an int holds, or not a number) is drawn but never copied.
        const bool copyable = dst.w >= 1 && dst.h >= 1 && dst.w <= 65536.f && dst.h <= 65536.f;
        const int dw = copyable ? static_cast<int>(dst.w) : 0;
        const int dh = copyable ? static_cast<int>(dst.h) : 0;
        // Tinted copies too: an untinted blend has the renderer's fast path.
        const bool tinted = a.r != 255 || a.g != 255 || a.b != 255 || a.a != 255;
        DrawVertex tint = a;
        if (prescale && copyable && flip == SDL_FLIP_NONE &&
            (dw != src.w || dh != src.h || tinted) && int64_t{dw} * dh <= 2048 * 2048) {
            if (SDL_Texture* copy = ScaledCopy(t, src, dw, dh, a, clip)) {
                t = copy;
                src = {0, 0, dw, dh};
                tint.r = tint.g = tint.b = tint.a = 255;
            }
        }
        SDL_SetTextureColorMod(t, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(t, tint.a);
        if (flip == SDL_FLIP_NONE)
            SDL_RenderCopyF(r, t, &src,
                            &dst);  // the software renderer's Ex path makes temporary surfaces
        else
            SDL_RenderCopyExF(r, t, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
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
                CopyRect(t, &l.vertices[static_cast<size_t>(b)], c.clip)) {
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

    // What a command draws, as a number: equal numbers, equal pixels (but for a collision).
    static uint64_t Hash(const DrawList& l, const DrawCommand& c) {
        uint64_t h = 1469598103934665603ull;
        auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull + (h >> 29); };
        auto bits = [](float f) {
            uint32_t u;
            std::memcpy(&u, &f, sizeof u);
            return uint64_t{u};
        };
        mix(c.kind);
        mix(uint64_t(uint32_t(c.clip.x)) << 32 | uint32_t(c.clip.y));
        mix(uint64_t(uint32_t(c.clip.w)) << 32 | uint32_t(c.clip.h));
        mix(c.clip.enabled);
        mix(bits(c.color.r) << 32 | bits(c.color.g));
        mix(bits(c.color.b) << 32 | bits(c.color.a));
        if (c.texture) mix(c.texture->id()), mix(c.texture->version());
        if (c.kind == DrawCommand::Geometry) {
            mix(c.count);
            for (uint32_t i = c.first; i < c.first + c.count && i < l.indices.size(); ++i) {
                const int at = l.indices[i];
                if (at < 0 || static_cast<size_t>(at) >= l.vertices.size()) continue;
                const DrawVertex& v = l.vertices[static_cast<size_t>(at)];
                mix(bits(v.x) << 32 | bits(v.y));
                mix(bits(v.u) << 32 | bits(v.v));
                mix(uint64_t(v.r) << 24 | uint64_t(v.g) << 16 | uint64_t(v.b) << 8 | v.a);
            }
        } else if (c.kind == DrawCommand::Text) {
            for (const std::string* str : {&c.text, &c.fontFile}) {
                mix(str->size());
                for (unsigned char ch : *str) mix(ch);
            }
            mix(uint64_t(uint32_t(c.pixelSize)) << 2 | (c.bold ? 2u : 0u) | (c.italic ? 1u : 0u));
            mix(bits(c.x) << 32 | bits(c.y));
        }
        return h;
    }

    static size_t Quads(const DrawList& l, size_t from, size_t to) {
        size_t n = 0;
        for (size_t i = from; i < to; ++i)
            n += l.commands[i].kind == DrawCommand::Text ? 1 : l.commands[i].count / 6;
        return n;
    }

    // The commands at the start of the frame that come from `still` (0: none), redrawn into it
    // when the unchanged start has changed or grown.
    size_t StillStart(const DrawList& l) {
        constexpr size_t kFewestQuads = 16;  // below this, drawing is as cheap as the copy
        // Only a frame that starts by filling the whole output, and only up to its first
        // sprite-mask command (mask groups draw through layers of their own).
        size_t limit = 0;
        if (!l.commands.empty() && l.commands[0].kind == DrawCommand::Clear &&
            !l.commands[0].clip.enabled && l.commands[0].color.a >= 1)
            while (limit < l.commands.size() && (l.commands[limit].kind == DrawCommand::Clear ||
                                                 l.commands[limit].kind == DrawCommand::Geometry ||
                                                 l.commands[limit].kind == DrawCommand::Text))
                ++limit;
        hashes.clear();
        for (size_t i = 0; i < limit; ++i) hashes.push_back(Hash(l, l.commands[i]));
        size_t same = 0;
        while (same < hashes.size() && same < lastHashes.size() && hashes[same] == lastHashes[same])
            ++same;
        lastHashes.swap(hashes);
        const bool held = stillLen > 0 && stillW == l.width && stillH == l.height &&
                          same >= stillLen &&
                          std::equal(stillHashes.begin(), stillHashes.end(), lastHashes.begin());
        if (held && Quads(l, stillLen, same) < kFewestQuads) return stillLen;
        stillLen = 0;
        if (same == 0 || Quads(l, 0, same) < kFewestQuads) return 0;
        if (!still || stillW != l.width || stillH != l.height) {
            if (still) SDL_DestroyTexture(still);
            still = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                      l.width, l.height);
            stillW = l.width;
            stillH = l.height;
            if (!still) {
                keepStill = false;  // no target textures here: draw every frame in full
                return 0;
            }
            SDL_SetTextureBlendMode(still, SDL_BLENDMODE_NONE);
        }
        target = still;
        SDL_SetRenderTarget(r, still);
        Commands(l, 0, same);
        stillLen = same;
        stillHashes.assign(lastHashes.begin(), lastHashes.begin() + static_cast<long>(same));
        return same;
    }

    void Draw(const DrawList& l, SDL_Texture* tgt, bool mayKeep = false) {
        ++frame;
        maskShapes.clear();
        coverageReady = false;
        prescale = mayKeep && keepStill;
        size_t from = mayKeep && keepStill ? StillStart(l) : 0;
        target = tgt;
        SDL_SetRenderTarget(r, target);
        if (from > 0) {
            SDL_RenderSetClipRect(r, nullptr);
            SDL_RenderCopy(r, still, nullptr, nullptr);
        }
        Commands(l, from, l.commands.size());
        SDL_RenderSetClipRect(r, nullptr);
        prescale = false;
        if (frame % 120 == 0) Collect();
    }

    void Commands(const DrawList& l, size_t from, size_t to) {
        bool inGroup = false;
        MaskMode mode = MaskMode::Inside;
        for (size_t ci = from; ci < to; ++ci) {
            const DrawCommand& c = l.commands[ci];
            switch (c.kind) {
                case DrawCommand::Clear: {
                    SetClip(c.clip);
                    auto b = [](float v) {
                        return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
                    };
                    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(r, b(c.color.r), b(c.color.g), b(c.color.b),
                                           b(c.color.a));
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
        if (inGroup) Composite(l, mode);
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
    b->impl_->keepStill = SDL_RenderTargetSupported(renderer) == SDL_TRUE;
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
    impl_->Draw(list, nullptr, true);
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

size_t SdlRenderBackend::stillCommands() const {
    return impl_->stillLen;
}

size_t SdlRenderBackend::cachedTextures() const {
    return impl_->textures.size() + impl_->texts.size() + impl_->scaled.size();
}

}  // namespace engine::sdl
