/// Sprites: a rectangle of a texture with a pivot and a scale (pixels per unit), loaded by
/// resource path ("Graphics/TownResource/FOOD").
///
/// A path resolves to "path.png", optionally with a description "path.json" beside it:
///   { "pivot": [0.5, 0.5], "pixelsPerUnit": 100, "rect": [x, y, w, h], "border": [l, b, r, t] }
/// A path with no PNG but such a JSON holding a "placeholder" draws that placeholder, so the
/// game can be seen and played before its art exists:
///   { "placeholder": { "size": [w, h], "color": "#RRGGBBAA", "shape": "rect|circle|diamond|
///     roundrect", "label": "FOOD" }, "pivot": [0.5, 0], "pixelsPerUnit": 100 }
/// A missing sprite is an empty result and one log line; sprites are cached by path. A PNG is
/// decoded when its texture is first asked for, or when an object holding it is made in a scene:
/// the title reads the templates of every unit and their animation frames, most of which a run
/// never draws.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/Math.h"
#include "platform/render/Texture2D.h"

namespace engine {

enum class PlaceholderShape { Rect, Circle, Diamond, RoundRect };

struct SpritePlaceholder {
    Vector2 size{64, 64};  // pixels
    Color color{1, 0, 1, 1};
    PlaceholderShape shape = PlaceholderShape::Rect;
    std::string label;
};

/// Nine-slice border in pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

class Sprite;
using SpritePtr = std::shared_ptr<const Sprite>;

class Sprite {
public:
    /// The sprite at `path`; nullptr (logged once) when there is neither a PNG nor a placeholder.
    static SpritePtr Load(const std::string& path);
    /// Whether `path` names a sprite, without logging.
    static bool Exists(const std::string& path);
    /// Frames "path_00", "path_01", ... up to "path_09", stopping at the first missing one.
    static std::vector<SpritePtr> LoadFrames(const std::string& path);
    /// A sprite over a whole texture (made at run time: captures, tests).
    static SpritePtr Create(TexturePtr texture, Rect rect, Vector2 normalizedPivot = {0.5f, 0.5f},
                            float pixelsPerUnit = 100);
    /// Forgets cached sprites (renderers keep what they hold).
    static void UnloadAll();

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    /// Decodes the PNG on the first call (main thread); a PNG that no longer decodes gives a
    /// clear texture of its size (logged).
    const TexturePtr& texture() const {
        if (!texture_) Decode();
        return texture_;
    }
    /// Area of the texture in pixels, origin at the texture's bottom-left.
    Rect rect() const { return rect_; }
    /// Pivot in pixels from the rect's bottom-left corner.
    Vector2 pivot() const { return {pivot_.x * rect_.width, pivot_.y * rect_.height}; }
    Vector2 normalizedPivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    /// Nine-slice border in pixels: left, bottom, right, top.
    SpriteBorder border() const { return border_; }
    /// Size in world units.
    Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    /// Local bounds in world units around the pivot.
    Rect bounds() const;
    const std::optional<SpritePlaceholder>& placeholder() const { return placeholder_; }
    /// Decodes the picture now, or with the rest of the scene being read when one is.
    static void DecodeSoon(const SpritePtr& s);

private:
    void Decode() const;

    std::string name_, path_;
    mutable TexturePtr texture_;
    std::string imageFile_;       // the PNG behind texture_, decoded on demand
    int width_ = 0, height_ = 0;  // of the texture
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100;
    SpriteBorder border_;
    std::optional<SpritePlaceholder> placeholder_;
    friend struct SpriteLoader;
    friend struct SpriteDecodeBatch;
};

/// Sprite fields in templates: a resource path, or null for none. A sprite read or copied into
/// a scene has its picture decoded then (a scene file's together, as its read ends), so no frame
/// of the scene decodes one on first draw.
template <>
struct FieldTraits<SpritePtr> {
    static void Read(SpritePtr& v, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(SpritePtr& dst, const SpritePtr& src, CopyContext& ctx);
};

}  // namespace engine
