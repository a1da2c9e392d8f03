/// Overlaps, contacts and queries of the 2D colliders; no dynamics (the game moves everything by
/// transform). One Physics2D per runtime, owned by it: installed by the first collider that is
/// switched on, or by Install. Main thread only.
///
/// Each physics step (after FixedUpdate) it places every collider whose transform or fields
/// changed where it is now (the others keep their place at the cost of a check), finds the
/// overlapping pairs whose layers meet (Box2D's dynamic trees, one per layer, then exact shape
/// tests; a pair neither of whose colliders was placed again keeps last step's answer),
/// compares them with the last step and queues notices: for a pair with at least one trigger,
/// OnTriggerEnter2D / OnTriggerStay2D (every step) / OnTriggerExit2D; for two solid colliders,
/// OnCollisionEnter2D / Stay / Exit. Two colliders of one object never meet. A pair whose kind
/// changes (a trigger flag flipped) exits as the old kind and enters as the new one. Notices go,
/// after the whole pass, to every active and enabled component of both objects that overrides
/// the handler (a stay no component of an object handles is not queued, and a component quiet
/// for now, Component::SetStaysQuiet, hears no stays); handlers may move,
/// switch, add or destroy anything. A receiver switched off, deactivated or destroyed in
/// the meantime gets nothing further. Switching a collider off sends the exits of its pairs at
/// once, to the other side only; switching one on reports its overlaps at the next step.
///
/// Layers meet per the matrix in resources/Settings/Physics2D.json:
///   {"collisions": {"Player": ["EnemyBody"], ...}}
/// A listed layer meets exactly the layers of its list (a pair meets when neither side's list
/// excludes the other); unlisted layers meet everything.
///
/// Queries (Raycast, OverlapPoint, OverlapCircle, PickObject) see colliders as placed at the last
/// step, or at the first query of a frame that could see them when that came later
/// (SyncTransforms forces it). They
/// hit triggers while `queriesHitTriggers` is true, and walk only the trees of their layer mask.
///
/// Sections: types; installation; queries; layer matrix; the step.
#pragma once
#include <box2d/b2_dynamic_tree.h>

#include <array>
#include <cassert>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider2D.h"

namespace engine {

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    /// Outward normal of the surface hit; -direction for a ray starting inside, zero for a
    /// ray without direction.
    Vector2 normal;
    float distance = 0;
    /// Share of the ray's length at the hit (0 when it starts inside).
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D final : public System {
public:
    // ---- installation ----
    /// The physics of `rt`, installed (owned by the runtime) when missing. While a runtime has
    /// physics, pointer presses on world objects hit colliders in place of sprite bounds
    /// (EventSystem's default world hit test picks them with the camera's culling mask).
    static Physics2D& Install(Runtime& rt);
    /// The current runtime's physics, or nullptr when none was installed.
    static Physics2D* Current();

    Physics2D() = default;
    ~Physics2D() override;

    // ---- queries ----
    /// Whether queries hit trigger colliders.
    static inline bool queriesHitTriggers = true;
    /// Every layer but "Ignore Raycast" (layer 2).
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    /// Rays longer than this are cut to it (an infinite ray is this long).
    static constexpr float kMaxRayDistance = 1e6f;

    /// The first collider on the ray from `origin` along `direction` (normalised here) within
    /// `distance`. A ray starting inside a collider hits it at the origin with distance 0. A ray
    /// without direction or length tests the origin point alone. Ties go to the collider nearest
    /// the camera (lowest world z), then the one switched on last. Non-finite input: no hit.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                uint32_t layerMask = kDefaultRaycastLayers);
    /// Casts one ray from `origin` along each of `directions`, all `distance` long, into the
    /// same slot of `hits` (which must be as long): each answer is what Raycast gives for that
    /// ray, for the cost of one look through the trees for the whole fan.
    static void RaycastFan(Vector2 origin, std::span<const Vector2> directions, float distance,
                           uint32_t layerMask, std::span<RaycastHit2D> hits);
    /// A collider containing `point` (ties as for Raycast), or nullptr.
    static Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = kDefaultRaycastLayers);
    /// A collider touching the circle (ties as for Raycast), or nullptr. Radius 0 or less tests
    /// the centre point.
    static Collider2D* OverlapCircle(Vector2 centre, float radius,
                                     uint32_t layerMask = kDefaultRaycastLayers);
    /// The object of the topmost collider under a world point, for pointer presses on world
    /// objects: highest sorting layer and order of a renderer on the collider's object first
    /// (objects without one below), then lowest z, then the one switched on last. nullptr when
    /// none.
    static GameObject* PickObject(Vector2 worldPoint, uint32_t layerMask = kDefaultRaycastLayers);
    /// Places every collider where its transform is now.
    static void SyncTransforms();

