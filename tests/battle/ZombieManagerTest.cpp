// The wave spawner: the schedule, the finishing wave, the test battle, counting and the win,
// follow-up and summoned zombies, target keys and the pool.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "BattleFixture.h"
#include "battle/ZombieManager.h"
#include "game/Cheat.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "units/HPObject.h"

namespace vosk::test {
namespace {

class ZombieManagerTest : public BattleTest {
protected:
    /// normal (30 hp), fat (90 hp), army (100 hp), explode (20 hp).
    static std::vector<Character::ModelData> Models() {
        // Small round healths that keep the sums in the tests easy: the length of a wave is its
        // total health divided by its strength.
        return {Model(201, "zombie_normal", 30), Model(202, "zombie_fat", 90),
                Model(217, "zombie_army", 100), Model(205, "zombie_explode", 20)};
    }
    // Goes through the unit's own death, so the manager learns of it as it would in battle. The
    // body may stay listed until its death animation has ended.
    void Kill(Character* z) { z->GetHPObj()->Dead(DamageType::NORMAL); }
    /// The first live zombie of a template.
    Character* First(const std::string& path) {
        // The `alive` test lets two kills in a row, with no frame between them, reach two
        // different zombies.
        for (const auto& z : zm->currentZombies)
            if (z && z->alive && z->GetData()->modelData.path == path) return z.get();
        return nullptr;
    }
    // Can exceed 1, since the extras of a finishing wave are in the remaining count but not in the
    // maximum. Needs a wave with a maximum above zero.
    float Gauge() const {
        return static_cast<float>(zm->remainZombieCount) / static_cast<float>(zm->zombieMaxCount);
    }
};

TEST_F(ZombieManagerTest, TheWaveLastsItsHealthOverTheStrengthAndEveryKindEndsWithIt) {
    // Waves 10 to 20 at 100 to 200: 150 at wave 15; 20 x 30 + 10 x 90 = 1500 health: 10 s.
    Design({Row(20, 10)}, Models(), 15);
    // Wave 15 is half way from 10 to 20, so the strength is 100 + (200 - 100) x 5 / 10 = 150.
    EXPECT_FLOAT_EQ(ZombieManager::GetHPS(Row(20, 10), 15), 150);
    float duration = 0;
    // One plan for each kind, with an interval of the duration divided by the number: 10 s / 20
    // normals = 0.5 s and 10 s / 10 fats = 1 s.
    auto plans = zm->MakeSchedule(Row(20, 10), 15, duration);
    EXPECT_FLOAT_EQ(duration, 10);
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_EQ(plans[0].data.modelData.path, "zombie_normal");
    EXPECT_FLOAT_EQ(plans[0].interval, 0.5f);
    EXPECT_FLOAT_EQ(plans[1].interval, 1);

    zm->GameStart();
    EXPECT_EQ(zm->zombieMaxCount, 30);
    EXPECT_EQ(zm->remainZombieCount, 30);
    // Checks are made one frame before and on the due frame, which pins each spawn to its exact
    // frame.
    Run(0.5f - kDt);
    EXPECT_EQ(zm->currentZombies.size(), 0u) << "the first of a kind comes one interval in";
    Run(kDt);
    EXPECT_EQ(Live("zombie_normal"), 1);
    Run(4.5f);  // t = 5
    EXPECT_EQ(Live("zombie_normal"), 10);
    EXPECT_EQ(Live("zombie_fat"), 5);
    // One frame before the end the last zombie of both kinds is still to come: 19 of 20 and 9 of
    // 10.
    Run(5 - kDt);
    EXPECT_EQ(Live("zombie_normal"), 19);
    EXPECT_EQ(Live("zombie_fat"), 9);
    Run(kDt);  // t = 10: both kinds end together
    EXPECT_EQ(Live("zombie_normal"), 20);
    EXPECT_EQ(Live("zombie_fat"), 10);
    Run(3);
    EXPECT_EQ(zm->currentZombies.size(), 30u) << "nothing after the wave's end";
    for (auto& e : errors) ADD_FAILURE() << e;
}

// If each normal waited for the next whole frame, 39 instead of 38.4, the twentieth would come at
// frame 780 instead of 768. The remainder has to be carried from one spawn to the next.
TEST_F(ZombieManagerTest, KindsEndTogetherWhenTheirIntervalsAreNoWholeNumberOfFrames) {
    // 20 x 30 + 4 x 90 = 960 health at 80 a second: 12 s, normals every 0.6 s (38.4 frames at
    // 64 a second), fats every 3 s.
    ZombieWaveData row = Row(20, 4);
    // Equal strengths at both ends make the result 80 for any wave of the range.
    row.startHPS = row.finishHPS = 80;
    Design({row}, Models(), 15);
    zm->GameStart();
    Run(12 - kDt);
    EXPECT_EQ(Live("zombie_normal"), 19);
    EXPECT_EQ(Live("zombie_fat"), 3);
    Run(kDt);
    EXPECT_EQ(Live("zombie_normal"), 20) << "the last normal comes with the last fat";
    EXPECT_EQ(Live("zombie_fat"), 4);
}

TEST_F(ZombieManagerTest, TheScheduleFollowsTheTimeScale) {
    Design({Row(20, 10)}, Models(), 15);
    zm->GameStart();
    // The scale is changed after the start, so the running schedule has to follow it.
    engine::Time::SetTimeScale(0);
    Run(3);
    EXPECT_EQ(zm->currentZombies.size(), 0u) << "a paused game holds the schedule";
    engine::Time::SetTimeScale(2);
    // A quarter of a second at speed 2 is 0.5 s of game time, exactly one interval of the normals.
    Run(0.25f);
    EXPECT_EQ(Live("zombie_normal"), 1) << "twice as fast at speed 2";
    engine::Time::SetTimeScale(1);
}

TEST_F(ZombieManagerTest, TheFinishingWaveAddsItsExtrasToTheCountButNotToTheGauge) {
    ZombieWaveData row = Row(20, 10);
    row.finish_army = 2;
    // 1500 health / 200 = 7.5 s. The two army zombies bring 200 health more but do not lengthen
    // the wave; counted in, they would make it 8.5 s. They share the duration, one every 3.75 s.
    Design({row}, Models(), 20);  // the last wave: strength 200, 7.5 s
    zm->GameStart();
    EXPECT_EQ(zm->zombieMaxCount, 30);
    EXPECT_EQ(zm->remainZombieCount, 32);
    Run(3.75f - kDt);
    EXPECT_EQ(Live("zombie_army"), 0);
    Run(kDt);
    EXPECT_EQ(Live("zombie_army"), 1) << "at half the duration";
    Run(3.75f);
    EXPECT_EQ(Live("zombie_army"), 2) << "and at its end";
    EXPECT_EQ(Live("zombie_normal"), 20);

    // The count goes from 32 to 30 with the first two deaths, which is still the whole maximum of
    // 30. The third gives 29 / 30.
    Kill(First("zombie_normal"));
    Kill(First("zombie_normal"));
    EXPECT_GE(Gauge(), 1.f) << "two deaths still show a full gauge";
    Kill(First("zombie_normal"));
    EXPECT_LT(Gauge(), 1.f) << "the third counted death is the first the gauge shows";
    EXPECT_EQ(gm->GetPlayerData()->comulativeKills, 3);
}

TEST_F(ZombieManagerTest, OnOtherWavesOfTheRangeTheFinishingKindsStayOut) {
    ZombieWaveData row = Row(20, 10);
    row.finish_army = 2;
    // One wave short of the end of the range. Only the last wave itself brings the finishing
    // kinds.
    Design({row}, Models(), 19);
    zm->GameStart();
    EXPECT_EQ(zm->remainZombieCount, 30);
    // Well past the end of the wave: 1500 health at strength 190 takes about 7.9 s.
    Run(12);
    EXPECT_EQ(Live("zombie_army"), 0);
}

TEST_F(ZombieManagerTest, ATestBattleSpawnsNothingByItselfUnlessItsWaveRuns) {
    Design({Row(20, 10)}, Models(), 15);
    gm->currentCheats = {Cheat::Type::TEST_BATTLE};
    zm->GameStart();
    // A test battle has no wave to count, so the count starts high and hand-picked zombies take it
    // down without ending the battle.
    EXPECT_EQ(zm->remainZombieCount, 1000);
    Run(12);
    EXPECT_TRUE(zm->currentZombies.empty());
    // Picked by hand, a zombie counts like any other.
    Character* picked = zm->SpawnZombie(*gm->GetZombieData(201, 1));
    ASSERT_NE(picked, nullptr);
    Kill(picked);
    EXPECT_EQ(zm->remainZombieCount, 999);

    gm->currentCheats = {Cheat::Type::TEST_BATTLE, Cheat::Type::TEST_WAVE};
    // Starting again replaces the 999 left from before with the wave's own 30.
    zm->GameStart();
    EXPECT_EQ(zm->remainZombieCount, 30);
    Run(1);
    EXPECT_EQ(Live("zombie_normal"), 2) << "with its wave on, the schedule runs";
    gm->currentCheats.clear();
}

TEST_F(ZombieManagerTest, TheLastCountedDeathWinsAndSkippedKindsNeverCount) {
    // At wave 10 the strength is 100, so the 150 health of these three zombies takes 1.5 s.
    Design({Row(2, 1)}, Models(), 10);
    // Set before the start, yet the fat zombie is still part of the starting count of 3; only its
    // death is passed over.
    zm->killSkipZombieIds = {202};
    zm->GameStart();
    Run(20);
    ASSERT_EQ(zm->currentZombies.size(), 3u);
    Kill(First("zombie_fat"));
    EXPECT_EQ(zm->remainZombieCount, 3) << "a skipped kind does not count";
    EXPECT_EQ(gm->GetPlayerData()->comulativeKills, 0);
    Kill(First("zombie_normal"));
    EXPECT_EQ(bm->wins, 0);
    // A follow-up counts too: with it the wave is won before every wave zombie is dead.
    zm->SpawnZombie("zombie_explode", {1, 0, 0}, FaceDirection::LEFT);
    // The follow-up fills the place of the fat zombie: the count goes 3, 2, 1, 0 over normal,
    // explode, normal. Without it two counted deaths would leave 1 and the wave could not be won.
    Kill(First("zombie_explode"));
    EXPECT_EQ(zm->remainZombieCount, 1);
    Kill(First("zombie_normal"));
    EXPECT_EQ(bm->wins, 1);
    EXPECT_EQ(gm->GetPlayerData()->comulativeKills, 3);
}

TEST_F(ZombieManagerTest, AWaveThatSpawnsNothingIsNotWonUntilAZombieDies) {
    Design({Row(0, 0)}, Models(), 15);
    zm->GameStart();
    EXPECT_EQ(zm->remainZombieCount, 0);
    Run(5);
    // The win is looked for when a zombie dies, not while the schedule runs, so an empty wave does
    // not end by itself. The test must then also accept a count that was zero before the death.
    EXPECT_EQ(bm->wins, 0);
    zm->SpawnZombie("zombie_normal", {0, 0, 0}, FaceDirection::LEFT);
    Kill(First("zombie_normal"));
    EXPECT_EQ(bm->wins, 1);
}

TEST_F(ZombieManagerTest, AKindWithoutAModelIsLeftOutAndDoesNotBlockTheWin) {
    // Only the normal kind gets a model, while the row asks for two normals and three fats.
    Design({Row(2, 3)}, {Model(201, "zombie_normal", 30)}, 15);
    zm->GameStart();
    // Counting the missing kind would give 5, and the two deaths below could never bring the count
    // to zero.
    EXPECT_EQ(zm->zombieMaxCount, 2) << "the fat zombies, which cannot spawn, are not counted";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("zombie_fat"), std::string::npos);
    errors.clear();
    Run(5);
    Kill(First("zombie_normal"));
    Kill(First("zombie_normal"));
    EXPECT_EQ(bm->wins, 1);
}

TEST_F(ZombieManagerTest, FollowUpsComeAtTheWavesLevelExactlyWhereTheyAreAsked) {
    Design({Row(2, 0)}, Models(), 15);
    zm->GameStart();
    zm->SpawnZombie("zombie_normal", {1.5f, -0.25f, 0}, FaceDirection::RIGHT);
    Character* z = First("zombie_normal");
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->GetData()->level, 15) << "the wave number, not the row's level";
    // The model's 30 health plus the 42 that come with level 15.
    EXPECT_EQ(z->GetHPObj()->defaultHP(), 30 + 42);
    // No scatter here, unlike a summon: the position is taken as given, in the field's own space.
    EXPECT_EQ(z->transform().localPosition(), (engine::Vector3{1.5f, -0.25f, 0}));
    EXPECT_EQ(z->transform().parent(), &field->transform());
}

