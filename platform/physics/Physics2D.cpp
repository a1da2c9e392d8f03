#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <functional>
#include <new>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/physics/ColliderShape.h"
#include "platform/render/Renderer.h"

namespace engine {

// ---- layer matrix ----

namespace {
struct Matrix {
    bool loaded = false;
    std::array<uint32_t, 32> meets{};
    // Moves on with every change, so the physics can look for the pairs a change allows.
    uint32_t version = 0;
};

void Unload();

Matrix& M() {
    static Matrix m;
    static const bool hooked = (Resources::AddUnloadHook(&Unload), true);
    (void)hooked;
    if (!m.loaded) {
        m.loaded = true;
        ++m.version;
        m.meets.fill(~0u);
        if (!Resources::Exists("Settings/Physics2D")) return m;
        const nlohmann::json* j = Resources::LoadJson("Settings/Physics2D");
        if (!j) return m;  // malformed: logged by the loader; everything meets
        try {
            std::array<uint32_t, 32> only{};
            uint32_t listed = 0;
            const nlohmann::json& rows = j->at("collisions");
            for (auto it = rows.begin(); it != rows.end(); ++it) {
                int l = LayerMask::NameToLayer(it.key());
                if (l < 0) {
                    Debug::LogError("Settings/Physics2D: unknown layer '" + it.key() + "'");
                    continue;
                }
                uint32_t row = 0;
                for (const auto& name : it.value()) {
                    int o = LayerMask::NameToLayer(name.get<std::string>());
                    if (o < 0)
                        Debug::LogError("Settings/Physics2D: unknown layer '" +
                                        name.get<std::string>() + "'");
                    else
                        row |= 1u << o;
                }
                only[static_cast<size_t>(l)] = row;
                listed |= 1u << l;
            }
            for (int a = 0; a < 32; ++a)
                for (int b = 0; b < 32; ++b) {
                    bool okA = !(listed >> a & 1u) || (only[static_cast<size_t>(a)] >> b & 1u);
                    bool okB = !(listed >> b & 1u) || (only[static_cast<size_t>(b)] >> a & 1u);
                    if (!(okA && okB)) m.meets[static_cast<size_t>(a)] &= ~(1u << b);
                }
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Settings/Physics2D: ") + e.what());
            m.meets.fill(~0u);
        }
    }
    return m;
}

void Unload() {
    M().loaded = false;
}

bool ValidLayer(int l) {
    return l >= 0 && l < 32;
}
uint32_t LayerBit(int l) {
    return ValidLayer(l) ? 1u << l : 0u;
}
bool Meet(int a, int b) {
    return ValidLayer(a) && ValidLayer(b) && (M().meets[static_cast<size_t>(a)] >> b & 1u);
}
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}
int32_t TreeOf(int layer) {
    return ValidLayer(layer) ? layer : 32;
}
// The move since the last placing, for the tree to stretch the fattened box ahead of a walker
// (fewer reinsertions); none for a jump (a teleport or a pooled object reused far away), which
// would stretch it over half the world.
b2Vec2 Displacement(b2Vec2 from, b2Vec2 to) {
    b2Vec2 d = to - from;
    return d.LengthSquared() <= 0.25f ? d : b2Vec2_zero;
}
int32_t SlotOf(const b2DynamicTree& t, int32_t proxy) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(t.GetUserData(proxy)));
}

// ---- which notices a component handles ----
// Most objects of a pair (bodies, sprites, moves) have no use for the stay notice of every step;
// a component whose type keeps Component's empty handler is skipped, and a stay whose objects
// have no such component is not queued at all. The type record knows which handlers it overrides.
constexpr uint8_t kAllHooks = kAllContactHooks;
uint8_t HooksOf(const Component* c) {
    const ComponentType* t = c->type();
    return t ? t->contactHooks : kAllHooks;
}
}  // namespace

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    return !Meet(a, b);
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Debug::LogError("Physics2D.IgnoreLayerCollision: layers must be 0..31");
        return;
    }
    Matrix& m = M();
    auto set = [&](int x, int y) {
        if (ignore)
            m.meets[static_cast<size_t>(x)] &= ~(1u << y);
        else
            m.meets[static_cast<size_t>(x)] |= 1u << y;
    };
    set(a, b);
    set(b, a);
    ++m.version;
}

void Physics2D::ReloadSettings() {
    Unload();
}

// ---- installation ----

Physics2D& Physics2D::Install(Runtime& rt) {
    if (Physics2D* p = rt.FindSystem<Physics2D>()) return *p;
    return *rt.AddOwnedSystem(std::make_unique<Physics2D>());
}

Physics2D* Physics2D::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindSystem<Physics2D>() : nullptr;
}

Physics2D::~Physics2D() {
    for (Entry& e : entries_)
        if (e.c) {
            e.c->physics_ = nullptr;
            e.c->slot_ = -1;
        }
}

void Physics2D::Register(Collider2D* c) {
    if (c->physics_ == this) return;
    if (c->physics_) c->physics_->Unregister(c);
    // Without steps (physics paused) removed proxies would pile up in the tree.
    if (doomed_.size() > 256 && doomed_.size() > proxyCount_) DropDoomedProxies();
    int32_t slot;
    if (!freeSlots_.empty()) {
        // Lowest free slot first: pair order (and so notice order) follows creation order.
        std::pop_heap(freeSlots_.begin(), freeSlots_.end(), std::greater<>());
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int32_t>(entries_.size());
        entries_.emplace_back();
    }
    c->physics_ = this;
    c->slot_ = slot;
    c->serial_ = nextSerial_++;
    entries_[static_cast<size_t>(slot)] = Entry{c, b2_nullNode, c->serial_};
    Place(slot);
}

