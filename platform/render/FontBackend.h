/// Text measuring for layout, backed by SDL2_ttf (engine::sdl::InstallBackends). Sizes
/// are pixels at `pixelSize`. Without a backend, widths are estimated from the character count.
#pragma once
#include <string>
#include <string_view>

namespace engine {

class FontBackend {
public:
    virtual ~FontBackend() = default;
    virtual float Measure(const std::string& fontFile, int pixelSize, std::string_view utf8,
                          bool bold) = 0;
    virtual float LineHeight(const std::string& fontFile, int pixelSize) = 0;

    static FontBackend* current();
    static void SetCurrent(FontBackend* b);

    /// The font file for a font resource path: "Font/NAME.ttf" under the resources when it
    /// exists, else DejaVu Sans. Cached until the resources are unloaded.
    static const std::string& ResolveFile(const std::string& fontPath);
    static float MeasureText(const std::string& fontFile, int pixelSize, std::string_view utf8,
                             bool bold);
    static float LineHeightOf(const std::string& fontFile, int pixelSize);
};

}  // namespace engine
