// The resource widget of the bar and the popups, from its template, over the economy test town.
#include <gtest/gtest.h>

#include <set>

#include "foundation/TextManager.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "game/EconomyFixture.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/motion/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "town/ResourceListItem.h"

using namespace vosk;
using namespace vosk::test;
using RT = Resource::Type;
using BT = Building::Type;

namespace {

// Each test gets its own widget from the real template, so the checks cover the template's wiring
// of texts, icon and check mark as well as the code.
class ResourceListItemTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        const engine::GameObject* tpl = engine::Resources::LoadTemplate("Prefabs/UI/resource_item");
        ASSERT_NE(tpl, nullptr);
        item = engine::Instantiate(tpl)->GetComponent<ResourceListItem>();
        ASSERT_NE(item, nullptr);
    }
    // The time scale is shared by the whole process. The blink test sets it to 0, and the next
    // test would start with time standing still if it were not put back.
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        EconomyTest::TearDown();
    }
    std::string Num() const { return item->numText->text(); }
    bool Checked() const { return item->checkObject->activeSelf(); }
    // A mirrored icon shows here as a negative x, with y keeping its sign.
    engine::Vector3 IconScale() const { return item->resourceImage->transform().localScale(); }

    ResourceListItem* item = nullptr;
};

TEST_F(ResourceListItemTest, ACostShowsItsAmountAndWhetherItIsOwned) {
    player().hasResources[RT::FOOD] = 1500;
    // Owning exactly the amount is enough: 1500 covers 1500 but not 1501.
    item->SetData(RT::FOOD, 1500);
    EXPECT_EQ(Num(), "1,500");
    EXPECT_EQ(item->blingText->text(), "1,500") << "the blinking copy says the same";
    EXPECT_TRUE(Checked());
    item->SetData(RT::FOOD, 1501);
    EXPECT_FALSE(Checked());
    // The player's record gets no entry for this kind here, and that counts as owning none.
    item->SetData(RT::AUTO_TICKET, 1);
    EXPECT_FALSE(Checked()) << "a kind never owned";
    item->SetData(RT::FOOD, "40/300");
    EXPECT_EQ(Num(), "40/300");
    EXPECT_FALSE(Checked()) << "a composed text has no check mark";
}

TEST_F(ResourceListItemTest, ABuildingRequirementChecksTheUsableLevel) {
    // Without a required building the level plays no part: the 7 appears nowhere and the
    // requirement counts as met.
    item->SetData(BT::NONE, 7);
    EXPECT_EQ(Num(), TextManager::Get("no_require"));
    EXPECT_TRUE(Checked());

    SetBuilding(BT::FARM, 4, Building::State::BUILDING);  // level 3, upgrading to 4
    item->SetData(BT::FARM, 3);
    EXPECT_EQ(Num(), bm->GetName(BT::FARM) + " Lv.3");
    EXPECT_TRUE(Checked());
    // A finished farm of level 2 falls short of 3, while the farm above passed because the level
    // it is leaving still counts.
    SetBuilding(BT::FARM, 2);
    item->SetData(BT::FARM, 3);
    EXPECT_FALSE(Checked());
}

TEST_F(ResourceListItemTest, TheLastSizeEntryOfAKindDecidesScaleAndMirroring) {
    // WOOD has two entries, and the later one wins: size 0.8 and mirrored, so x becomes -0.8 and y
    // 0.8. The size 2 of the first entry leaves no trace.
    item->resourceSizes = {{RT::WOOD, 2, false}, {RT::FOOD, 0.5f, false}, {RT::WOOD, 0.8f, true}};
    item->SetResourceImage(RT::WOOD);
    EXPECT_EQ(IconScale(), engine::Vector3(-0.8f, 0.8f, 1));
    // The widget still carries the mirrored scale of WOOD here, so a kind without an entry has to
    // set the scale back to 1 and not just leave it alone.
    item->SetResourceImage(RT::IRON);
    EXPECT_EQ(IconScale(), engine::Vector3(1, 1, 1)) << "a kind without an entry";
    item->SetResourceImage(RT::WORKER);
    EXPECT_EQ(IconScale(), engine::Vector3(1, 1, 1));
}

TEST_F(ResourceListItemTest, RepairKitsAndWorkersHaveAnimatedIconsAndOtherKindsAStillOne) {
    UI2DSpriteAnimation* ani = item->resourceAni.get();
    ASSERT_NE(ani, nullptr) << "the template's icon carries the animation";
    engine::Image* icon = item->resourceImage.get();
    for (RT kind : {RT::REPAIR_KIT, RT::WORKER, RT::WORKER_EXTEND}) {
        item->SetResourceImage(kind);
        EXPECT_TRUE(ani->enabled()) << static_cast<int>(kind);
        const auto frames = gm->GetResourceSprites(kind);
        ASSERT_GE(frames.size(), 2u) << static_cast<int>(kind);
        EXPECT_EQ(ani->frames, frames);
        std::set<const engine::Sprite*> shown;
        // Forty steps of a thirtieth make about 1.3 seconds for each kind. The set keeps every
        // different sprite seen, so its size tells whether the icon really changed.
        for (int i = 0; i < 40; ++i) {
            rt.Step(1.f / 30);
            shown.insert(icon->sprite().get());
        }
        EXPECT_GE(shown.size(), 2u) << "the icon runs through the frames";
        EXPECT_TRUE(shown.count(frames[0].get()));
    }
    // The widget goes from an animated kind to a still one. The animation must be switched off, or
    // its next frame would replace the food sprite; the half second below would show that.
    item->SetResourceImage(RT::FOOD);
    EXPECT_FALSE(ani->enabled());
    EXPECT_EQ(icon->sprite(), gm->GetResourceSprite(RT::FOOD));
    rt.Run(0.5f);
    EXPECT_EQ(icon->sprite(), gm->GetResourceSprite(RT::FOOD)) << "no frame covers a still icon";
}

TEST_F(ResourceListItemTest, TheBlinkFadesInAndOutAtAnyTimeScale) {
    engine::Tweens::Init();
    engine::Text* copy = item->blingText.get();
    // The fade has to run on real time, since nothing bound to the scaled clock moves at 0.
    engine::Time::SetTimeScale(0);  // a paused battle
    item->Bling(true);
    EXPECT_TRUE(copy->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(copy->color().a, 0);
    // Each half takes a quarter second (a frame more where one tween hands over to the next).
    rt.Run(0.125f);
    EXPECT_NEAR(copy->color().a, 0.5f, 0.1f) << "linear, half way up";
    // A quarter second in all, so the copy is near its peak; the limit of 0.85 leaves room for the
    // frame grid.
    rt.Run(0.125f);
    EXPECT_GT(copy->color().a, 0.85f);
    rt.Run(0.25f);
    float low = copy->color().a;
    EXPECT_LT(low, 0.2f) << "and down again";
    // 0.15 of the 0.25 seconds of a rise would bring the alpha to about 0.6, well above the 0.2
    // asked for over the low point.
    rt.Run(0.15f);
    EXPECT_GT(copy->color().a, low + 0.2f) << "the cycle repeats";

    item->Bling(true);
    EXPECT_FLOAT_EQ(copy->color().a, 0) << "a second start begins again from transparent";
    item->Bling(false);
    EXPECT_FALSE(copy->gameObject()->activeSelf());
    EXPECT_FALSE(item->isBling());
    // Stopping keeps whatever alpha the fade had reached, so the test compares with that value and
    // not with a fixed one.
    float before = copy->color().a;
    rt.Run(0.3f);
    EXPECT_FLOAT_EQ(copy->color().a, before) << "stopped";
}

}  // namespace
