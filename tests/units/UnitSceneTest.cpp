// Which scene serves a unit: the provider installed for the shown scene, else the town battle's,
// else the explore run's, else the arena's; none without any. The scene managers install theirs
// when they wake and take it away when destroyed, and a stray second manager never serves.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "battle/BattleManager.h"
#include "foundation/ShownScene.h"
#include "modes/ArenaManager.h"
#include "modes/ExploreManager.h"
#include "platform/core/GameObject.h"
#include "units/HPObject.h"
#include "units/UnitFixture.h"
#include "units/UnitScene.h"

namespace vosk::test {
namespace {

/// Shows `scene` for the life of the guard.
class Showing {
public:
    // Setting a source hands back the one before it, which the destructor restores. Guards must
    // therefore end in the reverse order of their making, as nested blocks do.
    explicit Showing(SceneId scene)
        : before_(ShownScene::SetSource([scene] { return std::optional<SceneId>(scene); })) {}
    ~Showing() { ShownScene::SetSource(before_); }

private:
    ShownScene::Source before_;
};

/// A provider for each fighting scene, installed for the test's cases and taken away after.
class UnitSceneChoice : public ::testing::Test {
protected:
    // The providers die with the fixture, so pointers to them must not stay installed. All three
    // are taken away whether or not the case installed them.
    void TearDown() override {
        for (SceneId s : kScenes) UnitScene::Uninstall(s, Of(s));
    }
    // Any scene other than town and explore gets the arena's provider, so callers pass only the
    // scenes in kScenes.
    UnitScene* Of(SceneId s) {
        return s == SceneId::TOWN ? &town : s == SceneId::EXPLORE ? &explore : &arena;
    }
    static constexpr SceneId kScenes[] = {SceneId::TOWN, SceneId::EXPLORE, SceneId::ARENA};
    UnitScene town, explore, arena;
};

struct ChoiceCase {
    const char* name;
    // Scenes whose providers are in place before the question is asked.
    std::vector<SceneId> installed;
    // May be a scene with no provider in this fixture, such as the title, which forces the
    // fallback.
    SceneId shown;
    std::optional<SceneId> serving;  // none: no provider serves
};

// Found by the test framework through the argument's namespace; a failing case is then shown by
// its name.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class ServingChoice : public UnitSceneChoice, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ServingChoice, IsTheShownScenesProviderElseTheFallbackOrder) {
    const ChoiceCase& c = GetParam();
    for (SceneId s : c.installed) UnitScene::Install(s, Of(s));
    Showing shown(c.shown);
    // Compares addresses, so a provider of the right type for the wrong scene fails too.
    EXPECT_EQ(UnitScene::Serving(), c.serving ? Of(*c.serving) : nullptr);
}

using S = SceneId;
// The shown scene is tried first, then town, explore and arena in that order. With explore and
// arena installed and town shown, town has no provider and explore serves; with only arena
// installed and explore shown, the first three tries find nothing and arena serves.
INSTANTIATE_TEST_SUITE_P(
    Scenes, ServingChoice,
    ::testing::Values(
        ChoiceCase{"NoneInstalled", {}, S::TOWN, std::nullopt},
        ChoiceCase{"NoneInstalledInExplore", {}, S::EXPLORE, std::nullopt},
        ChoiceCase{"TownInTown", {S::TOWN}, S::TOWN, S::TOWN},
        ChoiceCase{"TownServesTheTitle", {S::TOWN}, S::TITLE, S::TOWN},
        ChoiceCase{"TownServesBetweenScenes", {S::TOWN}, S::NONE, S::TOWN},
        ChoiceCase{"TownServesAnExploreWithoutItsManager", {S::TOWN}, S::EXPLORE, S::TOWN},
        ChoiceCase{"ExploreBeatsTownInExplore", {S::TOWN, S::EXPLORE}, S::EXPLORE, S::EXPLORE},
        ChoiceCase{"TownBeatsExploreInTown", {S::TOWN, S::EXPLORE}, S::TOWN, S::TOWN},
        ChoiceCase{"ArenaInArena", {S::TOWN, S::EXPLORE, S::ARENA}, S::ARENA, S::ARENA},
        ChoiceCase{"TownBeforeArenaElsewhere", {S::TOWN, S::ARENA}, S::TITLE, S::TOWN},
        ChoiceCase{"ExploreBeforeArenaWithoutTown", {S::EXPLORE, S::ARENA}, S::TOWN, S::EXPLORE},
        ChoiceCase{"ArenaAlone", {S::ARENA}, S::EXPLORE, S::ARENA}),
    [](const ::testing::TestParamInfo<ChoiceCase>& i) { return std::string(i.param.name); });

TEST_F(UnitSceneChoice, TakingAwayAReplacedProviderKeepsTheNewOne) {
    UnitScene newer;
    UnitScene::Install(SceneId::TOWN, &town);
    UnitScene::Install(SceneId::TOWN, &newer);
    // Removal goes by scene and provider together. The slot holds newer by now, so taking away
    // town leaves it alone; an old manager destroyed late cannot switch off its successor.
    UnitScene::Uninstall(SceneId::TOWN, &town);
    EXPECT_EQ(UnitScene::For(SceneId::TOWN), &newer);
    UnitScene::Uninstall(SceneId::TOWN, &newer);
    EXPECT_EQ(UnitScene::For(SceneId::TOWN), nullptr);
    UnitScene::Install(SceneId::NONE, &town);  // no scene to serve: ignored
    EXPECT_EQ(UnitScene::For(SceneId::NONE), nullptr);
}

// Built on the unit fixture because a game object needs a running engine.
class UnitSceneDefaults : public UnitTest {};

// These are the answers a scene gives for whatever its provider does not override, so callers must
// cope with null, false and an empty distance.
TEST_F(UnitSceneDefaults, ABareProviderGivesNothingAndBreaksNothing) {
    UnitScene bare;
    engine::GameObject* go = engine::GameObject::Create("shooter");
    EXPECT_EQ(bare.TakeProjectile("bullet", *go), nullptr);
    EXPECT_FALSE(bare.ReturnProjectile(nullptr));
    EXPECT_FALSE(bare.HasFlames());
    EXPECT_EQ(bare.TakeFlame("flame"), nullptr);
    EXPECT_EQ(bare.WeaponPool(), nullptr);
    EXPECT_FALSE(bare.PlayEffect("hit", {}));
    EXPECT_EQ(bare.ShowReloadMarker(&go->transform(), 1), nullptr);
    EXPECT_FALSE(bare.BattleRunning());
    EXPECT_EQ(bare.MovingBoundary(), nullptr);
    EXPECT_FALSE(bare.CullDistance().has_value());
    engine::DestroyImmediate(go);
}

// --- The managers install their own -------------------------------------------------------------

class ManagersServe : public UnitTest {};

TEST_F(ManagersServe, EachManagerServesItsSceneFromAwakeUntilDestroyed) {
    EXPECT_EQ(UnitScene::For(SceneId::TOWN), nullptr);
    // Adding the manager to an active object wakes it at once, so the provider can be asked for on
    // the next line.
    BattleManager* battle = MakeBattle();
    UnitScene* town = UnitScene::For(SceneId::TOWN);
    ASSERT_NE(town, nullptr);
    // The addresses must match: units have to work on the manager's own pool and boundary, not on
    // copies.
    EXPECT_EQ(town->WeaponPool(), &battle->weaponPooler);
    EXPECT_EQ(town->MovingBoundary(), &battle->playerMovingBoundary);
    // Set after the provider was fetched, which shows that the provider reads the manager at each
    // call.
    battle->isStartGame = true;
    EXPECT_TRUE(town->BattleRunning());

    // A stray second battle manager neither serves nor takes the first one's place away.
    engine::GameObject* stray = engine::GameObject::Create("stray");
    stray->AddComponent<BattleManager>();
    EXPECT_EQ(UnitScene::For(SceneId::TOWN), town);
    // Destroyed at once rather than at the end of a frame, so the next check already sees what its
    // removal did.
    engine::DestroyImmediate(stray);
    EXPECT_EQ(UnitScene::For(SceneId::TOWN), town);

    auto* explore = engine::GameObject::Create("ExploreManager")->AddComponent<ExploreManager>();
    explore->showDistance = 7;
    auto* arena = engine::GameObject::Create("ArenaManager")->AddComponent<ArenaManager>();
    {
        // Each block ends its guard, so the scene shown here does not reach the checks that
        // follow.
        Showing shown(SceneId::EXPLORE);
        // With three providers installed by now, town would be the fallback; getting another one
        // shows that the explore manager answers for its own scene.
        ASSERT_NE(UnitScene::Serving(), town);
        EXPECT_EQ(UnitScene::Serving()->CullDistance(), std::optional<float>(7.f));
        EXPECT_EQ(UnitScene::Serving()->WeaponPool(), nullptr) << "the run carries no weapons";
    }
    {
        Showing shown(SceneId::ARENA);
        EXPECT_EQ(UnitScene::Serving(), UnitScene::For(SceneId::ARENA));
        EXPECT_FALSE(UnitScene::Serving()->HasFlames()) << "arena flames burn at once";
    }
    engine::DestroyImmediate(arena->gameObject());
    engine::DestroyImmediate(explore->gameObject());
    // Asked by scene and not through Serving, which would fall back to the town provider and hide
    // an empty slot.
    EXPECT_EQ(UnitScene::For(SceneId::EXPLORE), nullptr);
    EXPECT_EQ(UnitScene::For(SceneId::ARENA), nullptr);
    engine::DestroyImmediate(battle->gameObject());
    EXPECT_EQ(UnitScene::For(SceneId::TOWN), nullptr) << "gone with its manager";
}

// Falling back to the town provider is not enough for an effect: the manager's own scene must also
// be the shown one. Callers learn from the false result that nothing was played.
TEST_F(ManagersServe, EffectsPlayOnlyInTheSceneOfTheManagerThatServes) {
    MakeBattle();
    UnitScene* town = UnitScene::For(SceneId::TOWN);
    ASSERT_NE(town, nullptr);
    {
        Showing shown(SceneId::EXPLORE);  // no explore manager: the battle serves, plays none
        EXPECT_EQ(UnitScene::Serving(), town);
        EXPECT_FALSE(HPObject::PlaySceneEffect("hit", {}));
    }
    EXPECT_TRUE(Events().empty());
    // This guard lasts to the end of the test, so both calls below run with the town shown.
    Showing shown(SceneId::TOWN);
    EXPECT_TRUE(HPObject::PlaySceneEffect("hit", {}));
    EXPECT_FALSE(HPObject::PlaySceneEffect("", {}));
    // A single event means that neither the call in the explore scene nor the one with the empty
    // name started an effect.
    EXPECT_EQ(Events(), (std::vector<std::string>{"effect hit"}));
}

}  // namespace
}  // namespace vosk::test
