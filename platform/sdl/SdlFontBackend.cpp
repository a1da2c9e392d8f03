/*
 * Opens SDL_ttf fonts on demand and measures text with them. Measure and LineHeight go through
 * Get, which starts the library when needed and caches a handle, or null after a failure, for each
 * file, size and style. Without a font, both estimate from the pixel size. The cache owns the
 * handles, so callers must not close them or use them after CloseAll.
 */
#include "platform/sdl/SdlFontBackend.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace engine::sdl {
namespace {
SdlFontBackend g_fonts;
}  // namespace

SdlFontBackend& Fonts() {
    return g_fonts;
}

SdlFontBackend::~SdlFontBackend() {
    CloseAll();
}

void SdlFontBackend::CloseAll() {
    // Once SDL_ttf has shut down its fonts can no longer be closed, and this also runs from the
    // destructor of a global.
    if (TTF_WasInit())
        for (auto& [file, sizes] : fonts_)
            for (auto& [k, f] : sizes)
                if (f) TTF_CloseFont(f);
    fonts_.clear();
}

TTF_Font* SdlFontBackend::Get(const std::string& file, int px, bool bold, bool italic) {
    // Clamped before the key is made, so sizes 0 and 1 share one entry.
    px = std::clamp(px, 1, 512);
    int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    const std::pair<int, int> key{px, style};
    auto byFile = fonts_.find(file);
    if (byFile != fonts_.end())
        if (auto it = byFile->second.find(key); it != byFile->second.end()) return it->second;
    if (byFile == fonts_.end())
        byFile = fonts_.emplace(file, std::map<std::pair<int, int>, TTF_Font*>{}).first;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Debug::LogError(std::string("Fonts: cannot start SDL_ttf: ") + TTF_GetError());
        return byFile->second[key] = nullptr;
    }
    TTF_Font* f = TTF_OpenFont(file.c_str(), px);
    if (!f)
        Debug::LogError("Fonts: cannot open " + file + ": " + TTF_GetError());
    else if (style)
        TTF_SetFontStyle(f, style);
    return byFile->second[key] = f;
}

float SdlFontBackend::Measure(const std::string& file, int px, std::string_view s, bool bold) {
    TTF_Font* f = Get(file, px, bold, false);
    // Counts bytes, not characters: 10 bytes at 20 pixels give 110, and accented text comes out
    // wider.
    if (!f) return 0.55f * px * static_cast<float>(s.size());
    // The measure needs a terminated string: one buffer kept for it (main thread).
    measure_.assign(s);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, measure_.c_str(), &w, &h) != 0) return 0;
    return static_cast<float>(w);
}

float SdlFontBackend::LineHeight(const std::string& file, int px) {
    TTF_Font* f = Get(file, px, false, false);
    return f ? static_cast<float>(TTF_FontLineSkip(f)) : 1.17f * px;
}

}  // namespace engine::sdl
