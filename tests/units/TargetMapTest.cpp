// The target map of the recognition areas and weapons: the order the searches walk it in, the
// first figure filed under an ID keeping it, and contacts found again by their collider for as
// long as their target stays filed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/Targeting.h"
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
    // What a stay asks: the weapon's Filed, the recognition area's Holds (no target read).
    static void ExpectFiled(const TargetMap& map, const engine::Collider2D* via,
                            const HPObject* hp) {
        EXPECT_EQ(map.Filed(via), hp);
        EXPECT_EQ(map.Holds(via), hp != nullptr);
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
    ExpectFiled(map, first.body, first.hp);
    ExpectFiled(map, second.body, nullptr);
    // Removal goes by side and ID, as the exits name them.
    map.Remove(*second.hp);
    EXPECT_FALSE(map.HasAny());
    ExpectFiled(map, first.body, nullptr);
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
    ExpectFiled(map, direct.body, nullptr);
    map.Add(direct.hp, direct.body);  // the collider met it since
    ExpectFiled(map, direct.body, direct.hp);
    // Asked in the order of the colliders (as a step's stays come), twice over, and backwards.
    for (int round = 0; round < 2; ++round)
        for (const Figure& f : figures) ExpectFiled(map, f.body, f.hp);
    for (auto f = figures.rbegin(); f != figures.rend(); ++f) ExpectFiled(map, f->body, f->hp);
    // A collider switched off and on again in another place of the physics' order is still
    // found; the one that took its old place is not.
    const int32_t place = figures[11].body->physicsSlot();
    figures[11].body->SetEnabled(false);
    Figure taker = Make("S9", HPObject::Side::PLAYER);
    EXPECT_EQ(taker.body->physicsSlot(), place);
    figures[11].body->SetEnabled(true);
    EXPECT_NE(figures[11].body->physicsSlot(), place);
    for (const Figure& f : figures) ExpectFiled(map, f.body, f.hp);
    ExpectFiled(map, taker.body, nullptr);
    EXPECT_EQ(map.Filed(nullptr), nullptr);
    EXPECT_FALSE(map.Holds(nullptr));

    // A target whose health went while its collider stays is not found, before any prune.
    engine::Destroy(figures[9].hp);
    rt.Step(0.02f);
    ExpectFiled(map, figures[9].body, nullptr);
    ExpectFiled(map, figures[10].body, figures[10].hp);

    // Each way out: removal, the prune, a figure gone, clearing.
    map.Remove(*figures[3].hp);
    map.RemoveIf([pruned = figures[5].hp](const HPObject* hp) { return hp == pruned; });
    engine::DestroyImmediate(figures[7].hp->gameObject());
    map.RemoveIf([](const HPObject* hp) { return !hp; });
    for (size_t i = 0; i < figures.size(); ++i) {
        if (i == 7) continue;
        SCOPED_TRACE(i);
        ExpectFiled(map, figures[i].body, i == 3 || i == 5 || i == 9 ? nullptr : figures[i].hp);
    }
    EXPECT_EQ(map[HPObject::Side::ZOMBIE].size(), 66u);
    // Filed again after its removal: found again.
    map.Add(figures[3].hp, figures[3].body);
    ExpectFiled(map, figures[3].body, figures[3].hp);
    map.clear();
    EXPECT_FALSE(map.HasAny());
    ExpectFiled(map, figures[3].body, nullptr);
    ExpectFiled(map, direct.body, nullptr);
}

// The searches keep their field's placement from one search to the next: a move of the field, of
// a parent above it, or a unit moved to another field shows in the next search.
TEST_F(TargetMapTest, SearchesSeeTheFieldMoveBetweenThem) {
    engine::GameObject* world = engine::GameObject::Create("World");
    engine::GameObject* field = engine::GameObject::Create("Field");
    engine::GameObject* other = engine::GameObject::Create("Other");
    field->transform().SetParent(&world->transform(), false);
    world->transform().SetLocalPosition({0, 0, 1});
    field->transform().SetLocalPosition({0, 0, 2});
    TargetMap map;
    Figure a = Make("Z1", HPObject::Side::ZOMBIE), b = Make("Z2", HPObject::Side::ZOMBIE);
    a.hp->transform().SetParent(&field->transform(), false);
    b.hp->transform().SetParent(&field->transform(), false);
    a.hp->transform().SetLocalPosition({5, 0, 0.5f});
    b.hp->transform().SetLocalPosition({-8, 0, 0});
    map.Add(a.hp, a.body);
    map.Add(b.hp, b.body);
    const engine::Vector3 from{10, 0, 3.5f};
    auto nearest = [&] { return Targeting::GetPriorityClosestTransform(from, map).get(); };
    EXPECT_EQ(nearest(), a.hp);
    field->transform().SetLocalPosition({20, 0, 2});  // a at 25, b at 12
    EXPECT_EQ(nearest(), b.hp);
    world->transform().SetLocalPosition({-20, 0, 1});  // a at 5, b at -8
    EXPECT_EQ(nearest(), a.hp);
    world->transform().SetLocalRotation(180);  // a at -45, b at -32
    EXPECT_EQ(nearest(), b.hp);
    // Moved to a field of its own, right beside the point.
    other->transform().SetLocalPosition({10, 0, 3});
    a.hp->transform().SetParent(&other->transform(), false);
    a.hp->transform().SetLocalPosition({0, 1, 0.5f});
    EXPECT_EQ(nearest(), a.hp);
    // The z of the whole chain counts, summed as position() sums it.
    a.hp->transform().SetParent(&field->transform(), false);
    a.hp->transform().SetLocalPosition({-30, 0, 0});  // both at x -10, b nearer in z
    b.hp->transform().SetLocalPosition({-30, 0, 0.75f});
    EXPECT_EQ(b.hp->transform().position().z, 3.75f);
    EXPECT_EQ(nearest(), b.hp);
}

}  // namespace
}  // namespace vosk::test
