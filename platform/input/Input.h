/// Input state of the current frame: the mouse pointer, up to ten touches, keys. Events come
/// from the window backend (or a test driver) through the Queue* calls and are applied at the
/// start of the next frame, in order; "down/up this frame" flags hold for that one frame.
///
/// So touch-driven code works with a mouse, a held left mouse button also counts as a touch
/// (finger id -1). Positions are screen pixels, origin bottom-left.
#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace engine {

enum class KeyCode {
    None = 0,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Count,
    /// The phone's back key is Escape on the desktop.
    Back = Escape,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

enum class PointerAction { Down, Move, Up, Cancel };

struct InputEvent {
    enum Kind { Pointer, Key, Scroll } kind = Pointer;
    PointerAction action = PointerAction::Down;
    int pointerId = -1;  // -1 mouse, 0..9 touch
    Vector2 position;
    KeyCode key = KeyCode::None;
    bool keyDown = false;
    Vector2 scroll;
};

class Input {
public:
    static constexpr int kMaxTouches = 10;
    static constexpr int kMousePointer = -1;

    static int touchCount();
    static Touch GetTouch(int index);
    static Vector2 mousePosition();
    static bool mousePresent();
    /// Left button 0 (the only one the game uses; others read false).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mouseScrollDelta();
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    static bool anyKeyDown();

    // Feeding (window backend, test driver). Main thread.
    static void QueuePointer(int pointerId, PointerAction action, Vector2 screen);
    static void QueueKey(KeyCode k, bool down);
    static void QueueScroll(Vector2 delta);
    /// Applies the queued events as this frame's input (the presentation system calls it at
    /// the input phase); each event goes to `route` in order, for pointer routing.
    static void BeginFrame(void (*route)(const InputEvent&));
    /// Whether pointer events wait for the next frame.
    static bool hasQueuedPointerEvents();
    /// Forgets all state and queued events.
    static void Reset();
};

}  // namespace engine