    // ---- layer matrix ----
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    /// Rereads resources/Settings/Physics2D.json (also done after the resource root changes).
    static void ReloadSettings();

    // ---- the step ----
    int order() const override { return 100; }
    void OnFixedStep() override;

    /// Number of overlapping pairs found at the last step and still in play (for diagnostics
    /// and tests).
    size_t pairCount() const { return livePairs_ - deadPairs_; }

    // Collider2D's hooks.
    void Register(Collider2D* c);
    /// Sends exits to the other side of every pair of `c` and removes it. Costs the pairs of
    /// `c` and a search of the candidates for those that start at it.
    void Unregister(Collider2D* c);
    /// Removes `c` without notices (its memory is going away).
    void Forget(Collider2D* c);

private:
    enum class Kind : uint8_t { Trigger, Collision };
    // A notice as its handler is called: the kind's row, then enter, stay or exit.
    enum class NoteKind : uint8_t {
        TriggerEnter,
        TriggerStay,
        TriggerExit,
        CollisionEnter,
        CollisionStay,
        CollisionExit
    };
    enum class Note : uint8_t { Enter, Stay, Exit };
    struct Entry {
        Collider2D* c = nullptr;
        int32_t proxy = b2_nullNode;
        uint32_t serial = 0;       // the collider's; 0 for an empty slot
        uint32_t placedBuild = 0;  // the collider's shape build the proxy was placed with
        uint32_t placed = 0;       // the placing clock at its last placing (placeClock_)
        // As of the last placing (every step): the pair tests read these often.
        GameObject* go = nullptr;
        int layer = 0;
        bool trigger = false;
        // The notices the object's components handle, and which of the first 32 components
        // handle any (all bits for a longer list), as of the list's version below.
        uint8_t hooks = 0;
        uint32_t handlers = 0;
        uint32_t hookedVersion = ~0u;
        // The one component that handles any, when there is exactly one (as of that version),
        // and whether it was quiet for stays at the step.
        Component* only = nullptr;
        bool quiet = false;
        int32_t tree = 0;  // of the proxy: its layer's (kOddTree for a layer out of range)
    };
    struct Doomed {
        int32_t tree, proxy;
    };
    // A candidate pair (fattened boxes overlapping), kept from step to step while they do: it
    // holds the last shape test and whether the two were a pair at the last step, so a step
    // walks one sorted list and needs no second list of pairs to compare with.
    struct Cand {
        int32_t a, b;  // slots, a < b
        // Of the colliders found in the slots at the last shape test; while `pair` is set, of
        // that pair (a slot may take a new collider before the step drops a removed one's).
        uint32_t serialA = 0, serialB = 0;
        // The placing clock at that test: its answer holds while neither was placed since.
        uint32_t tested = 0;
        int32_t contact = -1;  // solid pairs: their contact in contacts_ (-1 for none yet)
        bool known = false, touching = false, hasContact = false;
        uint8_t pair = 0;   // the last step's: 0 none, else 1 + its Kind
        uint8_t note = 0;   // this step's notice: 0 none, 1 + Note (enter or stay)
        uint8_t sides = 0;  // of that notice: 1 to a's object, 2 to b's object
        // Of a stay: 1 held back from a's object as quiet, 2 from b's (one woken meanwhile
        // hears it at its turn).
        uint8_t hushed = 0;
        Kind kind() const { return static_cast<Kind>(pair - 1); }
    };
    // A solid pair's contact point and its normal from a toward b. Kept beside the candidates,
    // which a step reads whole: most pairs have a trigger side and no contact.
    struct Contact {
        Vector2 point, normal;
    };
    struct Notice {
        Note note;
        Kind kind;
        uint8_t sides;  // 1: to a's object, 2: to b's object
        int32_t slotA, slotB;
        // Exits only: the other side may be gone from its slot by the time an exit goes out.
        Ref<Collider2D> a, b;
        uint32_t serialA, serialB;
        Vector2 point, normal;
    };
    friend struct CandidateFinder;
    friend struct RayCaster;
    friend struct PointFinder;
    friend struct Picker;
    friend struct FanGatherer;

    void SyncAll();
    /// Places the colliders of the layers of `mask` not placed yet this frame and step.
    void SyncIfStale(uint32_t mask);
    void SyncEntries(uint32_t layers, bool all);
    void Place(int32_t slot);
    /// Makes the proxy of `slot` in its layer's tree (taking it out of another one).
    void MakeProxy(int32_t slot, const b2AABB& box);
    void DestroyProxy(Entry& e);
    /// Takes the proxies of removed colliders out of the tree; before any walk of the tree.
    void DropDoomedProxies();
    /// Calls `f(pair)` for every pair of `slot`, in pair order.
    template <class F>
    void ForPairsOf(int32_t slot, F&& f);
    /// Forget's work, told how many of the collider's pairs were still in play.
    void Drop(Collider2D* c, size_t livePairs);
    /// Ends a pair at a removal of either side: neither side's removal reads it again, and
    /// every pair still marked has both its colliders in their slots.
    void EndPair(Cand& p) {
        assert(!PairGone(p));
        p.pair = 0;
        --asB_[static_cast<size_t>(p.b)].live;
    }
    /// A pair of a collider removed since the pair was found. Never a marked pair: a removal
    /// ends its pairs first (checked in debug builds).
    bool PairGone(const Cand& p) const {
        return entries_[static_cast<size_t>(p.a)].serial != p.serialA ||
               entries_[static_cast<size_t>(p.b)].serial != p.serialB;
    }
    /// Finds this step's pairs, queues the exits of those that ended and marks the enters and
    /// stays on the candidates.
    void FindPairs();
    struct Pass;
    /// Brings a candidate up to this step (shape test, pair, notice); `at` is its index and
    /// `steady` whether it is an old one neither of whose slots changed (changed_).
    void Settle(Pass& ps, Cand& cd, int32_t at, bool steady);
    /// The exit of a pair still in play, as a pair of `kind`, to `sides`; `a` and `b` are its
    /// colliders (only the other side of each side told is read).
    Notice ExitNotice(const Cand& p, Kind kind, uint8_t sides, Collider2D* a, Collider2D* b) const;
    const Contact& ContactOf(const Cand& p) const { return ContactAt(p.contact); }
    const Contact& ContactAt(int32_t contact) const {
        static constexpr Contact kNone{};
        return contact >= 0 ? contacts_[static_cast<size_t>(contact)] : kNone;
    }
    /// A contact for a solid pair (a freed one first), and a leaving candidate's back.
    int32_t TakeContact() {
        if (freeContacts_.empty()) {
            contacts_.emplace_back();
            return static_cast<int32_t>(contacts_.size() - 1);
        }
        const int32_t k = freeContacts_.back();
        freeContacts_.pop_back();
        return k;
    }
    void FreeContact(const Cand& p) {
        if (p.contact >= 0) freeContacts_.push_back(p.contact);
    }
    /// Starts the placing clock again (after four billion placings): every candidate tests
    /// its shapes again.
    void RestartPlaceClock();
    void QueueExit(const Cand& p);
    /// The notices the slot's object handles; read again only when its list changed.
    uint8_t ObjectHooks(Entry& e) {
        return e.go->componentsVersion() == e.hookedVersion ? e.hooks : ReadObjectHooks(e);
    }
    uint8_t ReadObjectHooks(Entry& e);
    void Deliver();
    // One side's notice as its receiver hears it: the receiver's slot and serial, the other
    // side's (enters and stays find it in its slot, exits by its handle), and the contact's
    // point and normal toward the receiver.
    struct Side {
        Note note;
        Kind kind;
        int32_t slot, otherSlot;
        uint32_t serial, otherSerial;
        const Ref<Collider2D>* other;  // exits only
        Vector2 point, normal;
    };
    /// Side a (`toA`) or b of a pair's notice; `normal` points from a toward b.
    static Side SideOf(Note note, Kind kind, bool toA, int32_t slotA, int32_t slotB,
                       uint32_t serialA, uint32_t serialB, const Ref<Collider2D>* other,
                       Vector2 point, Vector2 normal);
    void DeliverSide(const Notice& n, bool toA);
    void DeliverTo(const Side& s);
    static void CallHandler(Component* comp, NoteKind what, Collider2D* receiver, Collider2D* other,
                            Vector2 point, Vector2 normal);
    /// The collider in `slot` while it is the one switched on with `serial`, else nullptr.
    Collider2D* InSlot(int32_t slot, uint32_t serial) const {
        const Entry& e = entries_[static_cast<size_t>(slot)];
        return e.serial == serial ? e.c : nullptr;
    }
    bool Accepts(const Collider2D* c, uint32_t mask) const;
    static bool Better(const Collider2D* c, float fraction, const Collider2D* best,
                       float bestFraction);

    RaycastHit2D DoRaycast(Vector2 origin, Vector2 direction, float distance, uint32_t mask);
    Collider2D* DoOverlap(Vector2 centre, float radius, uint32_t mask);
    void DoRaycastFan(Vector2 origin, std::span<const Vector2> directions, float distance,
                      uint32_t mask, std::span<RaycastHit2D> hits);