template <class F>
void Physics2D::ForPairsOf(int32_t slot, F&& f) {
    // In pair order: those with a lower first slot (their chain runs backward), then the pairs
    // among the run of candidates that start at `slot`.
    // A chain all of whose pairs ended (their first sides went, as in a lane going in slot
    // order) is not walked.
    if (static_cast<size_t>(slot) < asB_.size() && asB_[static_cast<size_t>(slot)].live > 0) {
        chain_.clear();
        for (int32_t i = asB_[static_cast<size_t>(slot)].head; i >= 0;
             i = asBNext_[static_cast<size_t>(i)])
            chain_.push_back(i);
        for (size_t k = chain_.size(); k-- > 0;)
            if (Cand& c = cands_[static_cast<size_t>(chain_[k])]; c.pair) f(c);
    }
    // The first candidate led by `slot`, searched in [lo, hi): from the hint on, by widening
    // steps, when every candidate before the hint leads a lower slot.
    const size_t n = cands_.size();
    size_t lo = 0, hi = n;
    if (const size_t h = candHint_;
        h > 0 && h < n && cands_[h - 1].a < slot && cands_[h].a == slot) {
        lo = hi = h;  // right after the last run: a lane going in slot order
    } else if (h > 0 && h <= n && cands_[h - 1].a < slot) {
        lo = h;
        for (size_t step = 1;; step *= 2) {
            const size_t probe = lo + step - 1;
            if (probe >= n) break;
            if (cands_[probe].a >= slot) {
                hi = probe + 1;
                break;
            }
            lo = probe + 1;
        }
    }
    Cand* const all = cands_.data();
    Cand* const end = all + n;  // only the step changes the list
    Cand* it = std::lower_bound(all + lo, all + hi, slot,
                                [](const Cand& c, int32_t s) { return c.a < s; });
    for (; it != end && it->a == slot; ++it)
        if (it->pair) f(*it);
    candHint_ = static_cast<size_t>(it - all);
}

void Physics2D::Unregister(Collider2D* c) {
    if (c->physics_ != this) return;
    int32_t slot = c->slot_;
    // Delivered now, while the collider still exists, even from inside another notice's
    // handler. A handler here may switch off more colliders: each call works on its own
    // stretch of the stack. Pairs whose other side went first sent their exits then.
    size_t from = exitStack_.size();
    size_t live = 0;
    ForPairsOf(slot, [&](Cand& p) {
        ++live;
        // A side whose object is being destroyed too (a lane going at once) would hear
        // nothing: its exit is not queued.
        const bool toB = p.a == slot;
        if (!entries_[static_cast<size_t>(toB ? p.b : p.a)].go->IsDestroyPending())
            exitStack_.push_back({static_cast<int32_t>(&p - cands_.data()),
                                  static_cast<uint8_t>(toB ? 2 : 1), p.kind()});
        EndPair(p);
    });
    size_t to = exitStack_.size();
    Drop(c, live);
    // The removed collider is the other side of the one side told.
    const Ref<Collider2D> gone(c);
    for (size_t i = from; i < to; ++i) {
        const PendingExit e = exitStack_[i];
        const Cand& p = cands_[static_cast<size_t>(e.at)];
        const Contact& k = ContactOf(p);
        DeliverTo(SideOf(Note::Exit, e.kind, e.sides == 1, p.a, p.b, p.serialA, p.serialB, &gone,
                         k.point, k.normal));
    }
    exitStack_.resize(from);
}

void Physics2D::Forget(Collider2D* c) {
    if (c->physics_ != this) return;
    size_t live = 0;
    ForPairsOf(c->slot_, [&](Cand& p) {
        ++live;
        EndPair(p);
    });
    Drop(c, live);
}

void Physics2D::Drop(Collider2D* c, size_t livePairs) {
    int32_t slot = c->slot_;
    // Its pairs have ended (EndPair); its candidates stay until the step (the next
    // step drops those whose boxes no longer meet), so the slot may take a new collider now.
    deadPairs_ += livePairs;
    Entry& e = entries_[static_cast<size_t>(slot)];
    if (e.proxy != b2_nullNode) {
        doomed_.push_back({e.tree, e.proxy});
        --proxyCount_;
        if (--treeProxies_[static_cast<size_t>(e.tree)] == 0) filledTrees_ &= ~(1ull << e.tree);
    }
    e = Entry{};
    freeSlots_.push_back(slot);
    std::push_heap(freeSlots_.begin(), freeSlots_.end(), std::greater<>());
    c->physics_ = nullptr;
    c->slot_ = -1;
}

void Physics2D::DropDoomedProxies() {
    if (doomed_.empty()) return;
    if (doomed_.size() > 2 * proxyCount_ + 16) {
        // Most went at once (a lane at a wave's end): new trees of the survivors cost less than
        // taking each out. Their new fattened boxes are looked through at the next step.
        for (b2DynamicTree& t : trees_) {
            t.~b2DynamicTree();
            ::new (&t) b2DynamicTree();
        }
        // The survivors' slots are looked for only until all are found.
        for (size_t i = 0, left = proxyCount_; left > 0 && i < entries_.size(); ++i) {
            Entry& e = entries_[i];
            if (e.proxy == b2_nullNode) continue;
            --left;
            e.proxy = trees_[static_cast<size_t>(e.tree)].CreateProxy(
                e.c->shape_.aabb, reinterpret_cast<void*>(static_cast<intptr_t>(i)));
            moved_.push_back(static_cast<int32_t>(i));
        }
    } else {
        for (const Doomed& d : doomed_) trees_[static_cast<size_t>(d.tree)].DestroyProxy(d.proxy);
    }
    doomed_.clear();
}

// ---- placing ----

void Physics2D::Place(int32_t slot) {
    Entry& e = entries_[static_cast<size_t>(slot)];
    const b2Vec2 before = e.c->shape_.aabb.GetCenter();
    const ColliderShape& s = e.c->Refresh();
    e.placedBuild = e.c->builds_;
    if (placeClock_ == std::numeric_limits<uint32_t>::max()) RestartPlaceClock();
    e.placed = ++placeClock_;
    e.go = e.c->gameObject();
    const int layer = e.go->layer();
    const bool newLayer = layer != e.layer;
    e.layer = layer;
    e.trigger = e.c->isTrigger;
    if (s.empty()) {
        DestroyProxy(e);
    } else if (e.proxy == b2_nullNode || e.tree != TreeOf(layer)) {
        MakeProxy(slot, s.aabb);
    } else if (trees_[static_cast<size_t>(e.tree)].MoveProxy(
                   e.proxy, s.aabb, Displacement(before, s.aabb.GetCenter())) ||
               newLayer) {
        moved_.push_back(slot);  // left its fattened box or changed layer: look for neighbours
    }
}

void Physics2D::RestartPlaceClock() {
    placeClock_ = 0;
    for (Entry& e : entries_) e.placed = 0;
    for (Cand& c : cands_) c.known = false;
    stepClock_ = 0;
    allChanged_ = true;
}

void Physics2D::DestroyProxy(Entry& e) {
    if (e.proxy == b2_nullNode) return;
    trees_[static_cast<size_t>(e.tree)].DestroyProxy(e.proxy);
    --proxyCount_;
    if (--treeProxies_[static_cast<size_t>(e.tree)] == 0) filledTrees_ &= ~(1ull << e.tree);
    e.proxy = b2_nullNode;
}

