// The game's tutorial part on a real record: the category kept per step, each category's set-up,
// the record of a skip, and the free town: a skip at any category leaves the same town as
// playing the tutorial to its end.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "battle/ObstacleManager.h"
#include "game/EconomyFixture.h"
#include "game/TutorialManager.h"
#include "game/TutorialSetup.h"

namespace vosk {
namespace {

using RT = Resource::Type;

class TutorialSetupTest : public test::EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        obstacles = ObstacleManager::Instance();
        std::vector<Obstacle::ModelData> models;
        for (auto [id, hp] : {std::pair{216, 40}, {221, 60}, {226, 80}, {231, 100}}) {
            Obstacle::ModelData m;
            m.id = id;
            m.hp = hp;
            models.push_back(m);
        }
        obstacles->SetModelData(models);
        for (int id : {101, 102, 105}) {
            Character::ModelData m;
            m.id = id;
            m.hp = id;  // full health: the id, easy to tell apart
            // The hire chapter's survivor is sold in the shop for a repair kit.
            if (id == TutorialSetup::kEmploySurvivor) m.costPlasma = 1;
            design().characterDatas.push_back(m);
        }
        gm->records().deckOrder = {"0_0", "1_0", "1_1"};  // apart from the test cells
        NewGame();
    }
    /// A new game's record: three hired survivors at full health on the deck, no buildings.
    void NewGame() {
        keeper().Adopt(std::make_shared<PlayerData>());
        for (int id : {101, 102, 105}) {
            Character::CurrentData c;
            c.id = id;
            c.level = 1;
            c.currentHp = id;
            player().characterDatas[id] = c;
        }
        gm->DeployCharacter("0_0", 101);
        gm->DeployCharacter("1_0", 102);
        gm->DeployCharacter("1_1", 105);
        player().bedDatas.resize(2);
        Feed();
        obstacles->SetCurrentData(player().obstacleDatas);
    }
    Obstacle::CurrentData Owned(int id, int model, const std::string& cell) {
        Obstacle::CurrentData o;
        o.id = id;
        o.modelId = model;
        o.currentHp = o.maxHp = 10;
        o.deploy = cell;
        return o;
    }

    ObstacleManager* obstacles = nullptr;
};

TEST_F(TutorialSetupTest, EveryStepStoresItsCategoryAndSaves) {
    ASSERT_FALSE(Saved());
    gm->SetTutorial(13);
    EXPECT_EQ(player().currentTutorial, 13);
    EXPECT_TRUE(Saved());
}

TEST_F(TutorialSetupTest, TheHealSetUpInjuresEveryoneAndEmptiesTheHospital) {
    player().healWaitCharacters = {102};
    player().bedDatas[0] = {0, 101, 1234};
    gm->TutorialHealReady();
    for (const auto& [id, c] : player().characterDatas) EXPECT_EQ(c.currentHp, 0) << id;
    EXPECT_TRUE(player().healWaitCharacters.empty());
    for (const BedData& b : player().bedDatas) {
        EXPECT_EQ(b.characterId, 0);
        EXPECT_EQ(b.startTime, 0);
    }
}

TEST_F(TutorialSetupTest, TheBattleSetUpPlacesTheSurvivorsAndTheElevenTestMechanics) {
    player().currentWaves = 7;
    player().clearWaves = 6;
    player().characterDatas[102].currentHp = 3;
    player().obstacleDatas.push_back(Owned(40, 216, "6_0"));
    player().currentDeck["6_0"] = DeployData("6_0");
    gm->TutorialBattleReady();
    EXPECT_EQ(player().currentWaves, 1);
    EXPECT_EQ(player().clearWaves, 0);
    EXPECT_EQ(player().characterDatas[102].currentHp, 102);
    std::map<std::string, std::pair<DeployType, int>> deck;
    for (const auto& [key, cell] : player().currentDeck) deck[key] = {cell.type, cell.deployId};
    std::map<std::string, std::pair<DeployType, int>> expected{
        {"0_0", {DeployType::CHARACTER, 101}},
        {"1_0", {DeployType::CHARACTER, 102}},
        {"1_1", {DeployType::CHARACTER, 105}}};
    for (const auto& t : TutorialSetup::TestMechanics())
        expected[t.cell] = {DeployType::MECHANIC, t.id};
    EXPECT_EQ(deck, expected) << "the old deck is gone, the new one is exactly this";
    ASSERT_EQ(player().obstacleDatas.size(), 11u);
    const Obstacle::CurrentData& last = player().obstacleDatas.back();
    EXPECT_EQ(std::tie(last.id, last.modelId, last.currentHp, last.maxHp, last.deploy),
              std::make_tuple(11, 221, 60, 60, std::string("4_1")));
    EXPECT_EQ(player().characterDatas[102].deploy, "1_0");
}

TEST_F(TutorialSetupTest, TheOtherSetUps) {
    // Won battle: its stock, no mechanics, its cells cleared and others kept.
    gm->TutorialBattleReady();
    gm->TutorialWinBattleReady();
    EXPECT_EQ(gm->GetResource(RT::WOOD), 68);
    EXPECT_EQ(gm->GetResource(RT::IRON), 93);
    EXPECT_TRUE(player().obstacleDatas.empty());
    for (const auto& t : TutorialSetup::TestMechanics())
        EXPECT_EQ(player().currentDeck[t.cell].type, DeployType::NONE) << t.cell;
    EXPECT_EQ(player().currentDeck["0_0"].type, DeployType::CHARACTER);

    // Mechanic production: no mechanics.
    player().obstacleDatas.push_back(Owned(40, 216, ""));
    player().hasResources[RT::WOOD] = 0;
    player().hasResources[RT::IRON] = 500;
    player().hasResources[RT::FOOD] = 0;
    gm->TutorialProduceMechanicReady();
    EXPECT_TRUE(player().obstacleDatas.empty());
    // ...and a stock that can pay for every research open at factory Lv.1 (the chapter's own
    // step), with a larger stock left as it was.
    int researchable = 0;
    for (const Obstacle::ModelData* row : obstacles->GetFactoryList()) {
        if (!row || row->unlockLevel > 1) continue;
        const Obstacle::ModelData* job = obstacles->GetNextResearchData(*row);
        ASSERT_NE(job, nullptr) << row->id;
        ++researchable;
        EXPECT_GE(gm->GetResource(RT::WOOD), job->resourceWood) << job->id;
        EXPECT_GE(gm->GetResource(RT::FOOD), job->resourceFood) << job->id;
    }
    EXPECT_GT(researchable, 0);
    EXPECT_EQ(gm->GetResource(RT::IRON), 500);

    // Explore: food for the run and the first point.
    player().currentExplore = 5;
    gm->TutorialExploreReady();
    EXPECT_EQ(gm->GetResource(RT::FOOD), 40);
    EXPECT_EQ(player().currentExplore, 1);

    // Level-up: survivor 101 starts over and holds one item of each kind.
    player().characterDatas[101].level = 4;
    player().characterDatas[101].levelItems.resize(3);
    player().hasCharacterItems[Character::ItemType::ATK][3] = 2;
    gm->TutorialLevelupReady();
    EXPECT_EQ(player().characterDatas[101].level, 1);
    EXPECT_TRUE(player().characterDatas[101].levelItems.empty());
    std::map<std::pair<int, int>, int> items;
    for (const auto& [type, levels] : player().hasCharacterItems)
        for (const auto& [level, n] : levels)
            if (n) items[{int(type), level}] = n;
    EXPECT_EQ(items, (std::map<std::pair<int, int>, int>{{{1, 1}, 1}, {{2, 1}, 1}, {{3, 1}, 1}}));

    // Hire: survivor 105 is let go for 500 coins, once.
    int coins = player().coin;
    gm->TutorialEmployReady();
    EXPECT_EQ(player().characterDatas[105].level, 0);
    EXPECT_EQ(player().coin, coins + 500);
    gm->TutorialEmployReady();
    EXPECT_EQ(player().coin, coins + 500) << "not owned: nothing";
}

