// The quest popup over a quest service of its own: the sort of its rows, the row states, the
// tabs and the marking of shown completed quests as seen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameData.h"
#include "game/PlayerData.h"
#include "game/PopupQuest.h"
#include "game/QuestManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vosk::test {
namespace {

using QT = Quest::Type;

// Sets just the fields these tests depend on; total is the number of steps that completes the
// quest.
Quest::ModelData Row(int id, int category, QT type, int total) {
    Quest::ModelData m;
    m.id = id;
    m.category = category;
    m.type = type;
    m.totalStep = total;
    return m;
}

// Gives each test its own quest service, with two story quests and three daily ones, and a popup
// that reads from it.
class PopupQuestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The quest manager is a shared instance, so one left by an earlier test is destroyed
        // before the new one is added.
        if (QuestManager::HasInstance())
            engine::DestroyImmediate(QuestManager::Instance()->gameObject());
        qm = engine::GameObject::Create("QuestManager")->AddComponent<QuestManager>();
        popup = engine::GameObject::Create("quest")->AddComponent<PopupQuest>();
        // The rows must be in place before SetData, which sets up the player's state for each of
        // them; Daily and Story look that state up with at(), which throws on an unknown id.
        design.quest = {Row(1, 1, QT::KILL_ENEMY, 4), Row(2, 2, QT::BATTLE_CLEAR, 2)};
        design.daily_quest = {Row(1, 1, QT::CRAFT_ITEM, 2), Row(2, 2, QT::BATTLE_COMPLETE, 2),
                              Row(3, 3, QT::MECHANIC_SELL, 2)};
        qm->SetData(design, player);
    }
    // Runs before the fixture's members are destroyed, so the manager goes while the runtime,
    // design and player still exist.
    void TearDown() override { engine::DestroyImmediate(qm->gameObject()); }
    Quest::CurrentData& Daily(int id) { return player.dailyQuestDatas.at(id); }
    Quest::CurrentData& Story(int id) { return player.questDatas.at(id); }

    // Declared first, so that it is built before the other members and destroyed after them.
    engine::Runtime rt;
    GameData design;
    PlayerData player;
    QuestManager* qm = nullptr;
    PopupQuest* popup = nullptr;
};

TEST_F(PopupQuestTest, ClaimableFirstThenByProgressClaimedLast) {
    // In these braces come the id, the step and four flags; the first flag marks the quest as
    // completed and the last one as seen.
    Daily(1) = {1, 2, true, true, true, true};      // claimed
    Daily(2) = {2, 1, false, false, false, false};  // half way
    Daily(3) = {3, 2, true, false, false, false};   // claimable
    std::vector<Quest::Data*> list = qm->GetDailyQuestList();
    // The expected order 3, 2, 1 is the reverse of the order in the design, so a sort that does
    // nothing would fail. Quest 1 has full progress but goes last because it was claimed.
    PopupQuest::Sort(list);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->id, 3);
    EXPECT_EQ(list[1]->id, 2);
    EXPECT_EQ(list[2]->id, 1);
}

TEST_F(PopupQuestTest, ARowShowsTheButtonOfItsState) {
    auto obj = [](const char* name) { return engine::GameObject::Create(name); };
    auto* row = obj("Row")->AddComponent<QuestListItem>();
    row->doQuestButtonObj = obj("Go");
    row->doRewardButtonObj = obj("Claim");
    row->rewardedObj = obj("Rewarded");
    row->newObj = obj("New");
    row->progressText = obj("Progress")->AddComponent<engine::Text>();
    row->progressImage = obj("Bar")->AddComponent<engine::Image>();
    // An unfinished quest shows the go button, a completed one the claim button, and a claimed one
    // only the rewarded mark. The new badge needs a quest that is completed and not yet seen,
    // which is the only difference between the second and third case.
    struct Case {
        Quest::CurrentData state;
        bool isNew, go, claim, rewarded;
        std::string progress;
    } cases[] = {
        {{1, 1, false, false, false, false}, false, true, false, false, "1/2"},
        {{1, 2, true, false, false, false}, true, false, true, false, "2/2"},
        {{1, 2, true, false, false, true}, false, false, true, false, "2/2"},
        {{1, 2, true, true, true, true}, false, false, false, true, "2/2"},
    };
    Quest::Data* quest = qm->GetDailyQuestList()[0];
    for (const Case& c : cases) {
        *quest->currentData = c.state;
        // The state was changed behind the row's back, through the quest's pointer, so the row has
        // to be filled again.
        row->SetData(quest);
        SCOPED_TRACE(c.progress + (c.state.rewarded ? " claimed" : c.state.check ? " seen" : ""));
        EXPECT_EQ(row->newObj->activeSelf(), c.isNew);
        EXPECT_EQ(row->doQuestButtonObj->activeSelf(), c.go);
        EXPECT_EQ(row->doRewardButtonObj->activeSelf(), c.claim);
        EXPECT_EQ(row->rewardedObj->activeSelf(), c.rewarded);
        EXPECT_EQ(row->progressText->text(), c.progress);
        // The quest has 2 steps in total, so step 1 fills the bar to 0.5 and step 2 to 1.
        EXPECT_FLOAT_EQ(row->progressImage->fillAmount(), c.state.step / 2.f);
    }
}

TEST_F(PopupQuestTest, ShowingATabMarksItsCompletedQuestsSeenTheOtherTabKeepsItsBadge) {
    auto* dailyNew = engine::GameObject::Create("DailyNew");
    auto* questNew = engine::GameObject::Create("QuestNew");
    popup->dailyNew = dailyNew;
    popup->questNew = questNew;
    Daily(2) = {2, 2, true, false, false, false};
    Story(1) = {1, 4, true, false, false, false};
    EXPECT_TRUE(popup->isDailyTab);
    // The first refill lights both badges and then marks quest 2 as seen; only the next refill can
    // show the daily badge gone.
    popup->UpdatePopup();
    // The badges of this refill were worked out before the marking.
    EXPECT_TRUE(dailyNew->activeSelf());
    EXPECT_TRUE(questNew->activeSelf());
    EXPECT_TRUE(Daily(2).check);
    // The story tab is not on show, so its quest stays unseen and keeps its badge through both
    // refills.
    EXPECT_FALSE(Story(1).check);
    popup->UpdatePopup();
    EXPECT_FALSE(dailyNew->activeSelf());
    EXPECT_TRUE(questNew->activeSelf());

    // The active tab again: no refill, so a quest completed meanwhile is not marked.
    Daily(3) = {3, 2, true, false, false, false};
    popup->ClickDailyTab();
    EXPECT_FALSE(Daily(3).check);
    // Changing the tab does refill: the story quest is marked, and the daily badge comes back for
    // quest 3, which was completed after the last refill.
    popup->ClickQuestTab();
    EXPECT_FALSE(popup->isDailyTab);
    EXPECT_TRUE(Story(1).check);
    EXPECT_FALSE(Daily(3).check);
    EXPECT_TRUE(dailyNew->activeSelf());
    // The tab is kept for the next opening of this popup.
    popup->Open(engine::Vector3::zero());
    EXPECT_FALSE(popup->isDailyTab);
}

}  // namespace
}  // namespace vosk::test