void Physics2D::MakeProxy(int32_t slot, const b2AABB& box) {
    Entry& e = entries_[static_cast<size_t>(slot)];
    DestroyProxy(e);
    e.tree = TreeOf(e.layer);
    e.proxy = trees_[static_cast<size_t>(e.tree)].CreateProxy(
        box, reinterpret_cast<void*>(static_cast<intptr_t>(slot)));
    ++proxyCount_;
    ++treeProxies_[static_cast<size_t>(e.tree)];
    filledTrees_ |= 1ull << e.tree;
    moved_.push_back(slot);
}

void Physics2D::SyncAll() {
    SyncEntries(kAllLayers, true);
    Runtime* rt = Runtime::Current();
    syncFrame_ = rt ? rt->time().frameCount : 0;
    syncStep_ = steps_;
    syncedLayers_ = kAllLayers;
}

void Physics2D::SyncEntries(uint32_t layers, bool all) {
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.c) continue;
        // A query places only what it can see (by the layer the object has now).
        if (!all && !(LayerBit(e.go->layer()) & layers)) continue;
        if (e.c->ShapeStale(e.go->transform()) || e.placedBuild != e.c->builds_) {
            Place(static_cast<int32_t>(i));
        } else {
            // Layer and trigger flag need no new place; a new layer moves the proxy to its tree
            // and may meet new neighbours.
            int layer = e.go->layer();
            const bool newLayer = layer != e.layer;
            e.layer = layer;
            e.trigger = e.c->isTrigger;
            if (newLayer && e.proxy != b2_nullNode)
                MakeProxy(static_cast<int32_t>(i), e.c->shape_.aabb);
        }
        // Read here, once a collider, not for each of its pairs: no handler runs between the
        // placing and the queuing of the step's stays.
        ObjectHooks(e);
        e.quiet = e.only && e.only->staysQuiet();
    }
}

void Physics2D::SyncIfStale(uint32_t mask) {
    DropDoomedProxies();
    Runtime* rt = Runtime::Current();
    int frame = rt ? rt->time().frameCount : 0;
    if (frame != syncFrame_ || steps_ != syncStep_) {
        syncFrame_ = frame;
        syncStep_ = steps_;
        syncedLayers_ = 0;
    }
    // Colliders of layers no query looks at wait for the step (rays at walls need not place
    // every moving unit first).
    if (const uint32_t need = mask & ~syncedLayers_) {
        SyncEntries(need, false);
        syncedLayers_ |= need;
    }
}

void Physics2D::SyncTransforms() {
    if (Physics2D* p = Current()) p->SyncAll();
}

// ---- the step ----

// Broad phase as Box2D's: candidate pairs are those whose fattened boxes overlap; only proxies
// that left their fattened box look for new ones, so a step costs little for slow movers.
// Only colliders that may meet become candidates (other objects, layers that meet): a change
// of layer or of the matrix has the collider look again.
struct CandidateFinder {
    Physics2D* ph;
    int32_t self;
    const GameObject* go;
    uint32_t meets;                       // the layers self's layer meets
    const b2DynamicTree* tree = nullptr;  // being walked
    bool QueryCallback(int32_t proxy) {
        int32_t other = SlotOf(*tree, proxy);
        const Physics2D::Entry& o = ph->entries_[static_cast<size_t>(other)];
        if (other != self && o.go != go && (meets & LayerBit(o.layer)))
            ph->newCands_.push_back({std::min(self, other), std::max(self, other)});
        return true;
    }
};

// What the step's pass writes as it goes, held where the compiler can keep it in registers (a
// crowd's pass visits tens of thousands of candidates).
struct Physics2D::Pass {
    const uint32_t* meets;
    int32_t* asBNext;
    AsB* asB;
    Noted* noted;
    size_t notedCount = 0;
    size_t live = 0;

    [[gnu::always_inline]] void Chain(const Cand& cd, int32_t at) {
        AsB& h = asB[cd.b];
        asBNext[at] = h.head;
        h.head = at;
        ++h.live;
    }
    // A pair of this step, with its notice.
    [[gnu::always_inline]] void File(const Cand& cd, int32_t at) {
        ++live;
        Chain(cd, at);
        if (cd.note) noted[notedCount++] = Noted::Of(cd, at);
    }
};

[[gnu::always_inline]] inline void Physics2D::Settle(Pass& ps, Cand& cd, int32_t at, bool steady) {
    if (steady && cd.note != 1 + static_cast<uint8_t>(Note::Enter)) {
        // Nothing the answer reads changed since the last step, which found this candidate as
        // it stands: the same pair, the same stay to the same sides (most of a crowd).
        if (cd.pair) ps.File(cd, at);
        return;
    }
    const Entry& ea = entries_[static_cast<size_t>(cd.a)];
    const Entry& eb = entries_[static_cast<size_t>(cd.b)];
    // A slot that took a new collider since: the removal ended the old pair (its exits went
    // then), and a pair of the new one is a new pair.
    assert(!cd.pair || !PairGone(cd));
    const uint8_t was = cd.pair;
    uint8_t now = 0;
    if (ea.go != eb.go && ValidLayer(ea.layer) && ValidLayer(eb.layer) &&
        (ps.meets[static_cast<size_t>(ea.layer)] >> eb.layer & 1u)) {
        const ColliderShape& sa = ea.c->shape_;
        const ColliderShape& sb = eb.c->shape_;
        // Colliders that stand still keep last step's answer (most of a crowd, most steps).
        if (!cd.known || cd.serialA != ea.serial || cd.serialB != eb.serial ||
            ea.placed > cd.tested || eb.placed > cd.tested) {
            cd.known = true;
            cd.hasContact = false;
            cd.serialA = ea.serial;
            cd.serialB = eb.serial;
            cd.tested = placeClock_;
            cd.touching = b2TestOverlap(sa.aabb, sb.aabb) && sa.Overlaps(sb);
        }
        if (cd.touching) {
            const Kind kind = !ea.trigger && !eb.trigger ? Kind::Collision : Kind::Trigger;
            now = static_cast<uint8_t>(1 + static_cast<int>(kind));
            if (kind == Kind::Collision && !cd.hasContact) {
                if (cd.contact < 0) cd.contact = TakeContact();
                Contact& k = contacts_[static_cast<size_t>(cd.contact)];
                sa.Contact(sb, k.point, k.normal);
                cd.hasContact = true;
            }
        }
    }
    // A pair whose kind changed exits as the old kind (its last contact) and enters as the new.
    if (was && was != now) {
        Cand old = cd;
        old.pair = was;
        QueueExit(old);
    }
    cd.pair = now;
    cd.note = 0;
    cd.sides = 3;
    cd.hushed = 0;
    if (!now) return;
    if (was == now) {
        // A stay goes only to objects with a component that handles it (most pairs have none:
        // bodies touching bodies).
        // One whose handler is quiet for stays hears it only when woken before its turn.
        const uint8_t hook = now == 1 ? kTriggerStay : kCollisionStay;
        const bool toA = ea.hooks & hook, toB = eb.hooks & hook;
        cd.sides = static_cast<uint8_t>((toA && !ea.quiet ? 1 : 0) | (toB && !eb.quiet ? 2 : 0));
        cd.hushed = static_cast<uint8_t>((toA && ea.quiet ? 1 : 0) | (toB && eb.quiet ? 2 : 0));
        if (cd.sides) cd.note = 1 + static_cast<uint8_t>(Note::Stay);
    } else {
        cd.note = 1 + static_cast<uint8_t>(Note::Enter);
    }
    ps.File(cd, at);
}

