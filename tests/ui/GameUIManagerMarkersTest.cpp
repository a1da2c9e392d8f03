// The display's markers in the running game: the pool and its current markers, resource icons
// and coins flying between the world and the counters, the grants on arrival, a reset in the
// middle of flights (each grant once, no stale tween), the run's coin count, the coin sound
// beside a looping warning, and the pool across a scene change.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/SoundManager.h"
#include "game/SceneFlow.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "ui/ChargeCoinIndicator.h"
#include "ui/HudScene.h"
#include "ui/ResourceUseIndicator.h"

namespace vosk {
namespace {

using RT = Resource::Type;
using Scene = SceneFlow::Scene;

// Checks how markers carry resources and coins between the world and the counters. A charge takes
// a marker from the pool and flies it, the amount is added when it lands, and the marker goes back
// inactive for the next use. The fixture starts a new game, lets the bar take its entries and
// keeps one object in the field as the start of the flights. Stock and Coins read the player
// record, Current and CurrentAt the display's list of markers in use. Comparing them before,
// during and after a flight tells a grant on arrival from one made at the start.
class HudMarkersTest : public test::HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        PlayerData& p = NewGame();
        hud->UpdateState(&p);  // the bar takes its entries
        field = engine::GameObject::Create("field item");
        field->transform().SetPosition({1, -2, 0});
        cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
    }
    // A kind without an entry counts as 0. The lookup uses find, so asking for a kind does not add
    // it to the record.
    int Stock(RT type) const {
        auto& has = gm->GetPlayerData()->hasResources;
        auto it = has.find(type);
        return it == has.end() ? 0 : it->second;
    }
    int Coins() const { return gm->GetPlayerData()->coin; }
    int Current() const { return static_cast<int>(hud->markers().currentIndicators.size()); }
    Indicator* CurrentAt(int i) const {
        return hud->markers().currentIndicators[static_cast<size_t>(i)].get();
    }

    engine::GameObject* field = nullptr;
    engine::Camera* cam = nullptr;
};

TEST_F(HudMarkersTest, AChargedResourceFliesIntoTheBarAndIsAddedOnArrival) {
    int food = Stock(RT::FOOD);
    hud->ChargeResource(RT::FOOD, 50, &field->transform(), cam);
    ASSERT_EQ(Current(), 1);
    Indicator* icon = CurrentAt(0);
    EXPECT_TRUE(dynamic_cast<ResourceUseIndicator*>(icon));
    EXPECT_TRUE(icon->gameObject()->activeSelf());
    EXPECT_EQ(icon->transform().parent(), &hud->transform()) << "it flies over the panels";
    // One place after the top panel among the siblings puts the icon just in front of the counters
    // it flies to.
    EXPECT_EQ(icon->transform().GetSiblingIndex(),
              hud->panels().uiTop->transform().GetSiblingIndex() + 1);
    EXPECT_TRUE(hud->IsChargingResource());
    EXPECT_EQ(Stock(RT::FOOD), food) << "nothing before the icon lands";
    // The two runs bracket the landing: nothing is granted at 0.5 seconds, and the whole amount is
    // there by 1.1.
    Run(0.5f);
    EXPECT_EQ(Stock(RT::FOOD), food);
    Run(0.6f);
    EXPECT_EQ(Stock(RT::FOOD), food + 50);
    EXPECT_EQ(TextOf("UITop/ResourceFrame/Bar/FOOD/Num"), "90/300") << "the bar is refreshed";
    EXPECT_FALSE(hud->IsChargingResource());
    EXPECT_FALSE(icon->gameObject()->activeSelf());
    EXPECT_EQ(Current(), 0);
}

