#include "platform/core/BlockPool.h"

namespace engine::detail {
namespace {

// Classes of 16 bytes up to 2 KiB (a game object, most components, lists of up to 256).
constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = 128;
struct FreeBlock {
    FreeBlock* next;
};
thread_local FreeBlock* t_free[kClasses + 1] = {};

std::size_t ClassOf(std::size_t size) {
    return (size + kStep - 1) / kStep;  // 0 only for size 0
}

// A dry class takes a slab and threads its blocks in address order: blocks of one class lie
// side by side (no heap header between them, neighbours of a kind on one page), so a crowd made
// after a big fight is not scattered over the heap that fight left. Slabs stay with the pool.
constexpr std::size_t kSlabBytes = 16 * 1024;
void Refill(std::size_t c) {
    const std::size_t block = c * kStep;
    const std::size_t count = kSlabBytes / block;  // at least 8: blocks are at most 2 KiB
    auto* slab = static_cast<unsigned char*>(::operator new(count* block));
    FreeBlock* next = t_free[c];
    for (std::size_t i = count; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(slab + i * block);
        b->next = next;
        next = b;
    }
    t_free[c] = next;
}

}  // namespace

void* PoolAllocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (!kPoolKeepsBlocks || c == 0 || c > kClasses) return ::operator new(size ? size : 1);
    if (!t_free[c]) Refill(c);
    FreeBlock* b = t_free[c];
    t_free[c] = b->next;
    return b;
}

void PoolFree(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t c = ClassOf(size);
    if (!kPoolKeepsBlocks || c == 0 || c > kClasses) {
        ::operator delete(p);
        return;
    }
    auto* b = static_cast<FreeBlock*>(p);
    b->next = t_free[c];
    t_free[c] = b;
}

}  // namespace engine::detail
