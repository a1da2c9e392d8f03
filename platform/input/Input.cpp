/*
 * Turns queued pointer, key and scroll events into the input state of one frame. The Queue calls
 * append to a list; BeginFrame clears the previous frame's flags, takes the list and applies it in
 * order, passing pointer events on to the router once their slot is updated. The getters read that
 * shared state, so between two BeginFrame calls only Reset changes what they return.
 */
#include "platform/input/Input.h"

#include <array>

#include "platform/core/Runtime.h"

namespace engine {
namespace {
// held stays true through the frame of the release and is cleared by the next BeginFrame, so a
// press and release within one frame still show up as a touch.
struct Slot {
    bool held = false, downNow = false, upNow = false;
    Vector2 pos, delta;
};
struct State {
    std::array<Slot, Input::kMaxTouches + 1> slots;  // [0] mouse, [1..] touches
    bool mouseSeen = false;
    bool held[static_cast<int>(KeyCode::Count)] = {};
    bool down[static_cast<int>(KeyCode::Count)] = {};
    bool up[static_cast<int>(KeyCode::Count)] = {};
    Vector2 scroll;
    std::vector<InputEvent> queue, work;
};
State& S() {
    static State s;
    return s;
}
// Negative ids give slot 0, ids 0 to 9 give slots 1 to 10, and larger ids give -1, which
// QueuePointer rejects before anything is queued.
int SlotOf(int pointerId) {
    if (pointerId < 0) return 0;
    return pointerId < Input::kMaxTouches ? pointerId + 1 : -1;
}
// None and values outside the enum's range give -1, which callers test before using the result as
// an index.
int Key(KeyCode k) {
    int i = static_cast<int>(k);
    return i > 0 && i < static_cast<int>(KeyCode::Count) ? i : -1;
}
// Touches in slot order: the mouse (while its button is held) first.
void Touches(std::array<int, Input::kMaxTouches + 1>& idx, int& n) {
    n = 0;
    auto& s = S();
    for (int i = 0; i <= Input::kMaxTouches; ++i)
        if (s.slots[static_cast<size_t>(i)].held || s.slots[static_cast<size_t>(i)].upNow)
            idx[static_cast<size_t>(n++)] = i;
}
}  // namespace

int Input::touchCount() {
    std::array<int, kMaxTouches + 1> idx;
    int n;
    Touches(idx, n);
    return n;
}

Touch Input::GetTouch(int index) {
    std::array<int, kMaxTouches + 1> idx;
    int n;
    Touches(idx, n);
    Touch t;
    if (index < 0 || index >= n) return t;
    int si = idx[static_cast<size_t>(index)];
    const Slot& s = S().slots[static_cast<size_t>(si)];
    t.fingerId = si - 1;
    t.position = s.pos;
    t.deltaPosition = s.delta;
    // The order matters: a tap that began and ended within one frame has both flags set and
    // reports Ended, not Began.
    t.phase = s.upNow                              ? TouchPhase::Ended
              : s.downNow                          ? TouchPhase::Began
              : (s.delta.x != 0 || s.delta.y != 0) ? TouchPhase::Moved
                                                   : TouchPhase::Stationary;
    return t;
}

Vector2 Input::mousePosition() {
    return S().slots[0].pos;
}
bool Input::mousePresent() {
    return S().mouseSeen;
}
bool Input::GetMouseButton(int b) {
    return b == 0 && S().slots[0].held;
}
bool Input::GetMouseButtonDown(int b) {
    return b == 0 && S().slots[0].downNow;
}
bool Input::GetMouseButtonUp(int b) {
    return b == 0 && S().slots[0].upNow;
}
Vector2 Input::mouseScrollDelta() {
    return S().scroll;
}
bool Input::GetKey(KeyCode k) {
    return Key(k) >= 0 && S().held[Key(k)];
}
bool Input::GetKeyDown(KeyCode k) {
    return Key(k) >= 0 && S().down[Key(k)];
}
bool Input::GetKeyUp(KeyCode k) {
    return Key(k) >= 0 && S().up[Key(k)];
}
// A left mouse press counts as a key here; a touch does not.
bool Input::anyKeyDown() {
    for (bool d : S().down)
        if (d) return true;
    return S().slots[0].downNow;
}

void Input::QueuePointer(int pointerId, PointerAction action, Vector2 screen) {
    if (SlotOf(pointerId) < 0) return;  // more fingers than we track
    InputEvent e;
    e.kind = InputEvent::Pointer;
    e.action = action;
    e.pointerId = pointerId < 0 ? -1 : pointerId;
    e.position = screen;
    S().queue.push_back(e);
    Runtime::EnsureSystem(SystemSlot::Presentation);
}

void Input::QueueKey(KeyCode k, bool down) {
    if (Key(k) < 0) return;
    InputEvent e;
    e.kind = InputEvent::Key;
    e.key = k;
    e.keyDown = down;
    S().queue.push_back(e);
    Runtime::EnsureSystem(SystemSlot::Presentation);
}

void Input::QueueScroll(Vector2 delta) {
    InputEvent e;
    e.kind = InputEvent::Scroll;
    e.scroll = delta;
    S().queue.push_back(e);
}

void Input::BeginFrame(void (*route)(const InputEvent&)) {
    State& s = S();
    for (auto& sl : s.slots) {
        if (sl.upNow) sl.held = false;
        sl.downNow = sl.upNow = false;
        sl.delta = {};
    }
    std::fill(std::begin(s.down), std::end(s.down), false);
    std::fill(std::begin(s.up), std::end(s.up), false);
    s.scroll = {};
    s.work.clear();
    // After the swap, events queued by route go into the emptied queue and wait for the next
    // frame, and the list being walked is not reallocated.
    s.work.swap(s.queue);
    for (size_t i = 0; i < s.work.size(); ++i) {
        const InputEvent& e = s.work[i];
        if (e.kind == InputEvent::Key) {
            int k = Key(e.key);
            // The flags are set only on a change, so repeated downs of a held key do not raise
            // down again. A press and release in one batch set both flags and leave held false.
            if (e.keyDown && !s.held[k]) s.down[k] = true;
            if (!e.keyDown && s.held[k]) s.up[k] = true;
            s.held[k] = e.keyDown;
            continue;
        }
        if (e.kind == InputEvent::Scroll) {
            s.scroll += e.scroll;
            continue;
        }
        // Moves of one pointer in a row: only the last one counts.
        if (e.action == PointerAction::Move && i + 1 < s.work.size() &&
            s.work[i + 1].kind == InputEvent::Pointer &&
            s.work[i + 1].action == PointerAction::Move && s.work[i + 1].pointerId == e.pointerId)
            continue;
        Slot& sl = s.slots[static_cast<size_t>(SlotOf(e.pointerId))];
        if (e.pointerId < 0) s.mouseSeen = true;
        // Movement adds up over the batch, and skipped moves lose nothing: from x 10, moves to 12
        // and 17 apply only the last, giving 17 - 10 = 7.
        sl.delta += e.position - sl.pos;
        sl.pos = e.position;
        switch (e.action) {
            case PointerAction::Down:
                // Only the press state is left alone; the position has already moved and the event
                // is still routed. A down that follows an up in the same batch does start a new
                // press, and clears upNow.
                if (sl.held && !sl.upNow) break;  // a second down without an up
                sl.held = true;
                sl.downNow = true;
                sl.upNow = false;
                // The distance from where this slot's pointer was last seen to the new press is
                // not a drag.
                sl.delta = {};
                break;
            case PointerAction::Up:
            case PointerAction::Cancel:
                if (!sl.held) break;
                // A cancel ends the press just as an up does, so GetTouch reports it as Ended.
                sl.upNow = true;
                break;
            case PointerAction::Move:
                break;
        }
        if (route) route(e);
    }
    s.work.clear();
}

bool Input::hasQueuedPointerEvents() {
    for (const InputEvent& e : S().queue)
        if (e.kind == InputEvent::Pointer) return true;
    return false;
}

void Input::Reset() {
    State& s = S();
    s = State();
}

}  // namespace engine