void Physics2D::FindPairs() {
    static_assert(sizeof(Cand) <= 32, "a step streams the whole list: a crowd's is megabytes");
    const Matrix& matrix = M();
    if (matrix.version != matrixVersion_) {
        matrixVersion_ = matrix.version;
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].proxy != b2_nullNode) moved_.push_back(static_cast<int32_t>(i));
    }
    newCands_.clear();
    for (int32_t m : moved_) {
        const Entry& e = entries_[static_cast<size_t>(m)];
        if (!e.c || e.proxy == b2_nullNode || !ValidLayer(e.layer)) continue;
        CandidateFinder f{this, m, e.go, matrix.meets[static_cast<size_t>(e.layer)]};
        const b2AABB& box = trees_[static_cast<size_t>(e.tree)].GetFatAABB(e.proxy);
        // Only the trees of the layers this one meets.
        for (uint64_t t = filledTrees_ & f.meets; t; t &= t - 1) {
            f.tree = &trees_[static_cast<size_t>(std::countr_zero(t))];
            f.tree->Query(&f, box);
        }
    }
    // A fattened box changes only when its proxy is made or reinserted, which puts the slot in
    // moved_: a candidate neither of whose slots is marked here overlaps as it did last step.
    movedMark_.resize(entries_.size());
    for (int32_t m : moved_) movedMark_[static_cast<size_t>(m)] = 1;
    seen_.resize(entries_.size());
    changed_.resize(entries_.size());
    for (size_t s = 0; s < entries_.size(); ++s) {
        const Entry& e = entries_[s];
        const Seen now{e.go,    e.serial, e.layer, e.trigger, e.proxy != b2_nullNode,
                       e.quiet, e.hooks};
        const bool changed =
            allChanged_ || movedMark_[s] || e.placed > stepClock_ || !(now == seen_[s]);
        changed_[s] = static_cast<uint8_t>((changed ? kChanged : 0) |
                                           (e.proxy == b2_nullNode ? kNoProxy : 0) |
                                           (movedMark_[s] ? kMoved : 0));
        seen_[s] = now;
    }
    allChanged_ = false;
    // Pair order as one number: slots are never negative.
    auto key = [](const Cand& c) {
        return static_cast<uint64_t>(static_cast<uint32_t>(c.a)) << 32 | static_cast<uint32_t>(c.b);
    };
    auto less = [&](const Cand& x, const Cand& y) { return key(x) < key(y); };
    auto same = [&](const Cand& x, const Cand& y) { return key(x) == key(y); };
    std::sort(newCands_.begin(), newCands_.end(), less);
    newCands_.erase(std::unique(newCands_.begin(), newCands_.end(), same), newCands_.end());

    // A step queues at most an exit for each old pair, and a removal stacks at most the exits
    // of the old pairs: their storage follows the candidates' own, so it grows only in a step
    // whose candidates outgrew theirs, never by itself mid-battle.
    // Room grows by doubling: a crowd gathering a few candidates more each step would otherwise
    // take new storage for every list every step. The pass writes the notices into storage
    // sized ahead (notedCount_ says how many are this step's).
    const size_t n = cands_.size(), k = newCands_.size(), most = n + k;
    if (cands_.capacity() < most) cands_.reserve(std::max(most, 2 * cands_.capacity()));
    const size_t room = cands_.capacity();
    if (noted_.size() < most) noted_.resize(room);
    if (asBNext_.size() < most) asBNext_.resize(room);
    if (chain_.capacity() < entries_.size()) chain_.reserve(2 * entries_.size());
    if (exits_.capacity() < room) exits_.reserve(room);
    if (exitStack_.capacity() < room) exitStack_.reserve(room);
    // Solid pairs are few, but their contacts grow with the candidates all the same.
    if (contacts_.capacity() < most) {
        contacts_.reserve(room);
        freeContacts_.reserve(room);
    }
    // At most as many old candidates wait in held_ (below) as there are new ones: it is a ring
    // of that many, which takes new storage only when theirs grew.
    if (held_.size() < newCands_.capacity() + 1) held_.resize(newCands_.capacity() + 1);

    // One pass in pair order: old candidates whose fattened boxes still overlap and the new
    // ones are tested and carry their notice; one whose boxes parted ends its pair. Exits are
    // queued in that order and all go before the enters and stays (a handler filing contacts
    // by key sees a move from one area to another in order).
    // The pass works in place, so a step reads and writes the crowd's megabytes once: a new
    // candidate written over an old one not read yet sends that one to held_, a queue read
    // before the rest of the list (it holds at most as many as the new ones written beyond
    // the parted ones dropped, though every old one after them passes through it).
    asB_.assign(entries_.size(), AsB{});
    deadPairs_ = 0;
    Pass ps{matrix.meets.data(), asBNext_.data(), asB_.data(), noted_.data()};
    const uint8_t* changed = changed_.data();
    // Both sides' marks are read at once; a side without a proxy (most, after a lane went)
    // drops the candidate without reading its entry.
    auto stillNear = [&](const Cand& c, uint8_t marks) {
        if (marks & kNoProxy) return false;
        if (!(marks & kMoved)) return true;
        const Entry& ea = entries_[static_cast<size_t>(c.a)];
        const Entry& eb = entries_[static_cast<size_t>(c.b)];
        return b2TestOverlap(trees_[static_cast<size_t>(ea.tree)].GetFatAABB(ea.proxy),
                             trees_[static_cast<size_t>(eb.tree)].GetFatAABB(eb.proxy));
    };
    // Whether an old candidate stays in the list, and whether it is steady (neither slot
    // changed, so it is still near: neither box moved). One that parted ends a pair it was
    // (its colliders both still there).
    auto keeps = [&](const Cand& c, bool& steady) {
        const uint8_t marks = changed[c.a] | changed[c.b];
        steady = marks == 0;
        if (steady || stillNear(c, marks)) return true;
        assert(!c.pair || !PairGone(c));  // a removal ends its pairs
        if (c.pair) QueueExit(c);
        FreeContact(c);
        return false;
    };
    // Written past the old ones by push_back (the room is there): nothing is built in them
    // first.
    Cand* const list = cands_.data();
    const Cand* const fresh = newCands_.data();
    size_t i = 0, w = 0, j = 0;     // next old in place, next written, next new
    size_t first = 0, waiting = 0;  // the ring held_: its first and how many wait
    const size_t ring = held_.size();
    for (;;) {
        if (!waiting) {
            // The run of old candidates before the next new one, read and written in place:
            // most of the list, most steps.
            const uint64_t stop = j < k ? key(fresh[j]) : ~uint64_t{0};
            for (; i < n && key(list[i]) < stop; ++i) {
                Cand& old = list[i];
                bool steady;
                if (!keeps(old, steady)) continue;
                if (w != i) list[w] = old;
                Settle(ps, list[w], static_cast<int32_t>(w), steady);
                ++w;
            }
        }
        const bool fromHeld = waiting > 0;
        const Cand* old = fromHeld ? &held_[first] : i < n ? &list[i] : nullptr;
        auto take = [&] {
            if (!fromHeld) {
                ++i;
            } else {
                first = first + 1 == ring ? 0 : first + 1;
                --waiting;
            }
        };
        const Cand* next;
        bool steady = false;
        if (old && (j == k || less(*old, fresh[j]))) {
            take();
            if (!keeps(*old, steady)) continue;
            next = old;
        } else if (old && same(*old, fresh[j])) {
            take();
            ++j;
            next = old;  // found again: it keeps its state
        } else if (j < k) {
            next = &fresh[j++];
        } else {
            break;
        }
        // Copied first: what is written must not change as the ring or the list is written.
        const Cand cur = *next;
        if (w == i && i < n) {
            const size_t at = first + waiting;
            held_[at >= ring ? at - ring : at] = list[i++];
            ++waiting;
        }
        if (w >= n)
            cands_.push_back(cur);
        else
            list[w] = cur;
        Settle(ps, list[w], static_cast<int32_t>(w), steady);
        ++w;
    }
    cands_.resize(w);
    notedCount_ = ps.notedCount;
    livePairs_ = ps.live;
    stepClock_ = placeClock_;
    for (int32_t m : moved_) movedMark_[static_cast<size_t>(m)] = 0;
    moved_.clear();
}

