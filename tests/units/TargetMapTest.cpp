// The target map of the recognition areas and weapons: the order the searches walk it in, the
// first figure filed under an ID keeping it, and contacts found again by their collider for as
// long as their target stays filed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "units/HPObject.h"
#include "units/TargetMap.h"

namespace vosk::test {
namespace {

struct TargetMapTest : ::testing::Test {
    engine::Runtime rt;
    struct Figure {
        HPObject* hp;
        engine::BoxCollider2D* body;
    };
    Figure Make(const std::string& id, HPObject::Side side) {
        engine::GameObject* go = engine::GameObject::Create(id);
        auto* hp = go->AddComponent<HPObject>();
        hp->ID = id;
        hp->side = side;
        return {hp, go->AddComponent<engine::BoxCollider2D>()};
    }
    static std::vector<std::string> Walk(const TargetMap& map) {
        std::vector<std::string> out;
        for (const auto& [side, list] : map)
            for (const auto& entry : list)
                out.push_back(std::to_string(static_cast<int>(side)) + ":" + entry.first);
        return out;
    }
};

TEST_F(TargetMapTest, WalksSidesInTheirOrderAndIdsInTheirsWhateverTheFilingOrder) {
    TargetMap map;
    EXPECT_FALSE(map.HasAny());
    for (auto [id, side] :
         std::vector<std::pair<std::string, HPObject::Side>>{{"Z2", HPObject::Side::ZOMBIE},
                                                             {"S1", HPObject::Side::PLAYER},
                                                             {"Z10", HPObject::Side::ZOMBIE},
                                                             {"B", HPObject::Side::OBSTACLE},
                                                             {"Z1", HPObject::Side::ZOMBIE}})
        map.Add(Make(id, side).hp);
    EXPECT_EQ(Walk(map), (std::vector<std::string>{"1:S1", "2:Z1", "2:Z10", "2:Z2", "3:B"}));
    EXPECT_TRUE(map.HasAny());
    EXPECT_EQ(map[HPObject::Side::ZOMBIE].size(), 3u);
}

TEST_F(TargetMapTest, TheFirstFigureFiledUnderAnIdKeepsIt) {
    TargetMap map;
    Figure first = Make("Z1", HPObject::Side::ZOMBIE);
    Figure second = Make("Z1", HPObject::Side::ZOMBIE);
    EXPECT_TRUE(map.Add(first.hp, first.body));
    EXPECT_FALSE(map.Add(second.hp, second.body));
    ASSERT_EQ(map[HPObject::Side::ZOMBIE].size(), 1u);
    EXPECT_EQ(map[HPObject::Side::ZOMBIE].find("Z1")->second.get(), first.hp);
    EXPECT_EQ(map.Filed(first.body), first.hp);
    EXPECT_EQ(map.Filed(second.body), nullptr);
    // Removal goes by side and ID, as the exits name them.
    map.Remove(*second.hp);
    EXPECT_FALSE(map.HasAny());
    EXPECT_EQ(map.Filed(first.body), nullptr);
}

TEST_F(TargetMapTest, ContactsAreFoundWhileTheirTargetStaysFiled) {
    TargetMap map;
    std::vector<Figure> figures;
    // Enough to grow the contact table a few times.
    for (int i = 0; i < 70; ++i) {
        figures.push_back(Make("Z" + std::to_string(i), HPObject::Side::ZOMBIE));
        map.Add(figures.back().hp, figures.back().body);
    }
    Figure direct = Make("S1", HPObject::Side::PLAYER);
    map.Add(direct.hp);  // filed without a collider: its stays still search
    EXPECT_EQ(map.Filed(direct.body), nullptr);
    map.Add(direct.hp, direct.body);  // the collider met it since
    EXPECT_EQ(map.Filed(direct.body), direct.hp);
    for (const Figure& f : figures) EXPECT_EQ(map.Filed(f.body), f.hp);

    // Each way out: removal, the prune, a figure gone, clearing.
    map.Remove(*figures[3].hp);
    map.RemoveIf([pruned = figures[5].hp](const HPObject* hp) { return hp == pruned; });
    engine::DestroyImmediate(figures[7].hp->gameObject());
    map.RemoveIf([](const HPObject* hp) { return !hp; });
    for (size_t i = 0; i < figures.size(); ++i) {
        if (i == 7) continue;
        SCOPED_TRACE(i);
        EXPECT_EQ(map.Filed(figures[i].body), i == 3 || i == 5 ? nullptr : figures[i].hp);
    }
    EXPECT_EQ(map[HPObject::Side::ZOMBIE].size(), 67u);
    // Filed again after its removal: found again.
    map.Add(figures[3].hp, figures[3].body);
    EXPECT_EQ(map.Filed(figures[3].body), figures[3].hp);
    map.clear();
    EXPECT_FALSE(map.HasAny());
    EXPECT_EQ(map.Filed(figures[3].body), nullptr);
    EXPECT_EQ(map.Filed(direct.body), nullptr);
}

}  // namespace
}  // namespace vosk::test
