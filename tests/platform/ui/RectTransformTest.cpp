/*
 * Checks that a RectTransform's rect and local position follow from its anchors, pivot, size delta
 * and parent, and that they stay right when something above it changes. Each test opens a Runtime
 * before it creates objects, then builds a small tree with MakeRect and compares against sizes
 * worked out by hand. The rect tests read straight after a change with no frame in between,
 * because a kept rect has to notice the change by itself. The layout group tests must step one
 * frame first, since the groups and fitters do their work during it.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {
// A size given here is a size delta, so it is the real size only while both anchors coincide. Once
// a test stretches the anchors, the same numbers become the difference from the parent: {-20, -20}
// under a 200 x 100 parent gives 180 x 80. A null parent makes a root.
RectTransform* MakeRect(const char* name, Transform* parent, Vector2 size) {
    auto* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    return rt;
}

// One row of the anchor table: the inputs as they are set on the child, and the two results
// computed by hand for a 200 x 100 parent.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectRect;      // own local rect
    Vector2 expectLocal;  // transform local position in the parent's space
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case, in
// place of a dump of the struct's bytes. It has to stay in the namespace of AnchorCase to be
// found.
void PrintTo(const AnchorCase& c, std::ostream* os) {
    auto v = [os](const char* label, Vector2 p) {
        *os << " " << label << " (" << p.x << ", " << p.y << ")";
    };
    *os << c.name << ":";
    v("anchors", c.anchorMin);
    v("to", c.anchorMax);
    v("pivot", c.pivot);
    v("at", c.anchoredPosition);
    v("size delta", c.sizeDelta);
}

class RectLayout : public ::testing::TestWithParam<AnchorCase> {};

TEST_P(RectLayout, AnchorsAndPivot) {
    const AnchorCase& c = GetParam();
    Runtime rt;
    // Parent 200 x 100 with its pivot at the bottom-left: its rect is (0, 0, 200, 100).
    auto* parent = MakeRect("P", nullptr, {200, 100});
    // The expected local positions are measured from this pivot. With it in the corner, a centred
    // child lands at (100, 50); with a centred pivot the same child would be at (0, 0).
    parent->SetPivot({0, 0});
    auto* child = MakeRect("C", &parent->transform(), {0, 0});
    child->SetAnchorMin(c.anchorMin);
    child->SetAnchorMax(c.anchorMax);
    child->SetPivot(c.pivot);
    child->SetSizeDelta(c.sizeDelta);
    child->SetAnchoredPosition(c.anchoredPosition);
    // The size is the anchor span times the parent's size plus the size delta, and the minimum
    // corner is minus the pivot times that size. BottomEdgeStretch: width 1 x 200 + 0 = 200,
    // height 0 x 100 + 30 = 30, left edge -1 x 200 = -200, bottom edge 0.
    EXPECT_EQ(child->rect(), c.expectRect);
    // The position starts from the point the pivot picks between the two anchors, then adds the
    // anchored position. BottomEdgeStretch: the pivot's x of 1 picks the right anchor, so x = 200
    // - 4 = 196 and y = 0 + 3 = 3.
    Vector3 lp = child->transform().localPosition();
    EXPECT_FLOAT_EQ(lp.x, c.expectLocal.x);
    EXPECT_FLOAT_EQ(lp.y, c.expectLocal.y);
}

// The last argument turns the case name into the test's name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, RectLayout,
                         ::testing::Values(
                             // Centred point anchors, centred pivot.
                             AnchorCase{"CentredPoint",
                                        {0.5f, 0.5f},
                                        {0.5f, 0.5f},
                                        {0.5f, 0.5f},
                                        {0, 0},
                                        {40, 20},
                                        {-20, -10, 40, 20},
                                        {100, 50}},
                             // Top-left corner anchor, top-left pivot, moved right and down.
                             AnchorCase{"TopLeftCorner",
                                        {0, 1},
                                        {0, 1},
                                        {0, 1},
                                        {10, -5},
                                        {40, 20},
                                        {0, -20, 40, 20},
                                        {10, 95}},
                             // Stretched across the parent with 10 units of margin on every side.
                             AnchorCase{"StretchedWithMargin",
                                        {0, 0},
                                        {1, 1},
                                        {0.5f, 0.5f},
                                        {0, 0},
                                        {-20, -20},
                                        {-90, -40, 180, 80},
                                        {100, 50}},
                             // Stretched horizontally along the bottom, pivot bottom-right.
                             AnchorCase{"BottomEdgeStretch",
                                        {0, 0},
                                        {1, 0},
                                        {1, 0},
                                        {-4, 3},
                                        {0, 30},
                                        {-200, 0, 200, 30},
                                        {196, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Rects are kept between calls: every change above a child must still show in its rect, read
// once before the change and again after it.
struct RectChangeCase {
    const char* name;
    // Runs the change on the tree: root R (200 x 100) > parent P (stretched, 20 smaller) > child
    // C (stretched, 10 smaller); a second root Q (60 x 40) and a plain object N stand by.
    void (*change)(RectTransform* root, RectTransform* parent, RectTransform* child,
                   RectTransform* other, GameObject* plain);
    // Expected size of C after the change. C is stretched with a delta of -10, so P's size, or
    // that of whatever C hangs under by then, is this plus 10 on both axes.
    Vector2 childSize;
};

void PrintTo(const RectChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class RectCacheFollows : public ::testing::TestWithParam<RectChangeCase> {};

TEST_P(RectCacheFollows, ChangesAboveAChild) {
    const RectChangeCase& c = GetParam();
    Runtime rt;
    auto* root = MakeRect("R", nullptr, {200, 100});
    auto* parent = MakeRect("P", &root->transform(), {-20, -20});
    parent->SetAnchorMin({0, 0});
    parent->SetAnchorMax({1, 1});
    auto* child = MakeRect("C", &parent->transform(), {-10, -10});
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({1, 1});
    auto* other = MakeRect("Q", nullptr, {60, 40});
    GameObject* plain = GameObject::Create("N");
    // These reads matter as much as the numbers: they make C keep a rect, which the change must
    // then outdate. 200 - 20 - 10 = 170 and 100 - 20 - 10 = 70.
    ASSERT_EQ(child->rect().width, 170);
    ASSERT_EQ(child->rect().height, 70);
    // No frame is stepped after the change, so the new size may not depend on a later layout pass.
    c.change(root, parent, child, other, plain);
    EXPECT_EQ(child->rect().width, c.childSize.x);
    EXPECT_EQ(child->rect().height, c.childSize.y);
    // The parent's rect as the child sees it must be fresh too. When P's RectTransform is
    // destroyed the child gets -10, so the parent's width here is 0.
    EXPECT_EQ(child->parentRect().width, c.childSize.x + 10);
}

// The expected sizes come from walking down the tree again. ParentSizedAlongOneAxis gives P a
// width of 100 on axis 0, so C becomes 90 wide and keeps its height of 70. Under Q, which is 60 x
// 40, P is 40 x 20 and C 30 x 10; C hung directly under Q is 50 x 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectCacheFollows,
    ::testing::Values(
        RectChangeCase{
            "RootResized",
            [](RectTransform* r, RectTransform*, RectTransform*, RectTransform*, GameObject*) {
                // 300 - 20 - 10 = 270 and 50 - 20 - 10 = 20: the change has to pass through P,
                // which was not touched itself.
                r->SetSizeDelta({300, 50});
            },
            {270, 20}},
        RectChangeCase{"ParentSizedAlongOneAxis",
                       [](RectTransform*, RectTransform* p, RectTransform*, RectTransform*,
                          GameObject*) { p->SetSizeWithCurrentAnchors(0, 100); },
                       {90, 70}},
        RectChangeCase{
            "ParentAnchoredToAPoint",
            [](RectTransform*, RectTransform* p, RectTransform*, RectTransform*, GameObject*) {
                // With both anchors on one point P no longer takes anything from R, so its size is
                // its delta alone, -20 on both axes, and C's is -30. Negative sizes are kept as
                // they are, not cut off at zero.
                p->SetAnchorMin({0.5f, 0.5f});
                p->SetAnchorMax({0.5f, 0.5f});
            },
            {-30, -30}},
        RectChangeCase{"ParentMovedUnderAnotherRoot",
                       [](RectTransform*, RectTransform* p, RectTransform*, RectTransform* q,
                          GameObject*) { p->transform().SetParent(&q->transform(), false); },
                       {30, 10}},
        // A pooled row is moved while switched off: no hook of its runs.
        RectChangeCase{
            "InactiveParentMovedUnderAnotherRoot",
            [](RectTransform*, RectTransform* p, RectTransform*, RectTransform* q, GameObject*) {
                // Switching off comes first, so that the move itself happens on an inactive
                // object.
                p->gameObject()->SetActive(false);
                p->transform().SetParent(&q->transform(), false);
            },
            {30, 10}},
        RectChangeCase{"ChildMovedUnderAnotherRoot",
                       [](RectTransform*, RectTransform*, RectTransform* c, RectTransform* q,
                          GameObject*) { c->transform().SetParent(&q->transform(), false); },
                       {50, 30}},
        // Lookups skip a component marked for destruction at once, not at the frame's end.
        RectChangeCase{"ParentRectDestroyed",
                       [](RectTransform*, RectTransform* p, RectTransform*, RectTransform*,
                          GameObject*) { Destroy(p); },
                       {-10, -10}},
        // An inactive object's new component wakes later: the rect must not wait for it.
        RectChangeCase{
            "PlainParentGetsARectWhileInactive",
            [](RectTransform*, RectTransform*, RectTransform* c, RectTransform*, GameObject* n) {
                // The order is the case: C hangs under N while N has no rect, and N is inactive by
                // the time it gets one. C must then be 40 - 10 = 30 by 30 - 10 = 20.
                c->transform().SetParent(&n->transform(), false);
                n->SetActive(false);
                n->AddComponent<RectTransform>()->SetSizeDelta({40, 30});
            },
            {30, 20}}),
    [](const auto& info) { return std::string(info.param.name); });

// A copied tree is put together piece by piece: the copy's rects are its own.
TEST(RectCacheFollows, ACopiedTreeHasItsOwnRects) {
    Runtime rt;
    auto* root = MakeRect("R", nullptr, {200, 100});
    auto* child = MakeRect("C", &root->transform(), {-10, -10});
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({1, 1});
    // Read before copying, so that the original already holds a kept rect which the copy could
    // wrongly take along.
    ASSERT_EQ(child->rect().width, 190);
    // The host's size differs from R's on purpose: a copied child measured against the host would
    // be 80 - 10 = 70 wide, not 190.
    auto* host = MakeRect("H", nullptr, {80, 60});
    GameObject* copy = Instantiate(root->gameObject(), &host->transform());
    ASSERT_NE(copy, nullptr);
    Transform* copyChild = copy->transform().Find("C");
    ASSERT_NE(copyChild, nullptr);
    auto* copied = copyChild->gameObject()->GetComponent<RectTransform>();
    // Its fields were set before it hung under the copied root.
    EXPECT_EQ(copied->rect().width, 190);
    EXPECT_EQ(copied->rect().height, 90);
    // Resizing the copied root must reach the copied child (120 - 10 = 110, 50 - 10 = 40) and
    // leave the original child at 190.
    copy->GetComponent<RectTransform>()->SetSizeDelta({120, 50});
    EXPECT_EQ(copied->rect().width, 110);
    EXPECT_EQ(copied->rect().height, 40);
    EXPECT_EQ(child->rect().width, 190);
}

// A template is read object by object, each child's fields before it hangs under its parent.
TEST(RectCacheFollows, ATemplateTreeHasItsParentsRects) {
    Runtime rt;
    // The root names no anchors and the child is stretched with a delta of -10, so the child must
    // come out at 190 x 90. A rect kept from the time the child had no parent would be -10 x -10.
    const char* json = R"({"name": "R", "components": [{"type": "RectTransform",
        "sizeDelta": [200, 100]}], "children": [{"name": "C", "components": [{"type":
        "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-10, -10]}]}]})";
    std::vector<std::string> errors;
    GameObject* asset = BuildTemplate(nlohmann::json::parse(json), "inline", &errors);
    ASSERT_NE(asset, nullptr);
    EXPECT_TRUE(errors.empty());
    GameObject* copy = Instantiate(asset);
    // Both the template's own tree and an instance made from it are read, as they are put together
    // in different ways.
    for (GameObject* tree : {asset, copy}) {
        Transform* c = tree->transform().Find("C");
        ASSERT_NE(c, nullptr);
        Rect r = c->gameObject()->GetComponent<RectTransform>()->rect();
        EXPECT_EQ(r.width, 190) << tree->name();
        EXPECT_EQ(r.height, 90) << tree->name();
    }
    DestroyImmediate(asset);  // a template is no scene's: its tree is the test's to free
}

TEST(RectTransform, DirectLocalMovesFollow) {
    Runtime rt;
    auto* parent = MakeRect("P", nullptr, {200, 100});
    auto* child = MakeRect("C", &parent->transform(), {10, 10});
    child->SetAnchoredPosition({5, 5});
    // A tween writes the local position: the anchored position moves with it and survives layout.
    Vector3 lp = child->transform().localPosition();
    // Only x and z change. The 30 units in x must show up in the anchored position (5 + 30 = 35),
    // while z has no anchored counterpart and is read back through localZ.
    child->transform().SetLocalPosition({lp.x + 30, lp.y, 2});
    EXPECT_EQ(child->anchoredPosition(), (Vector2{35, 5}));
    // Apply places the transform from the anchored fields again. Had the anchored position not
    // followed the direct move, x would jump back to its old value here.
    child->Apply();
    EXPECT_FLOAT_EQ(child->transform().localPosition().x, lp.x + 30);
    EXPECT_FLOAT_EQ(child->localZ(), 2);
}

TEST(RectTransform, CanvasRootIsTheLogicalScreen) {
    Runtime rt;
    Screen::SetSize(450, 800);
    auto* go = GameObject::Create("Canvas");
    go->AddComponent<Canvas>();
    // Nothing added a RectTransform by hand: adding the Canvas has to bring one, already sized to
    // the logical screen before any frame runs.
    auto* rtf = go->GetComponent<RectTransform>();
    ASSERT_NE(rtf, nullptr);
    EXPECT_NEAR(rtf->rect().width, Screen::logicalSize().x, 1e-3);
    EXPECT_NEAR(rtf->rect().height, Screen::logicalSize().y, 1e-3);
    // A full-screen child covers the window's pixels.
    auto* full = MakeRect("Full", &go->transform(), {0, 0});
    full->SetAnchorMin({0, 0});
    full->SetAnchorMax({1, 1});
    rt.Step(1.f / 60);
    Vector3 c[4];
    // Corner 0 is the bottom left and corner 2 the top right, so these two are enough to pin the
    // whole rectangle. They are in window pixels, while the rects above are in logical units.
    full->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 0, 1e-2);
    EXPECT_NEAR(c[0].y, 0, 1e-2);
    EXPECT_NEAR(c[2].x, 450, 1e-2);
    EXPECT_NEAR(c[2].y, 800, 1e-2);
}

// Notes the target's height at the end of the first frame it lives through, the moment at which
// game code waiting for the layout would read it.
class SizeReader : public Component {
public:
    Ref<RectTransform> target;
    // No laid out list has this height, so a coroutine that never got to its read cannot pass for
    // a result.
    float seen = -1;
    Routine Read() {
        co_await WaitForEndOfFrame();
        seen = target->rect().height;
    }
    void Start() override { StartCoroutine(Read()); }
};

TEST(LayoutGroups, ListContentSizeKnownAtEndOfFrame) {
    Runtime rt;
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    // The height starts at 0, so whatever the reader sees was put there by the fitter.
    auto* content = MakeRect("Content", &canvas->transform(), {300, 0});
    auto* v = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->spacing = 10;
    v->padding = {5, 5, 20, 30};
    auto* fit = content->gameObject()->AddComponent<ContentSizeFitter>();
    fit->verticalFit = FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i) MakeRect("Row", &content->transform(), {100, 50});
    auto* reader = GameObject::Create("Reader")->AddComponent<SizeReader>();
    reader->target = content;
    rt.Step(1.f / 60);
    // Top padding 20, four rows of 50, three gaps of 10 and bottom padding 30 make 280. The gaps
    // lie between rows only, hence three.
    EXPECT_FLOAT_EQ(reader->seen, 20 + 4 * 50 + 3 * 10 + 30);
    // Rows stack from the top, after the top padding.
    auto* row2 = content->transform().GetChild(2)->gameObject()->GetComponent<RectTransform>();
    Rect cr = content->rect();
    // The local position is the row's pivot, so its rect's upper edge is added to get the top edge
    // whatever the pivot is. The third row lies below the padding and two steps of 50 + 10: 20 +
    // 120 = 140 under the top.
    float rowTop = row2->transform().localPosition().y + row2->rect().yMax();
    EXPECT_FLOAT_EQ(rowTop, cr.yMax() - 20 - 2 * 60);
}

TEST(LayoutGroups, GridFixedColumns) {
    Runtime rt;
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* content = MakeRect("Grid", &canvas->transform(), {400, 0});
    auto* g = content->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 80};
    g->spacing = {10, 5};
    g->constraint = GridConstraint::FixedColumnCount;
    g->constraintCount = 3;
    auto* fit = content->gameObject()->AddComponent<ContentSizeFitter>();
    fit->verticalFit = FitMode::PreferredSize;
    // The cells start at 1 x 1, unlike cellSize, and seven of them over three columns need three
    // rows, the last with one cell: 3 x 80 + 2 x 5 = 250.
    for (int i = 0; i < 7; ++i) MakeRect("Cell", &content->transform(), {1, 1});
    rt.Step(1.f / 60);
    EXPECT_FLOAT_EQ(content->rect().height, 3 * 80 + 2 * 5);
    // Cell 4 is the second of the second row.
    auto* cell = content->transform().GetChild(4)->gameObject()->GetComponent<RectTransform>();
    Rect cr = content->rect();
    Vector3 lp = cell->transform().localPosition();
    // Index 4 is row 4 / 3 = 1 and column 4 % 3 = 1, so one cell and one gap lie before it on each
    // axis: 100 + 10 = 110 from the left and 80 + 5 = 85 from the top.
    EXPECT_FLOAT_EQ(lp.x + cell->rect().xMin(), cr.xMin() + 110);
    EXPECT_FLOAT_EQ(lp.y + cell->rect().yMax(), cr.yMax() - 85);
}
}  // namespace
