/*
 * Drives a frame in three phases: queued input is routed to the event system, UI rectangles are
 * laid out, and the scene is turned into a draw list for the render backend. One instance lives in
 * each runtime, found through Ensure and remembered in a file-level cache that the input callback
 * also reads. Layout must come before hit testing and before drawing, since both use the
 * rectangles it leaves behind. BuildDrawList walks the cameras in list order, draws each one's
 * sprites and then its canvases, and adds overlay canvases at the end. Layout and drawing descend
 * the object tree parent first, so children are placed and painted after their parents.
 */
#include "platform/present/Presentation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/FontBackend.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/SortingLayer.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextureEffects.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ComponentKinds.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIGeometry.h"

// Sections: installation; layout pass; canvas order; world drawing; UI drawing.

namespace engine {
namespace {
// The last presentation found, paired with its runtime so that Ensure can tell when the current
// runtime has changed and the pointer no longer applies.
struct Cached {
    Runtime* rt = nullptr;
    Presentation* p = nullptr;
};
Cached g_cached;

// A plain function for Input::BeginFrame, so it has no instance of its own and finds the event
// system through the cache. With no cached presentation the event is dropped.
void Route(const InputEvent& e) {
    if (g_cached.p) g_cached.p->events().Process(e);
}

// A disabled clip means no limit, so the other one is returned unchanged. Rectangles that do not
// meet give a zero size but stay enabled, which hides everything instead of lifting the limit. For
// example {0, 0, 100, 100} and {80, 50, 50, 50} give {80, 50, 20, 50}.
ClipRect Intersect(const ClipRect& a, const ClipRect& b) {
    if (!a.enabled) return b;
    if (!b.enabled) return a;
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0), true};
}

// A pixel coordinate held far inside the int's range before the cast (a scene may hold any
// size, NaN included), so sums and differences of two stay in range too.
int PixelInt(float v) {
    // 2^29 is exact as a float, and the sum or difference of two such values is at most 2^30,
    // which still fits a 32-bit int.
    constexpr float kLimit = 1 << 29;
    // The negated test is also true for NaN, which becomes 0; real values at or below the limit
    // are held at the limit.
    if (!(v > -kLimit)) return v != v ? 0 : -static_cast<int>(kLimit);
    return v < kLimit ? static_cast<int>(v) : static_cast<int>(kLimit);
}

// Screen rect (y up) to a pixel clip (y down).
ClipRect ToClip(Rect r, int h) {
    // Edges are rounded outward so a partly covered pixel stays inside the clip. With h 100, a
    // rect from y 10.5 to 30.5 becomes rows floor(69.5) = 69 up to ceil(89.5) = 90, a height of
    // 21.
    int x0 = PixelInt(std::floor(r.x)), x1 = PixelInt(std::ceil(r.xMax()));
    int y0 = PixelInt(std::floor(h - r.yMax())), y1 = PixelInt(std::ceil(h - r.y));
    return {x0, y0, x1 - x0, y1 - y0, true};
}

// World (camera view) or overlay-canvas world (screen pixels, y up) to output pixels (y down).
Affine2D PixelsFromWorld(Camera* cam, int h) {
    Affine2D m;
    // Without a camera the world units are already pixels, so only the y axis is turned over: y
    // becomes h - y.
    if (!cam) {
        m.a = 1;
        m.d = -1;
        m.ty = static_cast<float>(h);
        return m;
    }
    Rect pr = cam->pixelRect();
    Rect wr = cam->worldRect();
    // The vertical scale serves both axes. A view 10 units high on a 1000 pixel viewport gives 100
    // pixels per unit. With the view's bottom at -5 and the viewport at 0 in a 1000 pixel output,
    // ty is 500, so world y -5 lands on row 1000 and y 5 on row 0.
    float ppu = pr.height / wr.height;
    m.a = ppu;
    m.d = -ppu;
    m.tx = pr.x - wr.x * ppu;
    m.ty = h - pr.y + wr.y * ppu;
    return m;
}
}  // namespace

