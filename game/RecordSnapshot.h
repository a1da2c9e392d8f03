/// Copies of the player record for the record writer, made into buffers that are kept and
/// refilled: a late-game record holds hundreds of small maps, vectors and strings, and copying
/// it afresh paid an allocation for each on the main thread at every save. Refilled in place,
/// a copy allocates only where the record grew since the buffer's last fill.
///
/// Why not copy-on-write parts: the game keeps references into the live record (the quest
/// books, survivors' entries) for a long time, and a part detached from under them would lose
/// what they write.
#pragma once
#include <cstddef>
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/OrderedMap.h"

namespace vosk {

struct PlayerData;

/// Makes `to` equal to `from`, reusing the storage `to` holds where keys and sizes allow.
template <class T>
void AssignInPlace(T& to, const T& from);

namespace detail {

template <class Seq>
void AssignSequence(Seq& to, const Seq& from) {
    const size_t shared = std::min(to.size(), from.size());
    for (size_t i = 0; i < shared; ++i) AssignInPlace(to[i], from[i]);
    if (to.size() > from.size())
        to.erase(to.begin() + static_cast<std::ptrdiff_t>(from.size()), to.end());
    else
        to.insert(to.end(), from.begin() + static_cast<std::ptrdiff_t>(shared), from.end());
}

// Same keys in the same order: the values are assigned in place; otherwise a plain copy.
template <class Map>
void AssignMap(Map& to, const Map& from) {
    if (to.size() == from.size()) {
        auto t = to.begin();
        auto f = from.begin();
        while (f != from.end() && t->first == f->first) ++t, ++f;
        if (f == from.end()) {
            for (t = to.begin(), f = from.begin(); f != from.end(); ++t, ++f)
                AssignInPlace(t->second, f->second);
            return;
        }
    }
    to = from;
}

template <class T>
struct Assigner {
    static void Assign(T& to, const T& from) { to = from; }
};
template <class T, class A>
struct Assigner<std::vector<T, A>> {
    static void Assign(std::vector<T, A>& to, const std::vector<T, A>& from) {
        AssignSequence(to, from);
    }
};
template <class T, class A>
struct Assigner<std::deque<T, A>> {
    static void Assign(std::deque<T, A>& to, const std::deque<T, A>& from) {
        AssignSequence(to, from);
    }
};
template <class K, class V, class C, class A>
struct Assigner<std::map<K, V, C, A>> {
    static void Assign(std::map<K, V, C, A>& to, const std::map<K, V, C, A>& from) {
        AssignMap(to, from);
    }
};
template <class K, class V>
struct Assigner<OrderedMap<K, V>> {
    static void Assign(OrderedMap<K, V>& to, const OrderedMap<K, V>& from) { AssignMap(to, from); }
};
template <class T>
struct Assigner<std::optional<T>> {
    static void Assign(std::optional<T>& to, const std::optional<T>& from) {
        if (to && from)
            AssignInPlace(*to, *from);
        else
            to = from;
    }
};

}  // namespace detail

template <class T>
void AssignInPlace(T& to, const T& from) {
    detail::Assigner<T>::Assign(to, from);
}

/// Makes `to` store the same text as `from` (every stored field), reusing `to`'s storage.
void AssignStoredFields(PlayerData& to, const PlayerData& from);

}  // namespace vosk
