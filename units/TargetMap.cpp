#include "units/TargetMap.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"

namespace vosk {
namespace {

// The high bits of a Fibonacci product: handle indices of one kind of figure come at a fixed
// stride (the objects and components of its template), which the low bits would pile up.
size_t Slot(engine::ObjectHandle h, size_t mask) {
    return static_cast<size_t>((static_cast<uint64_t>(h.index) * 0x9E3779B97F4A7C15ull) >> 40) &
           mask;
}

// More than three quarters full: short probe runs still, in a table a third of the size of one
// kept half empty.
bool Crowded(size_t count, size_t slots) {
    return 4 * count > 3 * slots;
}

}  // namespace

const TargetMap::Target* TargetMap::List::find(const std::string& id) const {
    auto it = std::lower_bound(items_.begin(), items_.end(), id,
                               [](const Target& t, const std::string& k) { return t.first < k; });
    return it != items_.end() && it->first == id ? &*it : nullptr;
}

TargetMap::TargetMap()
    : sides_{{{HPObject::Side::NONE, {}},
              {HPObject::Side::PLAYER, {}},
              {HPObject::Side::ZOMBIE, {}},
              {HPObject::Side::OBSTACLE, {}}}} {
    // Room for a skirmish's worth of targets from the start: a unit that meets a few more than
    // ever before in the middle of a fight files them without growing its storage then.
    for (value_type& side : sides_)
        if (side.first != HPObject::Side::NONE) side.second.items_.reserve(kRoomPerSide);
    contacts_.assign(kContactSlots, Contact{});
    contactHp_.assign(kContactSlots, nullptr);
    order_.reserve(kContactSlots);
}

TargetMap::List& TargetMap::At(HPObject::Side side) {
    const auto i = static_cast<size_t>(side);
    return sides_[i < kSides ? i : 0].second;
}

const TargetMap::List& TargetMap::operator[](HPObject::Side side) const {
    return const_cast<TargetMap*>(this)->At(side);
}

bool TargetMap::HasAny() const {
    for (const value_type& side : sides_)
        if (!side.second.empty()) return true;
    return false;
}

bool TargetMap::AllAlive() const {
    const uint64_t deaths = HPObject::Deaths();
    if (aliveVersion_ == version_ && aliveDeaths_ == deaths) return allAlive_;
    bool all = true;
    for (const value_type& side : sides_)
        for (const Target& t : side.second.items_)
            if (const HPObject* hp = t.second.get(); hp && !hp->alive) all = false;
    aliveVersion_ = version_;
    aliveDeaths_ = deaths;
    allAlive_ = all;
    return all;
}

bool TargetMap::Add(HPObject* hp, const engine::Collider2D* via) {
    auto& items = At(hp->side).items_;
    auto it = std::lower_bound(items.begin(), items.end(), hp->ID,
                               [](const Target& t, const std::string& k) { return t.first < k; });
    const engine::ObjectHandle h = via ? via->handle() : engine::ObjectHandle{};
    const int32_t slot = via ? via->physicsSlot() : -1;
    if (it != items.end() && it->first == hp->ID) {
        // Filed without its collider (directly): the collider's stays find it from now on.
        if (h.index != 0 && it->via.index == 0 && it->second.get() == hp) {
            it->via = h;
            it->viaSlot = slot;
            contactsStale_ = true;
        }
        if (h.index != 0) {
            // Another figure or collider holds the ID: this contact's stays must keep asking.
            if (it->via == h)
                HeardFiled();
            else
                Unsettle();
        }
        return false;
    }
    it = items.insert(it, Target{hp->ID, hp, h, slot});
    ++version_;
    if (h.index != 0) HeardFiled();
    if (h.index != 0 && !contactsStale_) {
        if (Crowded(contactCount_ + 1, contacts_.size())) {
            Reindex();  // grows the table; the new target is in it then
        } else if (IndexContact(h, hp)) {
            auto at = std::upper_bound(order_.begin(), order_.end(), slot,
                                       [](int32_t s, const Ordered& o) { return s < o.slot; });
            order_.insert(at, Ordered{slot, h, hp->handle(), hp});
        }
    }
    return true;
}

bool TargetMap::IndexContact(engine::ObjectHandle via, HPObject* hp) const {
    const size_t mask = contacts_.size() - 1;
    for (size_t i = Slot(via, mask);; i = (i + 1) & mask) {
        Contact& c = contacts_[i];
        if (c.via.index == 0) {
            c = Contact{via, hp ? hp->handle() : engine::ObjectHandle{}};
            contactHp_[i] = hp;
            ++contactCount_;
            return true;
        }
        if (c.via == via) return false;  // one collider brought two: the first stays its own
    }
}

void TargetMap::Reindex() const {
    contactsStale_ = false;
    size_t count = 0;
    for (const value_type& side : sides_)
        for (const Target& t : side.second.items_) count += t.via.index != 0 ? 1 : 0;
    size_t n = std::max(kContactSlots, contacts_.size());
    while (Crowded(count, n)) n *= 2;
    contacts_.assign(n, Contact{});
    contactHp_.assign(n, nullptr);
    contactCount_ = 0;
    order_.clear();
    cursor_ = 0;
    for (const value_type& side : sides_)
        for (const Target& t : side.second.items_) {
            if (t.via.index == 0) continue;
            HPObject* hp = t.second.get();
            if (IndexContact(t.via, hp))
                order_.push_back(
                    Ordered{t.viaSlot, t.via, hp ? hp->handle() : engine::ObjectHandle{}, hp});
        }
    // std::sort: stable_sort takes a buffer from the heap. Two entries share a slot only when
    // a collider moved slots since; the handle settles their order.
    std::sort(order_.begin(), order_.end(), [](const Ordered& x, const Ordered& y) {
        if (x.slot != y.slot) return x.slot < y.slot;
        return x.via.index != y.via.index ? x.via.index < y.via.index : x.via.gen < y.via.gen;
    });
}

HPObject* TargetMap::Probe(const engine::Collider2D* via) const {
    if (!via) return nullptr;
    if (contactsStale_) Reindex();
    if (contactCount_ == 0) return nullptr;
    const engine::ObjectHandle h = via->handle();
    auto live = [](engine::ObjectHandle hp, HPObject* target) {
        return engine::detail::HandleAlive(hp) ? target : nullptr;
    };
    // The one after the last found (the first again at the start of a step), then the last.
    const size_t n = order_.size();
    if (n != 0) {
        const size_t next = cursor_ + 1 < n ? cursor_ + 1 : 0;
        for (size_t i : {next, cursor_ < n ? cursor_ : next}) {
            if (order_[i].via == h) {
                cursor_ = i;
                // The line of this map's next stay or the one after (two to a line), a crowd's
                // worth of stays later: on its way meanwhile.
                // (No modulo: a division here costs as much as the rest of the lookup.)
                const size_t ahead = i + 2 < n ? i + 2 : (i + 2) - n < n ? (i + 2) - n : 0;
                __builtin_prefetch(&order_[ahead]);
                return live(order_[i].hp, order_[i].target);
            }
        }
        const int32_t slot = via->physicsSlot();
        auto at = std::lower_bound(order_.begin(), order_.end(), slot,
                                   [](const Ordered& o, int32_t s) { return o.slot < s; });
        if (at != order_.end() && at->via == h) {
            cursor_ = static_cast<size_t>(at - order_.begin());
            return live(at->hp, at->target);
        }
    }
    // Not filed, or its collider was placed in another slot since: the table knows.
    const size_t mask = contacts_.size() - 1;
    for (size_t i = Slot(h, mask);; i = (i + 1) & mask) {
        const Contact& c = contacts_[i];
        if (c.via.index == 0) return nullptr;
        if (c.via == h) return live(c.hp, contactHp_[i]);
    }
}

HPObject* TargetMap::Filed(const engine::Collider2D* via) const {
    return Probe(via);
}

HPObject* TargetMap::Heard(const engine::Collider2D* via) {
    HPObject* hp = Probe(via);
    if (hp) HeardFiled();
    return hp;
}

void TargetMap::HeardFiled() {
    if (settled_) return;
    const double step = engine::Time::State().fixedTime;
    if (step <= dirtyStep_) return;
    if (cleanStep_ > dirtyStep_) {
        // Every enter and stay of the step cleanStep_ found its collider filed.
        if (step > cleanStep_) SetSettled(true);
        return;
    }
    cleanStep_ = step;  // this step's first notice: the others of the step come after it
}

void TargetMap::SetSettled(bool settled) {
    settled_ = settled;
    if (hook_) hook_(hookOwner_, settled);
}

void TargetMap::OnSettle(SettleHook hook, void* owner) {
    hook_ = hook;
    hookOwner_ = owner;
    if (hook_) hook_(hookOwner_, settled_);
}

void TargetMap::Unsettle() {
    SetSettled(false);
    dirtyStep_ = engine::Time::State().fixedTime;
}

void TargetMap::Remove(const HPObject& hp) {
    Remove(hp, nullptr);
}

void TargetMap::Remove(const HPObject& hp, const engine::Collider2D* via) {
    auto& items = At(hp.side).items_;
    auto it = std::lower_bound(items.begin(), items.end(), hp.ID,
                               [](const Target& t, const std::string& k) { return t.first < k; });
    if (it == items.end() || it->first != hp.ID) return;
    // The exit of the contact that brought it leaves no other contact unfiled: one that met the
    // same ID was refused then, and keeps its step from settling.
    if (!via || it->via != via->handle()) Unsettle();
    items.erase(it);
    ++version_;
    contactsStale_ = true;
}

void TargetMap::clear() {
    if (HasAny()) {
        Unsettle();
        ++version_;
    }
    for (value_type& side : sides_) side.second.items_.clear();
    if (contactCount_ != 0) contactsStale_ = true;
}

}  // namespace vosk