TEST_F(HudMarkersTest, ASpentResourceFliesFromTheBarAndGrantsNothing) {
    int wood = Stock(RT::WOOD);
    hud->UseResource(RT::WOOD, 30, &field->transform(), cam);
    ASSERT_EQ(Current(), 1);
    auto* icon = dynamic_cast<ResourceUseIndicator*>(CurrentAt(0));
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->resourceText->text(), "30");
    // The charging state belongs to incoming resources; a marker in the air for a spent one does
    // not set it.
    EXPECT_FALSE(hud->IsChargingResource());
    Run(1.1f);
    EXPECT_EQ(Stock(RT::WOOD), wood) << "the caller spends";
    EXPECT_EQ(Current(), 0);
}

// A kind the bar does not show has no icon to fly, but a charge is still the player's.
TEST_F(HudMarkersTest, AKindOffTheBarFliesNothingButAChargeStillGrants) {
    int kits = Stock(RT::HP_KIT);
    hud->UseResource(RT::HP_KIT, 2, &field->transform(), cam);
    EXPECT_EQ(Current(), 0);
    hud->ChargeResource(RT::HP_KIT, 3, &field->transform(), cam);
    EXPECT_EQ(Current(), 0);
    EXPECT_EQ(Stock(RT::HP_KIT), kits + 3) << "added at once";
    EXPECT_FALSE(hud->IsChargingResource());

    int iron = Stock(RT::IRON);
    // Iron has a place on the bar, so here it is the null start, not the kind, that rules the
    // flight out.
    hud->ChargeResource(RT::IRON, 4, nullptr, cam);
    EXPECT_EQ(Stock(RT::IRON), iron + 4) << "no start to fly from: added at once";
    EXPECT_FALSE(hud->IsChargingResource());
    EXPECT_EQ(Current(), 0);
}

TEST_F(HudMarkersTest, AChargedMechanicBecomesTheFactorysFinishedMechanic) {
    PlayerData& p = *gm->GetPlayerData();
    ASSERT_FALSE(gm->gameData->obstacleDatas.empty());
    const int model = gm->gameData->obstacleDatas.front().id;
    // The charge makes the mechanic from the model in production, so the id has to name an
    // existing row; that is why the list is checked for being empty first.
    p.currentProduceObstalce = model;
    const size_t owned = p.obstacleDatas.size();
    hud->ChargeResource(RT::MECHANIC, 1, nullptr, cam);
    ASSERT_EQ(p.obstacleDatas.size(), owned + 1);
    EXPECT_EQ(p.obstacleDatas.back().modelId, model);
    EXPECT_EQ(p.currentProduceObstalce, 0) << "the factory is free again";
    // The stock is compared with the size of the owned list and not with its own earlier value,
    // since the two have to agree after the charge.
    EXPECT_EQ(Stock(RT::MECHANIC), static_cast<int>(owned) + 1);
}

TEST_F(HudMarkersTest, PickedUpCoinsCountAtOnceAndReachTheWalletOneByOne) {
    int coins = Coins();
    hud->markers().battleGetCoinAmount = 0;
    // Each call takes a marker of its own. The run's count moves at the call and the wallet at the
    // landing, so after three calls 3 are counted and none granted.
    for (int i = 0; i < 3; ++i) hud->ChargeCoin(&field->transform());
    EXPECT_EQ(hud->GetBattleGetCoin(), 3);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(Current(), 3);
    Run(0.45f);
    EXPECT_EQ(Coins(), coins) << "the template's flights last 0.5 to 1 second";
    Run(0.6f);
    EXPECT_EQ(Coins(), coins + 3);
    EXPECT_EQ(TextOf("UITop/Coin/Text"), "1,003");
    EXPECT_EQ(Current(), 0);

    hud->ChargeCoin();
    EXPECT_EQ(hud->GetBattleGetCoin(), 4);
    EXPECT_EQ(Coins(), coins + 3) << "counted for the run, granted by no one here";
    EXPECT_EQ(Current(), 0);
}