TEST_F(TutorialSetupTest, ASkippedTutorialsRecordKeepsWhatWasBuilt) {
    SetBuilding(Building::Type::HQ, 3);
    player().hasResources[RT::WOOD] = 70;
    player().coin = 20;
    gm->TutorialCompletePlayerData();
    EXPECT_TRUE(player().tutorial);
    EXPECT_EQ(player().coin, 1000);
    for (RT t : {RT::FOOD, RT::WOOD, RT::IRON}) EXPECT_EQ(gm->GetResource(t), 0);
    for (int id = 1; id <= 7; ++id) {
        const auto& b = player().buildingDatas[id];
        EXPECT_EQ(b.state, Building::State::COMPLETE) << id;
        EXPECT_EQ(b.level, id == 1 ? 3 : 1) << id;
    }
    EXPECT_NE(bm->GetData(Building::Type::FACTORY)->currentData, nullptr) << "the registry rebuilt";
}

/// What makes the town: buildings, survivors, mechanics, the deck and the hospital.
struct Town {
    std::map<int, std::pair<int, Building::State>> buildings;
    std::map<int, std::pair<int, int>> survivors;  // level, hp
    std::vector<std::tuple<int, int, std::string>> mechanics;
    std::map<std::string, std::pair<DeployType, int>> deck;  // cells in use
    std::vector<int> beds, queue;
    bool operator==(const Town&) const = default;
};
Town TownOf(const PlayerData& p) {
    Town t;
    for (const auto& [id, b] : p.buildingDatas) t.buildings[id] = {b.level, b.state};
    for (const auto& [id, c] : p.characterDatas) t.survivors[id] = {c.level, c.currentHp};
    for (const auto& o : p.obstacleDatas) t.mechanics.emplace_back(o.id, o.modelId, o.deploy);
    for (const auto& [key, cell] : p.currentDeck)
        if (cell.type != DeployType::NONE) t.deck[key] = {cell.type, cell.deployId};
    for (const BedData& b : p.bedDatas) t.beds.push_back(b.characterId);
    t.queue = p.healWaitCharacters;
    return t;
}

TEST_F(TutorialSetupTest, SkippingAtAnyCategoryLeavesTheTownOfAFinishedTutorial) {
    // A script of 26 one-step categories; the fixed battle at 2.
    auto* tutorialObj = engine::GameObject::Create("TutorialManager");
    auto* tutorial = tutorialObj->AddComponent<TutorialManager>();
    tutorial->datas.assign(26, {{TutorialManager::Data{}}});
    tutorial->battleCategory = {2};
    // The player of the hire chapter buys its survivor back from the shop, as its steps ask.
    auto buyBack = [&] {
        for (const ShopItem::Data& offer : gm->GetShopCharacters())
            if (offer.id == TutorialSetup::kEmploySurvivor) gm->BuyShopCharacter(offer);
    };
    auto run = [&](int skipAt) {
        NewGame();
        tutorial->isHealed = false;  // a new run of the game
        tutorial->StartTutorial(0);
        while (tutorial->isTutorial && tutorial->currentCategory != skipAt) {
            if (tutorial->currentCategory == TutorialManager::kEmployCategory) {
                EXPECT_EQ(player().characterDatas[TutorialSetup::kEmploySurvivor].level, 0);
                buyBack();
                EXPECT_EQ(player().characterDatas[TutorialSetup::kEmploySurvivor].level, 1)
                    << "a new town's kits pay for him";
            }
            tutorial->Next();
        }
        if (tutorial->isTutorial) {
            tutorial->SkipTutorial();
            popups->lastCallback(true);
        }
        EXPECT_FALSE(tutorial->isTutorial);
        EXPECT_TRUE(player().tutorial);
        return TownOf(player());
    };

    const Town finished = run(-1);
    // The finished town itself: every building, everyone hired and well, nothing of the tests.
    for (int id = 1; id <= 7; ++id) EXPECT_GE(finished.buildings.at(id).first, 1) << id;
    for (int id : {101, 102, 105}) EXPECT_EQ(finished.survivors.at(id), std::pair(1, id)) << id;
    EXPECT_TRUE(finished.mechanics.empty());
    EXPECT_EQ(finished.deck.size(), 3u) << "the survivors stay on the deck";
    EXPECT_EQ(finished.beds, (std::vector<int>{0, 0}));
    EXPECT_TRUE(finished.queue.empty());

    for (int at : {0, 2, 9, 13, 14, 21, 23, 24, 25})
        EXPECT_TRUE(run(at) == finished) << "skipped at category " << at;
}

}  // namespace
}  // namespace vosk
