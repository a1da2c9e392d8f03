/// Small blocks for the engine's objects. Game objects come and go by the thousand (a wave's
/// zombies, a lane cleared at once), and slabs of one size take and give a block for a few
/// instructions where the heap costs a search and, on a large removal, a consolidation. The
/// lowest free block goes out first, so objects made together lie together whatever order the
/// last ones went in. Blocks are kept for reuse, never given back: once a scene has had its most
/// objects out, making and removing them again allocates nothing. Each thread keeps its own
/// slabs (objects live on the main thread); a block freed on another thread goes back to the
/// thread that made it.
#pragma once
#include <cstddef>
#include <new>

namespace engine {
class GameObject;
}

namespace engine::detail {

// Under the address sanitizer every block comes from and goes back to the heap, so a use of a
// freed object is caught rather than landing on a reused block.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPoolKeepsBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPoolKeepsBlocks = false;
#else
inline constexpr bool kPoolKeepsBlocks = true;
#endif
#else
inline constexpr bool kPoolKeepsBlocks = true;
#endif

// Classes of 16 bytes up to 2 KiB (a game object, most components, lists of up to 256).
inline constexpr std::size_t kPoolStep = 16;
inline constexpr std::size_t kPoolClasses = 128;
// Blocks start on a cache line, and past a line a class holds whole lines: a walk reading an
// object's or a component's first fields then reads one line of it, not two.
inline constexpr std::size_t kPoolLine = 64;

/// The class of a block of `size` bytes: 0 for none, past kPoolClasses for the heap's. Inline,
/// so a class's own delete knows it at compile time.
constexpr std::size_t PoolClassOf(std::size_t size) {
    if (size > kPoolLine) size = (size + kPoolLine - 1) / kPoolLine * kPoolLine;
    return (size + kPoolStep - 1) / kPoolStep;
}

/// A block of at least `size` bytes, aligned as operator new's; sizes past the largest class go
/// to the heap.
void* PoolAllocate(std::size_t size);
/// Gives back a block of class `cls` (1 to kPoolClasses).
void PoolFreeClass(void* p, std::size_t cls) noexcept;
/// Gives back a block PoolAllocate took from the heap.
void PoolFreeHeap(void* p) noexcept;
/// Gives back a block of PoolAllocate with the same `size`.
inline void PoolFree(void* p, std::size_t size) noexcept {
    const std::size_t c = PoolClassOf(size);
    if (!kPoolKeepsBlocks || c == 0 || c > kPoolClasses)
        PoolFreeHeap(p);
    else
        PoolFreeClass(p, c);
}

/// Runs the destructor of a game object made by GameObject::Create (or a template copy) and
/// gives its block back: game objects are made in the pool, so never `delete` one.
void FreeGameObject(GameObject* go);

}  // namespace engine::detail