TEST_F(ZombieManagerTest, SummonsLandWithinTheirRange) {
    Design({Row(2, 0)}, Models(), 15);
    zm->GameStart();
    // The landing place is random, so one summon could fall within the range by chance; twenty
    // make a wider spread likely to show.
    for (int i = 0; i < 20; ++i) {
        Character* z = zm->SummonZombie(202, 3, {2, 1, 0}, 0.5f);
        ASSERT_NE(z, nullptr);
        const engine::Vector3 p = z->transform().localPosition();
        // Each axis is held to the range on its own, so the area is a square around the point and
        // not a circle.
        EXPECT_LE(std::fabs(p.x - 2), 0.5f);
        EXPECT_LE(std::fabs(p.y - 1), 0.5f);
        // A summon keeps the level it is given, where a follow-up takes the wave number.
        EXPECT_EQ(z->GetData()->level, 3);
    }
}

TEST_F(ZombieManagerTest, EverySpawnHasItsOwnKeyCountedFromEachBattleStart) {
    Design({Row(3, 0)}, Models(), 15);
    zm->GameStart();
    Run(5);
    zm->SpawnZombie("zombie_explode", {0, 0, 0}, FaceDirection::LEFT);
    zm->SummonZombie(201, 1, {0, 0, 0}, 1);
    std::set<std::string> ids;
    for (const auto& z : zm->currentZombies) ids.insert(z->ID());
    // Scheduled, follow-up and summoned zombies draw on one counter: the wave gives Z1 to Z3, the
    // follow-up Z4 and the summon Z5.
    EXPECT_EQ(ids, (std::set<std::string>{"Z1", "Z2", "Z3", "Z4", "Z5"}));
    EXPECT_EQ(zm->zombieMap.size(), 5u);
    EXPECT_EQ(zm->zombieMap.at("Z4")->GetData()->modelData.path, "zombie_explode");

    // Started again without Init, with five zombies still listed. The first entry can only be Z1
    // if the start clears the old ones away.
    zm->GameStart();
    Run(1);
    ASSERT_FALSE(zm->currentZombies.empty());
    EXPECT_EQ(zm->currentZombies[0]->ID(), "Z1") << "the numbering restarts with the battle";
}