void Physics2D::OnFixedStep() {
    ++steps_;
    DropDoomedProxies();
    SyncAll();
    wakes_ = Component::StayWakes();
    exits_.clear();
    FindPairs();
    Deliver();
}

Physics2D::Notice Physics2D::ExitNotice(const Cand& p, Kind kind, uint8_t sides, Collider2D* a,
                                        Collider2D* b) const {
    const Contact& k = ContactOf(p);
    // The pair is still in play, so its serials are its slots'. Each receiver's other side is
    // named by its handle (a receiver is found by its slot): it may be gone by delivery.
    Notice n{Note::Exit, kind, sides, p.a, p.b, {}, {}, p.serialA, p.serialB, k.point, k.normal};
    if (sides & 2) n.a = a;
    if (sides & 1) n.b = b;
    return n;
}

void Physics2D::QueueExit(const Cand& p) {
    exits_.push_back(ExitNotice(p, p.kind(), 3, entries_[static_cast<size_t>(p.a)].c,
                                entries_[static_cast<size_t>(p.b)].c));
}

uint8_t Physics2D::ReadObjectHooks(Entry& e) {
    const GameObject* go = e.go;
    const GameObject::ComponentList& comps = go->components();
    e.hooks = 0;
    e.handlers = comps.size() > 32 ? ~0u : 0u;
    for (size_t k = 0; k < comps.size(); ++k) {
        const uint8_t h = HooksOf(comps[k]);
        e.hooks |= h;
        if (h && k < 32) e.handlers |= 1u << k;
    }
    e.hookedVersion = go->componentsVersion();
    e.only = e.handlers != ~0u && std::popcount(e.handlers) == 1
                 ? comps[static_cast<size_t>(std::countr_zero(e.handlers))]
                 : nullptr;
    return e.hooks;
}

void Physics2D::Deliver() {
    for (const Notice& n : exits_) {
        if (n.sides & 1) DeliverSide(n, true);
        if (n.sides & 2) DeliverSide(n, false);
    }
    // The candidates hold still meanwhile (only the step changes them), and a pair's serials are
    // those of its slots at the step: no handler ran in between.
    // A crowd's stays reach hundreds of objects in turn: what the next few read is fetched
    // ahead (the candidate, then its objects and handlers), or each one waits on memory.
    auto ahead = [this](const Noted& q) {
        for (int side = 0; side < 2; ++side) {
            if (!(q.sides >> side & 1)) continue;
            const Entry& e = entries_[static_cast<size_t>(side ? q.b : q.a)];
            __builtin_prefetch(e.go);
            __builtin_prefetch(e.only);
        }
    };
    auto send = [this](const Noted& p, Note note, uint8_t sides) {
        const Contact& k = ContactAt(p.contact);
        const auto kind = static_cast<Kind>(p.pair - 1);
        for (int side = 0; side < 2; ++side)
            if (sides >> side & 1)
                DeliverTo(SideOf(note, kind, side == 0, p.a, p.b, p.serialA, p.serialB, nullptr,
                                 k.point, k.normal));
    };
    // The stays held back for quiet sides (a pair's `hushed`) go out only once a handler woke
    // one (rare): from the notice that woke it on, each at its turn, its handler asked then.
    bool woken = false;
    int64_t last = -1;  // the latest notice sent, as 2 * candidate + side (the exits before all)
    int64_t hush = 0;   // once woken, the next candidate side to look at
    auto wake = [&](int64_t upTo) {
        if (!woken) {
            if (Component::StayWakes() == wakes_) return;
            woken = true;
            hush = last + 1;
        }
        const int64_t end = std::min(upTo, 2 * static_cast<int64_t>(cands_.size()));
        for (; hush < end; ++hush) {
            const auto at = static_cast<int32_t>(hush / 2);
            const auto side = static_cast<uint8_t>(1 << (hush % 2));
            const Cand& c = cands_[static_cast<size_t>(at)];
            if (!(c.pair && (c.hushed & side))) continue;
            last = hush;
            send(Noted::Of(c, at), Note::Stay, side);
        }
    };
    const size_t count = notedCount_;
    for (size_t k = 0; k < count; ++k) {
        if (k + 3 < count) ahead(noted_[k + 3]);
        const Noted& p = noted_[k];
        const int32_t at = p.at;
        const auto note = static_cast<Note>(p.note - 1);
        for (int side = 0; side < 2; ++side) {
            if (!(p.sides >> side & 1)) continue;
            const int64_t key = 2 * static_cast<int64_t>(at) + side;
            wake(key);
            last = key;
            send(p, note, static_cast<uint8_t>(1 << side));
        }
    }
    wake(std::numeric_limits<int64_t>::max());
    notedCount_ = 0;
    exits_.clear();
}

