/*
 * Turns pointer input into handler calls on components. Process picks the slot for the pointer,
 * raycasts its position with UI ahead of the world, and drives Down, Move, Up or Cancel with the
 * hit. Down fixes the press and drag targets, which the later steps read from the same
 * PointerState until Up or Cancel clears them. HandlerOf finds the nearest ancestor that takes an
 * event, and Execute calls it on that object alone, so press and drag events do not bubble
 * further. Hover is the exception: it reports to the whole parent chain.
 */
#include "platform/present/EventSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics2D.h"
#include "platform/present/Presentation.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ComponentKinds.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"

// Sections: world hit tests; UI raycasts; handler lookup; pointer state machine.

namespace engine {
namespace {
// One slot for the whole process, built on first use, so it can be set before any EventSystem
// exists.
EventSystem::WorldHitTest& HitTestSlot() {
    static EventSystem::WorldHitTest fn;
    return fn;
}

using Hook = void (Component::*)(PointerEventData&);

// The nearest object from `go` upward with an enabled component handling `bit`.
GameObject* HandlerOf(GameObject* go, uint32_t bit) {
    // A disabled or dying handler is passed over, so the event falls through to the next parent
    // that can take it.
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        for (Component* c : t->gameObject()->components())
            if (c->type() && c->type()->HandlesPointer(bit) && c->isActiveAndEnabled() &&
                !c->IsDestroyPending())
                return t->gameObject();
    return nullptr;
}

// Calls `hook` on every handling component of `go` itself.
void Execute(GameObject* go, uint32_t bit, Hook hook, PointerEventData& e, const char* name) {
    if (!IsAlive(go)) return;
    auto comps = go->components();  // a handler may add components
    for (Component* c : comps) {
        // Checked again for each entry, because a handler called earlier in this loop may have
        // destroyed or disabled a later component that the copy still lists.
        if (!IsAlive(c) || !c->type() || !c->type()->HandlesPointer(bit) ||
            !c->isActiveAndEnabled())
            continue;
        Runtime::SafeCall(c, name, [&] { (c->*hook)(e); });
    }
}

// Colliders while the runtime has physics, else the sprites' rectangles.
GameObject* DefaultWorldHit(Camera& cam, Vector2 wp) {
    if (Physics2D::Current())
        return Physics2D::PickObject(wp, cam.cullingMask() & Physics2D::kDefaultRaycastLayers);
    return EventSystem::SpriteBoundsHitTest(cam, wp);
}

// Path from `go` up to the root.
void Chain(GameObject* go, std::vector<GameObject*>& out) {
    // Order matters: `go` comes first and the root last, which lets UpdateHover stop at the first
    // shared ancestor.
    out.clear();
    for (Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
        out.push_back(t->gameObject());
}
}  // namespace

// Replaces the built-in world test for every camera; an empty function brings DefaultWorldHit
// back.
void EventSystem::SetWorldHitTest(WorldHitTest fn) {
    HitTestSlot() = std::move(fn);
}

GameObject* EventSystem::SpriteBoundsHitTest(Camera& cam, Vector2 wp) {
    SpriteRenderer* best = nullptr;
    // Sorting layer decides first, then order, then the smaller z. Within one layer, order 5 at z
    // 10 beats order 3 at z 0. The comparison is strict, so on a full tie the sprite found first
    // stays.
    auto better = [](SpriteRenderer* a, SpriteRenderer* b) {  // a drawn above b
        if (a->sortingLayerRank() != b->sortingLayerRank())
            return a->sortingLayerRank() > b->sortingLayerRank();
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() > b->sortingOrder();
        return a->transform().position().z < b->transform().position().z;
    };
    for (Renderer* r : Renderer::all()) {
        auto* sr = kinds::As<SpriteRenderer>(r);
        if (!sr || !sr->sprite() || !sr->isActiveAndEnabled()) continue;
        int layer = sr->gameObject()->layer();
        // Masking with 31 keeps the shift count inside the 32-bit mask, as a larger shift would be
        // undefined.
        if (layer == 2 || !(cam.cullingMask() & (1u << (layer & 31))))
            continue;  // "Ignore Raycast"
        // The world bounds weed out distant sprites before the point is transformed. The local
        // rectangle then decides, so a rotated sprite is not hit in the empty corners of its
        // bounds.
        if (!sr->bounds().Contains(wp)) continue;
        Vector2 local = sr->transform().worldToLocal().Apply(wp);
        if (!sr->localRect().Contains(local)) continue;
        if (!best || better(sr, best)) best = sr;
    }
    return best ? best->gameObject() : nullptr;
}

EventSystem* EventSystem::current() {
    Presentation* p = Presentation::Ensure();
    return p ? &p->events() : nullptr;
}

void EventSystem::RaycastUI(Vector2 screen, std::vector<RaycastResult>& out) const {
    out.clear();
    std::vector<Canvas*> units;
    Presentation::CanvasDrawOrder(units);
    std::vector<GameObject*> order;
    // Canvases and their elements are both walked in reverse draw order, so `out` runs from
    // topmost to bottommost and its front is what the user sees under the pointer.
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        Canvas* canvas = *it;
        Camera* cam = canvas->drawCamera();
        if (cam && !cam->pixelRect().Contains(screen)) continue;
        // A canvas without a camera is tested with the screen position taken directly as its world
        // position.
        Vector3 world = cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0}) : Vector3(screen);
        order.clear();
        Presentation::CanvasElements(canvas, order);
        for (auto g = order.rbegin(); g != order.rend(); ++g) {
            GameObject* go = *g;
            bool hit = false;
            for (Component* c : go->components()) {
                auto* gr = kinds::As<Graphic>(c);
                if (!gr || !gr->isActiveAndEnabled() || !gr->raycastTarget()) continue;
                Vector2 local = go->transform().worldToLocal().Apply(world);
                if (gr->Raycast(local)) {
                    hit = true;
                    // One hit graphic is enough, so an object with several graphics is not listed
                    // once for each.
                    break;
                }
            }
            if (!hit || !RectMask2D::PassesMasks(go, screen) || !CanvasGroup::BlocksRaycastsOf(go))
                continue;
            out.push_back({go, cam, world, true});
        }
    }
}

