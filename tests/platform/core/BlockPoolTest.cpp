#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

using namespace engine;

namespace {
struct Small : Component {
    int value = 7;
};
// Far larger than a bare component: freed through a Component pointer, its block must go back
// under its own size.
struct Large : Component {
    char payload[900] = {};
};

bool Aligned(const void* p) {
    return reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t) == 0;
}
}  // namespace

TEST(BlockPoolTest, BlocksAreDistinctAlignedWholeAndReusedBySize) {
    for (std::size_t size :
         {std::size_t{0}, std::size_t{1}, std::size_t{16}, std::size_t{17}, std::size_t{200},
          std::size_t{2048}, std::size_t{2049}, std::size_t{100000}}) {
        SCOPED_TRACE(size);
        std::vector<void*> live;
        std::set<void*> seen;
        for (int i = 0; i < 40; ++i) {
            void* p = detail::PoolAllocate(size);
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(Aligned(p));
            if (detail::kPoolKeepsBlocks && size > 64 && size <= 2048)
                EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 64, 0u)
                    << "a block past a cache line starts on one";
            EXPECT_TRUE(seen.insert(p).second) << "a live block was handed out twice";
            std::memset(p, 0xab, size);  // the whole size is usable
            live.push_back(p);
        }
        for (void* p : live) detail::PoolFree(p, size);
        // Freed blocks of a pooled size are handed out again before any new one.
        if (detail::kPoolKeepsBlocks && size > 0 && size <= 2048) {
            void* again = detail::PoolAllocate(size);
            EXPECT_TRUE(seen.count(again));
            detail::PoolFree(again, size);
        }
    }
    detail::PoolFree(nullptr, 64);  // nothing to give back
}

// A crowd made at once lies side by side, whatever the heap looked like before: the pool carves
// a dry size's blocks from one slab, in address order (a fresh thread has a dry pool).
TEST(BlockPoolTest, BlocksMadeTogetherLieSideBySide) {
    if (!detail::kPoolKeepsBlocks) GTEST_SKIP() << "blocks go to the heap under the sanitizer";
    for (std::size_t size : {std::size_t{48}, std::size_t{2048}}) {
        SCOPED_TRACE(size);
        std::vector<std::uintptr_t> at;
        std::thread([&] {
            std::vector<void*> held;
            for (int i = 0; i < 8; ++i) held.push_back(detail::PoolAllocate(size));
            for (void* p : held) at.push_back(reinterpret_cast<std::uintptr_t>(p));
            for (void* p : held) detail::PoolFree(p, size);
        }).join();
        for (size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], size) << i;
    }
}

// After blocks went back in a scattered order (a fight's deaths), the next crowd still takes
// them lowest first: it lies in address order, from the bottom of the freed run.
TEST(BlockPoolTest, ACrowdAfterScatteredFreesTakesTheLowestBlocksInOrder) {
    if (!detail::kPoolKeepsBlocks) GTEST_SKIP() << "blocks go to the heap under the sanitizer";
    for (std::size_t size : {std::size_t{16}, std::size_t{336}, std::size_t{2048}}) {
        SCOPED_TRACE(size);
        std::vector<std::uintptr_t> first, again;
        std::thread([&] {
            // Enough for several slabs of the largest class.
            std::vector<void*> held;
            for (int i = 0; i < 120; ++i) held.push_back(detail::PoolAllocate(size));
            for (void* p : held) first.push_back(reinterpret_cast<std::uintptr_t>(p));
            // Free odd places first, then evens from the top down.
            for (std::size_t i = 1; i < held.size(); i += 2) detail::PoolFree(held[i], size);
            for (std::size_t i = held.size() - 2;; i -= 2) {
                detail::PoolFree(held[i], size);
                if (i == 0) break;
            }
            for (int i = 0; i < 120; ++i)
                again.push_back(reinterpret_cast<std::uintptr_t>(detail::PoolAllocate(size)));
            for (std::uintptr_t p : again) detail::PoolFree(reinterpret_cast<void*>(p), size);
        }).join();
        // The same blocks, handed out again in the order they were first made.
        EXPECT_EQ(again, first);
    }
}