TEST_F(HudMarkersTest, AnAbandonedRunTakesBackOnlyTheCoinsPickedUpAndSaysNothingWithoutAny) {
    std::vector<std::string> lines;
    // The listener holds a reference to lines, so it has to be removed before the test returns.
    // Until then only EXPECT is used, because a failed ASSERT would return early and leave it
    // registered.
    int listener = engine::Debug::AddLogListener(
        [&](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error || t == engine::LogType::Warning) lines.push_back(m);
        });
    const int coins = Coins();
    hud->markers().battleGetCoinAmount = 0;
    hud->ReturnGetCoin();
    EXPECT_EQ(Coins(), coins);
    // The message is built only when the check fails, and then the list has a first line to show.
    EXPECT_TRUE(lines.empty()) << lines.front();

    hud->markers().battleGetCoinAmount = 3;
    // The count was set by hand and nothing was granted for it, so the wallet drops 3 below its
    // start. The count goes back to 0, and with 0 a further call takes nothing.
    hud->ReturnGetCoin();
    EXPECT_EQ(Coins(), coins - 3);
    EXPECT_EQ(hud->GetBattleGetCoin(), 0);
    engine::Debug::RemoveLogListener(listener);
}

TEST_F(HudMarkersTest, AResetInMidFlightGrantsEachOnceAndNoStaleTweenMovesAPooledMarker) {
    int food = Stock(RT::FOOD), coins = Coins();
    hud->ChargeResource(RT::FOOD, 50, &field->transform(), cam);
    hud->ChargeCoin(&field->transform());
    hud->ChargeCoin(&field->transform());
    Run(0.3f);
    std::vector<Indicator*> flying;
    // The pointers are copied while all three markers are in the air, because the reset empties
    // the list they are read from.
    for (int i = 0; i < Current(); ++i) flying.push_back(CurrentAt(i));
    ASSERT_EQ(flying.size(), 3u);

    hud->ResetCurrentIndicators();
    EXPECT_EQ(Current(), 0);
    EXPECT_EQ(Stock(RT::FOOD), food + 50) << "the flight landed at the reset";
    EXPECT_EQ(Coins(), coins + 2);
    EXPECT_FALSE(hud->IsChargingResource());
    std::vector<engine::Vector3> where;
    for (Indicator* m : flying) {
        EXPECT_FALSE(m->gameObject()->activeSelf());
        EXPECT_FALSE(m->IsFlying());
        where.push_back(m->transform().localPosition());
    }
    // This is longer than any of the three flights, so a tween that survived the reset would show
    // up as a second grant or a changed position.
    Run(1.5f);
    EXPECT_EQ(Stock(RT::FOOD), food + 50) << "granted exactly once";
    EXPECT_EQ(Coins(), coins + 2);
    for (size_t i = 0; i < flying.size(); ++i)
        EXPECT_EQ(flying[i]->transform().localPosition(), where[i]) << "nothing moves it";

    // Taken again, the pooled icon flies its new flight alone.
    int wood = Stock(RT::WOOD);
    hud->ChargeResource(RT::WOOD, 7, &field->transform(), cam);
    ASSERT_EQ(Current(), 1);
    // The resource icon was charged first and so stands at index 0. It flew food before and
    // carries wood now: the pool goes by the kind of marker, not by the resource.
    EXPECT_EQ(CurrentAt(0), flying[0]) << "the same marker, from the pool";
    Run(1.1f);
    EXPECT_EQ(Stock(RT::WOOD), wood + 7);
    EXPECT_EQ(Stock(RT::FOOD), food + 50);
}