RaycastResult EventSystem::Raycast(Vector2 screen) const {
    std::vector<RaycastResult> ui;
    RaycastUI(screen, ui);
    // Any UI hit hides the world completely; the world test runs only when no UI element is under
    // the pointer.
    if (!ui.empty()) return ui.front();
    Camera* cam = Camera::main();
    if (!cam || !cam->pixelRect().Contains(screen)) return {};
    Vector3 wp = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    GameObject* go = HitTestSlot() ? HitTestSlot()(*cam, wp) : DefaultWorldHit(*cam, wp);
    if (!go) return {};
    return {go, cam, wp, false};
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    // Negative ids share slot 0 and touches follow: -1 gives 0, 0 gives 1, 2 gives 3. Ids past the
    // end share the last slot. StateOf must use the same mapping.
    const PointerState& s =
        pointers_[pointerId < 0 ? 0 : std::min(pointerId + 1, Input::kMaxTouches)];
    if (!s.active) return false;
    std::vector<RaycastResult> ui;
    RaycastUI(s.data.position, ui);
    return !ui.empty();
}

void EventSystem::SetEnabled(bool e) {
    // Process drops events while disabled, so a held pointer would never see its release.
    // Cancelling here gives its targets their up, end-drag and exit calls first.
    if (!e)
        for (auto& s : pointers_)
            if (s.active) Cancel(s);
    enabled_ = e;
}

EventSystem::PointerState& EventSystem::StateOf(int id) {
    return pointers_[id < 0 ? 0 : std::min(id + 1, Input::kMaxTouches)];
}

