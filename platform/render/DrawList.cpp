#include "platform/render/DrawList.h"

#include <algorithm>

namespace engine {
namespace {
uint8_t B(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
}
}  // namespace

void DrawList::Reset(int w, int h) {
    width = w;
    height = h;
    vertices.clear();
    indices.clear();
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
    if (color.a <= 0 && kind == DrawCommand::Geometry) return;
    uint32_t base = static_cast<uint32_t>(vertices.size());
    uint8_t r = B(color.r), g = B(color.g), b = B(color.b), a = B(color.a);
    for (int i = 0; i < 4; ++i)
        vertices.push_back({pos[i].x, pos[i].y, r, g, b, a, uv[i].x, uv[i].y});
    static constexpr int order[6] = {0, 1, 2, 0, 2, 3};
    bool merge = !commands.empty() && commands.back().kind == kind &&
                 commands.back().texture == tex && commands.back().clip == clip &&
                 kind == DrawCommand::Geometry &&
                 commands.back().first + commands.back().count == indices.size();
    if (!merge) {
        DrawCommand cmd;
        cmd.kind = kind;
        cmd.texture = tex;
        cmd.clip = clip;
        cmd.first = static_cast<uint32_t>(indices.size());
        commands.push_back(std::move(cmd));
    }
    for (int o : order) indices.push_back(static_cast<int>(base) + o);
    commands.back().count += 6;
}

void DrawList::AddFan(const TexturePtr& tex, const Vector2* pos, const Vector2* uv, int n,
                      Color color, const ClipRect& clip) {
    if (n < 3 || color.a <= 0) return;
    uint32_t base = static_cast<uint32_t>(vertices.size());
    uint8_t r = B(color.r), g = B(color.g), b = B(color.b), a = B(color.a);
    for (int i = 0; i < n; ++i)
        vertices.push_back({pos[i].x, pos[i].y, r, g, b, a, uv[i].x, uv[i].y});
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
    for (int i = 1; i + 1 < n; ++i) {
        indices.push_back(static_cast<int>(base));
        indices.push_back(static_cast<int>(base) + i);
        indices.push_back(static_cast<int>(base) + i + 1);
    }
    commands.back().count += static_cast<uint32_t>((n - 2) * 3);
}

void DrawList::AddText(std::string_view text, std::string_view fontFile, int pixelSize, Color color,
                       float x, float y, bool bold, bool italic, const ClipRect& clip) {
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
    DrawCommand cmd;
    cmd.kind = kind;
    cmd.maskMode = mode;
    commands.push_back(std::move(cmd));
}

}  // namespace engine