void Presentation::Install() {
    // Cameras, renderers, canvases and input sit below this module: they reach it only through
    // the runtime's slot.
    Runtime::SetSystemFactory(SystemSlot::Presentation,
                              []() -> System* { return Presentation::Ensure(); });
}

Presentation* Presentation::Ensure() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    // Both the runtime and the pointer must match; otherwise the runtime's own system list is
    // asked, and a new instance is added only when that has none. The runtime owns the instance
    // and the cache merely points at it.
    if (g_cached.rt == rt && g_cached.p) return g_cached.p;
    Presentation* p = rt->FindSystem<Presentation>();
    if (!p) p = rt->AddOwnedSystem(std::make_unique<Presentation>());
    g_cached = {rt, p};
    return p;
}

Presentation::~Presentation() {
    // Clears the cache only when it names this instance, as it may already hold the presentation
    // of another runtime. Leaving it would let Route and Ensure use a destroyed object.
    if (g_cached.p == this) g_cached = {};
}

void Presentation::OnInput() {
    // Route can only reach the instance held in the cache, so this has to be set before BeginFrame
    // delivers the queued events.
    g_cached = {Runtime::Current(), this};
    // Hits need this frame's rectangles (the screen may have been resized).
    if (Input::hasQueuedPointerEvents()) UpdateLayout();
    Input::BeginFrame(&Route);
}

void Presentation::OnLateFrame() {
    // Runs even when OnInput has already laid out this frame, because objects may have changed
    // between the two phases.
    UpdateLayout();
}

void Presentation::OnObjectDestroyed(GameObject* go) {
    events_.OnObjectDestroyed(go);
}

void Presentation::OnDraw() {
    RenderBackend* b = RenderBackend::current();
    if (!b) return;
    // A backend that does not present gets no draw list, yet the periodic clean-up of effect
    // textures below still runs.
    if (b->presents()) {
        int w = 0, h = 0;
        b->OutputSize(w, h);
        BuildDrawList(frame_, w, h);
        b->Render(frame_);
    }
    // Runs on frame counts divisible by 600, not on each frame.
    if (Runtime::Current() && Runtime::Current()->time().frameCount % 600 == 0)
        TextureEffects::Collect();
}

// ---- layout pass ----

namespace {
// Lays out one subtree, parent before child. The order on each object is fitter, Apply, layout
// group, then the children, so a group works from its own applied rectangle and a child is applied
// after its parent's group has run. An object switched off ends the walk for everything under it.
void LayoutTree(GameObject* go) {
    if (!go->activeSelf()) return;
    const uint16_t bits = kinds::AllOf(go);
    if (auto* rt = bits & kinds::kRectTransform ? kinds::Find<RectTransform>(go) : nullptr) {
        if (bits & kinds::kContentSizeFitter)
            if (auto* f = kinds::Find<ContentSizeFitter>(go); f && f->enabled()) f->Fit();
        rt->Apply();
        if (bits & kinds::kLayoutGroup)
            if (auto* lg = kinds::Find<LayoutGroup>(go); lg && lg->enabled()) lg->SetLayout();
    }
    // Objects without a RectTransform are still passed through, so UI elements below them are
    // reached.
    for (Transform* c : go->transform().children()) LayoutTree(c->gameObject());
}
}  // namespace

void Presentation::UpdateLayout() {
    // Copy: layout code may enable canvases.
    layoutCanvases_.assign(Canvas::all().begin(), Canvas::all().end());
    for (Canvas* c : layoutCanvases_) {
        // A canvas in the copied list may have been destroyed by the layout of an earlier one.
        // Nested canvases are skipped here because the walk from their root reaches them.
        if (!IsAlive(c) || !c->isRootCanvas()) continue;
        c->UpdatePlacement();
        LayoutTree(c->gameObject());
    }
}

