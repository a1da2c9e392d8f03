/// Draws the presentation system's draw lists with an SDL_Renderer: to a window, or to an
/// off-screen software surface that needs no display. Textures and text are uploaded once and
/// kept while their source lives (text: while drawn recently). A window keeps its last frame
/// and redraws only the rectangles where the new frame's drawing differs (the figures that
/// move, a changing counter); the ground and the buildings are not drawn again.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/render/RenderBackend.h"

struct SDL_Renderer;

namespace engine::sdl {

class SdlRenderBackend : public RenderBackend {
public:
    /// A software renderer on a `w` x `h` surface; nullptr (logged) on failure.
    static std::unique_ptr<SdlRenderBackend> CreateOffscreen(int w, int h);
    /// Draws with `renderer` (not owned), which presents to a window.
    static std::unique_ptr<SdlRenderBackend> ForRenderer(SDL_Renderer* renderer);
    ~SdlRenderBackend() override;

    void OutputSize(int& w, int& h) const override;
    void Render(const DrawList& list) override;
    bool RenderToPixels(const DrawList& list, Texture2D& out) override;
    /// False off-screen, and while the window is hidden (SetHidden).
    bool presents() const override;
    /// The window was minimised (true) or shown again (false).
    void SetHidden(bool hidden);

    /// The kept frame is stale (the renderer lost its target textures): the next is drawn whole.
    void InvalidateFrame();
    /// The window's pixels may be lost (it was exposed, resized, shown again): the next frame
    /// is copied onto it whole.
    void ShowWhole();
    /// Off: every window frame is drawn in full (a reference to compare with). On by default.
    void SetFrameCaching(bool on);
    /// Pixels redrawn in the last window frame (its width x height: drawn in full).
    int64_t redrawnPixels() const;
    /// Textures and text images currently uploaded.
    size_t cachedTextures() const;

private:
    SdlRenderBackend();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdl
