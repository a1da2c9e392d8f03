#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/InlineList.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

using namespace engine;

namespace {
std::vector<int> Items(const InlineList<int, 3>& l) {
    return {l.begin(), l.end()};
}

struct Part : Component {
    int id = 0;
};
}  // namespace

// Past its inline room the list moves to a block and back never; erasing, copying and
// assigning keep every item in order whichever side of the room each list is on.
TEST(InlineListTest, ItemsKeepTheirOrderAcrossGrowingErasingAndCopying) {
    InlineList<int, 3> l;
    for (int i = 1; i <= 10; ++i) l.push_back(i);
    EXPECT_EQ(Items(l), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(*l.erase(l.begin() + 4), 6);
    l.erase(l.begin());
    l.erase(l.end() - 1);
    EXPECT_EQ(Items(l), (std::vector<int>{2, 3, 4, 6, 7, 8, 9}));

    InlineList<int, 3> copy(l);
    copy.push_back(11);
    EXPECT_EQ(Items(l), (std::vector<int>{2, 3, 4, 6, 7, 8, 9})) << "a copy shares no block";
    InlineList<int, 3> small;
    small.push_back(5);
    copy = small;  // a short list over a long one
    EXPECT_EQ(Items(copy), (std::vector<int>{5}));
    small = l;  // a long list over a short one
    EXPECT_EQ(Items(small), Items(l));
    const InlineList<int, 3>& same = small;
    small = same;
    EXPECT_EQ(Items(small), Items(l));
    small.clear();
    EXPECT_TRUE(small.empty());
    small.push_back(1);
    EXPECT_EQ(Items(small), (std::vector<int>{1}));
}

// An object with more components than its list holds inline keeps them in order as they come
// and go, and goes whole.
TEST(InlineListTest, AnObjectWithManyComponentsKeepsThemInOrder) {
    Debug::SetEchoToStderr(false);
    Runtime rt;
    GameObject* go = GameObject::Create("crowded");
    std::vector<Part*> parts;
    for (int i = 0; i < 7; ++i) {
        parts.push_back(go->AddComponent<Part>());
        parts.back()->id = i;
    }
    Destroy(parts[2]);
    Destroy(parts[5]);
    rt.Step(0.02f);  // components go at the end of the frame
    std::vector<int> ids;
    for (Component* c : go->components()) ids.push_back(static_cast<Part*>(c)->id);
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 3, 4, 6}));
    DestroyImmediate(go);
    EXPECT_TRUE(rt.activeScene().roots.empty());
}
