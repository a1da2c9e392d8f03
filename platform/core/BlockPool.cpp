#include "platform/core/BlockPool.h"

#include <array>
#include <atomic>
#include <bit>
#include <cassert>
#include <cstdint>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine::detail {
namespace {

constexpr std::size_t kStep = kPoolStep;
constexpr std::size_t kClasses = kPoolClasses;

// A class's blocks are carved from slabs, and a slab keeps a bit for each of its blocks. The
// lowest free block of the lowest open slab goes out first, so a crowd made after a big fight
// lies side by side in address order rather than in the order the fight freed its blocks.
constexpr std::size_t kSlabBytes = 32 * 1024;
constexpr std::size_t kSlabsPerChunk = 16;
constexpr std::size_t kWords = kSlabBytes / kStep / 64;

struct ThreadPool;
struct Slab {
    ThreadPool* owner;
    std::uint32_t index;  // its place in its class's slabs
    std::uint16_t cls;
    std::uint16_t free;          // blocks free
    std::uint16_t first;         // no free block in a word below this one
    std::uint64_t bits[kWords];  // a set bit: that block is free
};
// The first block starts on a pair of lines, which the memory fetches together.
constexpr std::size_t kLine = kPoolLine;
constexpr std::size_t kHead = (sizeof(Slab) + 2 * kLine - 1) / (2 * kLine) * (2 * kLine);

// 2^32 / class, rounded up: a block's offset in 16-byte steps times this, shifted down, is its
// index in the slab (exact for every offset a slab holds), without a division on each free.
constexpr std::array<std::uint64_t, kClasses + 1> kInverse = [] {
    std::array<std::uint64_t, kClasses + 1> inv{};
    for (std::size_t c = 1; c <= kClasses; ++c) inv[c] = ((std::uint64_t{1} << 32) + c - 1) / c;
    return inv;
}();

struct FreeBlock {
    FreeBlock* next;
};

struct ClassPool {
    std::vector<Slab*> slabs;         // in the order they were made
    std::vector<std::uint64_t> open;  // a set bit: that slab has a free block
    std::size_t word = 0;             // no open slab in a word below this one

    Slab* Lowest() {
        for (; word < open.size(); ++word)
            if (open[word]) return slabs[word * 64 + std::countr_zero(open[word])];
        return nullptr;
    }
    void Close(std::uint32_t i) { open[i / 64] &= ~(std::uint64_t{1} << (i % 64)); }
    void Reopen(std::uint32_t i) {
        open[i / 64] |= std::uint64_t{1} << (i % 64);
        if (i / 64 < word) word = i / 64;
    }
};

struct ThreadPool {
    ClassPool classes[kClasses + 1];
    unsigned char* chunk = nullptr;
    std::size_t chunkUsed = kSlabsPerChunk;
    // Blocks freed on other threads wait here; only this thread touches its slabs' bits.
    std::atomic<FreeBlock*> remote{nullptr};

    Slab* NewSlab(std::size_t c) {
        if (chunkUsed == kSlabsPerChunk) {
            // Slabs are aligned to their size, so a block finds its slab by masking its address.
            chunk = static_cast<unsigned char*>(
                ::operator new (kSlabBytes* kSlabsPerChunk, std::align_val_t{kSlabBytes}));
            chunkUsed = 0;
        }
        auto* s = reinterpret_cast<Slab*>(chunk + kSlabBytes * chunkUsed++);
        ClassPool& cp = classes[c];
        const std::size_t count = (kSlabBytes - kHead) / (c * kStep);
        s->owner = this;
        s->index = static_cast<std::uint32_t>(cp.slabs.size());
        s->cls = static_cast<std::uint16_t>(c);
        s->free = static_cast<std::uint16_t>(count);
        s->first = 0;
        for (std::size_t w = 0; w < kWords; ++w) {
            const std::size_t from = w * 64;
            s->bits[w] = from >= count        ? 0
                         : count - from >= 64 ? ~std::uint64_t{0}
                                              : (std::uint64_t{1} << (count - from)) - 1;
        }
        cp.slabs.push_back(s);
        if (cp.open.size() * 64 < cp.slabs.size()) cp.open.push_back(0);
        cp.Reopen(s->index);
        return s;
    }