// Only the part of the hierarchy that differs is told. Going from A/B/C to A/B/D sends exit to C
// and enter to D, while A and B hear nothing. With a null `hit` there is no common ancestor, so
// the entire old chain exits.
void EventSystem::UpdateHover(PointerState& s, GameObject* hit) {
    GameObject* old = s.enter.get();
    if (old == hit) return;
    std::vector<GameObject*> oldChain, newChain;
    Chain(old, oldChain);
    Chain(hit, newChain);
    GameObject* common = nullptr;
    for (GameObject* g : newChain)
        if (std::find(oldChain.begin(), oldChain.end(), g) != oldChain.end()) {
            common = g;
            break;
        }
    // Stored before the handlers run, so exit handlers already see the new object in pointerEnter.
    s.enter = hit;
    s.data.pointerEnter = hit;
    for (GameObject* g : oldChain) {
        if (g == common) break;
        Execute(g, kPointerExit, &Component::OnPointerExit, s.data, "OnPointerExit");
    }
    for (GameObject* g : newChain) {
        if (g == common) break;
        Execute(g, kPointerEnter, &Component::OnPointerEnter, s.data, "OnPointerEnter");
    }
}

void EventSystem::Down(PointerState& s, const RaycastResult& hit) {
    // A repeated press is ignored until Up or Cancel, which keeps the first press's targets.
    if (s.down) return;
    PointerEventData& d = s.data;
    d.pressPosition = d.position;
    d.delta = {};
    d.worldPosition = hit.worldPosition;
    d.eligibleForClick = true;
    d.dragging = false;
    d.used = false;
    d.pressEventCamera = hit.camera;
    d.rawPointerPress = hit.gameObject;
    s.rawPress = hit.gameObject;
    UpdateHover(s, hit.gameObject);
    GameObject* press = HandlerOf(hit.gameObject, kPointerDown);
    GameObject* clickTarget = HandlerOf(hit.gameObject, kPointerClick);
    // An object that handles only clicks still becomes the press target, since Up clicks only what
    // was pressed. Execute then finds no down handler on it and does nothing.
    if (!press) press = clickTarget;
    float now = Time::unscaledTime();
    // Counts presses on one target, each less than 0.3 seconds after the one before. Presses at
    // 1.0, 1.2 and 1.4 count 1, 2, 3; another at 1.8 starts again at 1. Unscaled time keeps this
    // independent of the game's time scale.
    if (press && s.lastClicked.get() == press && now - s.lastClickTime < 0.3f)
        ++d.clickCount;
    else
        d.clickCount = 1;
    s.lastClickTime = now;
    s.lastClicked = press;
    s.press = press;
    d.pointerPress = press;
    // Looked up apart from the press target, so a button can take the press while a parent takes
    // the drag.
    s.drag = HandlerOf(hit.gameObject, kBeginDrag | kDrag | kEndDrag);
    d.pointerDrag = s.drag.get();
    s.down = true;
    if (press) Execute(press, kPointerDown, &Component::OnPointerDown, d, "OnPointerDown");
}

void EventSystem::Move(PointerState& s, const RaycastResult& hit) {
    PointerEventData& d = s.data;
    d.worldPosition = hit.worldPosition;
    d.enterEventCamera = hit.camera;
    UpdateHover(s, hit.gameObject);
    if (!s.down) return;
    GameObject* drag = s.drag.get();
    if (!drag) return;
    d.pointerDrag = drag;
    // Distance is measured from the press position, not per event, so a slow drag made of tiny
    // moves still starts. With a threshold of 10, an offset of (6, 8) is just enough.
    if (!d.dragging && (d.position - d.pressPosition).magnitude() >= dragThreshold_) {
        d.dragging = true;
        Execute(drag, kBeginDrag, &Component::OnBeginDrag, d, "OnBeginDrag");
        // A drag taken by another handler (a scroll view) ends the press without a click.
        GameObject* press = s.press.get();
        // When one object is both press and drag target, the press stays and can still end in a
        // click.
        if (press && press != drag) {
            Execute(press, kPointerUp, &Component::OnPointerUp, d, "OnPointerUp");
            d.eligibleForClick = false;
            s.press.reset();
            d.pointerPress = nullptr;
        }
    }
    // OnDrag follows OnBeginDrag within the same event, unless the begin handler destroyed the
    // target.
    if (d.dragging && IsAlive(drag)) Execute(drag, kDrag, &Component::OnDrag, d, "OnDrag");
}

