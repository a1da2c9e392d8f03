/// One frame's drawing as data: coloured, textured triangles and text runs in output pixels
/// (origin top-left, y down), in painter's order, with clip rectangles and sprite-mask groups.
/// The presentation system fills it; a RenderBackend (SDL) draws it. Kept between frames so
/// its buffers are reused.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Transform.h"  // Affine2D
#include "platform/render/Texture2D.h"

namespace engine {

/// Same layout as SDL_Vertex, so the backend hands the buffer over as it is.
struct DrawVertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;  // pixels, top-left origin
    bool enabled = false;
    bool operator==(const ClipRect&) const = default;
};

enum class MaskMode { Inside = 1, Outside = 2 };

struct DrawCommand {
    enum Kind : uint8_t {
        Clear,        // fill `clip` (or everything) with `color`
        Geometry,     // indices [first, first + count) textured by `texture` (null: plain)
        Text,         // `text` at (x, y) top-left, `fontFile` at `pixelSize`, `color`
        MaskShape,    // geometry adding to this camera's mask coverage (alpha > cutoff)
        MaskedBegin,  // following commands draw inside (or outside) the coverage...
        MaskedEnd,    // ...until here
        MaskReset,    // coverage emptied (start of a camera)
    } kind = Geometry;
    ClipRect clip;
    TexturePtr texture;
    uint32_t first = 0, count = 0;
    Color color;
    MaskMode maskMode = MaskMode::Inside;
    float alphaCutoff = 0;
    // Text.
    std::string text;
    std::string fontFile;
    int pixelSize = 0;
    bool bold = false, italic = false;
    float x = 0, y = 0;
};

class DrawList {
public:
    int width = 0, height = 0;
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    std::vector<DrawCommand> commands;

    void Reset(int w, int h);
    void AddClear(Color c, ClipRect clip = {});
    /// A quad by its corners (any order around) and texture coordinates; merged into the last
    /// command when texture and clip match.
    void AddQuad(const TexturePtr& tex, const Vector2 pos[4], const Vector2 uv[4], Color color,
                 const ClipRect& clip, DrawCommand::Kind kind = DrawCommand::Geometry);
    /// A triangle fan around pos[0] (radial fills).
    void AddFan(const TexturePtr& tex, const Vector2* pos, const Vector2* uv, int n, Color color,
                const ClipRect& clip);
    void AddText(std::string_view text, std::string_view fontFile, int pixelSize, Color color,
                 float x, float y, bool bold, bool italic, const ClipRect& clip);
    void AddMarker(DrawCommand::Kind kind, MaskMode mode = MaskMode::Inside);

private:
    /// A string with room kept from an earlier frame's text, holding `s`.
    std::string TakeString(std::string_view s);
    /// The strings of the last frame's texts, emptied with their room kept, so a frame of
    /// texts copies into old buffers instead of allocating.
    std::vector<std::string> spareStrings_;
    // The colour of the last quad and its bytes. NaN never compares equal, so it never
    // stands in for one.
    Color lastColor_{0, 0, 0, 0};
    uint8_t lastBytes_[4] = {0, 0, 0, 0};
};

/// What a UI graphic draws with: its local-to-pixel map, the inherited alpha and clip.
struct DrawContext {
    DrawList* list = nullptr;
    Affine2D toPixels;  // element-local UI units -> output pixels (y down)
    float alpha = 1;
    Color tint = Color::white();  // state tint (buttons)
    ClipRect clip;
    /// Clip of an inverted-mask image: the enclosing mask's rect it must stay out of.
    ClipRect exclude;
    float pixelsPerUnit = 1;  // output pixels per UI unit (text sizes)
};

}  // namespace engine