// ---- canvas order ----

void Presentation::CanvasDrawOrder(std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Canvas::all())
        if (c->isActiveAndEnabled() && (c->isRootCanvas() || c->overrideSorting()))
            out.push_back(c);
    const auto& cams = Camera::allCameras();
    // The rank is the camera's place in the camera list, so canvases sort in the order their
    // cameras draw. The overlay rank equals the list's size, one past the last camera.
    auto camRank = [&](Canvas* c) {
        Camera* cam = c->drawCamera();
        if (!cam) return static_cast<int>(cams.size());  // overlay: above every camera
        auto it = std::find(cams.begin(), cams.end(), cam);
        return static_cast<int>(it - cams.begin());
    };
    // Compares camera rank, then sorting layer, then sorting order. Canvases equal in all three
    // are before neither way, which the insertion below relies on.
    auto before = [&](Canvas* a, Canvas* b) {
        int ra = camRank(a), rb = camRank(b);
        if (ra != rb) return ra < rb;
        int la = SortingLayer::Rank(a->sortingLayerName()),
            lb = SortingLayer::Rank(b->sortingLayerName());
        if (la != lb) return la < lb;
        return a->sortingOrder() < b->sortingOrder();
    };
    // A stable insertion sort: few canvases, and std::stable_sort takes a buffer every frame.
    for (size_t i = 1; i < out.size(); ++i) {
        Canvas* c = out[i];
        size_t j = i;
        // Shifting stops at an equal canvas, so ties keep their order from Canvas::all(). Orders
        // 2, 1a, 1b become 1a, 1b, 2.
        for (; j > 0 && before(c, out[j - 1]); --j) out[j] = out[j - 1];
        out[j] = c;
    }
}

namespace {
// Adds the object before its children, so a later entry is drawn over an earlier one. An
// override-sorting canvas ends the branch because CanvasDrawOrder lists it separately; the test
// against unit lets the starting canvas itself through.
void Collect(GameObject* go, Canvas* unit, std::vector<GameObject*>& out) {
    if (!go->activeSelf()) return;
    if (auto* c = kinds::Find<Canvas>(go); c && c != unit && c->enabled() && c->overrideSorting())
        return;
    out.push_back(go);
    for (Transform* t : go->transform().children()) Collect(t->gameObject(), unit, out);
}
}  // namespace

void Presentation::CanvasElements(Canvas* canvas, std::vector<GameObject*>& out) {
    out.clear();
    // The whole parent chain is tested here, since Collect looks only at each object's own switch
    // from the canvas downward.
    if (canvas && canvas->gameObject()->activeInHierarchy())
        Collect(canvas->gameObject(), canvas, out);
}

// ---- world drawing ----

