/*
 * Compares the world placement a transform keeps between asks with one multiplied out afresh from
 * local values. The tests build small trees, change one link at a time by moving, turning, scaling
 * or giving it a new parent, and ask again after each change, so a stale placement shows as a
 * mismatch. Steps in a table build on one another, so their order is part of the expected numbers.
 * The last test also watches a stamp, to see that a change elsewhere leaves an unrelated chain
 * alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

using namespace engine;

namespace {
struct TransformCacheTest : ::testing::Test {
    void SetUp() override { Debug::SetEchoToStderr(false); }
    Runtime rt;
};

// The world placement worked out from scratch, link by link up the chain.
Affine2D WorldFromScratch(const Transform& t) {
    // Reads local values and parent links only, never localToWorld, so a stale kept placement
    // cannot slip into the value it is compared with.
    Affine2D m = Affine2D::TRS(t.localPosition(), t.localRotation(), t.localScale());
    for (const Transform* p = t.parent(); p; p = p->parent())
        m = Affine2D::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
    // Each parent is multiplied on the left, so the link nearest the point applies first. With a
    // leaf at (1, 2) under a parent scaled by 2, the result is (2, 4).
    return m;
}

// Compares all six entries, since a wrong turn or scale can leave the position right. The depth z
// is not among them and has to be checked through position().
void ExpectNear(const Affine2D& got, const Affine2D& want, const char* when) {
    const float g[6] = {got.a, got.b, got.c, got.d, got.tx, got.ty};
    const float w[6] = {want.a, want.b, want.c, want.d, want.tx, want.ty};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(g[i], w[i], 1e-4f) << when << ", entry " << i;
}
}  // namespace

// A kept world placement follows every change on its chain: its own, an ancestor's two levels
// up, a move to another parent (or to none), and a change of the new parent.
TEST_F(TransformCacheTest, KeptWorldPlacementFollowsEveryChangeOnTheChain) {
    auto* root = GameObject::Create("Root");
    auto* mid = GameObject::Create("Mid", &root->transform());
    auto* leaf = GameObject::Create("Leaf", &mid->transform());
    auto* other = GameObject::Create("Other");
    Transform& t = leaf->transform();
    t.SetLocalPosition({1, 2, 0.5f});
    mid->transform().SetLocalScale({2, 2, 1});
    // The lambdas capture nothing, so they fit a plain function pointer and get the objects as
    // arguments.
    struct Step {
        const char* what;
        void (*change)(GameObject* root, GameObject* mid, GameObject* leaf, GameObject* other);
        Vector3 position;
    };
    // Each step starts from the state the one before it left, so inserting or reordering steps
    // changes the expected positions that follow.
    const Step steps[] = {
        {"first ask", [](GameObject*, GameObject*, GameObject*, GameObject*) {}, {2, 4, 0.5f}},
        {"asked again unchanged",
         [](GameObject*, GameObject*, GameObject*, GameObject*) {},
         {2, 4, 0.5f}},
        {"the root moved",
         [](GameObject* r, GameObject*, GameObject*, GameObject*) {
             // Two levels above the leaf: (2, 4, 0.5) plus (10, 0, 1) gives (12, 4, 1.5).
             r->transform().SetLocalPosition({10, 0, 1});
         },
         {12, 4, 1.5f}},
        {"the root turned",
         [](GameObject* r, GameObject*, GameObject*, GameObject*) {
             // A quarter turn takes the leaf's offset (2, 4) to (-4, 2); adding the root's (10, 0)
             // gives (6, 2).
             r->transform().SetLocalRotation(90);
         },
         {6, 2, 1.5f}},
        {"its own scale",
         [](GameObject*, GameObject*, GameObject* l, GameObject*) {
             // The position stays as it was, so only the comparison of matrix entries can catch a
             // missed update here.
             l->transform().SetLocalScale({3, 1, 1});
         },
         {6, 2, 1.5f}},
        {"moved under another parent",
         [](GameObject*, GameObject*, GameObject* l, GameObject* o) {
             // With false the local values are kept, so the leaf jumps to its local (1, 2, 0.5)
             // under the unmoved new parent.
             l->transform().SetParent(&o->transform(), false);
         },
         {1, 2, 0.5f}},
        {"the new parent moved",
         [](GameObject*, GameObject*, GameObject*, GameObject* o) {
             o->transform().SetLocalPosition({0, -5, 0});
         },
         {1, -3, 0.5f}},
        {"the old chain moved (no longer its own)",
         [](GameObject*, GameObject* m, GameObject*, GameObject*) {
             // The leaf would shift if it still listened to its former parent.
             m->transform().SetLocalPosition({100, 100, 0});
         },
         {1, -3, 0.5f}},
        {"made a root",
         [](GameObject*, GameObject*, GameObject* l, GameObject*) {
             l->transform().SetParent(nullptr, false);
         },
         {1, 2, 0.5f}},
    };
    for (const Step& s : steps) {
        s.change(root, mid, leaf, other);
        // Asking in every round matters: it leaves a kept placement behind, which the next change
        // then has to make invalid.
        ExpectNear(t.localToWorld(), WorldFromScratch(t), s.what);
        const Vector3 p = t.position();
        EXPECT_NEAR(p.x, s.position.x, 1e-4f) << s.what;
        EXPECT_NEAR(p.y, s.position.y, 1e-4f) << s.what;
        EXPECT_NEAR(p.z, s.position.z, 1e-4f) << s.what;
        // A child asked first keeps its parent's kept placement right too.
        ExpectNear(mid->transform().localToWorld(), WorldFromScratch(mid->transform()), s.what);
    }
}

// Siblings share an ancestor's kept placement: a change to one sibling leaves the other's
// right, and a deep chain asked from the leaf first and the middle next agrees both ways.
TEST_F(TransformCacheTest, SiblingsAndDeepChainsAgreeWithTheLinkByLinkPlacement) {
    auto* root = GameObject::Create("Root");
    root->transform().SetLocalRotation(30);
    Transform* parent = &root->transform();
    Transform* chain[12];
    for (int i = 0; i < 12; ++i) {
        // Each link has its own offset and turn, up to 77 degrees at the last, so a skipped or
        // doubled link alters the result.
        chain[i] = &GameObject::Create("Link", parent)->transform();
        chain[i]->SetLocalPosition({1, 0.5f * static_cast<float>(i), 0});
        chain[i]->SetLocalRotation(static_cast<float>(i) * 7);
        parent = chain[i];
    }
    // Shares its parent, chain[5], with chain[6], the link that is changed below.
    auto* sibling = GameObject::Create("Sibling", chain[5]);
    // The leaf is asked while nothing has been asked yet, so the whole chain has to be worked out
    // from this one call.
    ExpectNear(chain[11]->localToWorld(), WorldFromScratch(*chain[11]), "leaf first");
    ExpectNear(chain[5]->localToWorld(), WorldFromScratch(*chain[5]), "middle next");
    ExpectNear(sibling->transform().localToWorld(), WorldFromScratch(sibling->transform()),
               "sibling");
    // An uneven scale above turned links skews everything below it, which a plain angle and size
    // could not express.
    chain[6]->SetLocalScale({0.5f, 2, 1});
    ExpectNear(sibling->transform().localToWorld(), WorldFromScratch(sibling->transform()),
               "after its sibling changed");
    ExpectNear(chain[11]->localToWorld(), WorldFromScratch(*chain[11]), "below the change");
    // Sets a world position, so the local one has to be worked back through the turned parents.
    // Reading it back tests that, and the leaf five links further down must follow.
    chain[6]->SetPosition({-3, 4, 0});
    EXPECT_NEAR(chain[6]->position().x, -3, 1e-4f);
    EXPECT_NEAR(chain[6]->position().y, 4, 1e-4f);
    ExpectNear(chain[11]->localToWorld(), WorldFromScratch(*chain[11]), "after SetPosition");
}

// A change reaches every placement below it, however the chain below was built: made link by
// link, moved whole under another parent, or copied from a template.
TEST_F(TransformCacheTest, AChangeReachesEveryLevelBelowItAfterMovesAndCopies) {
    auto* root = GameObject::Create("Root");
    auto* a = GameObject::Create("A", &root->transform());
    auto* b = GameObject::Create("B", &a->transform());
    auto* c = GameObject::Create("C", &b->transform());
    auto* other = GameObject::Create("Other");
    c->transform().SetLocalPosition({1, 0, 0});
    // Copied before any placement was asked for, so the copy's chain must be able to follow
    // changes without an earlier ask on the original.
    GameObject* copy = Instantiate(a);
    Transform* copiedLeaf = copy->transform().Find("B/C");
    ASSERT_NE(copiedLeaf, nullptr);
    struct Step {
        // The text does more than label a failure: a step whose text contains "copy" is excused
        // from the stamp check below. Scaling the copy's root depends on this, as the copy is not
        // yet under the original then.
        const char* what;
        void (*change)(GameObject* root, GameObject* a, GameObject* other, GameObject* copy);
    };
    const Step steps[] = {
        {"first ask", [](GameObject*, GameObject*, GameObject*, GameObject*) {}},
        {"the root moved",
         [](GameObject* r, GameObject*, GameObject*, GameObject*) {
             r->transform().SetLocalPosition({5, 1, 0});
         }},
        {"the middle moved under another parent",
         [](GameObject*, GameObject* m, GameObject* o, GameObject*) {
             m->transform().SetParent(&o->transform(), false);
         }},
        {"the new parent turned", [](GameObject*, GameObject*, GameObject* o,
                                     GameObject*) { o->transform().SetLocalRotation(90); }},
        {"the old root moved (no longer its own)",
         [](GameObject* r, GameObject*, GameObject*, GameObject*) {
             r->transform().SetLocalPosition({-50, 0, 0});
         }},
        {"the copy's root scaled",
         [](GameObject*, GameObject*, GameObject*, GameObject* k) {
             // The copied leaf sits at local (1, 0), so it moves to (2, 0), while the original's
             // leaf stays where it is.
             k->transform().SetLocalScale({2, 3, 1});
         }},
        {"the copy moved under the original's leaf",
         [](GameObject*, GameObject* m, GameObject*, GameObject* k) {
             // From here the copy hangs below the original's leaf, so one chain runs through both.
             k->transform().SetParent(m->transform().Find("B/C"), false);
         }},
        {"the original's middle moved",
         [](GameObject*, GameObject* m, GameObject*, GameObject*) {
             // The new parent is turned by 90 degrees, so a local step of (0, 7) becomes (-7, 0)
             // in the world. The original's leaf goes from (0, 1) to (-7, 1) and the copied leaf
             // from (0, 3) to (-7, 3).
             m->transform().SetLocalPosition({0, 7, 0});
         }},
    };
    for (const Step& s : steps) {
        // Taken before the change. In the first step nothing changes, so asking for a placement
        // must not alter the stamp either.
        const uint64_t before = copiedLeaf->worldStamp();
        s.change(root, a, other, copy);
        ExpectNear(c->transform().localToWorld(), WorldFromScratch(c->transform()), s.what);
        ExpectNear(copiedLeaf->localToWorld(), WorldFromScratch(*copiedLeaf), s.what);
        // The copy's chain holds the original only after it moved under it.
        const bool copyAffected = std::string(s.what).find("copy") != std::string::npos ||
                                  copiedLeaf->IsChildOf(&a->transform());
        if (!copyAffected) EXPECT_EQ(copiedLeaf->worldStamp(), before) << s.what;
    }
}
