/*
 * Collects a frame's drawing into shared vertex and index buffers plus an ordered list of
 * commands. Reset starts a frame; each Add call then appends, and the order of calls is the order
 * of drawing. Geometry joins the last command when texture, clip and index range allow it, so a
 * text, clear or marker in between ends the run and the painter's order holds. Strings of old text
 * commands are recycled through a spare list.
 */
#include "platform/render/DrawList.h"

#include <algorithm>

namespace engine {
namespace {
uint8_t B(float v) {
    // Adding 0.5 rounds to nearest, as the cast cuts off the fraction: 0.5 gives 127.5 + 0.5 =
    // 128.
    return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}
}  // namespace

void DrawList::Reset(int w, int h) {
    width = w;
    height = h;
    vertices.clear();
    indices.clear();
    // The strings must be taken before commands.clear() destroys them. Clearing the vectors keeps
    // their capacity for the next frame.
    for (DrawCommand& c : commands)
        if (c.kind == DrawCommand::Text) {
            spareStrings_.push_back(std::move(c.text));
            spareStrings_.push_back(std::move(c.fontFile));
        }
    commands.clear();
}

std::string DrawList::TakeString(std::string_view s) {
    std::string out;
    if (!spareStrings_.empty()) {
        out = std::move(spareStrings_.back());
        spareStrings_.pop_back();
    }
    // A spare may still hold old text; assign replaces it and can reuse its room.
    out.assign(s);
    return out;
}

void DrawList::AddClear(Color c, ClipRect clip) {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Clear;
    cmd.color = c;
    cmd.clip = clip;
    commands.push_back(std::move(cmd));
}

void DrawList::AddQuad(const TexturePtr& tex, const Vector2 pos[4], const Vector2 uv[4],
                       Color color, const ClipRect& clip, DrawCommand::Kind kind) {
    // Only plain geometry is dropped when fully transparent; a mask shape is added whatever its
    // colour's alpha.
    if (color.a <= 0 && kind == DrawCommand::Geometry) return;
    const int base = static_cast<int>(vertices.size());
    // Runs of quads share a colour (the nine pieces of a sliced image, the tiles of a sprite).
    if (!(color == lastColor_)) {
        lastColor_ = color;
        lastBytes_[0] = B(color.r), lastBytes_[1] = B(color.g), lastBytes_[2] = B(color.b),
        lastBytes_[3] = B(color.a);
    }
    const uint8_t r = lastBytes_[0], g = lastBytes_[1], b = lastBytes_[2], a = lastBytes_[3];
    // One append per buffer, not one per element: hundreds of quads a frame come through here.
    const DrawVertex quad[4] = {{pos[0].x, pos[0].y, r, g, b, a, uv[0].x, uv[0].y},
                                {pos[1].x, pos[1].y, r, g, b, a, uv[1].x, uv[1].y},
                                {pos[2].x, pos[2].y, r, g, b, a, uv[2].x, uv[2].y},
                                {pos[3].x, pos[3].y, r, g, b, a, uv[3].x, uv[3].y}};
    vertices.insert(vertices.end(), quad, quad + 4);
    const uint32_t first = static_cast<uint32_t>(indices.size());
    // Two triangles share the diagonal from corner 0 to corner 2, so the corners must go round the
    // quad, not zigzag. With base 8 the indices are 8, 9, 10 and 8, 10, 11.
    const int order[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices.insert(indices.end(), order, order + 6);
    // A command covers one unbroken index range, so the last one can grow only if it ends where
    // this quad begins. Mask shapes are not merged; each keeps its own command.
    if (kind == DrawCommand::Geometry && !commands.empty()) {
        DrawCommand& last = commands.back();
        if (last.kind == kind && last.texture.get() == tex.get() && last.clip == clip &&
            last.first + last.count == first) {
            last.count += 6;
            return;
        }
    }
    DrawCommand& cmd = commands.emplace_back();
    cmd.kind = kind;
    cmd.texture = tex;
    cmd.clip = clip;
    cmd.first = first;
    cmd.count = 6;
}

void DrawList::AddFan(const TexturePtr& tex, const Vector2* pos, const Vector2* uv, int n,
                      Color color, const ClipRect& clip) {
    if (n < 3 || color.a <= 0) return;
    uint32_t base = static_cast<uint32_t>(vertices.size());
    uint8_t r = B(color.r), g = B(color.g), b = B(color.b), a = B(color.a);
    for (int i = 0; i < n; ++i)
        vertices.push_back({pos[i].x, pos[i].y, r, g, b, a, uv[i].x, uv[i].y});
    // Decided before the indices are appended, because the test and `first` both need the buffer's
    // size from before this fan.
    bool merge = !commands.empty() && commands.back().kind == DrawCommand::Geometry &&
                 commands.back().texture == tex && commands.back().clip == clip &&
                 commands.back().first + commands.back().count == indices.size();
    if (!merge) {
        DrawCommand cmd;
        cmd.kind = DrawCommand::Geometry;
        cmd.texture = tex;
        cmd.clip = clip;
        cmd.first = static_cast<uint32_t>(indices.size());
        commands.push_back(std::move(cmd));
    }
    // Every triangle starts at point 0: n = 5 gives 0-1-2, 0-2-3 and 0-3-4, which is (5 - 2) * 3 =
    // 9 indices.
    for (int i = 1; i + 1 < n; ++i) {
        indices.push_back(static_cast<int>(base));
        indices.push_back(static_cast<int>(base) + i);
        indices.push_back(static_cast<int>(base) + i + 1);
    }
    // A new command starts with count 0, so adding works for both the merged and the new case.
    commands.back().count += static_cast<uint32_t>((n - 2) * 3);
}

void DrawList::AddText(std::string_view text, std::string_view fontFile, int pixelSize, Color color,
                       float x, float y, bool bold, bool italic, const ClipRect& clip) {
    // Returning here, before TakeString, leaves the spare strings for texts that are drawn.
    if (text.empty() || color.a <= 0 || pixelSize <= 0) return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Text;
    cmd.text = TakeString(text);
    cmd.fontFile = TakeString(fontFile);
    cmd.pixelSize = pixelSize;
    cmd.color = color;
    cmd.x = x;
    cmd.y = y;
    cmd.bold = bold;
    cmd.italic = italic;
    cmd.clip = clip;
    commands.push_back(std::move(cmd));
}

void DrawList::AddMarker(DrawCommand::Kind kind, MaskMode mode) {
    // Being a command of its own, a marker also keeps geometry after it from merging with geometry
    // before it, so a mask group's bounds hold.
    DrawCommand cmd;
    cmd.kind = kind;
    cmd.maskMode = mode;
    commands.push_back(std::move(cmd));
}

}  // namespace engine
