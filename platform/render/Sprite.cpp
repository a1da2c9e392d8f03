/*
 * Finds sprites by resource path, reads their size and description at once and leaves decoding the
 * pixels for later where it can. Each answer, found or not, is cached by path until the resources
 * unload. While a scene is being read, sprites that need pixels are queued, and the end of the
 * outermost read decodes them together on several threads. A sprite without a PNG can be drawn
 * from a placeholder description instead.
 */
#include "platform/render/Sprite.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/JsonNumber.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/ImageCodec.h"

namespace engine {

namespace {
// The size in a PNG's header (its first chunk, IHDR), without decoding the picture.
bool PngSize(const std::string& file, int& width, int& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 24 bytes cover the 8-byte signature, the chunk length, the chunk type at 12, the width
    // at 16 and the height at 20.
    unsigned char h[24];
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    const bool read = std::fread(h, 1, sizeof h, f) == sizeof h;
    std::fclose(f);
    if (!read || std::memcmp(h, kSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0)
        return false;
    // PNG numbers store the highest byte first: 00 00 02 80 is 2 * 256 + 128 = 640.
    auto be32 = [](const unsigned char* p) {
        return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
    };
    const uint32_t w = be32(h + 16), hh = be32(h + 20);
    // The format's own limit is 2^31 - 1; anything near it is no picture this game draws.
    if (w == 0 || hh == 0 || w > 16384 || hh > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(hh);
    return true;
}
}  // namespace

void Sprite::Decode() const {
    // Sprites built from a texture or a placeholder have no file and already hold their picture.
    if (imageFile_.empty()) return;
    std::shared_ptr<Texture2D> tex = ImageCodec::Decode(imageFile_);
    // The rect was clamped to the size read from the header, so a picture of another size would
    // not fit it and is refused.
    if (tex && (tex->width() != width_ || tex->height() != height_)) {
        Debug::LogError("Sprite: '" + path_ + "' changed size since it was read");
        tex = nullptr;
    }
    // The sprite is in use already: a clear picture of its size rather than none.
    texture_ = tex ? std::move(tex) : std::make_shared<Texture2D>(width_, height_);
}

struct SpriteLoader {
    // Negative results are cached too: probing frames and missing art must stay cheap.
    std::unordered_map<std::string, SpritePtr> cache;
    bool hooked = false;

    static SpriteLoader& Get() {
        static SpriteLoader l;
        if (!l.hooked) {
            l.hooked = true;
            Resources::AddUnloadHook(&Sprite::UnloadAll);
        }
        return l;
    }

    static std::string NameOf(const std::string& path) {
        auto p = path.find_last_of('/');
        return p == std::string::npos ? path : path.substr(p + 1);
    }

    static TexturePtr MakePlaceholder(const SpritePlaceholder& ph) {
        // At least one pixel each way, as the shape tests below divide by half the size.
        int w = std::max(1, static_cast<int>(std::lround(ph.size.x)));
        int h = std::max(1, static_cast<int>(std::lround(ph.size.y)));
        auto t = std::make_shared<Texture2D>(w, h);
        float cx = w / 2.f, cy = h / 2.f;
        float radius = std::min(w, h) * 0.2f;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Tested at the pixel's centre, which keeps the shapes symmetric.
                float px = x + 0.5f, py = y + 0.5f;
                bool in = true;
                switch (ph.shape) {
                    case PlaceholderShape::Rect:
                        break;
                    case PlaceholderShape::Circle: {
                        // Distances are scaled by each half side, so a circle in a placeholder
                        // that is not square becomes an ellipse.
                        float dx = (px - cx) / cx, dy = (py - cy) / cy;
                        in = dx * dx + dy * dy <= 1;
                        break;
                    }
                    case PlaceholderShape::Diamond:
                        in = std::fabs(px - cx) / cx + std::fabs(py - cy) / cy <= 1;
                        break;
                    case PlaceholderShape::RoundRect: {
                        // How far the point lies beyond the inner box, zero along the straight
                        // edges, so only corners are rounded. At 100 x 50 the radius is 10: pixel
                        // (95, 0) gives 5.5 and 9.5, whose squares sum to 120.5, above 100, so it
                        // is outside.
                        float qx = std::max(0.f, std::fabs(px - cx) - (cx - radius));
                        float qy = std::max(0.f, std::fabs(py - cy) - (cy - radius));
                        in = qx * qx + qy * qy <= radius * radius;
                        break;
                    }
                }
                if (!in) continue;
                // A darker rim keeps neighbouring placeholders of one colour apart.
                bool rim = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
                if (ph.shape != PlaceholderShape::Rect) rim = false;
                Color c = ph.color;
                if (rim) c = {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, c.a};
                t->SetPixel(x, y, c);
            }
        return t;
    }

    static SpritePtr Read(const std::string& path, bool log) {
        std::string png = Resources::FindFile(path, {".png"});
        std::string meta = Resources::FindFile(path, {".json"});
        const nlohmann::json* j = nullptr;
        if (!meta.empty()) {
            j = Resources::LoadJson(path);
            // A description that is not an object is ignored, and a PNG beside it still loads with
            // default settings.
            if (j && !j->is_object()) j = nullptr;
        }
        bool placeholder = j && j->contains("placeholder");
        // A description alone is a sprite only if it has a placeholder; when a PNG exists, the
        // placeholder is not used.
        if (png.empty() && !placeholder) {
            if (log) Debug::LogWarning("Sprite: no sprite at '" + path + "'");
            return nullptr;
        }
        auto s = std::make_shared<Sprite>();
        s->path_ = path;
        s->name_ = NameOf(path);
        try {
            int tw = 0, th = 0;
            if (!png.empty()) {
                if (PngSize(png, tw, th)) {
                    // Only the file name is kept, and the texture stays null until the picture is
                    // decoded.
                    s->imageFile_ = png;
                } else {
                    // Not a PNG header we can read: decoded now, so a bad file is no sprite.
                    auto tex = ImageCodec::Decode(png);
                    if (!tex) return nullptr;
                    s->texture_ = tex;
                    tw = tex->width();
                    th = tex->height();
                }
            } else {
                SpritePlaceholder ph;
                const auto& p = (*j)["placeholder"];
                if (p.contains("size")) ph.size = p["size"].get<Vector2>();
                if (p.contains("color")) ph.color = p["color"].get<Color>();
                if (p.contains("label")) ph.label = p["label"].get<std::string>();
                if (p.contains("shape")) {
                    std::string sh = p["shape"].get<std::string>();
                    ph.shape = sh == "circle"      ? PlaceholderShape::Circle
                               : sh == "diamond"   ? PlaceholderShape::Diamond
                               : sh == "roundrect" ? PlaceholderShape::RoundRect
                                                   : PlaceholderShape::Rect;
                }
                s->texture_ = MakePlaceholder(ph);
                s->placeholder_ = ph;
                tw = s->texture_->width();
                th = s->texture_->height();
            }
            s->width_ = tw;
            s->height_ = th;
            // The whole picture by default; the description may narrow it below.
            s->rect_ = {0, 0, static_cast<float>(tw), static_cast<float>(th)};
            if (j) {
                if (j->contains("rect")) s->rect_ = (*j)["rect"].get<Rect>();
                if (j->contains("pivot")) s->pivot_ = (*j)["pivot"].get<Vector2>();
                if (j->contains("pixelsPerUnit"))
                    s->pixelsPerUnit_ = JsonToFloat((*j)["pixelsPerUnit"]);
                if (j->contains("border")) {
                    const auto& b = (*j)["border"];
                    if (b.is_array() && b.size() == 4)
                        s->border_ = {JsonToFloat(b[0]), JsonToFloat(b[1]), JsonToFloat(b[2]),
                                      JsonToFloat(b[3])};
                }
            }
        } catch (const std::exception& e) {
            Debug::LogError("Sprite: bad description of '" + path + "': " + e.what());
            return nullptr;
        }
        if (s->pixelsPerUnit_ <= 0) s->pixelsPerUnit_ = 100;
        // Keep the rect inside the texture.
        float tw = static_cast<float>(s->width_), th = static_cast<float>(s->height_);
        // The corner is clamped first because the room left depends on it: in a picture 64 wide, x
        // 50 with width 30 ends up with width 14.
        s->rect_.x = std::clamp(s->rect_.x, 0.f, tw);
        s->rect_.y = std::clamp(s->rect_.y, 0.f, th);
        s->rect_.width = std::clamp(s->rect_.width, 0.f, tw - s->rect_.x);
        s->rect_.height = std::clamp(s->rect_.height, 0.f, th - s->rect_.y);
        return s;
    }

    SpritePtr Find(const std::string& path, bool log) {
        auto it = cache.find(path);
        if (it != cache.end()) return it->second;
        SpritePtr s = Read(path, log);
        // A null is stored as well. A path first probed without logging therefore stays silent
        // when Load asks for it later.
        cache.emplace(path, s);
        return s;
    }
};

SpritePtr Sprite::Load(const std::string& path) {
    if (path.empty()) return nullptr;
    return SpriteLoader::Get().Find(path, true);
}

bool Sprite::Exists(const std::string& path) {
    if (path.empty()) return false;
    auto& l = SpriteLoader::Get();
    // An earlier answer settles it, including a cached failure.
    if (auto it = l.cache.find(path); it != l.cache.end()) return it->second != nullptr;
    // A PNG is enough without opening it; only when there is none is the description read in
    // search of a placeholder.
    return !Resources::FindFile(path, {".png"}).empty() || l.Find(path, false) != nullptr;
}

std::vector<SpritePtr> Sprite::LoadFrames(const std::string& path) {
    std::vector<SpritePtr> out;
    // Tries "_00" to "_09" and stops at the first gap, so frames 00, 01 and 03 give two sprites.
    for (int i = 0; i < 10; ++i) {
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "_%02d", i);
        SpritePtr s = SpriteLoader::Get().Find(path + suffix, false);
        if (!s) break;
        out.push_back(std::move(s));
    }
    return out;
}

SpritePtr Sprite::Create(TexturePtr texture, Rect rect, Vector2 normalizedPivot,
                         float pixelsPerUnit) {
    if (!texture) return nullptr;
    auto s = std::make_shared<Sprite>();
    // The size is read before the texture is moved into the sprite.
    s->width_ = texture->width();
    s->height_ = texture->height();
    s->texture_ = std::move(texture);
    // Taken as given, without the clamping that Read does, so the caller must keep it inside the
    // texture.
    s->rect_ = rect;
    s->pivot_ = normalizedPivot;
    s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return s;
}

void Sprite::UnloadAll() {
    // Drops only the cache's references: a sprite still held elsewhere lives on, and the next Load
    // of its path makes a new one.
    SpriteLoader::Get().cache.clear();
}

Rect Sprite::bounds() const {
    Vector2 sz = size();
    // Measured from the pivot: size 2 x 1 with pivot (0.5, 0.5) gives x -1, y -0.5.
    return {-pivot_.x * sz.x, -pivot_.y * sz.y, sz.x, sz.y};
}

namespace {
// The pictures of a scene being read, decoded together when the read ends: a title's hundreds
// of unit frames take a fraction of the time on several threads. Main thread only.
struct SceneDecodes {
    // Counts nested scene reads; sprites are queued while it is above zero.
    int open = 0;
    // Shared pointers, so a queued sprite survives until the batch even if its field is dropped.
    std::vector<SpritePtr> pending;
};
SceneDecodes& Decodes() {
    static SceneDecodes d;
    return d;
}
// The cores this process may run on (a run pinned to one decodes on one thread).
size_t CoresToUse() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<size_t>(CPU_COUNT(&set));
    // This may be 0 when the count is unknown; End then starts no helper and decodes on the
    // calling thread.
    return std::thread::hardware_concurrency();
}
}  // namespace

