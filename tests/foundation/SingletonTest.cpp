/*
 * Follows the registered instance of a Singleton through its life: found or made by Instance, kept
 * between calls, and dropped on destruction or quit. TestManager counts its Awake calls, and
 * CountNamed counts scene objects by name, which tells a manager made on demand from one already
 * placed in the scene.
 */
#include <gtest/gtest.h>

#include "foundation/Singleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace vosk {
namespace {

class TestManager : public Singleton<TestManager> {
public:
    int awakes = 0;
    void Awake() override {
        Singleton::Awake();
        ++awakes;
    }
};

int CountNamed(const std::string& name) {
    int n = 0;
    engine::ForEachSceneObject([&](engine::GameObject* go) { n += go->name() == name; }, true);
    return n;
}

TEST(Singleton, InstanceOnEmptySceneMakesOneObjectNamedAfterType) {
    engine::Runtime rt;
    TestManager* a = TestManager::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "TestManager");
    EXPECT_EQ(a->awakes, 1);
    EXPECT_EQ(TestManager::Instance(), a);
    EXPECT_EQ(CountNamed("TestManager"), 1);
    EXPECT_TRUE(TestManager::HasInstance());
}

TEST(Singleton, InstanceFindsManagerPlacedInScene) {
    engine::Runtime rt;
    auto* placed = engine::GameObject::Create("Managers")->AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), placed);
    // The placed object is called Managers, so a count of zero shows that the lookup made no
    // object of its own.
    EXPECT_EQ(CountNamed("TestManager"), 0);
}

TEST(Singleton, SecondCopyIsNotRegisteredAndItsDestructionClearsTheFirst) {
    engine::Runtime rt;
    auto* first = engine::GameObject::Create("First")->AddComponent<TestManager>();
    auto* second = engine::GameObject::Create("Second")->AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), first);

    engine::Destroy(second->gameObject());
    // The checks wait for a full step, which gives Destroy its frame to take effect.
    rt.Step(1.f / 60);
    // The registration goes although the destroyed copy was not the registered one; first is still
    // alive here.
    EXPECT_FALSE(TestManager::HasInstance());
    EXPECT_TRUE(TestManager::IsDestroyed());
    // Resolved again by the search, not by making a new one.
    EXPECT_EQ(TestManager::Instance(), first);
    EXPECT_EQ(CountNamed("TestManager"), 0);
}

TEST(Singleton, DestroyedInstanceIsReplaced) {
    engine::Runtime rt;
    TestManager* a = TestManager::Instance();
    engine::Destroy(a->gameObject());
    rt.Step(1.f / 60);
    EXPECT_FALSE(TestManager::HasInstance());
    TestManager* b = TestManager::Instance();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(engine::IsAlive(b));
    // A count of one also shows that the destroyed object has left the scene.
    EXPECT_EQ(CountNamed("TestManager"), 1);
}

TEST(Singleton, QuitClearsRegistration) {
    engine::Runtime rt;
    TestManager::Instance();
    rt.Quit();
    EXPECT_FALSE(TestManager::HasInstance());
}

}  // namespace
}  // namespace vosk
