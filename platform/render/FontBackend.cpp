#include "platform/render/FontBackend.h"

#include <filesystem>

#include "platform/core/Resources.h"

namespace engine {
namespace {
FontBackend* g_font = nullptr;
int CodePoints(std::string_view s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

FontBackend* FontBackend::current() {
    return g_font;
}
void FontBackend::SetCurrent(FontBackend* b) {
    g_font = b;
}

std::string FontBackend::ResolveFile(const std::string& fontPath) {
    if (!fontPath.empty()) {
        std::string f = Resources::FindFile(fontPath, {".ttf", ".otf"});
        if (!f.empty()) return f;
    }
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

float FontBackend::MeasureText(const std::string& file, int px, std::string_view s, bool bold) {
    if (s.empty()) return 0;
    if (g_font) return g_font->Measure(file, px, s, bold);
    return 0.55f * static_cast<float>(px) * static_cast<float>(CodePoints(s));
}

float FontBackend::LineHeightOf(const std::string& file, int px) {
    if (g_font) return g_font->LineHeight(file, px);
    return 1.17f * static_cast<float>(px);
}

}  // namespace engine