void Physics2D::CallHandler(Component* comp, NoteKind what, Collider2D* receiver, Collider2D* other,
                            Vector2 point, Vector2 normal) {
    switch (what) {
        case NoteKind::TriggerEnter:
            Runtime::SafeCall(comp, "OnTriggerEnter2D",
                              [comp, other] { comp->OnTriggerEnter2D(other); });
            return;
        case NoteKind::TriggerStay:
            Runtime::SafeCall(comp, "OnTriggerStay2D",
                              [comp, other] { comp->OnTriggerStay2D(other); });
            return;
        case NoteKind::TriggerExit:
            Runtime::SafeCall(comp, "OnTriggerExit2D",
                              [comp, other] { comp->OnTriggerExit2D(other); });
            return;
        default:
            break;
    }
    Collision2D c{other, receiver, other->gameObject(), point, normal};
    const Collision2D* cp = &c;
    switch (what) {
        case NoteKind::CollisionEnter:
            Runtime::SafeCall(comp, "OnCollisionEnter2D",
                              [comp, cp] { comp->OnCollisionEnter2D(*cp); });
            return;
        case NoteKind::CollisionStay:
            Runtime::SafeCall(comp, "OnCollisionStay2D",
                              [comp, cp] { comp->OnCollisionStay2D(*cp); });
            return;
        default:
            Runtime::SafeCall(comp, "OnCollisionExit2D",
                              [comp, cp] { comp->OnCollisionExit2D(*cp); });
            return;
    }
}

Physics2D::Side Physics2D::SideOf(Note note, Kind kind, bool toA, int32_t slotA, int32_t slotB,
                                  uint32_t serialA, uint32_t serialB, const Ref<Collider2D>* other,
                                  Vector2 point, Vector2 normal) {
    return {note,
            kind,
            toA ? slotA : slotB,
            toA ? slotB : slotA,
            toA ? serialA : serialB,
            toA ? serialB : serialA,
            other,
            point,
            toA ? -normal : normal};
}

void Physics2D::DeliverSide(const Notice& n, bool toA) {
    DeliverTo(SideOf(n.note, n.kind, toA, n.slotA, n.slotB, n.serialA, n.serialB, toA ? &n.b : &n.a,
                     n.point, n.normal));
}

void Physics2D::DeliverTo(const Side& s) {
    static constexpr uint8_t kHooks[2][3] = {{kTriggerEnter, kTriggerStay, kTriggerExit},
                                             {kCollisionEnter, kCollisionStay, kCollisionExit}};
    const int kindRow = s.kind == Kind::Trigger ? 0 : 1;
    const uint8_t hook = kHooks[kindRow][static_cast<int>(s.note)];
    const auto what = static_cast<NoteKind>(kindRow * 3 + static_cast<int>(s.note));
    const int32_t slot = s.slot;
    Collider2D* receiver = nullptr;
    Collider2D* other = nullptr;
    GameObject* go = nullptr;
    Ref<GameObject> goRef;
    // Whether the receiver, its object and the other side are still in play. Asked on the way in
    // and again before each call after the first, as a handler may have changed anything; a
    // receiver switched off (or gone) meanwhile gets nothing further. A collider still in its
    // slot with its serial is the one switched on then, and alive (a destroyed one leaves).
    auto inPlay = [&] {
        receiver = InSlot(slot, s.serial);
        if (!receiver) return false;
        if (go && !goRef) return false;
        go = entries_[static_cast<size_t>(slot)].go;
        if (go->IsDestroyPending()) return false;
        // Enter and stay only between colliders still in play (an exit may already have gone).
        other = s.note == Note::Exit ? s.other->get() : InSlot(s.otherSlot, s.otherSerial);
        return other != nullptr;
    };
    if (!inPlay()) return;
    // Only the components that handle a contact notice are looked at (most of a unit's handle
    // none, and reading each is a cache miss), while the list is as the step read it.
    Entry& entry = entries_[static_cast<size_t>(slot)];
    if (!(ObjectHooks(entry) & hook)) return;  // no component of the object handles it
    const uint32_t version = go->componentsVersion();
    // One handler (a unit's recognition area, its weapon): called straight, the list unread.
    const bool stay = s.note == Note::Stay;
    if (Component* only = entry.only) {
        if ((HooksOf(only) & hook) && only->isActiveAndEnabled() && !only->IsDestroyPending() &&
            !(stay && only->staysQuiet()))
            CallHandler(only, what, receiver, other, s.point, s.normal);
        return;
    }
    const uint32_t handlers = entry.handlers;
    goRef = go;
    bool called = false;
    for (size_t k = 0;; ++k) {
        if (called && !goRef) return;  // the object went with a handler
        const GameObject::ComponentList& comps = go->components();
        if (k >= comps.size()) return;
        if (handlers != ~0u && go->componentsVersion() == version) {
            const uint32_t rest = handlers >> k;  // k < 32: the list is no longer than that
            if (rest == 0) return;
            k += static_cast<size_t>(std::countr_zero(rest));
        }
        Component* comp = comps[k];
        if (!(HooksOf(comp) & hook) || !comp->isActiveAndEnabled() || comp->IsDestroyPending() ||
            (stay && comp->staysQuiet()))
            continue;
        if (called && !inPlay()) return;
        called = true;
        CallHandler(comp, what, receiver, other, s.point, s.normal);
    }
}

// ---- queries ----

bool Physics2D::Accepts(const Collider2D* c, uint32_t mask) const {
    return (LayerBit(c->layer()) & mask) != 0 && (queriesHitTriggers || !c->isTrigger);
}

bool Physics2D::Better(const Collider2D* c, float f, const Collider2D* best, float bestF) {
    if (!best || f < bestF) return true;
    if (f > bestF) return false;
    if (c->shape_.z != best->shape_.z) return c->shape_.z < best->shape_.z;
    return c->serial_ > best->serial_;
}

struct RayCaster {
    Physics2D* ph;
    uint32_t mask;
    Vector2 origin, end, dir;
    float length;
    Collider2D* best = nullptr;
    float bestF = 1;
    Vector2 bestN;
    const b2DynamicTree* tree = nullptr;  // being walked