TEST_F(ZombieManagerTest, ZombiesGoBackToThePoolAndAreUsedAgain) {
    Design({Row(2, 0)}, Models(), 15);
    zm->GameStart();
    Run(6);
    ASSERT_EQ(zm->currentZombies.size(), 2u);
    Character* first = First("zombie_normal");
    Kill(first);
    Run(3);  // the death animation ends
    // The body is switched off and kept, not destroyed, so the pointer in `first` stays good for
    // the checks below.
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(zm->currentZombies.size(), 1u);
    // The key has to leave the map with the zombie, or a lookup would find a body waiting in the
    // pool.
    EXPECT_EQ(zm->zombieMap.count(first->ID()), 0u);
    zm->SpawnZombie("zombie_normal", {0, 0, 0}, FaceDirection::LEFT);
    // The same object is on again, so the spawn took the pooled body instead of making a second
    // one.
    EXPECT_TRUE(first->gameObject()->activeSelf()) << "the pooled zombie is used again";
    EXPECT_TRUE(first->alive || first->state() != Character::State::DIE);

    // Init takes the field back silently: no death counts.
    const int remain = zm->remainZombieCount;
    zm->Init();
    EXPECT_TRUE(zm->currentZombies.empty());
    EXPECT_TRUE(zm->zombieMap.empty());
    EXPECT_FALSE(first->gameObject()->activeSelf());
    // The zombies on the field were taken back alive, so the count must not have moved.
    EXPECT_EQ(zm->remainZombieCount, remain);
}

