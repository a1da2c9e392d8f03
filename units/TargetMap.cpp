#include "units/TargetMap.h"

#include <algorithm>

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
              {HPObject::Side::OBSTACLE, {}}}} {}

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

bool TargetMap::Add(HPObject* hp, const engine::Collider2D* via) {
    auto& items = At(hp->side).items_;
    auto it = std::lower_bound(items.begin(), items.end(), hp->ID,
                               [](const Target& t, const std::string& k) { return t.first < k; });
    const engine::ObjectHandle h = via ? via->handle() : engine::ObjectHandle{};
    if (it != items.end() && it->first == hp->ID) {
        // Filed without its collider (directly): the collider's stays find it from now on.
        if (h.index != 0 && it->via.index == 0 && it->second.get() == hp) {
            it->via = h;
            contactsStale_ = true;
        }
        return false;
    }
    it = items.insert(it, Target{hp->ID, hp, h});
    if (h.index != 0 && !contactsStale_) {
        if (Crowded(contactCount_ + 1, contacts_.size()))
            Reindex();  // grows the table; the new target is in it then
        else
            IndexContact(h, hp);
    }
    return true;
}

void TargetMap::IndexContact(engine::ObjectHandle via, HPObject* hp) const {
    const size_t mask = contacts_.size() - 1;
    for (size_t i = Slot(via, mask);; i = (i + 1) & mask) {
        Contact& c = contacts_[i];
        if (c.via.index == 0) {
            c = Contact{via, hp ? hp->handle() : engine::ObjectHandle{}};
            contactHp_[i] = hp;
            ++contactCount_;
            return;
        }
        if (c.via == via) return;  // one collider brought two: the first stays its own
    }
}

void TargetMap::Reindex() const {
    contactsStale_ = false;
    size_t count = 0;
    for (const value_type& side : sides_)
        for (const Target& t : side.second.items_) count += t.via.index != 0 ? 1 : 0;
    size_t n = std::max<size_t>(16, contacts_.size());
    while (Crowded(count, n)) n *= 2;
    contacts_.assign(n, Contact{});
    contactHp_.assign(n, nullptr);
    contactCount_ = 0;
    for (const value_type& side : sides_)
        for (const Target& t : side.second.items_)
            if (t.via.index != 0) IndexContact(t.via, t.second.get());
}

size_t TargetMap::Probe(const engine::Collider2D* via) const {
    if (!via) return kNoContact;
    if (contactsStale_) Reindex();
    if (contactCount_ == 0) return kNoContact;
    const engine::ObjectHandle h = via->handle();
    const size_t mask = contacts_.size() - 1;
    for (size_t i = Slot(h, mask);; i = (i + 1) & mask) {
        const Contact& c = contacts_[i];
        if (c.via.index == 0) return kNoContact;
        if (c.via == h) return engine::detail::HandleAlive(c.hp) ? i : kNoContact;
    }
}

HPObject* TargetMap::Filed(const engine::Collider2D* via) const {
    if (!via) return nullptr;
    if (contactsStale_) Reindex();
    // The target sits in the slot the probe most likely ends at: asked for now, the two reads
    // wait for memory together.
    if (contactCount_ != 0)
        __builtin_prefetch(&contactHp_[Slot(via->handle(), contacts_.size() - 1)]);
    const size_t i = Probe(via);
    return i == kNoContact ? nullptr : contactHp_[i];
}

void TargetMap::Remove(const HPObject& hp) {
    auto& items = At(hp.side).items_;
    auto it = std::lower_bound(items.begin(), items.end(), hp.ID,
                               [](const Target& t, const std::string& k) { return t.first < k; });
    if (it == items.end() || it->first != hp.ID) return;
    items.erase(it);
    contactsStale_ = true;
}

void TargetMap::clear() {
    for (value_type& side : sides_) side.second.items_.clear();
    if (contactCount_ != 0) contactsStale_ = true;
}

}  // namespace vosk