void EventSystem::Up(PointerState& s, const RaycastResult& hit) {
    if (!s.down) return;
    PointerEventData& d = s.data;
    d.worldPosition = hit.worldPosition;
    GameObject* press = s.press.get();
    d.pointerPress = press;
    if (press) Execute(press, kPointerUp, &Component::OnPointerUp, d, "OnPointerUp");
    GameObject* clickTarget = HandlerOf(hit.gameObject, kPointerClick);
    // A click needs the release to land on the pressed object or a descendant whose nearest click
    // handler it is. The target may also have died in its own OnPointerUp.
    if (press && d.eligibleForClick && clickTarget == press && IsAlive(press))
        Execute(press, kPointerClick, &Component::OnPointerClick, d, "OnPointerClick");
    GameObject* drag = s.drag.get();
    if (d.dragging && drag) Execute(drag, kEndDrag, &Component::OnEndDrag, d, "OnEndDrag");
    s.down = false;
    d.dragging = false;
    s.press.reset();
    s.drag.reset();
    s.rawPress.reset();
    // Cleared only after the up, click and end-drag handlers, which may read these fields.
    d.pointerPress = d.pointerDrag = d.rawPointerPress = nullptr;
    // Fingers leave with the release; the mouse keeps hovering.
    if (d.pointerId >= 0) UpdateHover(s, nullptr);
}

// Ends the pointer's work without a click: up and end-drag go to the held targets, then the
// hovered chain exits, for the mouse as well as for touches.
void EventSystem::Cancel(PointerState& s) {
    PointerEventData& d = s.data;
    if (s.down) {
        if (GameObject* press = s.press.get())
            Execute(press, kPointerUp, &Component::OnPointerUp, d, "OnPointerUp");
        if (d.dragging)
            if (GameObject* drag = s.drag.get())
                Execute(drag, kEndDrag, &Component::OnEndDrag, d, "OnEndDrag");
    }
    s.down = false;
    d.dragging = false;
    s.press.reset();
    s.drag.reset();
    UpdateHover(s, nullptr);
}

void EventSystem::Process(const InputEvent& e) {
    if (e.kind != InputEvent::Pointer || !enabled_) return;
    PointerState& s = StateOf(e.pointerId);
    s.active = true;
    s.data.pointerId = e.pointerId;
    // Must come before the position is overwritten: from (10, 10) to (13, 14) the delta is (3, 4).
    s.data.delta = e.position - s.data.position;
    s.data.position = e.position;
    if (e.action == PointerAction::Cancel) {
        Cancel(s);
        return;
    }
    RaycastResult hit = Raycast(e.position);
    switch (e.action) {
        case PointerAction::Down:
            Down(s, hit);
            break;
        case PointerAction::Move:
            Move(s, hit);
            break;
        case PointerAction::Up:
            // The release may carry motion of its own, so it is handled as a move first. A jump
            // past the threshold thus begins a drag, and can cancel the click, before Up runs.
            Move(s, hit);
            Up(s, hit);
            break;
        default:
            break;
    }
}

void EventSystem::OnObjectDestroyed(GameObject* go) {
    // References clear themselves; a drag whose target goes away simply ends.
    for (auto& s : pointers_)
        if (s.drag.get() &&
            (s.drag.get() == go || s.drag->transform().IsChildOf(&go->transform()))) {
            // Applies when `go` is the drag target or one of its ancestors. With dragging cleared,
            // the later Up sends no OnEndDrag.
            s.drag.reset();
            s.data.dragging = false;
        }
}

}  // namespace engine