// Deaths in any order, spawns between them and a new battle after: the field's list holds the
// living zombies once each and the key map names each of them by its own key, whichever keys
// and places earlier zombies left behind.
TEST_F(ZombieManagerTest, TheFieldAndItsKeysFollowDeathsInAnyOrderAndANewBattle) {
    Design({Row(5, 0)}, Models(), 15);
    // Equal sizes, no repeats in the list and a map entry leading back to each zombie together
    // prove that list and map hold exactly the same ones. A failed ASSERT leaves only this helper,
    // not the test.
    auto consistent = [&](size_t expected) {
        ASSERT_EQ(zm->currentZombies.size(), expected);
        ASSERT_EQ(zm->zombieMap.size(), expected);
        std::set<const Character*> seen;
        for (const auto& ref : zm->currentZombies) {
            Character* z = ref.get();
            ASSERT_NE(z, nullptr);
            EXPECT_TRUE(seen.insert(z).second) << "listed twice";
            ASSERT_EQ(zm->zombieMap.count(z->ID()), 1u) << z->ID();
            EXPECT_EQ(zm->zombieMap.at(z->ID()).get(), z);
        }
    };
    for (int battle = 0; battle < 2; ++battle) {
        SCOPED_TRACE(battle);
        // On the second pass two zombies from the first are still on the field. They have to be
        // cleared, or the check below would find seven instead of five.
        zm->GameStart();
        Run(11);
        consistent(5);
        // The pointers are copied first, because indexes into the live list may shift while
        // zombies are being removed from it.
        std::vector<Character*> field;
        for (const auto& ref : zm->currentZombies) field.push_back(ref.get());
        // Middle, front, back: removal has to work at each place and in an order that is not that
        // of the list.
        for (size_t i : {2u, 0u, 4u}) Kill(field[i]);
        Run(3);  // the deaths play out
        consistent(2);
        zm->SpawnZombie("zombie_explode", {0, 0, 0}, FaceDirection::LEFT);
        zm->SpawnZombie("zombie_normal", {0, 0, 0}, FaceDirection::LEFT);
        consistent(4);
        // Takes one of the new spawns from the back and an older zombie from the front, so both
        // ages pass through removal.
        Kill(zm->currentZombies.back().get());
        Kill(zm->currentZombies.front().get());
        Run(3);
        consistent(2);
    }
    zm->Init();
    consistent(0);
}

