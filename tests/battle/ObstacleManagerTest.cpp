/*
 * Checks the mechanic store: the chains it builds from the model table, the research and
 * production lists, the lookup of owned mechanics, sales, destroyed mechanics and the pooled
 * bodies. Owned entries live in the player's record and the store points into it, so each test
 * fills the record first and then loads it. Sales and removals shift those entries, and the
 * store's lookup has to follow. The last two tests swap the fixture's short table for the real
 * design data and use real bodies.
 */
#include <gtest/gtest.h>

#include <set>

#include "battle/DeployManager.h"
#include "battle/FieldObject.h"
#include "battle/MechanicFixture.h"
#include "battle/ObstacleManager.h"
#include "battle/Turret.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace vosk::test {
namespace {

// A null model turns into -1, so a hole in a list fails the comparison instead of crashing the
// test.
std::vector<int> Ids(const std::vector<const Obstacle::ModelData*>& models) {
    std::vector<int> ids;
    for (const auto* m : models) ids.push_back(m ? m->id : -1);
    return ids;
}

// The table runs 1, 2, 10, 3, 11, with the walls split by a gun. Chains are gathered by path all
// the same, and wall comes first because model 1 stands before model 10.
TEST_F(MechanicTest, ChainsFollowThePathInTheOrderOfTheirFirstModels) {
    ASSERT_NE(store->GetChain("wall"), nullptr);
    std::vector<int> wall;
    for (const auto& m : *store->GetChain("wall")) wall.push_back(m.id);
    EXPECT_EQ(wall, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Ids(store->GetFactoryList()), (std::vector<int>{1, 10}));
    EXPECT_EQ(store->GetModelData(99), nullptr);
    EXPECT_EQ(store->GetChain("tower"), nullptr);
}

TEST_F(MechanicTest, ResearchQueriesClimbAChainOneModelAtATime) {
    // Never researched: the first model shows, and producing it researches it.
    EXPECT_FALSE(store->IsCompleteResearch(Model(1)));
    ASSERT_NE(store->GetNextResearchData(Model(1)), nullptr);
    EXPECT_EQ(store->GetNextResearchData(Model(1))->id, 1);
    // A chain without a research entry does not count as researched, though its first model is
    // already offered.
    EXPECT_TRUE(store->GetResearchedDatas(Obstacle::Type::OBSTACLE).empty());

    struct Step {
        int research;
        int factoryShows;
        int nextOfShown;  // -1: none (top of the chain)
    };
    // At research level 2, for example, the factory shows model 2 and the next one is 3. At level
    // 3 the chain is at its top and the next is null.
    for (Step s : {Step{1, 1, 2}, Step{2, 2, 3}, Step{3, 3, -1}}) {
        SCOPED_TRACE("research level " + std::to_string(s.research));
        player().researchObjects["wall"] = s.research;
        // The gun chain is never researched in this loop, so it keeps showing its first model, 10.
        EXPECT_EQ(Ids(store->GetFactoryList()), (std::vector<int>{s.factoryShows, 10}));
        const Obstacle::ModelData* next = store->GetNextResearchData(Model(s.factoryShows));
        EXPECT_EQ(next ? next->id : -1, s.nextOfShown);
        EXPECT_EQ(Ids(store->GetResearchedDatas(Obstacle::Type::OBSTACLE)),
                  (std::vector<int>{s.factoryShows}));
        // Every level up to the researched one counts as done, none above it.
        for (int id : {1, 2, 3})
            EXPECT_EQ(store->IsCompleteResearch(Model(id)), Model(id).level <= s.research) << id;
    }
    // A barricade chain lists nothing among turrets, researched or not.
    EXPECT_TRUE(store->GetResearchedDatas(Obstacle::Type::TURRET).empty());
    // Level 2 of the gun chain is model 11; only the researched level is listed, not the ones
    // below it.
    player().researchObjects["gun"] = 2;
    EXPECT_EQ(Ids(store->GetResearchedDatas(Obstacle::Type::TURRET)), (std::vector<int>{11}));
}

TEST_F(MechanicTest, AResearchLevelNoModelHasShowsTheFirstModel) {
    // The chain ends at level 3, so no model matches 7. The factory list falls back to model 1,
    // while the researched list has no fallback and stays empty.
    player().researchObjects["wall"] = 7;
    EXPECT_EQ(Ids(store->GetFactoryList()), (std::vector<int>{1, 10}));
    EXPECT_TRUE(store->GetResearchedDatas(Obstacle::Type::OBSTACLE).empty());
}

// At factory level 3 the produce list holds the models that unlock at 3 or later: 2 and 11 at 3,
// then 3 at 5. Those that unlock at 1 are left out.
TEST_F(MechanicTest, ProduceAndResearchListsByFactoryLevel) {
    // Unlock levels: wall 1, 3, 5; gun 1, 3.
    EXPECT_EQ(Ids(store->GetProduceAvailableList(3)), (std::vector<int>{2, 11, 3}));
    EXPECT_EQ(Ids(store->GetResearchAvailabeDatas(1)), (std::vector<int>{1, 10}));
    player().researchObjects["wall"] = 1;
    // Model 2 joins because wall level 1 is researched and the factory has reached 3. Model 11
    // unlocks at 3 too, but waits for model 10; model 3 needs level 5.
    EXPECT_EQ(Ids(store->GetResearchAvailabeDatas(3)), (std::vector<int>{1, 2, 10}));
}

TEST_F(MechanicTest, AMechanicSavedDestroyedIsSoldAtLoadForNoCoins) {
    Own(0, 1, 300);
    // Health 0 in a saved cell: loading must drop the entry, free the cell and lower the count.
    Own(1, 2, 0, "3_1");
    Own(2, 10, 120);
    player().hasResources[Resource::Type::MECHANIC] = 3;
    int coins = player().coin;
    Load();
    EXPECT_EQ(OwnedIds(), (std::vector<int>{0, 2}));
    EXPECT_EQ(player().currentDeck.at("3_1").type, DeployType::NONE);
    EXPECT_EQ(gm->GetResource(Resource::Type::MECHANIC), 2);
    EXPECT_EQ(player().coin, coins);
    ASSERT_EQ(analytics->sales.size(), 1u) << "the wreck is reported as sold";
    EXPECT_EQ(analytics->sales[0].modelId, 2);
    EXPECT_FLOAT_EQ(analytics->sales[0].hp, 0.f);
    // The store's lookup holds the record's entries themselves.
    ASSERT_NE(store->GetCurrentData(2), nullptr);
    // A change made through the store shows in the record, which proves that both reach the same
    // object and not a copy.
    store->GetCurrentData(2)->currentHp = 50;
    EXPECT_EQ(gm->GetCurrentObstacleData(2)->currentHp, 50);
    EXPECT_EQ(store->GetCurrentData(1), nullptr);
}

/// A grid whose cells show what the saved deck holds.
struct DeckGrid : DeployManager {
    // Answers from the saved deck, so no grid has to be built. Type and id must both match: a cell
    // taken by a survivor does not count for a mechanic, even if its deployId is the same.
    bool IsDeploy(const std::string& key, DeployType type, int id) const override {
        const PlayerData* p = GameManager::Instance()->GetPlayerData();
        auto it = p->currentDeck.find(key);
        return it != p->currentDeck.end() && it->second.type == type && it->second.deployId == id;
    }
};

TEST_F(MechanicTest, DeployableMechanicsComeHighestLevelFirstAndForgetStaleCells) {
    // An instance still alive would keep its place as the singleton. It is destroyed at once, not
    // at the end of a frame, so that the DeckGrid created next takes over.
    if (DeployManager::HasInstance())
        engine::DestroyImmediate(DeployManager::Instance()->gameObject());
    engine::GameObject::Create("DeployManager")->AddComponent<DeckGrid>();
    // Of the six, 1 stays in its cell, 2 will lose its cell to a survivor, 0 will be destroyed,
    // and 3, 4 and 5 are free from the start.
    Own(0, 1, 300);
    Own(1, 3, 600, "0_0");
    Own(2, 2, 450, "1_1");
    Own(3, 11, 300);
    Own(4, 1, 300);
    Own(5, 3, 600);
    Load();
    // Cell 1_1 now holds a survivor: mechanic 2 is free again.
    player().currentDeck["1_1"].type = DeployType::CHARACTER;
    // Set after loading, because a load would sell a mechanic with no health instead of leaving it
    // to be filtered out.
    store->GetCurrentData(0)->currentHp = 0;
    std::vector<int> levels;
    std::set<int> ids;
    for (auto* e : store->GetDeployAvailableDatas()) {
        levels.push_back(Model(e->modelId).level);
        ids.insert(e->id);
    }
    // Levels 3, 2, 2, 1; the two of level 2 in either order.
    EXPECT_EQ(levels, (std::vector<int>{3, 2, 2, 1}));
    EXPECT_EQ(ids, (std::set<int>{5, 2, 3, 4}));
    // Asking for the list also wipes the stale cell from the record of mechanic 2, while mechanic
    // 1, still in place, keeps its own.
    EXPECT_EQ(gm->GetCurrentObstacleData(2)->deploy, "");
    EXPECT_EQ(gm->GetCurrentObstacleData(1)->deploy, "0_0");
}

TEST_F(MechanicTest, DestroyedMechanicsAreListedOnceUntilRepairedOrCleared) {
    Own(0, 1, 300, "0_0");
    Own(1, 2, 450, "0_1");
    Load();
    // Builds the data a body would report for this mechanic: its model and its record with the
    // given health.
    auto view = [&](int id, int hp) {
        Character::Data d(Model(gm->GetCurrentObstacleData(id)->modelId),
                          gm->GetCurrentObstacleData(id));
        d.currentData->currentHp = hp;
        return d;
    };
    store->UpdateData(view(0, 0));
    // The same destruction reported twice must leave one entry in the list.
    store->UpdateData(view(0, 0));
    // Damaged but alive: the health is stored, and the id is not listed.
    store->UpdateData(view(1, 200));
    EXPECT_EQ(store->destroyed, (std::vector<int>{0}));
    EXPECT_EQ(gm->GetCurrentObstacleData(1)->currentHp, 200);
    // After a repair the list is empty, so the next report of mechanic 0 lists it afresh for the
    // clearing below.
    store->Repair();
    EXPECT_TRUE(store->destroyed.empty());

    store->UpdateData(view(0, 0));
    int coins = player().coin;
    // Clearing sells what is still listed: the entry goes, its cell is freed and analytics hear of
    // it, but no coins are paid.
    store->ClearDestroyed();
    EXPECT_EQ(OwnedIds(), (std::vector<int>{1}));
    EXPECT_EQ(player().currentDeck.at("0_0").type, DeployType::NONE);
    EXPECT_EQ(gm->GetResource(Resource::Type::MECHANIC), 1);
    EXPECT_EQ(player().coin, coins);
    ASSERT_EQ(analytics->sales.size(), 1u) << "sold for nothing";
    EXPECT_EQ(analytics->sales[0].modelId, 1);
    EXPECT_TRUE(store->destroyed.empty());
    // Mechanic 1 moved to the front of the list when 0 was erased, and must still be found.
    EXPECT_NE(store->GetCurrentData(1), nullptr);
}

TEST_F(MechanicTest, ASaleAsksWithThePriceAndPaysItOnYes) {
    Own(0, 1, 300, "2_0");
    Own(1, 10, 200);
    Load();
    // The texts are static and shared by all tests, so they are put in for this call and erased
    // right after it.
    TextManager::textData["sell_mechanic"] = "Sell {0} for {1} coins?";
    TextManager::textData["mechanic_name_wall"] = "Wall";
    int coins = player().coin;
    store->SellMechanicItem(*gm->GetCurrentObstacleData(0));
    TextManager::textData.erase("sell_mechanic");
    TextManager::textData.erase("mechanic_name_wall");
    ASSERT_EQ(popups->messages.size(), 1u);
    // The price is read while the mechanic is still owned; after the sale there is no entry to ask
    // about.
    int price = gm->GetMechanicSellCost(*gm->GetCurrentObstacleData(0));
    EXPECT_EQ(price, 103);
    EXPECT_EQ(popups->messages[0], "Sell Wall for 103 coins?");
    auto answer = popups->lastCallback;
    // A "no" changes nothing, and the same callback can still be answered with "yes" afterwards.
    answer(false);
    EXPECT_EQ(OwnedIds(), (std::vector<int>{0, 1}));
    answer(true);
    EXPECT_EQ(OwnedIds(), (std::vector<int>{1}));
    EXPECT_EQ(player().coin, coins + price);
    EXPECT_EQ(player().currentDeck.at("2_0").type, DeployType::NONE);
    EXPECT_EQ(gm->GetResource(Resource::Type::MECHANIC), 1);
    ASSERT_EQ(analytics->sales.size(), 1u);
    EXPECT_EQ(analytics->sales[0].modelId, 1);
    EXPECT_EQ(store->GetCurrentData(0), nullptr);
    EXPECT_EQ(store->GetCurrentData(1)->id, 1) << "the lookup follows the moved entries";
}

// Two questions about one mechanic are open at once. The first "yes" sells it; the second finds it
// gone and must neither pay again nor report another sale.
TEST_F(MechanicTest, ASecondConfirmationOfTheSameSaleSellsNothing) {
    Own(0, 1, 300);
    Load();
    int coins = player().coin;
    store->SellMechanicItem(*gm->GetCurrentObstacleData(0));
    auto first = popups->lastCallback;
    store->SellMechanicItem(*gm->GetCurrentObstacleData(0));
    auto second = popups->lastCallback;
    // Taken before the answers, as the entry is gone after the first one.
    int price = gm->GetMechanicSellCost(*gm->GetCurrentObstacleData(0));
    first(true);
    second(true);
    EXPECT_EQ(player().coin, coins + price);
    EXPECT_EQ(analytics->sales.size(), 1u);
    EXPECT_TRUE(player().obstacleDatas.empty());
}

// Frames are kept by path, and a model id is first turned into its path: 11 leads to "gun". A path
// without frames and an unknown model both give null.
TEST_F(MechanicTest, FramesByPathOrByModel) {
    ObstacleManager::SpriteData frames;
    frames.path = "gun";
    frames.sprites.resize(2);
    store->spriteDatas = {frames};
    ASSERT_NE(store->GetAnimationSprites(11), nullptr);
    EXPECT_EQ(store->GetAnimationSprites(11)->size(), 2u);
    EXPECT_EQ(store->GetAnimationSprites("wall"), nullptr);
    EXPECT_EQ(store->GetAnimationSprites(99), nullptr);
}

// Takes a body for each chain through its whole use: fetched from the pool, given its data,
// activated, initialised, run for a moment and put back. No error may be logged on the way.
TEST_F(MechanicTest, EveryChainOfTheDesignDataHasABodyInThePool) {
    engine::Resources::SetRoot(VOSK_RESOURCE_DIR);
    std::vector<std::string> errors;
    // The listener refers to the local `errors`, so it is removed before the test ends.
    int listener = engine::Debug::AddLogListener(
        [&](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) errors.push_back(m);
        });
    gm->LoadData();
    store->SetModelData(design().obstacleDatas);
    ASSERT_FALSE(store->GetFactoryList().empty());
    for (const Obstacle::ModelData* first : store->GetFactoryList()) {
        SCOPED_TRACE(first->path);
        // The body gets the address of this loop variable, so it goes back to the pool before the
        // variable dies.
        Obstacle::CurrentData owned(*first);
        Character* body = store->GetObstacle(first->path);
        ASSERT_NE(body, nullptr);
        EXPECT_NE(body->GetComponent<FieldObject>(), nullptr);
        EXPECT_NE(body->GetComponent<Obstacle>(), nullptr);
        body->SetCharacterData(Character::Data(*first, &owned));
        body->SetObstacleData(&owned);
        body->SetLayer(true);
        body->gameObject()->SetActive(true);
        body->Init();
        rt.Run(0.2f, 1.f / 60);
        EXPECT_TRUE(body->alive);
        // GetHP gives the share of full health, so an unhurt body reads 1.
        EXPECT_FLOAT_EQ(body->GetHPObj()->GetHP(), 1);
        auto* turret = body->GetComponentInChildren<Turret>();
        // Chains of turret type must carry a Turret in their body, and no others may.
        EXPECT_EQ(turret != nullptr, first->type == Obstacle::Type::TURRET);
        if (turret) {
            EXPECT_GT(turret->attackData.damage, 0);
            ASSERT_NE(turret->attackCollider.get(), nullptr);
            // The reach of the attack comes from the model's range, not from a value fixed in the
            // prefab.
            EXPECT_FLOAT_EQ(turret->attackCollider->radius, first->attackRange);
            EXPECT_TRUE(turret->IsHostile(HPObject::Side::ZOMBIE));
            EXPECT_FALSE(turret->IsHostile(HPObject::Side::PLAYER));
        }
        // Facing left is drawn as the mirrored side picture, so the flip shows that the body has
        // its sprites wired.
        body->GetComponent<FieldObject>()->SetDirection(FaceDirection::LEFT);
        EXPECT_TRUE(body->GetSprite()->flipX());
        store->PutObstacle(body);
    }
    engine::Debug::RemoveLogListener(listener);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Takes the same mechanic off its cell twice, first alive and then destroyed, to show that
// RemoveDeploy decides by the body's state.
TEST_F(MechanicTest, TakingADestroyedMechanicOffItsCellRemovesIt) {
    engine::Resources::SetRoot(VOSK_RESOURCE_DIR);
    gm->LoadData();
    store->SetModelData(design().obstacleDatas);
    player().obstacleDatas.clear();
    // Model 216 comes from the loaded design data; the fixture's own table does not have it.
    Obstacle::CurrentData* owned = gm->ChargeObstacle(216);
    ASSERT_NE(owned, nullptr);
    owned->deploy = "0_0";
    int id = owned->id;
    Character* body = store->GetObstacle("barricade_wood");
    ASSERT_NE(body, nullptr);
    body->SetCharacterData(Character::Data(*store->GetModelData(216), owned));
    body->gameObject()->SetActive(true);
    body->Init();
    rt.Run(0.2f, 1.f / 60);
    store->RemoveDeploy(body);
    EXPECT_EQ(gm->GetCurrentObstacleData(id)->deploy, "") << "a living one only leaves its cell";
    EXPECT_FALSE(body->gameObject()->activeSelf());

    // The first removal switched the body off, so one is fetched from the store again and set up
    // with the mechanic's current entry.
    body = store->GetObstacle("barricade_wood");
    body->SetCharacterData(
        Character::Data(*store->GetModelData(216), gm->GetCurrentObstacleData(id)));
    body->gameObject()->SetActive(true);
    body->Init();
    rt.Run(0.2f, 1.f / 60);
    // Far more than its health, so a single hit destroys it.
    body->GetHPObj()->Damage(10000);
    EXPECT_FALSE(body->alive);
    // This time the entry itself goes, so `owned` must not be used from here on; the saved id is
    // what the checks ask for.
    store->RemoveDeploy(body);
    EXPECT_EQ(gm->GetCurrentObstacleData(id), nullptr);
    EXPECT_EQ(store->GetCurrentData(id), nullptr);
    EXPECT_EQ(gm->GetResource(Resource::Type::MECHANIC), 0);
}

}  // namespace
}  // namespace vosk::test
