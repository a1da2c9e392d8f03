/*
 * Forwards text measuring to the installed backend and, when there is none, estimates from the
 * pixel size alone. Font paths are turned into files once and remembered in a map that empties
 * when the resources unload.
 */
#include "platform/render/FontBackend.h"

#include <filesystem>
#include <string>
#include <unordered_map>

#include "platform/core/Resources.h"

namespace engine {
namespace {
FontBackend* g_font = nullptr;
int CodePoints(std::string_view s) {
    int n = 0;
    // UTF-8 continuation bytes look like 10xxxxxx and are skipped, so a letter stored in two bytes
    // counts once.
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

namespace {
// Text resolves its font at every layout and draw: the answers are kept until the resources
// are unloaded (a different folder may answer differently).
std::unordered_map<std::string, std::string>& ResolvedFonts() {
    static std::unordered_map<std::string, std::string> cache;
    // A static initialiser runs once, so the unload hook is registered on the first call only.
    static const bool hooked = (Resources::AddUnloadHook([] { ResolvedFonts().clear(); }), true);
    (void)hooked;
    return cache;
}
}  // namespace

const std::string& FontBackend::ResolveFile(const std::string& fontPath) {
    auto& cache = ResolvedFonts();
    if (auto it = cache.find(fontPath); it != cache.end()) return it->second;
    std::string file;
    if (!fontPath.empty()) file = Resources::FindFile(fontPath, {".ttf", ".otf"});
    if (file.empty()) file = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Adding other entries does not move this string, so the returned reference holds until the
    // unload hook clears the map.
    return cache.emplace(fontPath, std::move(file)).first->second;
}

float FontBackend::MeasureText(const std::string& file, int px, std::string_view s, bool bold) {
    if (s.empty()) return 0;
    if (g_font) return g_font->Measure(file, px, s, bold);
    // Ten characters at 20 pixels give 0.55 * 20 * 10 = 110.
    return 0.55f * static_cast<float>(px) * static_cast<float>(CodePoints(s));
}

float FontBackend::LineHeightOf(const std::string& file, int px) {
    if (g_font) return g_font->LineHeight(file, px);
    return 1.17f * static_cast<float>(px);
}

}  // namespace engine