TEST_F(ZombieManagerTest, GameOverStopsTheScheduleAndLeavesTheField) {
    Design({Row(20, 10)}, Models(), 15);
    zm->GameStart();
    Run(2);
    // After 2 s there are 4 normals and 2 fats. The later check that this is above zero keeps the
    // comparison from passing on an empty field.
    const size_t onField = zm->currentZombies.size();
    zm->GameOver();
    Run(10);
    EXPECT_EQ(zm->currentZombies.size(), onField);
    EXPECT_GT(onField, 0u);
}

TEST_F(ZombieManagerTest, DecorativeZombiesStandWhereTheyAreLaidOutAndNeverCount) {
    Design({Row(2, 0)}, Models(), 15);
    // A spawner laid out with two markers, started on the next frame.
    auto* go = engine::GameObject::Create("Decor", &field->transform());
    // Switched off while it is set up, so that the spawner does not start before its patrol
    // distance and its markers are in place.
    go->SetActive(false);
    auto* decor = go->AddComponent<ZombieManager>();
    decor->townPatrolDistance = {2, 1};
    // A marker's name says which zombie to show and its position says where.
    auto* a = engine::GameObject::Create("zombie_fat", &go->transform());
    a->transform().SetPosition({-3, 2, 0});
    engine::GameObject::Create("zombie_normal", &go->transform());
    go->SetActive(true);
    rt.Step(kDt);
    std::vector<Character*> shown;
    // The zombies are put under the field, not under the spawner, so they are searched for among
    // the field's children. These come in the order of the markers, which makes the first one the
    // fat zombie.
    for (int i = 0; i < field->transform().childCount(); ++i)
        if (auto* c = field->transform().GetChild(i)->gameObject()->GetComponent<Character>())
            shown.push_back(c);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->GetData()->modelData.path, "zombie_fat");
    EXPECT_EQ(shown[0]->GetData()->level, 1);
    // Placed on its marker, it wanders inside its patrol area around it.
    const engine::Vector3 at = shown[0]->transform().position();
    // The patrol distance of 2 by 1 is the full size of the area, so the zombie may be at most 1
    // to the side and 0.5 up or down from its marker at -3, 2.
    EXPECT_LE(std::fabs(at.x + 3), 1.f);
    EXPECT_LE(std::fabs(at.y - 2), 0.5f);
    EXPECT_FALSE(shown[0]->hpGaugeObj && shown[0]->hpGaugeObj->activeSelf()) << "no health bar";
    EXPECT_TRUE(decor->currentZombies.empty()) << "they belong to no battle";
    const int remain = decor->remainZombieCount;
    Kill(shown[0]);
    EXPECT_EQ(decor->remainZombieCount, remain);
    EXPECT_EQ(bm->wins, 0);
}