namespace {

void EmitSprite(DrawList& out, const Affine2D& px, SpriteRenderer* sr, const ClipRect& clip) {
    const Sprite* sp = sr->sprite().get();
    if (!sp || !sp->texture()) return;
    MaterialEffect fx = sr->effect();
    Color color = sr->color() * fx.tint;
    // A fully transparent sprite leaves before TextureEffects is asked to produce a texture for
    // it.
    if (color.a <= 0) return;
    int pad = 0;
    // Most sprites draw plain: their own texture, with no reference taken.
    TexturePtr effected;
    // Apply receives pad by reference; for a plain sprite it stays 0 and the padding terms below
    // drop out.
    if (!fx.plain()) effected = TextureEffects::Apply(sp->texture(), fx, pad);
    const TexturePtr& tex = fx.plain() ? sp->texture() : effected;
    const float tw = static_cast<float>(tex->width()), th = static_cast<float>(tex->height());
    const float stw = static_cast<float>(sp->texture()->width()),
                sth = static_cast<float>(sp->texture()->height());
    Rect r = sp->rect();
    // Texture coordinates of the sprite rect (grown by the outline's padding).
    float u0 = r.x / tw, u1 = (r.x + r.width + 2 * pad) / tw;
    // The sprite rect counts y from the bottom while v runs down from the top. A rect at y 16, 32
    // high, in a 64 high texture gives vb 48/64 and vt 16/64. With pad 2 and an effect texture 68
    // high they become 52/68 and 16/68, a span of 36 rows: the 32 of the sprite and 2 on each
    // side.
    float vb = (sth - r.y + 2 * pad) / th, vt = (sth - r.y - r.height) / th;
    (void)stw;
    if (sr->flipX()) std::swap(u0, u1);
    if (sr->flipY()) std::swap(vb, vt);
    // Applied right to left: sprite space to world, then world to output pixels.
    Affine2D m = px * sr->transform().localToWorld();
    float ppu = sp->pixelsPerUnit();
    // The padding in the sprite's local units: 2 pixels at 100 pixels per unit is 0.02.
    float padU = pad / ppu;
    // Emits one local rectangle. Corners and texture coordinates are both listed bottom-left,
    // bottom-right, top-right, top-left, and the two orders must stay matched.
    auto quad = [&](Rect lr, float qu0, float qvb, float qu1, float qvt) {
        Vector2 pos[4] = {m.Apply({lr.xMin(), lr.yMin()}), m.Apply({lr.xMax(), lr.yMin()}),
                          m.Apply({lr.xMax(), lr.yMax()}), m.Apply({lr.xMin(), lr.yMax()})};
        Vector2 uv[4] = {{qu0, qvb}, {qu1, qvb}, {qu1, qvt}, {qu0, qvt}};
        out.AddQuad(tex, pos, uv, color, clip);
    };
    Rect lr = sr->localRect();
    if (sr->drawMode() == SpriteDrawMode::Tiled) {
        // Whole tiles from the rect's corner; the last ones cut.
        Vector2 tile = sp->size();
        // The tile size is a divisor just below, so a zero or negative one draws nothing.
        if (tile.x <= 0 || tile.y <= 0) return;
        // Counted in float first: a huge (or NaN) size draws as one stretched quad.
        const float fx = std::ceil(lr.width / tile.x - 1e-4f),
                    fy = std::ceil(lr.height / tile.y - 1e-4f);
        // The negated comparison also catches NaN. Each count is tested alone as well, because a
        // huge count times zero would pass the product test.
        if (!(fx * fy <= 4096.f) || fx > 4096.f || fy > 4096.f) {
            quad(lr, u0, vb, u1, vt);
            return;
        }
        const int nx = static_cast<int>(fx), ny = static_cast<int>(fy);
        for (int y = 0; y < ny; ++y)
            for (int x = 0; x < nx; ++x) {
                float x0 = lr.x + x * tile.x, y0 = lr.y + y * tile.y;
                // The last tile in a row or column is cut, and its texture range shrinks by the
                // same share. A width of 2.5 with tiles of 1 gives a third tile 0.5 wide that
                // shows the first half of the texture range.
                float w = std::min(tile.x, lr.xMax() - x0), h = std::min(tile.y, lr.yMax() - y0);
                quad({x0, y0, w, h}, u0, vb, u0 + (u1 - u0) * w / tile.x,
                     vb + (vt - vb) * h / tile.y);
            }
        return;
    }
    // A sliced sprite without borders has nothing to keep unstretched, so it falls through to the
    // single quad below.
    if (sr->drawMode() == SpriteDrawMode::Sliced && !sp->border().empty()) {
        SpriteBorder b = sp->border();
        float l = b.left / ppu, rr = b.right / ppu, bo = b.bottom / ppu, to = b.top / ppu;
        // Four grid lines on each axis bound the nine cells. The border width comes from pixels,
        // so 10 pixels at 100 per unit stay 0.1 units wide however large the rect is, and only the
        // middle cells stretch.
        float xs[4] = {lr.xMin(), lr.xMin() + l, lr.xMax() - rr, lr.xMax()};
        float ys[4] = {lr.yMin(), lr.yMin() + bo, lr.yMax() - to, lr.yMax()};
        float us[4] = {r.x / tw, (r.x + b.left) / tw, (r.xMax() - b.right) / tw, r.xMax() / tw};
        float vs[4] = {(th - r.y) / th, (th - r.y - b.bottom) / th, (th - r.yMax() + b.top) / th,
                       (th - r.yMax()) / th};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                quad({xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]}, us[x], vs[y], us[x + 1],
                     vs[y + 1]);
        return;
    }
    // Position and texture coordinates grow by the same padding, so an outline falls outside the
    // sprite's rect while the picture inside keeps its size.
    quad({lr.x - padU, lr.y - padU, lr.width + 2 * padU, lr.height + 2 * padU}, u0, vb, u1, vt);
    if (sp->placeholder() && !sp->placeholder()->label.empty()) {
        // Placeholder art names itself, so screens can be told apart before the art exists.
        Vector2 c = m.Apply(lr.center());
        // The sprite's height in output pixels, taken from two transformed points. The absolute
        // value is needed because output y runs downward.
        float hpx = std::abs((m.Apply({0, lr.yMax()}) - m.Apply({0, lr.yMin()})).y);
        // Clamped before the cast: the height comes from the scene's sizes.
        const float wanted = hpx * 0.25f;
        // The self-comparison is false only for NaN, which takes size 6, since casting NaN to int
        // is undefined. A 100 pixel high sprite gets size 25; a 400 pixel one would want 100 and
        // is held at 48.
        int size = wanted == wanted ? static_cast<int>(std::clamp(wanted, 6.f, 48.f)) : 6;
        const std::string& label = sp->placeholder()->label;
        const std::string& font = FontBackend::ResolveFile("");
        float w = FontBackend::MeasureText(font, size, label, false);
        out.AddText(label, font, size, {0, 0, 0, color.a}, c.x - w / 2, c.y - size * 0.6f, false,
                    false, clip);
    }
}
}  // namespace