    // One broad-phase tree per layer (and one for layers out of range): a query or a ray walks
    // only the trees of its mask, and pairs are looked for only in the trees of the layers that
    // meet.
    static constexpr int32_t kOddTree = 32;
    std::array<b2DynamicTree, 33> trees_;
    std::array<int32_t, 33> treeProxies_{};  // live proxies in each tree
    uint64_t filledTrees_ = 0;               // bit t: tree t has live proxies
    std::vector<Entry> entries_;
    std::vector<int32_t> freeSlots_;
    // Proxies of removed colliders, taken out of their tree before its next walk (many at once
    // cost less than one by one).
    std::vector<Doomed> doomed_;
    size_t proxyCount_ = 0;  // proxies in the trees, the doomed ones not counted
    size_t livePairs_ = 0;   // pairs found at the last step
    size_t deadPairs_ = 0;   // of those, pairs with a removed side
    // Sorted by slots; the pairs of the last step are those with `pair` set. Only FindPairs
    // changes it: it holds still while notices go out.
    std::vector<Cand> cands_, newCands_;
    std::vector<Cand> held_;  // FindPairs' queue of old candidates moved aside
    std::vector<Contact> contacts_;
    std::vector<int32_t> freeContacts_;
    uint32_t placeClock_ = 0;  // counts placings
    // The last step's pairs by their second slot, for a removal (those by their first slot are
    // a run of cands_): asB_[s].head is the last pair whose second slot is s, asBNext_[at] the
    // one before the pair at `at` (-1 for none); chain_ puts such a chain in pair order. `live`
    // counts the chain's candidates that are still pairs.
    struct AsB {
        int32_t head = -1;
        int32_t live = 0;
    };
    std::vector<AsB> asB_;
    std::vector<int32_t> asBNext_, chain_;
    // Where the last ForPairsOf's run of candidates ended: removals mostly go in slot order (a
    // lane going at once), so the next run is looked for from there. Only a start: checked.
    size_t candHint_ = 0;
    std::vector<int32_t> moved_;  // slots whose proxy was made or reinserted since the last step
    std::vector<uint8_t> movedMark_;  // 1 for the slots of moved_ while the pairs are looked for
    // What the last step saw of each slot, beside the placing clock then: at a step, changed_
    // marks the slots that differ, moved or were placed since. A candidate of two unchanged
    // slots comes out of a step as from the last one, bar an enter turning into a stay.
    struct Seen {
        const GameObject* go = nullptr;
        uint32_t serial = 0;
        int layer = 0;
        bool trigger = false, proxied = false, quiet = false;
        uint8_t hooks = 0;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen_;
    // Per slot at a step: changed since the last (a moved or reproxied slot counts as changed),
    // and whether it has no proxy or was moved, the marks a candidate's test reads.
    static constexpr uint8_t kChanged = 1, kNoProxy = 2, kMoved = 4;
    std::vector<uint8_t> changed_;
    uint32_t stepClock_ = 0;
    bool allChanged_ = true;  // every slot counts as changed at the next step
    // The notices of the last step, delivered after it: the exits whole (their colliders may
    // go before delivery), then the enters and stays as the candidates that carry them.
    // What delivery reads of a candidate with a notice, beside it in one dense list: the notices
    // of a crowd are a fraction of the candidates, spread over megabytes of them.
    struct Noted {
        int32_t at;  // into cands_
        int32_t a, b;
        uint32_t serialA, serialB;
        int32_t contact;
        uint8_t pair, note, sides;
        static Noted Of(const Cand& c, int32_t at) {
            return {at, c.a, c.b, c.serialA, c.serialB, c.contact, c.pair, c.note, c.sides};
        }
    };
    std::vector<Noted> noted_;  // in pair order, the first notedCount_
    size_t notedCount_ = 0;
    uint64_t wakes_ = 0;  // Component::StayWakes() at the step
    std::vector<Notice> exits_;
    // Exits of colliders being switched off: the candidate, the side told and the pair's kind
    // (the candidate is no longer a pair). The candidates hold still until the step, so each
    // notice is made as it goes out.
    struct PendingExit {
        int32_t at;
        uint8_t sides;
        Kind kind;
    };
    std::vector<PendingExit> exitStack_;
    struct FanCand {
        Collider2D* c;
        bool inside;  // the fan's origin is in the shape
        float near;   // from the origin to the collider's box
        // The circle around the box: from the origin to its centre, and its radius.
        Vector2 toCentre;
        float r;
    };
    std::vector<FanCand> fanCands_;  // colliders near a fan of rays, reused
    uint32_t matrixVersion_ = 0;     // of the layer matrix the candidates were found with
    uint32_t nextSerial_ = 1;
    uint64_t steps_ = 0;
    int syncFrame_ = -1;
    uint64_t syncStep_ = ~0ull;
    uint32_t syncedLayers_ = 0;  // placed for queries since syncFrame_ / syncStep_
};

}  // namespace engine