TEST_F(ZombieManagerTest, EveryZombieOfTheDesignDataHasABattleTemplate) {
    // Drops what earlier tests loaded, so the design data and the templates are read afresh.
    engine::Resources::UnloadAll();
    const nlohmann::json* data = engine::Resources::LoadJson("Data/Data");
    ASSERT_NE(data, nullptr);
    // Reading with at() throws when a field is missing, so a row without a path fails the test
    // instead of being passed over.
    for (const auto& row : data->at("zombieDatas")) {
        const std::string path = row.at("path");
        const engine::GameObject* tpl =
            engine::Resources::LoadTemplate("Prefabs/Battle/Zombies/" + path);
        ASSERT_NE(tpl, nullptr) << path;
        EXPECT_NE(tpl->GetComponent<Character>(), nullptr) << path;
    }
}

struct HpsCase {
    const char* name;
    int startDay, finishDay, startHPS, finishHPS, wave;
    float expect;
};
// GoogleTest finds this by argument type, so it has to stay in the namespace of HpsCase. Failures
// then show the case's name instead of its raw bytes.
void PrintTo(const HpsCase& c, std::ostream* os) {
    *os << c.name;
}

class HpsTest : public ::testing::TestWithParam<HpsCase> {};

TEST_P(HpsTest, TheStrengthIsInterpolatedAndNeverZeroNegativeOrNotANumber) {
    const HpsCase& c = GetParam();
    ZombieWaveData w;
    w.startDay = c.startDay;
    w.finishDay = c.finishDay;
    w.startHPS = c.startHPS;
    w.finishHPS = c.finishHPS;
    engine::Debug::SetEchoToStderr(false);
    const float hps = ZombieManager::GetHPS(w, c.wave);
    // A range of a single wave has no width to divide by, so a plain interpolation would give no
    // number there.
    EXPECT_TRUE(std::isfinite(hps));
    EXPECT_FLOAT_EQ(hps, c.expect);
}

// Past the end the line goes on falling: 100 - 90 x 29 / 9 = -190 at wave 30, so the larger of the
// two strengths, 100, is used. With no strength at either end the result is 1, which keeps the
// division of health by strength possible. In the reversed row wave 1 is the finishing end, hence
// 600. The names become parts of test names, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Strengths, HpsTest,
                         ::testing::Values(HpsCase{"RangeStart", 10, 20, 100, 200, 10, 100},
                                           HpsCase{"Middle", 10, 20, 100, 200, 15, 150},
                                           HpsCase{"RangeEnd", 10, 20, 100, 200, 20, 200},
                                           HpsCase{"OneWaveRange", 5, 5, 80, 80, 5, 80},
                                           HpsCase{"ReversedTutorialRow", 10, 1, 500, 600, 1, 600},
                                           HpsCase{"FallingPastZeroUsesTheLargerStrength", 1, 10,
                                                   100, 10, 30, 100},
                                           HpsCase{"NoStrengthAtAll", 1, 10, 0, 0, 5, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vosk::test
