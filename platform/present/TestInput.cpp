/*
 * Turns gestures into queued pointer and key events and steps the runtime between them, so a press
 * and its release fall in different frames. Taps, drags and key presses step frames themselves,
 * while the single pointer calls only queue and leave the stepping to the caller. Logical points
 * and object centres are turned into screen pixels first and then take the same path.
 */
#include "platform/present/TestInput.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/present/ScreenQueries.h"
#include "platform/render/Screen.h"

namespace engine {

TestInput::TestInput(Runtime& runtime, float frameDelta)
    : runtime_(runtime), dt_(frameDelta > 0 ? frameDelta : 1.f / 60.f) {}

void TestInput::Step(int frames) {
    for (int i = 0; i < frames; ++i) runtime_.Step(dt_);
}

void TestInput::Wait(float seconds) {
    // The slack keeps rounding error from adding a frame: a quotient of 30.00001 gives 30 frames,
    // not 31. Zero seconds still run one frame.
    int n = std::max(1, static_cast<int>(std::ceil(seconds / dt_ - 1e-4f)));
    Step(n);
}

void TestInput::PointerDown(Vector2 p, int id) {
    // The move goes first so that the press comes from a pointer already at p.
    Input::QueuePointer(id, PointerAction::Move, p);
    Input::QueuePointer(id, PointerAction::Down, p);
}
void TestInput::PointerMove(Vector2 p, int id) {
    Input::QueuePointer(id, PointerAction::Move, p);
}
void TestInput::PointerUp(Vector2 p, int id) {
    Input::QueuePointer(id, PointerAction::Up, p);
}

void TestInput::Tap(Vector2 p, int id) {
    PointerDown(p, id);
    Step();
    PointerUp(p, id);
    Step();
}

void TestInput::TapLogical(Vector2 l, int id) {
    Tap(Screen::LogicalToScreen(l), id);
}

std::optional<Vector2> TestInput::ScreenCenterOf(const GameObject* go) {
    auto r = ScreenQueries::RectOf(go);
    if (!r) return std::nullopt;
    return r->center();
}

bool TestInput::TapObject(const GameObject* go) {
    auto c = ScreenCenterOf(go);
    // Without a rectangle nothing is queued and no frame runs.
    if (!c) return false;
    Tap(*c);
    return true;
}

bool TestInput::TapObject(std::string_view path) {
    return TapObject(FindObjectByPath(path));
}

void TestInput::Drag(Vector2 from, Vector2 to, float seconds, int id) {
    PointerDown(from, id);
    Step();
    // At least two moves, even for zero seconds. 0.3 s at 1/60 gives 18, so with the down and up
    // frames the drag takes 20; the last move has t = 1 and reaches `to` before the release.
    int n = std::max(2, static_cast<int>(std::lround(seconds / dt_)));
    for (int i = 1; i <= n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n);
        PointerMove(from + (to - from) * t, id);
        Step();
    }
    PointerUp(to, id);
    Step();
}

void TestInput::DragLogical(Vector2 from, Vector2 to, float seconds, int id) {
    Drag(Screen::LogicalToScreen(from), Screen::LogicalToScreen(to), seconds, id);
}

void TestInput::PressKey(KeyCode k) {
    Input::QueueKey(k, true);
    Step();
    Input::QueueKey(k, false);
    Step();
}

}  // namespace engine