    void* Take(std::size_t c) {
        ClassPool& cp = classes[c];
        Slab* s = cp.Lowest();
        if (!s && remote.load(std::memory_order_relaxed)) {
            TakeBackRemote();
            s = cp.Lowest();
        }
        if (!s) s = NewSlab(c);
        while (!s->bits[s->first]) ++s->first;  // a free block lies at or past `first`
        std::uint64_t& bits = s->bits[s->first];
        const std::size_t i = s->first * std::size_t{64} + std::countr_zero(bits);
        bits &= bits - 1;
        if (--s->free == 0) cp.Close(s->index);
        return reinterpret_cast<unsigned char*>(s) + kHead + i * c * kStep;
    }

    void Give(Slab* s, void* p) {
        const std::uint64_t steps =
            (static_cast<std::uint64_t>(static_cast<unsigned char*>(p) -
                                        reinterpret_cast<unsigned char*>(s)) -
             kHead) /
            kStep;
        const std::size_t i = static_cast<std::size_t>((steps * kInverse[s->cls]) >> 32);
        const std::size_t w = i / 64;
        const std::uint64_t bit = std::uint64_t{1} << (i % 64);
        assert(!(s->bits[w] & bit) && "a pool block was freed twice");
        s->bits[w] |= bit;
        if (w < s->first) s->first = static_cast<std::uint16_t>(w);
        if (s->free++ == 0) classes[s->cls].Reopen(s->index);
    }

    void TakeBackRemote() {
        FreeBlock* b = remote.exchange(nullptr, std::memory_order_acquire);
        while (b) {
            FreeBlock* next = b->next;
            Give(SlabOf(b), b);
            b = next;
        }
    }

    static Slab* SlabOf(void* p) {
        return reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(p) & ~(kSlabBytes - 1));
    }
};

// Never freed: a thread's slabs may hold blocks still alive after the thread has gone.
thread_local ThreadPool* t_pool = nullptr;

}  // namespace

void* PoolAllocate(std::size_t size) {
    const std::size_t c = PoolClassOf(size);
    if (!kPoolKeepsBlocks || c == 0 || c > kClasses) return ::operator new(size ? size : 1);
    if (!t_pool) {
        static const bool tuned = [] {
#if defined(__GLIBC__) && defined(M_MXFAST)
            // The C heap keeps no fast bins (its per-thread cache stays): freeing any large block
            // first sweeps every fast-binned chunk, which after an hour of play is megabytes of
            // cold memory, paid at a wave's end as its lane's broad-phase trees are rebuilt.
            mallopt(M_MXFAST, 0);
#endif
            return true;
        }();
        (void)tuned;
        t_pool = new ThreadPool;
    }
    return t_pool->Take(c);
}

void PoolFreeHeap(void* p) noexcept {
    ::operator delete(p);
}

void PoolFreeClass(void* p, [[maybe_unused]] std::size_t c) noexcept {
    if (!p) return;
    Slab* s = ThreadPool::SlabOf(p);
    assert(s->cls == c && "a pool block was freed under another size");
    if (s->owner == t_pool) {
        s->owner->Give(s, p);
        return;
    }
    // Another thread's block: it goes back to that thread, which takes it up when a class runs
    // dry there.
    auto* b = static_cast<FreeBlock*>(p);
    std::atomic<FreeBlock*>& remote = s->owner->remote;
    b->next = remote.load(std::memory_order_relaxed);
    while (!remote.compare_exchange_weak(b->next, b, std::memory_order_release,
                                         std::memory_order_relaxed)) {
    }
}

}  // namespace engine::detail
