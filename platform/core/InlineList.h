#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/core/BlockPool.h"

namespace engine {

/// A list of a few plain items kept inside its owner, moving to a pool block only when it grows
/// past `N`. A game object's components: most objects have a handful, so making, walking and
/// freeing an object reads and writes no separate block for them (a lane of thousands goes at
/// once, and a wave of them arrives at once).
template <class T, uint32_t N>
class InlineList {
    static_assert(std::is_trivially_copyable_v<T>, "items are moved as bytes");

public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;

    InlineList() = default;
    InlineList(const InlineList& o) { Append(o); }
    InlineList& operator=(const InlineList& o) {
        if (this != &o) {
            size_ = 0;
            Append(o);
        }
        return *this;
    }
    ~InlineList() {
        if (data_ != inline_) detail::PoolFree(data_, cap_ * sizeof(T));
    }

    iterator begin() { return data_; }
    iterator end() { return data_ + size_; }
    const_iterator begin() const { return data_; }
    const_iterator end() const { return data_ + size_; }
    size_type size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](size_type i) { return data_[i]; }
    const T& operator[](size_type i) const { return data_[i]; }

    void push_back(T v) {
        if (size_ == cap_) Grow(std::bit_ceil(cap_ + 1));
        data_[size_++] = v;
    }
    iterator erase(const_iterator at) {
        T* p = data_ + (at - data_);
        std::memmove(static_cast<void*>(p), p + 1, (end() - p - 1) * sizeof(T));
        --size_;
        return p;
    }
    /// Keeps its block, if it has one.
    void clear() { size_ = 0; }

private:
    void Append(const InlineList& o) {
        if (o.size_ > cap_) Grow(std::bit_ceil(o.size_));
        std::memcpy(static_cast<void*>(data_), o.data_, o.size_ * sizeof(T));
        size_ = o.size_;
    }
    // Blocks of powers of two: the pool's classes a longer list has always used.
    void Grow(uint32_t cap) {
        T* d = static_cast<T*>(detail::PoolAllocate(cap * sizeof(T)));
        std::memcpy(static_cast<void*>(d), data_, size_ * sizeof(T));
        if (data_ != inline_) detail::PoolFree(data_, cap_ * sizeof(T));
        data_ = d;
        cap_ = cap;
    }

    T* data_ = inline_;
    uint32_t size_ = 0;
    uint32_t cap_ = N;
    T inline_[N];
};

}  // namespace engine