// A block freed on a thread that did not make it goes back to the thread that made it: it is not
// handed out on the freeing thread, and its own thread takes it up again before making new slabs.
TEST(BlockPoolTest, ABlockFreedOnAnotherThreadGoesBackToItsOwn) {
    if (!detail::kPoolKeepsBlocks) GTEST_SKIP() << "blocks go to the heap under the sanitizer";
    constexpr std::size_t kSize = 96;
    std::mutex m;
    std::condition_variable cv;
    void* shared = nullptr;
    bool freed = false;
    std::set<void*> later;
    std::thread owner([&] {
        void* p = detail::PoolAllocate(kSize);
        {
            std::lock_guard lock(m);
            shared = p;
        }
        cv.notify_all();
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return freed; });
        lock.unlock();
        // Past one slab's worth: the class runs dry and the block freed elsewhere comes back.
        std::vector<void*> held;
        for (int i = 0; i < 800; ++i) held.push_back(detail::PoolAllocate(kSize));
        later.insert(held.begin(), held.end());
        for (void* q : held) detail::PoolFree(q, kSize);
    });
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return shared != nullptr; });
    }
    detail::PoolFree(shared, kSize);
    std::vector<void*> here;
    for (int i = 0; i < 800; ++i) here.push_back(detail::PoolAllocate(kSize));
    EXPECT_EQ(std::count(here.begin(), here.end(), shared), 0)
        << "the freeing thread handed out another thread's block";
    for (void* q : here) detail::PoolFree(q, kSize);
    {
        std::lock_guard lock(m);
        freed = true;
    }
    cv.notify_all();
    owner.join();
    EXPECT_EQ(later.count(shared), 1u) << "the block never came back to the thread that made it";
}

TEST(BlockPoolTest, ObjectsOnReusedBlocksAreNewObjects) {
    Debug::SetEchoToStderr(false);
    Runtime rt;
    GameObject* first = GameObject::Create("first");
    Small* part = first->AddComponent<Small>();
    Ref<GameObject> oldObject(first);
    Ref<Small> oldPart(part);
    DestroyImmediate(first);
    // The next object of the same kind may take the same block: the old references must still
    // read empty, and the new one starts fresh.
    GameObject* second = GameObject::Create("second");
    Small* newPart = second->AddComponent<Small>();
    EXPECT_FALSE(oldObject);
    EXPECT_FALSE(oldPart);
    EXPECT_TRUE(IsAlive(second));
    EXPECT_EQ(newPart->value, 7);
    EXPECT_EQ(second->name(), "second");
    EXPECT_EQ(second->components().size(), 1u);
    DestroyImmediate(second);
}

TEST(BlockPoolTest, TreesComeAndGoWhole) {
    Debug::SetEchoToStderr(false);
    Runtime rt;
    for (int round = 0; round < 3; ++round) {
        GameObject* root = GameObject::Create("root");
        for (int i = 0; i < 50; ++i) {
            GameObject* child =
                GameObject::Create("child " + std::to_string(i), &root->transform());
            child->AddComponent<Small>()->value = i;
            child->SetTag("Round" + std::to_string(round));
        }
        std::vector<Small*> found;
        root->GetComponentsInChildren(found);
        ASSERT_EQ(found.size(), 50u);
        for (int i = 0; i < 50; ++i) {
            GameObject* child = root->transform().GetChild(i)->gameObject();
            EXPECT_EQ(child->name(), "child " + std::to_string(i));
            EXPECT_EQ(child->tag(), "Round" + std::to_string(round));
            EXPECT_EQ(child->GetComponent<Small>()->value, i);
        }
        DestroyImmediate(root);
        EXPECT_TRUE(rt.activeScene().roots.empty());
    }
}

TEST(BlockPoolTest, ComponentsGoBackUnderTheirOwnSize) {
    if (!detail::kPoolKeepsBlocks) GTEST_SKIP() << "blocks go to the heap under the sanitizer";
    Debug::SetEchoToStderr(false);
    Runtime rt;
    GameObject* go = GameObject::Create("holder");
    Large* large = go->AddComponent<Large>();
    void* block = large;
    Destroy(large);
    rt.Step(0.02f);  // the component goes at the end of the frame
    ASSERT_EQ(go->components().size(), 0u);
    // The next block of that size is the freed one; a small component never gets it (it went
    // back with the size of the derived type, not that of Component).
    Small* small = go->AddComponent<Small>();
    EXPECT_NE(static_cast<void*>(small), block);
    void* again = detail::PoolAllocate(sizeof(Large));
    EXPECT_EQ(again, block);
    detail::PoolFree(again, sizeof(Large));
    DestroyImmediate(go);
}
