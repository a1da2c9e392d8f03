/*
 * Runs a DecoyPigs component on simulated time and checks what a use puts on the field and what a
 * reset takes away. GoPigs starts a use, rt.Run lets the delayed pigs arrive, and Init empties the
 * field, handing pigs to the pooler that the second test reads directly.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "battle/DecoyPigs.h"
#include "battle/MechanicFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "units/HPObject.h"

namespace vosk::test {
namespace {

class DecoyPigsTest : public MechanicTest {
protected:
    void SetUp() override {
        MechanicTest::SetUp();
        engine::Resources::SetRoot(VOSK_RESOURCE_DIR);
        pigs = engine::GameObject::Create("DecoyPigs")->AddComponent<DecoyPigs>();
        pigs->num = 3;
        pigs->delay = 0.25f;
        pigs->spawnArea = engine::Rect(0, 0, 2, 1);
        pigs->patrolArea = engine::Rect(-2, -2, 6, 4);
        player().buildingDatas[1].level = 2;
        player().currentWaves = 4;
    }
    DecoyPigs* pigs = nullptr;
};

TEST_F(DecoyPigsTest, PigsComeOneByOneWithIdsOfTheirOwnOverUses) {
    pigs->GoPigs();
    EXPECT_EQ(pigs->pigs.size(), 1u) << "the first at once";
    // The delay is 0.25 s, so 0.3 s brings one more pig and 0.6 s in total brings the third. The
    // second use gets its 0.6 s in one run, which covers both of its delays (0.25 and 0.5).
    rt.Run(0.3f, 1.f / 64);
    EXPECT_EQ(pigs->pigs.size(), 2u);
    rt.Run(0.3f, 1.f / 64);
    pigs->GoPigs();
    rt.Run(0.6f, 1.f / 64);
    ASSERT_EQ(pigs->pigs.size(), 6u);
    std::set<std::string> ids;
    for (auto& pig : pigs->pigs) {
        ASSERT_TRUE(pig);
        ids.insert(pig->ID());
        engine::Vector3 at = pig->transform().position();
        EXPECT_GE(at.x, -2.01f);
        EXPECT_LE(at.x, 4.01f);
    }
    EXPECT_EQ(ids.size(), 6u) << "two uses never share an id";
    // Damage and health from the headquarters' level 2, at the wave's level.
    EXPECT_EQ(pigs->pigData->modelData.damage, 30);
    EXPECT_EQ(pigs->pigData->modelData.hp, 10);
}

TEST_F(DecoyPigsTest, ClearingTheFieldPoolsLivingPigsAndDropsDeadOnes) {
    pigs->num = 2;
    pigs->GoPigs();
    rt.Run(0.6f, 1.f / 64);
    ASSERT_EQ(pigs->pigs.size(), 2u);
    // Both pointers are taken before Init, because afterwards the list they come from is empty.
    Character* dead = pigs->pigs[0].get();
    Character* living = pigs->pigs[1].get();
    rt.Run(0.5f, 1.f / 64);
    dead->GetHPObj()->Damage(1000);
    ASSERT_FALSE(dead->alive);
    pigs->Init();
    EXPECT_TRUE(pigs->pigs.empty());
    EXPECT_FALSE(living->gameObject()->activeSelf());
    // Only the living pig went back to the pool.
    EXPECT_EQ(pigs->pigPooler.GetRemove("pig"), living);
    EXPECT_EQ(pigs->pigPooler.GetRemove("pig"), nullptr);
}

}  // namespace
}  // namespace vosk::test
