/// A map that keeps its keys in the order they were first added (the stored records list map
/// keys that way). References to values stay valid until their key is erased.
#pragma once
#include <list>
#include <map>
#include <stdexcept>
#include <utility>

namespace vosk {

// The list holds the entries in order, and the index maps a key to its list node, so lookups take
// logarithmic time while iteration follows insertion. Both must change together: an entry in one
// without the other breaks find, size or erase. K needs an ordering, and V a default value.
template <class K, class V>
class OrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    OrderedMap() = default;
    // A repeated key keeps its first place but takes the last value: a=1, b=2, a=3 gives a=3, b=2.
    OrderedMap(std::initializer_list<std::pair<K, V>> init) {
        for (const auto& [k, v] : init) (*this)[k] = v;
    }
    // A memberwise copy would leave the index pointing into the other map's list, so copies insert
    // afresh. Moving may be defaulted because list nodes, and iterators to them, survive a move.
    OrderedMap(const OrderedMap& o) { *this = o; }
    OrderedMap& operator=(const OrderedMap& o) {
        if (this != &o) {
            clear();
            for (const auto& [k, v] : o) (*this)[k] = v;
        }
        return *this;
    }
    OrderedMap(OrderedMap&&) noexcept = default;
    OrderedMap& operator=(OrderedMap&&) noexcept = default;

    V& operator[](const K& k) {
        auto it = index_.find(k);
        if (it != index_.end()) return it->second->second;
        items_.emplace_back(k, V{});
        index_.emplace(k, std::prev(items_.end()));
        return items_.back().second;
    }
    V& at(const K& k) {
        auto it = index_.find(k);
        if (it == index_.end()) throw std::out_of_range("OrderedMap::at");
        return it->second->second;
    }
    const V& at(const K& k) const { return const_cast<OrderedMap*>(this)->at(k); }
    iterator find(const K& k) {
        auto it = index_.find(k);
        return it == index_.end() ? items_.end() : it->second;
    }
    const_iterator find(const K& k) const {
        auto it = index_.find(k);
        return it == index_.end() ? items_.end() : const_iterator(it->second);
    }
    size_t count(const K& k) const { return index_.count(k); }
    bool contains(const K& k) const { return index_.count(k) != 0; }
    size_t erase(const K& k) {
        auto it = index_.find(k);
        if (it == index_.end()) return 0;
        // The list node goes first, while the index entry that locates it still exists. A key
        // added again later goes to the end.
        items_.erase(it->second);
        index_.erase(it);
        return 1;
    }
    void clear() {
        items_.clear();
        index_.clear();
    }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    // Order does not count: a=1, b=2 equals b=2, a=1. With equal sizes and unique keys, checking
    // one direction is enough.
    bool operator==(const OrderedMap& o) const {
        if (size() != o.size()) return false;
        for (const auto& [k, v] : items_) {
            auto it = o.find(k);
            if (it == o.end() || !(it->second == v)) return false;
        }
        return true;
    }

private:
    std::list<value_type> items_;
    std::map<K, iterator> index_;
};

}  // namespace vosk
