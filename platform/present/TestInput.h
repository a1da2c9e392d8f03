/// Plays the game as a person would in tests and scripts: taps, drags and key presses at
/// screen points, stepping the runtime's frames in between. Points are screen pixels (origin
/// bottom-left) unless the call says logical (the 640 x 1136-based logical screen).
#pragma once
#include <optional>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace engine {

class GameObject;
class Runtime;

class TestInput {
public:
    explicit TestInput(Runtime& runtime, float frameDelta = 1.f / 60.f);

    /// Down, a frame, up, a frame.
    void Tap(Vector2 screen, int pointerId = -1);
    void TapLogical(Vector2 logical, int pointerId = -1);
    /// Taps the centre of an object's screen rectangle; false when it has none.
    bool TapObject(const GameObject* go);
    bool TapObject(std::string_view scenePath);
    /// Down at `from`, moves over `seconds` (a frame per step), up at `to`.
    void Drag(Vector2 from, Vector2 to, float seconds = 0.3f, int pointerId = -1);
    void DragLogical(Vector2 from, Vector2 to, float seconds = 0.3f, int pointerId = -1);
    /// Key down, a frame, key up, a frame.
    void PressKey(KeyCode k);

    // Single steps.
    void PointerDown(Vector2 screen, int pointerId = -1);
    void PointerMove(Vector2 screen, int pointerId = -1);
    void PointerUp(Vector2 screen, int pointerId = -1);
    void Step(int frames = 1);
    void Wait(float seconds);

    /// Centre of an object on screen (pixels).
    static std::optional<Vector2> ScreenCenterOf(const GameObject* go);

private:
    Runtime& runtime_;
    float dt_;
};

}  // namespace engine
