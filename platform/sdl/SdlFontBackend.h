/// SDL2_ttf fonts by file, size and style, opened on first use and kept.
#pragma once
#include <map>
#include <string>
#include <utility>

#include "platform/render/FontBackend.h"

typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

class SdlFontBackend : public FontBackend {
public:
    ~SdlFontBackend() override;
    float Measure(const std::string& fontFile, int pixelSize, std::string_view utf8,
                  bool bold) override;
    float LineHeight(const std::string& fontFile, int pixelSize) override;
    /// The font, or nullptr (logged once) when the file cannot be opened.
    TTF_Font* Get(const std::string& fontFile, int pixelSize, bool bold, bool italic);
    void CloseAll();

private:
    /// By file, then size and style: a lookup copies no file name (texts look fonts up every
    /// frame).
    std::map<std::string, std::map<std::pair<int, int>, TTF_Font*>, std::less<>> fonts_;
    std::string measure_;
};

/// The one set of open fonts: the font backend InstallBackends installs, and the drawing's.
SdlFontBackend& Fonts();

}  // namespace engine::sdl
