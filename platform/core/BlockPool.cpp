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

}  // namespace

void* PoolAllocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (!kPoolKeepsBlocks || c == 0 || c > kClasses) return ::operator new(size ? size : 1);
    if (FreeBlock* b = t_free[c]) {
        t_free[c] = b->next;
        return b;
    }
    return ::operator new(c* kStep);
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