    static float Margin(float lo, float hi) { return 1e-3f + 1e-4f * (hi - lo); }
    // How far `p` is from the box as ClippedCast widens it: no ray from `p` meets the shape
    // nearer than this.
    static float NearestOnBox(const b2AABB& box, Vector2 p) {
        const float mx = Margin(box.lowerBound.x, box.upperBound.x),
                    my = Margin(box.lowerBound.y, box.upperBound.y);
        const float dx = std::max({box.lowerBound.x - mx - p.x, 0.f, p.x - box.upperBound.x - mx});
        const float dy = std::max({box.lowerBound.y - my - p.y, 0.f, p.y - box.upperBound.y - my});
        return std::sqrt(dx * dx + dy * dy);
    }

    // Casts only the stretch of the ray inside the shape's box (with a margin): Box2D's circle
    // test loses all precision on very long segments.
    bool ClippedCast(const ColliderShape& s, float& fraction, Vector2& normal) const {
        float t0 = 0, t1 = length;
        float lo[2] = {s.aabb.lowerBound.x, s.aabb.lowerBound.y},
              hi[2] = {s.aabb.upperBound.x, s.aabb.upperBound.y};
        float o[2] = {origin.x, origin.y}, d[2] = {dir.x, dir.y};
        for (int k = 0; k < 2; ++k) {
            float margin = Margin(lo[k], hi[k]);
            float a = lo[k] - margin, b = hi[k] + margin;
            if (std::fabs(d[k]) < 1e-12f) {
                if (o[k] < a || o[k] > b) return false;
                continue;
            }
            float ta = (a - o[k]) / d[k], tb = (b - o[k]) / d[k];
            if (ta > tb) std::swap(ta, tb);
            t0 = std::max(t0, ta);
            t1 = std::min(t1, tb);
            if (t0 > t1) return false;
        }
        float f;
        if (!s.RayCast(origin + dir * t0, origin + dir * t1, f, normal)) return false;
        fraction = (t0 + f * (t1 - t0)) / length;
        return true;
    }

    // Tests one accepted collider against the ray; false when the ray misses it. `inside`:
    // whether the origin is in the shape, when the caller knows.
    bool Visit(Collider2D* c, int inside = -1) {
        const ColliderShape& s = c->shape_;
        float f = 0;
        Vector2 n;
        if (inside < 0 ? s.TestPoint(origin) : inside != 0) {
            n = -dir;
        } else if (!ClippedCast(s, f, n)) {
            return false;
        }
        if (Physics2D::Better(c, f, best, bestF)) {
            best = c;
            bestF = f;
            bestN = n;
        }
        return true;
    }

    float RayCastCallback(const b2RayCastInput& in, int32_t proxy) {
        Collider2D* c = ph->entries_[static_cast<size_t>(SlotOf(*tree, proxy))].c;
        if (!ph->Accepts(c, mask) || !Visit(c)) return in.maxFraction;
        // Keep visiting colliders at the same distance for the tie rule (0 would stop the walk).
        return std::max(bestF, std::numeric_limits<float>::min());
    }

    RaycastHit2D Result(float distance) const {
        RaycastHit2D hit;
        if (!best) return hit;
        hit.collider = best;
        hit.fraction = bestF;
        hit.distance = bestF * distance;
        hit.point = origin + dir * hit.distance;
        hit.normal = bestN;
        return hit;
    }
};

// The colliders whose boxes meet the box around a whole fan of rays: every collider a ray of
// the fan can hit is among them.
struct FanGatherer {
    Physics2D* ph;
    uint32_t mask;
    Vector2 origin;
    const b2DynamicTree* tree = nullptr;  // being walked
    float reach;
    bool QueryCallback(int32_t proxy) {
        Collider2D* c = ph->entries_[static_cast<size_t>(SlotOf(*tree, proxy))].c;
        if (!ph->Accepts(c, mask)) return true;
        // Every ray of the fan starts at the same point: whether it is inside is asked once.
        const b2AABB& box = c->shape_.aabb;
        // A point off the widened box is outside the shape: the shape test only for the others.
        float near = RayCaster::NearestOnBox(box, origin);
        const bool inside = near == 0 && c->shape_.TestPoint(origin);
        // Beyond the reach in every direction (a corner of the fan's box): no ray gets there.
        if (near > reach) return true;
        // The circle around the box as the cast widens it, a little wider for rounding: a ray
        // that passes it misses the shape.
        const float mx = RayCaster::Margin(box.lowerBound.x, box.upperBound.x),
                    my = RayCaster::Margin(box.lowerBound.y, box.upperBound.y);
        const b2Vec2 centre = box.GetCenter(), half = box.GetExtents();
        const float ex = half.x + mx, ey = half.y + my;
        const float r = std::sqrt(ex * ex + ey * ey) * (1 + 1e-4f) + 1e-4f;
        ph->fanCands_.push_back({c, inside, near, Vector2{centre.x, centre.y} - origin, r});
        return true;
    }
};

struct PointFinder {
    Physics2D* ph;
    uint32_t mask;
    Vector2 point;
    const ColliderShape* probe;  // null: a point test
    Collider2D* best = nullptr;
    const b2DynamicTree* tree = nullptr;  // being walked

    bool QueryCallback(int32_t proxy) {
        Collider2D* c = ph->entries_[static_cast<size_t>(SlotOf(*tree, proxy))].c;
        if (!ph->Accepts(c, mask)) return true;
        const ColliderShape& s = c->shape_;
        bool hit = probe ? s.Overlaps(*probe) : s.TestPoint(point);
        if (hit && Physics2D::Better(c, 0, best, 0)) best = c;
        return true;
    }
};

RaycastHit2D Physics2D::DoRaycast(Vector2 origin, Vector2 direction, float distance,
                                  uint32_t mask) {
    RaycastHit2D hit;
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) return hit;
    float len = direction.magnitude();
    Vector2 dir = len >= 1e-6f ? direction / len : Vector2{};
    distance = std::min(distance, kMaxRayDistance);
    if (len < 1e-6f || distance <= 0) {
        if (Collider2D* c = DoOverlap(origin, 0, mask)) {
            hit.collider = c;
            hit.point = origin;
            hit.normal = -dir;
        }
        return hit;
    }
    SyncIfStale(mask);
    RayCaster rc{this, mask, origin, origin + dir * distance, dir, distance, nullptr, 1.f, {}};
    b2RayCastInput in;
    in.p1 = {rc.origin.x, rc.origin.y};
    in.p2 = {rc.end.x, rc.end.y};
    in.maxFraction = 1;
    // The best is the same whatever the order the trees are walked in (Better orders every
    // pair); each tree starts where the last left the ray.
    for (uint64_t t = filledTrees_ & mask; t; t &= t - 1) {
        rc.tree = &trees_[static_cast<size_t>(std::countr_zero(t))];
        rc.tree->RayCast(&rc, in);
        in.maxFraction = std::max(rc.bestF, std::numeric_limits<float>::min());
    }
    return rc.Result(distance);
}

