/*
 * Drives one skill button in a bare scene and checks its count text, its cover and its cool-down.
 * The fixture builds the button with the text and the cover as children, and puts a battle and a
 * deploy manager beside it that only note what they are asked to do. A click goes from the button
 * to one of these two, and the tests compare the notes with the player's record to see whether a
 * use was spent. Time moves only while a test runs the runtime, so a cool-down begun by a click
 * stands still until then.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/DeployManager.h"
#include "battle/MechanicFixture.h"
#include "battle/SkillButton.h"
#include "foundation/ShownScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace vosk::test {
namespace {

struct SkillBattle : BattleManager {
    // Notes the skill instead of carrying it out, so a test can see both which skill arrived and
    // how often.
    void Skill(SkillType type) override { skills.push_back(type); }
    std::vector<SkillType> skills;
};

struct KitDeploy : DeployManager {
    bool AutoHeal() override {
        ++heals;
        return healed;
    }
    bool AutoRepair() override {
        ++repairs;
        return healed;
    }
    // One flag answers for both kits: while it is false the call is still counted but reports that
    // nobody was helped.
    bool healed = false;
    int heals = 0, repairs = 0;
};

class SkillButtonTest : public MechanicTest {
protected:
    void SetUp() override {
        MechanicTest::SetUp();
        // SetSource hands back the source it replaces. It is kept so that TearDown can put it
        // back, since the source is static and would outlive this test.
        previous_ = ShownScene::SetSource([] { return std::optional<SceneId>(SceneId::TOWN); });
        battle = engine::GameObject::Create("BattleManager")->AddComponent<SkillBattle>();
        deploy = engine::GameObject::Create("DeployManager")->AddComponent<KitDeploy>();
        auto* go = engine::GameObject::Create("Skill");
        go->AddComponent<engine::RectTransform>();
        button = go->AddComponent<SkillButton>();
        auto* count = engine::GameObject::Create("Count", &go->transform());
        count->AddComponent<engine::RectTransform>();
        button->numText = count->AddComponent<engine::Text>();
        auto* cover = engine::GameObject::Create("Cover", &go->transform());
        cover->AddComponent<engine::RectTransform>();
        button->disableImage = cover->AddComponent<engine::Image>();
        // Two seconds at normal speed; the run lengths in the tests are chosen around this value.
        button->coolTime = 2;
    }
    void TearDown() override {
        // The time scale is static too, so it is set back to 1 here whatever a test left behind.
        engine::Time::SetTimeScale(1);
        ShownScene::SetSource(previous_);
        MechanicTest::TearDown();
    }
    const std::string& Shown() const { return button->numText->text(); }
    float Fill() const { return button->disableImage->fillAmount(); }

    SkillBattle* battle = nullptr;
    KitDeploy* deploy = nullptr;
    SkillButton* button = nullptr;

private:
    ShownScene::Source previous_;
};

TEST_F(SkillButtonTest, CountsAndTheCover) {
    // With two arguments the text shows count and limit, with one the count alone. A count of zero
    // also leaves the button inactive.
    button->SetData(5, 10);
    EXPECT_EQ(Shown(), "5/10");
    EXPECT_TRUE(button->IsActive());
    button->SetData(0);
    EXPECT_EQ(Shown(), "0");
    EXPECT_FALSE(button->IsActive());
}

TEST_F(SkillButtonTest, TheLastUseLeavesTheCoverOnAfterTheCoolDown) {
    button->type = SkillType::AIR_DROP;
    // The record and the display both start at one use, so a single click takes both to zero.
    player().hasSkill[SkillType::AIR_DROP] = 1;
    button->SetData(1);
    button->ClickSkill();
    EXPECT_EQ(battle->skills, (std::vector<SkillType>{SkillType::AIR_DROP}));
    EXPECT_EQ(Shown(), "0");
    EXPECT_TRUE(button->IsCooling());
    button->ClickSkill();  // covered: nothing
    EXPECT_EQ(battle->skills.size(), 1u);
    // Half of the 2 s cool-down. One frame drains under 0.01 of the cover, so the tolerance of
    // 0.02 allows about two frames either way.
    rt.Run(1.0f, 1.f / 64);
    EXPECT_NEAR(Fill(), 0.5f, 0.02f) << "the cover drains like a clock";
    // 2.1 s in all, just past the cool-down. The button must stay inactive because no use is left,
    // not because it is still cooling.
    rt.Run(1.1f, 1.f / 64);
    EXPECT_FALSE(button->IsCooling());
    EXPECT_FALSE(button->IsActive());
    EXPECT_EQ(player().hasSkill[SkillType::AIR_DROP], 0);
}

TEST_F(SkillButtonTest, ASkillWithoutUsesDoesNothing) {
    button->type = SkillType::PIG;
    // The click is decided by the player's record, not by the number shown: with 0 recorded and 3
    // on display nothing is sent and the text stays as it is.
    player().hasSkill[SkillType::PIG] = 0;
    button->SetData(3);  // the display is out of step with the record
    button->ClickSkill();
    EXPECT_TRUE(battle->skills.empty());
    EXPECT_FALSE(button->IsCooling());
    EXPECT_EQ(Shown(), "3");
}

TEST_F(SkillButtonTest, TheCoolDownFollowsTheGameSpeed) {
    button->SetData(4);
    struct Case {
        float scale;
        float seconds;
        bool cooling;
    };
    // At scale 0 five seconds drain nothing. At scale 2 a run of 0.9 s counts as 1.8 s of the 2 s
    // and still cools, while 1.1 s counts as 2.2 s and is over.
    for (Case c : {Case{0, 5, true}, Case{2, 0.9f, true}, Case{2, 1.1f, false}}) {
        button->StartCool();
        engine::Time::SetTimeScale(c.scale);
        rt.Run(c.seconds, 1.f / 64);
        EXPECT_EQ(button->IsCooling(), c.cooling) << "x" << c.scale << " for " << c.seconds;
        engine::Time::SetTimeScale(1);
        // The first two cases end in mid cool-down, so it is stopped here to let the next
        // StartCool begin from a full one.
        button->InitCool();
        EXPECT_TRUE(button->IsActive()) << "stopping the cool-down uncovers a button with uses";
    }
}

TEST_F(SkillButtonTest, AKitIsSpentOnlyWhenSomeoneWasHealed) {
    button->resourceType = Resource::Type::HP_KIT;
    player().hasResources[Resource::Type::HP_KIT] = 2;
    player().hasResources[Resource::Type::MECHANIC_KIT] = 2;
    button->SetData(2, 10);
    // The heal is tried first and paid for afterwards: a try that helps nobody costs no kit and
    // starts no cool-down, so the next click goes through at once.
    button->ClickSkill();
    EXPECT_EQ(deploy->heals, 1);
    EXPECT_EQ(gm->GetResource(Resource::Type::HP_KIT), 2);
    EXPECT_FALSE(button->IsCooling());
    deploy->healed = true;
    button->ClickSkill();
    EXPECT_EQ(gm->GetResource(Resource::Type::HP_KIT), 1);
    EXPECT_TRUE(button->IsCooling());

    // The successful heal left the button cooling, and a covered button ignores clicks.
    button->InitCool();
    button->resourceType = Resource::Type::MECHANIC_KIT;
    button->ClickSkill();
    EXPECT_EQ(deploy->repairs, 1);
    EXPECT_EQ(gm->GetResource(Resource::Type::MECHANIC_KIT), 1);
    // Repairing takes from its own kind only: the healing kits stay at the 1 left by the click
    // above.
    EXPECT_EQ(gm->GetResource(Resource::Type::HP_KIT), 1);
}

}  // namespace
}  // namespace vosk::test