void Presentation::DrawCamera(DrawList& out, Camera* cam, int /*w*/, int h) {
    Rect pr = cam->pixelRect();
    // A viewport with no area shows nothing, so its clear, sprites and masks are skipped.
    if (pr.width <= 0 || pr.height <= 0) return;
    ClipRect clip = ToClip(pr, h);
    if (cam->clearFlags() == CameraClearFlags::SolidColor)
        out.AddClear(cam->backgroundColor(), clip);
    Affine2D px = PixelsFromWorld(cam, h);
    Rect view = cam->worldRect();
    uint32_t mask = cam->cullingMask();
    std::vector<SpriteItem>& items = spriteItems_;
    // Emptying the member list keeps its capacity for the next camera and frame.
    items.clear();
    bool anyMasked = false;
    // Most renderers lie out of view: their bounds are read side by side, and a renderer
    // itself only when it may be drawn.
    for (const Renderer::Cull& c : Renderer::FreshCulls()) {
        const Rect& b = c.bounds;
        // Strict comparisons keep a renderer that just touches the view's edge. NaN bounds fail
        // all four tests, so such a renderer is kept too.
        if (b.xMax() < view.x || b.x > view.xMax() || b.yMax() < view.y || b.y > view.yMax())
            continue;
        auto* sr = kinds::As<SpriteRenderer>(c.renderer);
        if (!sr || !sr->sprite()) continue;
        // The & 31 keeps the shift within 32 bits; layer 33 would test bit 1.
        if (!(mask & (1u << (sr->gameObject()->layer() & 31)))) continue;
        items.push_back({sr, sr->transform().position().z, static_cast<uint32_t>(items.size())});
        anyMasked = anyMasked || sr->maskInteraction() != SpriteMaskInteraction::None;
    }
    // Ties keep the list order through `seq`: a plain sort, as std::stable_sort allocates.
    std::sort(items.begin(), items.end(), [](const SpriteItem& a, const SpriteItem& b) {
        if (a.r->sortingLayerRank() != b.r->sortingLayerRank())
            return a.r->sortingLayerRank() < b.r->sortingLayerRank();
        if (a.r->sortingOrder() != b.r->sortingOrder())
            return a.r->sortingOrder() < b.r->sortingOrder();
        if (a.z != b.z) return a.z > b.z;  // farther first
        return a.seq < b.seq;
    });
    // Mask shapes are recorded only when a sprite in view reacts to masks. They come before the
    // sprites, after a reset that drops shapes left by an earlier camera.
    if (anyMasked) {
        out.AddMarker(DrawCommand::MaskReset);
        for (SpriteMask* m : SpriteMask::all()) {
            if (!m->sprite() || !m->sprite()->texture()) continue;
            if (!(mask & (1u << (m->gameObject()->layer() & 31)))) continue;
            Vector2 c[4];
            m->WorldCorners(c);
            Vector2 pos[4];
            for (int i = 0; i < 4; ++i) pos[i] = px.Apply(c[i]);
            UIGeometry::UVRect uv = UIGeometry::SpriteUV(m->sprite().get());
            Vector2 tuv[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
            out.AddQuad(m->sprite()->texture(), pos, tuv, Color::white(), clip,
                        DrawCommand::MaskShape);
            // The cutoff is written to the newest command, so this must directly follow the
            // AddQuad that appended it.
            out.commands.back().alphaCutoff = m->alphaCutoff();
        }
    }
    // Neighbours with the same mask interaction share one begin and end pair. The run None,
    // Inside, Inside, Outside, None gives begin inside, end, begin outside, end.
    SpriteMaskInteraction group = SpriteMaskInteraction::None;
    for (const SpriteItem& it : items) {
        SpriteMaskInteraction mi = it.r->maskInteraction();
        if (mi != group) {
            if (group != SpriteMaskInteraction::None) out.AddMarker(DrawCommand::MaskedEnd);
            if (mi != SpriteMaskInteraction::None)
                out.AddMarker(DrawCommand::MaskedBegin,
                              mi == SpriteMaskInteraction::VisibleInsideMask ? MaskMode::Inside
                                                                             : MaskMode::Outside);
            group = mi;
        }
        EmitSprite(out, px, it.r, clip);
    }
    // The loop closes a group only when the next sprite differs, so one still open after the last
    // sprite is closed here.
    if (group != SpriteMaskInteraction::None) out.AddMarker(DrawCommand::MaskedEnd);
}

// ---- UI drawing ----

namespace {
// What a UI element inherits from its ancestors. It is passed by value, so changes made for one
// branch never reach its siblings.
struct UIState {
    float alpha;
    ClipRect clip;
    ClipRect outer;  // clip without the nearest mask (inverted images)
    ClipRect mask;   // the nearest mask's rect
};

// Draws one object's graphics and then its children, which therefore lie on top. The group and
// mask on an object are taken into st first, so they apply to its own graphics as well as to
// everything below.
void DrawUITree(DrawList& out, GameObject* go, Canvas* unit, const Affine2D& px, UIState st, int h,
                Camera* cam) {
    if (!go->activeSelf()) return;
    // One pass over the components says which of the lookups below can find anything.
    const uint16_t bits = kinds::AllOf(go);
    if (bits & kinds::kCanvas)
        if (auto* c = kinds::Find<Canvas>(go);
            c && c != unit && c->enabled() && c->overrideSorting())
            return;
    if (bits & kinds::kCanvasGroup)
        if (auto* g = kinds::Find<CanvasGroup>(go); g && g->enabled())
            st.alpha = g->ignoreParentGroups() ? g->alpha() : st.alpha * g->alpha();
    // Ends the whole branch, so a group further down that ignores its parents is not reached
    // either. Nested groups multiply: 0.5 inside 0.5 gives 0.25.
    if (st.alpha <= 0) return;
    if (bits & kinds::kRectMask2D)
        if (auto* m = kinds::Find<RectMask2D>(go); m && m->enabled()) {
            ClipRect mr = ToClip(m->screenRect(), h);
            // The clip is saved before it is narrowed, so outer holds the limits of the masks
            // further up without this one.
            st.outer = st.clip;
            st.mask = mr;
            st.clip = Intersect(st.clip, mr);
        }
    if (bits & kinds::kGraphic) {
        DrawContext ctx;
        ctx.list = &out;
        ctx.toPixels = px * go->transform().localToWorld();
        ctx.alpha = st.alpha;
        Button* button = bits & kinds::kButton ? kinds::Find<Button>(go) : nullptr;
        for (Component* c : go->components()) {
            auto* g = kinds::As<Graphic>(c);
            if (!g || !g->enabled()) continue;
            // A button tints only its target graphic; other graphics on the same object keep plain
            // white.
            ctx.tint = button && button->enabled() && button->targetGraphic() == g
                           ? button->stateTint()
                           : Color::white();
            MaterialEffect fx;
            fx.Apply(g->material().get());
            // An inverted graphic shows where the nearest mask is not: it is limited by the outer
            // clip and the mask's own rectangle is cut out of it.
            if (fx.stencilNotEqual && st.mask.enabled) {
                ctx.clip = st.outer;
                ctx.exclude = st.mask;
            } else {
                ctx.clip = st.clip;
                ctx.exclude = {};
            }
            // The enabled test comes first because a disabled clip sets no limit, whatever its
            // size. An enabled one without area would show nothing.
            if (ctx.clip.enabled && (ctx.clip.w <= 0 || ctx.clip.h <= 0)) continue;
            g->Draw(ctx);
        }
    }
    (void)cam;
    for (Transform* t : go->transform().children())
        DrawUITree(out, t->gameObject(), unit, px, st, h, cam);
}
}  // namespace

void Presentation::DrawCanvas(DrawList& out, Canvas* canvas, int /*w*/, int h) {
    Camera* cam = canvas->drawCamera();
    Affine2D px = PixelsFromWorld(cam, h);
    UIState st{1, {}, {}, {}};
    // A camera's canvas may not draw outside that camera's viewport, and outer starts from the
    // same limit.
    if (cam) st.clip = ToClip(cam->pixelRect(), h);
    st.outer = st.clip;
    // Groups above a nested canvas still apply to it.
    if (Transform* p = canvas->transform().parent())
        st.alpha = CanvasGroup::AlphaOf(p->gameObject());
    DrawUITree(out, canvas->gameObject(), canvas, px, st, h, cam);
}

void Presentation::BuildDrawList(DrawList& out, int w, int h) {
    out.Reset(w, h);
    // Black covers whatever the cameras' viewports leave bare; a camera with a solid background
    // then clears its own area over it.
    out.AddClear(Color::black());
    std::vector<Canvas*>& canvases = drawCanvases_;
    CanvasDrawOrder(canvases);
    size_t ci = 0;
    // Copy: drawing must not see cameras come and go.
    std::vector<Camera*>& cams = drawCameras_;
    cams.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    for (Camera* cam : cams) {
        DrawCamera(out, cam, w, h);
        // Picking this camera's canvases out of the sorted list keeps their relative order, and
        // they land above the sprites just drawn.
        for (Canvas* c : canvases)
            if (c->drawCamera() == cam) DrawCanvas(out, c, w, h);
    }
    // Overlay canvases wait until every camera is done, which puts them over all of it.
    for (; ci < canvases.size(); ++ci)
        if (!canvases[ci]->drawCamera()) DrawCanvas(out, canvases[ci], w, h);
}

}  // namespace engine
