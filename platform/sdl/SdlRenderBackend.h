/// Draws the presentation system's draw lists with an SDL_Renderer: to a window, or to an
/// off-screen software surface that needs no display. Textures and text are uploaded once and
/// kept while their source lives (text: while drawn recently). In a window, the start of the
/// frame that stays the same (the ground under the moving figures) is drawn once and copied.
#pragma once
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

    /// Commands at the start of the last frame drawn to the window that came from the copy of
    /// the unchanged start kept from earlier frames (0: the frame was drawn in full).
    size_t stillCommands() const;
    /// Textures and text images currently uploaded.
    size_t cachedTextures() const;

private:
    SdlRenderBackend();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::sdl