void Sprite::DecodeSoon(const SpritePtr& s) {
    if (Decodes().open > 0) {
        // One sprite may be queued many times, since its texture stays null until the batch runs;
        // End removes the repeats.
        if (!s->texture_) Decodes().pending.push_back(s);
        return;
    }
    s->texture();
}

struct SpriteDecodeBatch {
    static void Begin() { ++Decodes().open; }
    static void End() noexcept {
        SceneDecodes& d = Decodes();
        // An End without a Begin does nothing, and an inner End only lowers the count, leaving the
        // work to the outermost one.
        if (d.open == 0 || --d.open > 0) return;
        std::vector<SpritePtr> all;
        all.swap(d.pending);
        // Sorting puts equal pointers side by side for unique. A sprite left in twice could be
        // decoded by two threads writing the same texture.
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        // Some may have got their picture since they were queued.
        std::erase_if(all, [](const SpritePtr& s) { return s->texture_ != nullptr; });
        // Each sprite is decoded by one thread; nothing reads them until all are done.
        std::atomic<size_t> next{0};
        auto work = [&] {
            // The atomic counter hands each index to one thread, and a thread stops once its index
            // passes the end, so slow pictures do not hold up the others.
            for (size_t i; (i = next.fetch_add(1)) < all.size();) all[i]->Decode();
        };
        std::vector<std::thread> helpers;
        // At most 8 threads and at least 16 sprites for each: 100 sprites on 12 cores give 6,
        // meaning 5 helpers and this thread. Below 32 sprites no helper starts.
        const size_t want = std::min<size_t>({CoresToUse(), 8, all.size() / 16});
        try {
            for (size_t k = 1; k < want; ++k) helpers.emplace_back(work);
        } catch (...) {
            // No thread to be had: this one decodes the rest.
        }
        work();
        // The helpers use this function's locals by reference, so they must finish before it
        // returns.
        for (std::thread& t : helpers) t.join();
    }
};

namespace {
// Evaluated during static initialisation for its side effect: it connects the batch to the start
// and end of scene reads.
[[maybe_unused]] const bool kSceneReadHooked = [] {
    SceneReadHooks::begin = &SpriteDecodeBatch::Begin;
    SceneReadHooks::end = &SpriteDecodeBatch::End;
    return true;
}();
}  // namespace

void FieldTraits<SpritePtr>::Read(SpritePtr& v, const nlohmann::json& j, ReadContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return;
    }
    std::string path = j.get<std::string>();
    v = Sprite::Load(path);
    if (!v) ctx.Error("no sprite at '" + path + "'");
    // Outside a scene read the pixels are left undecoded; Copy asks for them once the field goes
    // into a scene.
    if (v && ctx.scene) Sprite::DecodeSoon(v);
}

void FieldTraits<SpritePtr>::Copy(SpritePtr& dst, const SpritePtr& src, CopyContext& ctx) {
    // Both fields share one sprite, so its picture is decoded once however many copies are made.
    dst = src;
    if (dst && ctx.intoScene) Sprite::DecodeSoon(dst);
}

}  // namespace engine
