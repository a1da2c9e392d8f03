/// The presentation system of a runtime: input and pointer routing at the input phase, the
/// UI layout pass after the late phase, and the frame's drawing at the draw phase (cameras by
/// depth: clear, sprites by sorting layer and order then z, their canvases; overlay canvases
/// last). Installed on the current runtime on first use (a camera, canvas, renderer or input,
/// through the runtime's SystemSlot::Presentation, once Install has filled that slot).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/present/EventSystem.h"
#include "platform/render/DrawList.h"

namespace engine {

class Camera;
class Canvas;
class SpriteRenderer;

class Presentation : public System {
public:
    /// Fills the runtime's SystemSlot::Presentation with Ensure. Called once at start-up
    /// (engine::sdl::InstallBackends); a second call changes nothing. Until then no runtime
    /// gets a presentation: nothing is laid out, routed or drawn.
    static void Install();
    /// The current runtime's (installed when missing); nullptr outside a runtime.
    static Presentation* Ensure();

    int order() const override { return 1000; }
    void OnInput() override;
    void OnLateFrame() override;
    void OnDraw() override;
    void OnObjectDestroyed(GameObject* go) override;

    EventSystem& events() { return events_; }
    /// Places canvases and runs layout groups and fitters.
    void UpdateLayout();
    /// The frame's drawing at `w` x `h` pixels.
    void BuildDrawList(DrawList& out, int w, int h);

    /// Canvases drawn on their own (root canvases, nested ones with override sorting) in
    /// drawing order, bottom first.
    static void CanvasDrawOrder(std::vector<Canvas*>& out);
    /// The active objects a canvas draws, in drawing order (nested override canvases left out).
    static void CanvasElements(Canvas* canvas, std::vector<GameObject*>& out);

    ~Presentation() override;

private:
    // Complete here: the kept list below is a member.
    struct SpriteItem {
        SpriteRenderer* r;
        float z;
        uint32_t seq;  // place in the renderer list: equal keys keep it
    };
    void DrawCamera(DrawList& out, Camera* cam, int w, int h);
    void DrawCanvas(DrawList& out, Canvas* canvas, int w, int h);
    EventSystem events_;
    DrawList frame_;
    // Lists of a frame, kept so the layout pass and the drawing allocate nothing.
    std::vector<Canvas*> layoutCanvases_;
    std::vector<Canvas*> drawCanvases_;
    std::vector<Camera*> drawCameras_;
    std::vector<SpriteItem> spriteItems_;
};

}  // namespace engine
