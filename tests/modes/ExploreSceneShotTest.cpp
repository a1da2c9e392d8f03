// The explore scene as the player sees it, drawn off-screen by the real renderer: the title, the
// town, then point 1 with the first four survivors. Pictures of the truck driving in, the crew
// out on the map, the crew at a check point and the first zombies go to play-out/ in the build
// folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/RandomPick.h"
#include "foundation/TestDataDir.h"
#include "game/CharacterManager.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "modes/ExploreCheckPoint.h"
#include "modes/ExploreManager.h"
#include "modes/ExploreMap.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/present/ScreenQueries.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Texture2D.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "platform/sdl/Window.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"

using namespace vosk;

namespace {

constexpr float kShotDt = 1.f / 60.f;

class ExploreSceneShotTest : public TestDataDir {
protected:
    void SetUp() override {
        TestDataDir::SetUp();
        backend_ = engine::sdl::OpenOffscreen(640, 1136);
        ASSERT_TRUE(backend_);
    }
    void TearDown() override {
        engine::sdl::CloseOffscreen(std::move(backend_));
        TestDataDir::TearDown();
    }
    template <class F>
    bool StepUntil(engine::Runtime& rt, float seconds, F done) {
        for (int i = 0; i < static_cast<int>(seconds / kShotDt); ++i) {
            if (done()) return true;
            rt.Step(kShotDt);
        }
        return done();
    }
    /// Writes the frame last drawn; false when there is none.
    bool Shot(const std::string& name) {
        const std::filesystem::path dir = std::filesystem::path(VOSK_BINARY_DIR) / "play-out";
        std::filesystem::create_directories(dir);
        engine::Texture2D frame = engine::ScreenQueries::Capture();
        return frame.width() > 0 && engine::EncodePNG(frame, (dir / name).string());
    }

private:
    std::unique_ptr<engine::sdl::SdlRenderBackend> backend_;
};

TEST_F(ExploreSceneShotTest, ThePlayerSeesTheTruckTheCrewAndTheCheckPoints) {
    engine::Runtime rt;
    RandomPick::SetRandomSeed(7);
    rt.LoadScene(0);
    ASSERT_TRUE(StepUntil(rt, 5, [] { return GameManager::HasInstance(); }));
    rt.Run(1, kShotDt);
    GameManager* gm = GameManager::Instance();
    ASSERT_TRUE(gm->gameUIManager);
    gm->gameUIManager->ClickTitle();
    ASSERT_TRUE(StepUntil(rt, 20, [&] { return gm->CurrentScene() == GameManager::Scene::TOWN; }));
    rt.Run(1.5f, kShotDt);
    PopupManager::Instance()->CloseAll();  // the day's check-in
    rt.Run(0.5f, kShotDt);

    PlayerData* player = gm->GetPlayerData();
    std::vector<Character::Data> roster = CharacterManager::Instance()->GetCurrentCharacters();
    ASSERT_GE(roster.size(), 4u) << "a new game's survivors make a crew of four";
    player->currentExplore = 1;
    player->exploreCharacters.clear();
    for (size_t i = 0; i < 4; ++i) player->exploreCharacters.push_back(roster[i].id);
    gm->GoScene(GameManager::Scene::EXPLORE);
    ASSERT_TRUE(StepUntil(rt, 10, [&] {
        return gm->CurrentScene() == GameManager::Scene::EXPLORE && ExploreManager::HasInstance() &&
               ExploreManager::Instance()->map && ExploreManager::Instance()->map->truckTransform;
    }));
    ExploreManager* run = ExploreManager::Instance();
    ExploreMap* map = run->map.get();
    rt.Run(0.8f, kShotDt);
    EXPECT_FALSE(run->startGame) << "still driving in";
    EXPECT_TRUE(Shot("explore-truck.png"));

    ASSERT_TRUE(StepUntil(rt, 5, [&] { return run->startGame; }));
    rt.Run(2, kShotDt);
    ASSERT_TRUE(run->leader);
    EXPECT_EQ(run->GetCharacters().size(), 4u);
    for (Character* c : run->GetCharacters()) EXPECT_TRUE(c->gameObject()->activeInHierarchy());
    EXPECT_GE(run->totalCheckPoint, 3) << "a new player's first map holds loot";
    EXPECT_TRUE(Shot("explore-crew.png"));

    // The leader at the first check point: the countdown fills over it.
    ExploreCheckPoint* first = nullptr;
    for (engine::Transform* t : map->transform().children())
        if (auto* c = t->gameObject()->GetComponent<ExploreCheckPoint>(); c && !first) first = c;
    ASSERT_TRUE(first);
    run->leader->transform().SetPosition(first->transform().position());
    rt.Run(1.5f, kShotDt);
    EXPECT_TRUE(first->onEnter);
    EXPECT_TRUE(Shot("explore-check-point.png"));
    ASSERT_TRUE(StepUntil(rt, 8, [&] { return first->isGet; }));
    rt.Run(0.4f, kShotDt);
    EXPECT_TRUE(Shot("explore-taken.png"));

    // Further on, the first group comes out of the dark towards the crew's lights.
    run->leader->transform().SetPosition({7, 0, 0});
    map->TriggerSpawnZombie(1);
    rt.Run(1.5f, kShotDt);
    EXPECT_TRUE(Shot("explore-zombies.png"));
}

}  // namespace