TEST_F(HudMarkersTest, ThePoolHandsOutReturnedMarkersAndNeverOneTwice) {
    Indicator* a = hud->GetIndicator("cri");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(a->transform().parent(), &hud->markers().indicatorParent->transform());
    a->Close();
    EXPECT_EQ(Current(), 0);
    EXPECT_FALSE(a->gameObject()->activeSelf());
    a->Close();  // closed twice: its lifetime, then its owner
    // Had the second Close put the marker into the pool again, both calls would return it and two
    // users would share one object.
    Indicator* b = hud->GetIndicator("cri");
    Indicator* c = hud->GetIndicator("cri");
    EXPECT_EQ(b, a) << "the returned marker is reused";
    EXPECT_NE(c, a) << "and not handed out a second time";
    EXPECT_EQ(Current(), 2);

    // A marker the display no longer lists still goes back into the pool.
    hud->markers().currentIndicators.clear();
    hud->PutIndicator(c);
    // The other marker was dropped from the list too but never given back, so the one returned
    // here is the free one that the next call must hand out.
    EXPECT_EQ(hud->GetIndicator("cri"), c);

    EXPECT_EQ(hud->GetIndicator("no_such_marker"), nullptr);
}

TEST_F(HudMarkersTest, TheCoinSoundLeavesALoopingWarningOnTheDisplayPlaying) {
    // The count of playing sounds comes from the silent backend, so the test needs that backend
    // and stops if another is in use.
    auto* silent = dynamic_cast<engine::SilentAudioBackend*>(&engine::Audio::Backend());
    ASSERT_NE(silent, nullptr);
    SoundManager* sound = SoundManager::Instance();
    sound->PlayEffect(hud->gameObject(), "click", 1, true);  // stands for the explore warning
    auto* warning = hud->gameObject()->GetComponent<engine::AudioSource>();
    ASSERT_NE(warning, nullptr);
    ASSERT_TRUE(warning->isPlaying());
    const engine::AudioClip* warningClip = warning->clip().get();
    int playing = silent->PlayingCount();

    int coins = Coins();
    hud->ChargeCoin(&field->transform());
    // The flight's length varies, so the loop stops at the step in which the coin lands; running
    // on for a fixed time could let the short sound end before it is counted.
    for (float t = 0; t < 1.1f && Coins() == coins; t += kDt) Run(kDt);
    ASSERT_EQ(Coins(), coins + 1);
    EXPECT_TRUE(warning->isPlaying()) << "the loop goes on";
    EXPECT_EQ(warning->clip().get(), warningClip);
    EXPECT_TRUE(warning->loop());
    EXPECT_EQ(silent->PlayingCount(), playing + 1) << "the coin sounds beside it";
}

TEST_F(HudMarkersTest, AcrossASceneChangeMarkersGoBackToThePoolAndAreReused) {
    Indicator* follower = hud->GetIndicator("cri");
    ASSERT_NE(follower, nullptr);
    follower->lifeTime = 0;
    follower->SetTarget(&field->transform(), cam);
    int coins = Coins();
    hud->ChargeCoin(&field->transform());
    ASSERT_EQ(Current(), 2);
    // Markers are listed in the order they were taken, so the coin stands after the follower.
    auto* coin = CurrentAt(1);

    // The checks right after this call run no frame: the markers close and the coin is granted
    // inside GoScene, before the scene itself has changed.
    gm->GoScene(Scene::TOWN);
    EXPECT_EQ(Current(), 0) << "the scene change closes the markers";
    EXPECT_EQ(Coins(), coins + 1) << "the coin in the air landed";
    for (float t = 0; t < 5 && gm->CurrentScene() != Scene::TOWN; t += kDt) Run(kDt);
    ASSERT_EQ(gm->CurrentScene(), Scene::TOWN);
    Run(1);

    ASSERT_TRUE(engine::IsAlive(follower)) << "the display's markers outlive the scene";
    ASSERT_TRUE(engine::IsAlive(coin));
    EXPECT_FALSE(follower->gameObject()->activeSelf());
    EXPECT_EQ(hud->GetIndicator("cri"), follower);
    EXPECT_EQ(hud->GetIndicator("coin_charge"), coin);
    // Taking the coin marker out of the pool again must not repeat the grant of its earlier
    // flight.
    EXPECT_EQ(Coins(), coins + 1);
}

}  // namespace
}  // namespace vosk
