/*
 * Checks that a new object is active under a live runtime.
 */
#include <gtest/gtest.h>
#include "platform/GameObject.h"
#include "platform/Runtime.h"
TEST(Smoke, Builds) {
    engine::Runtime rt;
    auto* go = engine::GameObject::Create("A");
    EXPECT_TRUE(go->activeInHierarchy());
}