void Physics2D::DoRaycastFan(Vector2 origin, std::span<const Vector2> directions, float distance,
                             uint32_t mask, std::span<RaycastHit2D> hits) {
    const size_t count = std::min(directions.size(), hits.size());
    // Long rays see most of the world: one walk each costs less than testing everything seen.
    constexpr float kFanReach = 64.f;
    if (!Finite(origin) || std::isnan(distance) || !(distance > 0) || distance > kFanReach) {
        for (size_t i = 0; i < count; ++i)
            hits[i] = DoRaycast(origin, directions[i], distance, mask);
        return;
    }
    SyncIfStale(mask);
    fanCands_.clear();
    FanGatherer g{this, mask, origin, nullptr, distance};
    b2AABB box;
    box.lowerBound = {origin.x - distance, origin.y - distance};
    box.upperBound = {origin.x + distance, origin.y + distance};
    for (uint64_t t = filledTrees_ & mask; t; t &= t - 1) {
        g.tree = &trees_[static_cast<size_t>(std::countr_zero(t))];
        g.tree->Query(&g, box);
    }
    // Nearest first: a ray stops looking at the first collider that lies beyond its best hit.
    std::sort(fanCands_.begin(), fanCands_.end(),
              [](const FanCand& x, const FanCand& y) { return x.near < y.near; });
    for (size_t i = 0; i < count; ++i) {
        const Vector2 direction = directions[i];
        const float len = direction.magnitude();
        if (!Finite(direction) || len < 1e-6f) {
            hits[i] = DoRaycast(origin, direction, distance, mask);
            continue;
        }
        const Vector2 dir = direction / len;
        RayCaster rc{this, mask, origin, origin + dir * distance, dir, distance, nullptr, 1.f, {}};
        // The same tests as the walk of the trees, on the colliders near enough: Better orders
        // every pair, so the answer does not depend on the order. A collider whose widened box
        // starts past the best hit cannot beat it (nor tie: the slack covers rounding).
        for (const FanCand& fc : fanCands_) {
            if (rc.best && fc.near > rc.bestF * distance * (1 + 1e-4f) + 1e-4f) break;
            if (!fc.inside && (std::fabs(dir.x * fc.toCentre.y - dir.y * fc.toCentre.x) > fc.r ||
                               dir.x * fc.toCentre.x + dir.y * fc.toCentre.y < -fc.r))
                continue;
            rc.Visit(fc.c, fc.inside ? 1 : 0);
        }
        hits[i] = rc.Result(distance);
    }
}

Collider2D* Physics2D::DoOverlap(Vector2 centre, float radius, uint32_t mask) {
    if (!Finite(centre) || std::isnan(radius)) return nullptr;
    SyncIfStale(mask);
    static ColliderShape probe;  // main thread only
    bool circle = radius > 0;
    if (circle) {
        probe.SetCircle(centre, radius);
        probe.Finish(0);
        if (probe.empty()) return nullptr;  // infinite radius
    }
    PointFinder pf{this, mask, centre, circle ? &probe : nullptr};
    b2AABB box;
    float r = circle ? radius : 0.f;
    box.lowerBound = {centre.x - r, centre.y - r};
    box.upperBound = {centre.x + r, centre.y + r};
    for (uint64_t t = filledTrees_ & mask; t; t &= t - 1) {
        pf.tree = &trees_[static_cast<size_t>(std::countr_zero(t))];
        pf.tree->Query(&pf, box);
    }
    return pf.best;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance,
                                uint32_t layerMask) {
    Physics2D* p = Current();
    return p ? p->DoRaycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

void Physics2D::RaycastFan(Vector2 origin, std::span<const Vector2> directions, float distance,
                           uint32_t layerMask, std::span<RaycastHit2D> hits) {
    const size_t count = std::min(directions.size(), hits.size());
    if (Physics2D* p = Current()) {
        p->DoRaycastFan(origin, directions, distance, layerMask, hits);
    } else {
        for (size_t i = 0; i < count; ++i) hits[i] = RaycastHit2D{};
    }
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask) {
    Physics2D* p = Current();
    return p ? p->DoOverlap(point, 0, layerMask) : nullptr;
}

Collider2D* Physics2D::OverlapCircle(Vector2 centre, float radius, uint32_t layerMask) {
    Physics2D* p = Current();
    return p ? p->DoOverlap(centre, radius, layerMask) : nullptr;
}

// Drawn order first (sorting layer, then order, of a renderer on the object), as the
// player sees it; then nearest z, then the collider switched on last.
struct Picker {
    Physics2D* ph;
    uint32_t mask;
    Vector2 point;
    Collider2D* best = nullptr;
    int bestRank = 0, bestOrder = 0;
    const b2DynamicTree* tree = nullptr;  // being walked
    static void Sorting(const Collider2D* c, int& rank, int& order) {
        rank = order = std::numeric_limits<int>::min();
        if (const Renderer* r = c->gameObject()->GetComponent<Renderer>();
            r && r->isActiveAndEnabled()) {
            rank = r->sortingLayerRank();
            order = r->sortingOrder();
        }
    }
    bool QueryCallback(int32_t proxy) {
        Collider2D* c = ph->entries_[static_cast<size_t>(SlotOf(*tree, proxy))].c;
        if (!ph->Accepts(c, mask) || !c->shape_.TestPoint(point)) return true;
        int rank, order;
        Sorting(c, rank, order);
        bool better = !best || rank > bestRank || (rank == bestRank && order > bestOrder) ||
                      (rank == bestRank && order == bestOrder && Physics2D::Better(c, 0, best, 0));
        if (better) {
            best = c;
            bestRank = rank;
            bestOrder = order;
        }
        return true;
    }
};

GameObject* Physics2D::PickObject(Vector2 worldPoint, uint32_t layerMask) {
    Physics2D* p = Current();
    if (!p || !Finite(worldPoint)) return nullptr;
    p->SyncIfStale(layerMask);
    Picker picker{p, layerMask, worldPoint};
    b2AABB box;
    box.lowerBound = box.upperBound = {worldPoint.x, worldPoint.y};
    for (uint64_t t = p->filledTrees_ & layerMask; t; t &= t - 1) {
        picker.tree = &p->trees_[static_cast<size_t>(std::countr_zero(t))];
        picker.tree->Query(&picker, box);
    }
    return picker.best ? picker.best->gameObject() : nullptr;
}

}  // namespace engine
