/// The drawing backend behind the presentation system (SDL in platform/sdl). The window
/// installs one; without one nothing is drawn.
#pragma once
#include "platform/render/DrawList.h"
#include "platform/render/Texture2D.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// Output size in pixels.
    virtual void OutputSize(int& w, int& h) const = 0;
    /// Draws the list to the output and presents it.
    virtual void Render(const DrawList& list) = 0;
    /// Draws the list off-screen and reads it back (rows from the top).
    virtual bool RenderToPixels(const DrawList& list, Texture2D& out) = 0;
    /// Whether anyone sees what Render draws. When nobody does (an off-screen target, a
    /// minimised window) the frame loop draws nothing; a capture still draws its own frame.
    virtual bool presents() const { return true; }

    /// The installed backend (nullptr: none). Not owned.
    static RenderBackend* current();
    static void SetCurrent(RenderBackend* b);
};

}  // namespace engine
