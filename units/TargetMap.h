/// The targets a unit's recognition area or weapon has met: each health component filed under its
/// side and `ID`, the first one filed under an ID keeping it. Walked side by side (lowest side
/// number first) and by ID within a side, the order the targeting searches break ties in.
///
/// A target is also known by the collider that brought it, so a contact that stays (a notice
/// every physics step) is found by that collider's handle instead of a search by side and ID.
/// Storage is kept when targets go: a pooled unit files its targets again without allocating.
///
/// Once a whole physics step of contact notices found every collider filed, and nothing was
/// dropped or refused since, the map is settled: every contact that stays is filed, so its stay
/// needs no look-up at all (a crowd's recognition areas and weapons hear tens of thousands of
/// stays a step). Main thread only.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "units/HPObject.h"

namespace engine {
class Collider2D;
}  // namespace engine

namespace vosk {

class TargetMap {
public:
    /// A filed target: `first` its ID, `second` its health.
    struct Target {
        std::string first;
        engine::Ref<HPObject> second;
        engine::ObjectHandle via;  // the collider that brought it (none when filed directly)
        int32_t viaSlot = -1;      // that collider's physics slot when it did
    };

    /// The targets of one side, by ID.
    class List {
    public:
        using mapped_type = engine::Ref<HPObject>;
        using value_type = Target;
        using const_iterator = std::vector<Target>::const_iterator;
        const_iterator begin() const { return items_.begin(); }
        const_iterator end() const { return items_.end(); }
        bool empty() const { return items_.empty(); }
        size_t size() const { return items_.size(); }
        /// The target filed under `id`, or nullptr.
        const Target* find(const std::string& id) const;

    private:
        friend class TargetMap;
        std::vector<Target> items_;
    };

    static constexpr size_t kSides = 4;  // NONE .. OBSTACLE
    using key_type = HPObject::Side;
    using mapped_type = List;
    using value_type = std::pair<const HPObject::Side, List>;
    using const_iterator = std::array<value_type, kSides>::const_iterator;

    TargetMap();
    // A component's own (its quiet owner points back at it).
    TargetMap(const TargetMap&) = delete;
    TargetMap& operator=(const TargetMap&) = delete;

    const_iterator begin() const { return sides_.begin(); }
    const_iterator end() const { return sides_.end(); }
    const List& operator[](HPObject::Side side) const;
    bool HasAny() const;
    /// Whether every filed figure that still exists is alive; kept from one call to the next
    /// while nothing is filed or dropped and no figure dies.
    bool AllAlive() const;

    /// Files `hp` under its side and ID unless that ID is filed there; `via`, the collider that
    /// met it, finds it again (Filed). False when the ID was taken.
    bool Add(HPObject* hp, const engine::Collider2D* via = nullptr);
    /// The target `via` brought while it is still filed (its contact stays), or nullptr.
    HPObject* Filed(const engine::Collider2D* via) const;
    /// Filed(via) != nullptr, without reading the target itself.
    bool Holds(const engine::Collider2D* via) const { return Probe(via) != nullptr; }
    /// Drops whatever is filed under the side and ID of `hp`.
    void Remove(const HPObject& hp);
    /// As Remove, for the exit of the contact of `via`.
    void Remove(const HPObject& hp, const engine::Collider2D* via);

    /// Every contact that stays has its collider filed: a stay can file nothing new.
    bool Settled() const { return settled_; }
    /// `hook(owner, settled)` hears the map settle and unsettle, and at once the state it is
    /// in: an owner whose stays do nothing while settled keeps itself quiet for them
    /// (Component::SetStaysQuiet). nullptr for none.
    using SettleHook = void (*)(void* owner, bool settled);
    void OnSettle(SettleHook hook, void* owner);
    /// Filed(via), for an enter or stay of the contact of `via` (which Add or Refused follows
    /// when it is not filed).
    HPObject* Heard(const engine::Collider2D* via);
    /// The contact being heard was not filed (no health, or one the owner does not take).
    void Refused() { Unsettle(); }
    /// Contacts may stay unfiled (the owner was switched off and missed notices): their stays
    /// look again until a whole step of them finds every collider filed.
    void Unsettle();
    /// Drops every target for which `gone(hp)` holds (hp may be null: destroyed).
    template <class Gone>
    void RemoveIf(Gone gone) {
        bool any = false;
        for (value_type& side : sides_) {
            auto& items = side.second.items_;
            size_t w = 0;
            for (size_t r = 0; r < items.size(); ++r) {
                if (gone(items[r].second.get())) {
                    any = true;
                    continue;
                }
                if (w != r) items[w] = std::move(items[r]);
                ++w;
            }
            items.resize(w);
        }
        if (any) {
            contactsStale_ = true;
            ++version_;
            Unsettle();
        }
    }
    void clear();

private:
    List& At(HPObject::Side side);
    /// False when `via` brought a target already (the first stays its own).
    bool IndexContact(engine::ObjectHandle via, HPObject* hp) const;
    void Reindex() const;
    /// The live target `via` brought, or nullptr.
    HPObject* Probe(const engine::Collider2D* via) const;

    static constexpr size_t kRoomPerSide = 8;
    static constexpr size_t kContactSlots = 16;  // a power of two
    std::array<value_type, kSides> sides_;
    // Contacts by collider handle (open addressing, linear probing, a power of two long). Rebuilt
    // from the targets after a removal: removals are rare next to the stays. A slot holds the
    // two handles (the collider's, and the target's for its liveness), the target itself is in
    // the same slot of contactHp_.
    struct Contact {
        engine::ObjectHandle via;  // index 0: empty
        engine::ObjectHandle hp;   // index 0: gone when filed
    };
    mutable std::vector<Contact> contacts_;
    mutable std::vector<HPObject*> contactHp_;
    // The same contacts by the physics slot of their collider. A step's stays reach this map by
    // rising slot, so each is most likely the one after the last found: the stays of a crowd
    // read each map's contacts in turn, a line at a time, instead of a random slot of a table
    // per stay. A collider placed in another slot since is found through the table.
    struct Ordered {
        int32_t slot;
        engine::ObjectHandle via, hp;
        HPObject* target;
    };
    mutable std::vector<Ordered> order_;
    mutable size_t cursor_ = 0;  // of the last one found there
    mutable size_t contactCount_ = 0;
    mutable bool contactsStale_ = false;

    // Settling, by physics step (the fixed time names one): the last step with a contact not
    // filed, or with a drop, and the first step after it whose notices began to be heard. A
    // notice of a later step finds a whole step heard clean.
    void HeardFiled();
    void SetSettled(bool settled);
    bool settled_ = false;
    SettleHook hook_ = nullptr;
    void* hookOwner_ = nullptr;
    // Moves on with every change of the targets; AllAlive's answer holds for one version and
    // one count of deaths.
    uint64_t version_ = 0;
    mutable uint64_t aliveVersion_ = ~0ull, aliveDeaths_ = 0;
    mutable bool allAlive_ = true;
    double dirtyStep_ = -1;
    double cleanStep_ = -1;
};

}  // namespace vosk
