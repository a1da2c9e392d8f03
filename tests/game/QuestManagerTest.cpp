// The quest service over the economy fixture's town and clock: story reports (absolute) and daily
// reports (added, rolled over by the day key, counted by the all-clear quests), the books'
// chains, rewards and recomputation, the completion alerts, claiming and a row's action.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/TextManager.h"
#include "game/EconomyFixture.h"
#include "game/QuestManager.h"
#include "game/TutorialManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "town/BuildingObject.h"
#include "ui/GameUIManager.h"
#include "ui/Indicator.h"
#include "ui/MessageTooltip.h"

namespace vosk::test {
namespace {

using QT = Quest::Type;

// Builds a design row from the fields the tests care about; the defaults give one COIN reward of
// 10. The three reward arrays may differ in length, which the reward test relies on. Fields not
// set here, such as dialogue, keep their defaults and are filled in afterwards where needed.
Quest::ModelData Row(int id, int category, QT type, int target, int total,
                     std::vector<std::string> rewardType = {"COIN"},
                     std::vector<int> rewardAmount = {10}, std::vector<int> rewardId = {0}) {
    Quest::ModelData m;
    m.id = id;
    m.category = category;
    m.type = type;
    m.targetId = target;
    m.totalStep = total;
    m.rewardType = std::move(rewardType);
    m.rewardAmount = std::move(rewardAmount);
    m.rewardId = std::move(rewardId);
    // Sized from the member, because the parameter has been moved from by now. There is one level
    // of 0 for each reward type, however short the other arrays are.
    m.rewardLevel.assign(m.rewardType.size(), 0);
    return m;
}

/// Notes the battle button and the quest mark.
struct QuestHUD : GameUIManager {
    // Only counts, so that a quest which sends the player to battle can be told by the number
    // going up.
    void ClickBattle() override { battles++; }
    /// An "arrow" is a real marker; the other kinds are only noted.
    Indicator* GetIndicator(const std::string& path) override {
        // Noted before the kind is looked at, so requests answered with null are in the list too.
        asked.push_back(path);
        if (path != "arrow") return nullptr;
        // Each request makes a new marker and the field keeps the latest one.
        arrow = engine::GameObject::Create("arrow")->AddComponent<Indicator>();
        return arrow;
    }
    // Hides the marker instead of destroying it, so a test can still ask whether it is active
    // after it was handed back.
    void PutIndicator(Indicator* i) override { i->gameObject()->SetActive(false); }
    int battles = 0;
    std::vector<std::string> asked;
    Indicator* arrow = nullptr;
};
/// Notes which popups were closed as well.
struct ClosingPopups : RecordingPopups {
    bool ClosePopup() override {
        closes++;
        return true;
    }
    void UpdateAllPopup() override { redraws++; }
    int closes = 0, redraws = 0;
};

// Adds a quest manager, counting popups and known alert texts to the economy fixture. A test fills
// design() and player() first, then calls Build, then sends reports and reads the records back
// through Story and Daily.
class QuestTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // The inherited popup manager goes at once, not at the end of a frame, before its
        // replacement is created. The popups pointer is then turned to the new object, so
        // inherited helpers and the tests look at the same recorder.
        engine::DestroyImmediate(popups->gameObject());
        closing = engine::GameObject::Create("PopupManager")->AddComponent<ClosingPopups>();
        popups = closing;
        // A quest manager that already exists would bring its own books along; it is removed
        // before a new one is made.
        if (QuestManager::HasInstance())
            engine::DestroyImmediate(QuestManager::Instance()->gameObject());
        qm = engine::GameObject::Create("QuestManager")->AddComponent<QuestManager>();
        // The text table is static and outlives the test, so a whole copy is kept and put back in
        // TearDown.
        savedTexts = TextManager::textData;
        TextManager::textData["quest_complete_alert"] = "Done: {0}";
        TextManager::textData["quest_battle_text"] = "Win {0} battles";
        TextManager::textData["quest_kill_enemy"] = "Defeat {0} zombies";
        // The record carries today's key from the start. Otherwise the first daily report would
        // count as a new day and drop the daily records a test has just set up.
        player().updateDay = GameClock::GetToday();
    }
    void TearDown() override {
        TextManager::textData = savedTexts;
        EconomyTest::TearDown();
    }
    // Makes the books from the design rows and the player's record as they are now. Reward amounts
    // are worked out here, so a test that changes production has to call it again to see new ones.
    void Build() { qm->SetData(design(), player()); }
    // Gives the live record, not a copy, so a test can also write to it. An id without a record
    // throws, which fails the test.
    Quest::CurrentData& Story(int id) { return player().questDatas.at(id); }
    Quest::CurrentData& Daily(int id) { return player().dailyQuestDatas.at(id); }
    // Returns null when the id is not in the list. For story quests that includes a quest waiting
    // behind an unclaimed one of its chain, so look up only quests that are on offer.
    Quest::Data* Find(const std::vector<Quest::Data*>& list, int id) {
        for (Quest::Data* q : list)
            if (q->id == id) return q;
        return nullptr;
    }
    // Keeps the list's order, so comparing the ids checks the order as well as the contents.
    std::vector<int> Ids(const std::vector<Quest::Data*>& list) {
        std::vector<int> ids;
        for (const Quest::Data* q : list) ids.push_back(q->id);
        return ids;
    }

    QuestManager* qm = nullptr;
    ClosingPopups* closing = nullptr;
    std::unordered_map<std::string, std::string> savedTexts;
};

// --- Story reports ------------------------------------------------------------------------------

TEST_F(QuestTest, StoryReportsSetTheAbsoluteStepOnEveryOpenQuestOfTheMatchingChains) {
    // Quests 1 and 2 form one chain for target 2 with totals 3 and 5. A report of 4 therefore
    // completes the first, held at 3, and leaves the second open at 4.
    design().quest = {Row(1, 1, QT::BUILDING, 2, 3), Row(2, 1, QT::BUILDING, 2, 5),
                      Row(3, 2, QT::BUILDING, 3, 2), Row(4, 3, QT::KILL_ENEMY, 0, 10)};
    Build();
    struct Case {
        QT type;
        int target, step;
        std::vector<int> steps;  // quests 1..4 afterwards
        std::vector<bool> complete;
    } cases[] = {
        {QT::BUILDING, 2, 4, {3, 4, 0, 0}, {true, false, false, false}},
        // Lower again: only the open quest goes down; the completed one keeps its step.
        {QT::BUILDING, 2, 1, {3, 1, 0, 0}, {true, false, false, false}},
        // Another target, another kind: only their own quests move.
        {QT::BUILDING, 3, 9, {3, 1, 2, 0}, {true, false, true, false}},
        {QT::KILL_ENEMY, 0, 7, {3, 1, 2, 7}, {true, false, true, false}},
        // A kind with no quests changes nothing.
        {QT::COLLECT_CHARACTER, 0, 50, {3, 1, 2, 7}, {true, false, true, false}},
    };
    // The cases run one after another on the same records, so each row states the sum of all
    // reports up to it and the order of the rows matters.
    for (const Case& c : cases) {
        qm->CheckQuest(c.type, c.target, c.step);
        for (int id = 1; id <= 4; ++id) {
            SCOPED_TRACE("report " + std::to_string(int(c.type)) + "/" + std::to_string(c.step) +
                         ", quest " + std::to_string(id));
            EXPECT_EQ(Story(id).step, c.steps[id - 1]);
            EXPECT_EQ(Story(id).complete, c.complete[id - 1]);
        }
    }
}

TEST_F(QuestTest, AChainOffersItsFirstUnclaimedQuestWhichHeldItsProgressMeanwhile) {
    design().quest = {Row(1, 1, QT::BUILDING, 2, 3), Row(2, 1, QT::BUILDING, 2, 5),
                      Row(3, 2, QT::KILL_ENEMY, 0, 1)};
    Build();
    // The step of 4 reaches quest 2 as well, although the list still offers only quest 1 of that
    // chain.
    qm->CheckQuest(QT::BUILDING, 2, 4);
    EXPECT_EQ(Ids(qm->GetQuestList()), (std::vector<int>{1, 3}));
    gm->RewardQuest(Find(qm->GetQuestList(), 1));
    // The list has to be asked for again after the claim, since the chain now offers its next
    // quest. Quest 2 appears with 4 of 5 already done and needs no new report.
    std::vector<Quest::Data*> list = qm->GetQuestList();
    ASSERT_EQ(Ids(list), (std::vector<int>{2, 3}));
    EXPECT_EQ(list[0]->currentData->step, 4);
    EXPECT_FALSE(list[0]->currentData->complete);
    // The last quest of a chain claimed: the chain is gone from the list.
    qm->CheckQuest(QT::KILL_ENEMY, 0, 1);
    gm->RewardQuest(Find(qm->GetQuestList(), 3));
    EXPECT_EQ(Ids(qm->GetQuestList()), (std::vector<int>{2}));
}

TEST_F(QuestTest, WaveChainsAreTakenByTheirWaveCountOthersKeepTheDesignOrder) {
    // The wave rows come with totals 10, 1 and 5 and must end up as 1, 5, 10, which is the id
    // order 2, 3, 1. The building rows have falling totals, 4 then 2, and stay as they are.
    design().quest = {Row(1, 20, QT::BATTLE_CLEAR, 0, 10), Row(2, 20, QT::BATTLE_CLEAR, 0, 1),
                      Row(3, 20, QT::BATTLE_CLEAR, 0, 5), Row(4, 1, QT::BUILDING, 2, 4),
                      Row(5, 1, QT::BUILDING, 2, 2)};
    Build();
    // Two categories give two books. The one for category 20 stands before the one for category 1,
    // as in the rows, so books are not sorted by rising category number.
    ASSERT_EQ(qm->questDatas.size(), 2u);
    EXPECT_EQ(qm->questDatas[0].type, QT::BATTLE_CLEAR);
    EXPECT_EQ(Ids(qm->questDatas[0].chains[0].quests), (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(Ids(qm->questDatas[1].chains[0].quests), (std::vector<int>{4, 5}));
}

TEST_F(QuestTest, RecomputationReadsTheRecordAndAnUpgradeUnderWayDoesNotCountYet) {
    design().quest = {Row(1, 1, QT::BUILDING, 2, 3), Row(2, 2, QT::BATTLE_CLEAR, 0, 2),
                      Row(3, 3, QT::KILL_ENEMY, 0, 100), Row(4, 4, QT::PRODUCE, 1, 50),
                      Row(5, 5, QT::BUILDING, 6, 1)};
    // Without this entry quest 5 has no level to read, and its step must stay at 0 instead of
    // failing the whole recomputation.
    player().buildingDatas.erase(6);
    // Level 3 is still being built, so the farm counts as level 2 and quest 1 stands at 2 of 3.
    SetBuilding(Building::Type::FARM, 3, Building::State::BUILDING);
    // More than quest 2 asks for: the step is held at its total of 2.
    player().clearWaves = 5;
    player().comulativeKills = 42;
    player().comulativeResources[Resource::Type::FOOD] = 20;
    Build();
    // No report is sent in this test; every step comes from the levels and running totals in the
    // player's record.
    qm->UpdateQuest();
    EXPECT_EQ(Story(1).step, 2);
    EXPECT_FALSE(Story(1).complete);
    EXPECT_EQ(Story(2).step, 2);
    EXPECT_TRUE(Story(2).complete);
    EXPECT_EQ(Story(3).step, 42);
    EXPECT_EQ(Story(4).step, 20);
    EXPECT_EQ(Story(5).step, 0);  // no such building in the record: untouched
    // The same level, now finished, counts in full: 3 of 3.
    SetBuilding(Building::Type::FARM, 3, Building::State::COMPLETE);
    qm->UpdateQuest();
    EXPECT_TRUE(Story(1).complete);
}

// --- Daily reports ------------------------------------------------------------------------------

TEST_F(QuestTest, DailyReportsAddUpCompleteAndCountTowardTheAllClearQuests) {
    // Quests 1 and 2 are ordinary ones whose completion is counted by quests 3 and 4. Those two
    // differ only in how many they ask for, 2 and 1.
    design().daily_quest = {Row(1, 1, QT::BATTLE_COMPLETE, 0, 10), Row(2, 2, QT::CRAFT_ITEM, 0, 1),
                            Row(3, 3, QT::DAILY_ALL_CLEAR, 1, 2),
                            Row(4, 4, QT::DAILY_ALL_CLEAR, 1, 1)};
    Build();
    struct Case {
        QT type;
        int step;
        std::vector<int> steps;  // quests 1..4 afterwards
    } cases[] = {
        {QT::BATTLE_COMPLETE, 5, {5, 0, 0, 0}},
        // 5 + 7 is capped at 10 and completes: one count for every all-clear quest; the
        // all-clear quest 4 completing with it does not count itself toward quest 3.
        {QT::BATTLE_COMPLETE, 7, {10, 0, 1, 1}},
        // A completed quest takes no more.
        {QT::BATTLE_COMPLETE, 3, {10, 0, 1, 1}},
        {QT::CRAFT_ITEM, 1, {10, 1, 2, 1}},
    };
    // As with the story reports the rows build on each other, but here the reported steps are
    // added instead of replacing the old value.
    for (const Case& c : cases) {
        qm->CheckDailyQuest(c.type, 0, c.step);
        for (int id = 1; id <= 4; ++id) {
            SCOPED_TRACE("report " + std::to_string(int(c.type)) + "+" + std::to_string(c.step) +
                         ", quest " + std::to_string(id));
            EXPECT_EQ(Daily(id).step, c.steps[id - 1]);
        }
    }
    // Quest 3 got one count from quest 1 and one from quest 2, which makes 2 of 2. Quest 4 was
    // full after the first and stayed at 1.
    EXPECT_TRUE(Daily(3).complete);
    EXPECT_TRUE(Daily(4).complete);
}

TEST_F(QuestTest, TheFirstDailyReportOfANewDayStartsFromFreshRecords) {
    design().daily_quest = {Row(1, 1, QT::MECHANIC_SELL, 0, 3),
                            Row(2, 2, QT::DAILY_ALL_CLEAR, 1, 5)};
    Build();
    // Completes quest 1 in one report and gives the all-clear quest its first count, so that both
    // have something to lose at the day change.
    qm->CheckDailyQuest(QT::MECHANIC_SELL, 0, 3);
    ASSERT_TRUE(Daily(1).complete);
    ASSERT_EQ(Daily(2).step, 1);
    // The times add up: the last case is 60 + 86400 + 3600 s after the start. For it to fall on
    // the second day, the fixture's clock must start more than 3660 s before midnight.
    struct Case {
        int64_t advance;
        int expectedStep;
    } cases[] = {
        {60, 3},         // same day: still complete, the report is not taken
        {24 * 3600, 1},  // next day: yesterday's progress gone, today's report counted
        {3600, 2},       // later the same day: added
    };
    for (const Case& c : cases) {
        Advance(c.advance);
        qm->CheckDailyQuest(QT::MECHANIC_SELL, 0, 1);
        SCOPED_TRACE("after " + std::to_string(c.advance) + " s");
        EXPECT_EQ(Daily(1).step, c.expectedStep);
    }
    // 1 + 1 is only 2 of 3 on the new day, so the quest is open again and the all-clear quest has
    // nothing to count. Its 1 from yesterday is gone too.
    EXPECT_FALSE(Daily(1).complete);
    EXPECT_EQ(Daily(2).step, 0);
    EXPECT_EQ(player().updateDay, GameClock::GetToday());
    // The books point at the new records.
    EXPECT_EQ(qm->GetDailyQuestList()[0]->currentData, &Daily(1));
    // An open quest popup is drawn again from the new books.
    EXPECT_GE(closing->redraws, 1);
}

// --- Rewards ------------------------------------------------------------------------------------

TEST_F(QuestTest, RewardsComeFromTheArraysAndFoodWoodIronAreAShareOfProduction) {
    SetBuilding(Building::Type::FARM, 2);  // 12 food a run
    // Four types, but only two amounts and three ids, and one type that is not known. The unknown
    // one still takes its place in the result as NONE, so the later rewards keep their index.
    design().quest = {Row(1, 1, QT::KILL_ENEMY, 0, 1, {"RESOURCE", "COIN", "PIZZA", "SKILL"},
                          {50, 30}, {1, 0, 0})};
    Build();
    const std::vector<RewardItem::Data>& r = qm->GetQuestList()[0]->rewardData;
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].type, RewardItem::Type::RESOURCE);
    EXPECT_EQ(r[0].amount, 6);  // 50 % of 12
    EXPECT_EQ(r[1].type, RewardItem::Type::COIN);
    EXPECT_EQ(r[1].amount, 30);
    EXPECT_EQ(r[2].type, RewardItem::Type::NONE);
    // Shorter arrays give 0.
    EXPECT_EQ(r[3].type, RewardItem::Type::SKILL);
    EXPECT_EQ(r[3].amount, 0);
    EXPECT_EQ(r[3].id, 0);
    // Fixed until the books are rebuilt.
    SetBuilding(Building::Type::FARM, 4);
    EXPECT_EQ(qm->GetQuestList()[0]->rewardData[0].amount, 6);
    Build();
    EXPECT_EQ(qm->GetQuestList()[0]->rewardData[0].amount, 12);
}

TEST_F(QuestTest, AQuestIsGrantedOnceHoweverOftenItIsClaimed) {
    design().quest = {Row(1, 1, QT::KILL_ENEMY, 0, 1, {"COIN"}, {70})};
    Build();
    // Taken before any claim, so the final comparison covers the refused one as well.
    int coins = player().coin;
    Quest::Data* q = qm->GetQuestList()[0];
    gm->RewardQuest(q);  // not complete: DoQuest would not claim it, and a claim is refused
    qm->CheckQuest(QT::KILL_ENEMY, 0, 1);
    // Quest 1 is complete now, so the row action claims it. The three calls after it use the same
    // quest again, by each way a claim can come in, and none may pay a second time.
    qm->DoQuest(q);
    gm->RewardQuest(q);
    gm->ForceRewardQuest(q);
    qm->DoQuest(q);
    EXPECT_EQ(player().coin, coins + 70);
    EXPECT_TRUE(Story(1).rewarded);
    // A refused claim must not open the reward popup either, so the count is exact.
    EXPECT_EQ(std::count(popups->opened.begin(), popups->opened.end(), "reward"), 1);
    EXPECT_TRUE(Saved());
}

TEST_F(QuestTest, AClaimThatWouldOverflowTheWarehouseAsksFirst) {
    SetBuilding(Building::Type::WAREHOUSE, 0);
    SetBuilding(Building::Type::FARM, 5);  // 30 food a run
    // The share is 100000 % of the farm's 30 food a run, which is 30000 food, far above what a
    // level 0 warehouse holds. The coin comes first in the list, so a claim paid out piece by
    // piece would show in the coins.
    design().quest = {Row(1, 1, QT::KILL_ENEMY, 0, 1, {"COIN", "RESOURCE"}, {5, 100000}, {0, 1})};
    Build();
    qm->CheckQuest(QT::KILL_ENEMY, 0, 1);
    Quest::Data* q = qm->GetQuestList()[0];
    int coins = player().coin;
    // Checks the setting itself: if the food did fit, no question would be asked and the rest of
    // the test would mean nothing.
    ASSERT_TRUE(gm->IsOverChargeResource(Resource::Type::FOOD, q->rewardData[1].amount));
    gm->RewardQuest(q);
    ASSERT_EQ(popups->messages, (std::vector<std::string>{"not_enough_storage"}));
    // Nothing is paid while the question is open, not even the coins, which need no storage.
    EXPECT_EQ(player().coin, coins);
    // Declined: the quest stays complete and unclaimed, so it can be claimed again below.
    popups->lastCallback(false);
    EXPECT_FALSE(Story(1).rewarded);
    EXPECT_EQ(player().coin, coins);
    gm->RewardQuest(q);
    // Accepted: the whole reward is granted in spite of the storage.
    popups->lastCallback(true);
    EXPECT_TRUE(Story(1).rewarded);
    EXPECT_EQ(player().coin, coins + 5);
    // The answer came twice: still one grant.
    popups->lastCallback(true);
    EXPECT_EQ(player().coin, coins + 5);
}

// --- Alerts -------------------------------------------------------------------------------------

TEST_F(QuestTest, CompletionTooltipsWaitForTheTutorialThenShowOneAfterAnotherOnce) {
    auto* tip = engine::GameObject::Create("Tip")->AddComponent<MessageTooltip>();
    tip->messageText1 = engine::GameObject::Create("T")->AddComponent<engine::Text>();
    // Hidden at the start, so that being active later proves an alert was shown.
    tip->gameObject()->SetActive(false);
    qm->alert = tip;
    design().quest = {Row(1, 1, QT::BATTLE_CLEAR, 0, 1), Row(2, 2, QT::KILL_ENEMY, 0, 3)};
    Build();
    // During the tutorial both quests complete but are not marked as alerted. That mark is what
    // lets Alert find them again later.
    TutorialManager::Instance()->isTutorial = true;
    qm->CheckQuest(QT::BATTLE_CLEAR, 0, 1);
    qm->CheckQuest(QT::KILL_ENEMY, 0, 3);
    EXPECT_FALSE(tip->gameObject()->activeSelf());
    EXPECT_FALSE(Story(1).alerted);
    EXPECT_FALSE(Story(2).alerted);

    TutorialManager::Instance()->isTutorial = false;
    qm->Alert();  // as the next scene load does
    EXPECT_TRUE(tip->gameObject()->activeSelf());
    EXPECT_EQ(tip->messageText1->text(), "Done: Win 1 battles");
    EXPECT_TRUE(Story(1).alerted);
    EXPECT_FALSE(Story(2).alerted);
    // Closing the first tooltip brings up the second. Each quest is marked only when its own
    // tooltip appears, not when it is queued.
    tip->CloseComplete();
    EXPECT_TRUE(tip->gameObject()->activeSelf());
    EXPECT_EQ(tip->messageText1->text(), "Done: Defeat 3 zombies");
    EXPECT_TRUE(Story(2).alerted);
    tip->CloseComplete();
    EXPECT_FALSE(tip->gameObject()->activeSelf());
    // Shown once: a later check raises none again.
    qm->CheckQuest(QT::BATTLE_CLEAR, 0, 1);
    EXPECT_FALSE(tip->gameObject()->activeSelf());
}

TEST_F(QuestTest, TheQuestMarkShowsUnseenCompletedQuestsOnly) {
    auto* hud = engine::GameObject::Create("HUD")->AddComponent<QuestHUD>();
    auto* mark = engine::GameObject::Create("Mark");
    // The mark lives in the HUD's bar, and the HUD has to be known to the game manager before the
    // first report, which switches the mark on or off.
    hud->bar().questNewObj = mark;
    gm->gameUIManager = hud;
    design().quest = {Row(1, 1, QT::KILL_ENEMY, 0, 2)};
    design().daily_quest = {Row(1, 1, QT::CRAFT_ITEM, 0, 1)};
    Build();
    qm->CheckQuest(QT::KILL_ENEMY, 0, 1);
    EXPECT_FALSE(mark->activeSelf());
    qm->CheckQuest(QT::KILL_ENEMY, 0, 2);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_TRUE(qm->isQuestNew());
    // Changing the flag alone does not touch the mark; the next report works it out again, so one
    // is sent although the step stays the same.
    Story(1).check = true;  // seen in the quest popup
    qm->CheckQuest(QT::KILL_ENEMY, 0, 2);
    EXPECT_FALSE(mark->activeSelf());
    EXPECT_FALSE(qm->isQuestNew());
    // A daily quest lights the same mark, while the story quest already seen stays out of it. The
    // two queries tell which of the lists has something new.
    qm->CheckDailyQuest(QT::CRAFT_ITEM, 0, 1);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_TRUE(qm->isDailyNew());
    // The game manager outlives this test body, so it must not go on pointing at the test's HUD.
    gm->gameUIManager = {};
}

// --- The row action -----------------------------------------------------------------------------

TEST_F(QuestTest, AnOpenQuestTakesThePlayerToItsPlaceAndPlaysItsDialogue) {
    auto* hud = engine::GameObject::Create("HUD")->AddComponent<QuestHUD>();
    gm->gameUIManager = hud;
    // Dialogue 7 has a single empty row, enough to be played. Dialogue 8, used below, has no entry
    // at all.
    design().dialogueDatas[7] = {DialogueData{}};
    // The totals of 9 keep the quests open, because the row action would claim a completed one
    // instead of leading the player anywhere.
    design().quest = {Row(1, 1, QT::KILL_ENEMY, 0, 9), Row(2, 2, QT::BATTLE_CLEAR, 0, 9),
                      Row(3, 3, QT::EXPLORE_UNLOCK, 1, 9), Row(4, 4, QT::NONE, 0, 9)};
    design().daily_quest = {Row(1, 1, QT::BATTLE_COMPLETE, 0, 9),
                            Row(2, 2, QT::BUY_SHOP_ITEM, 0, 9)};
    design().quest[1].dialogue = 7;
    design().quest[2].dialogue = 8;  // no rows: no dialogue
    Build();
    // Battles and closes are running totals. Story quests 1 and 2 and daily quest 1 each add one
    // to both, story quest 3 adds only a close, and story quest 4 adds neither.
    struct Case {
        bool daily;
        int id;
        int battles, closes;
    } cases[] = {
        {false, 1, 1, 1}, {false, 2, 2, 2},
        {true, 1, 3, 3},  {false, 3, 3, 4},  // nothing to go to: only the popup closes
        {false, 4, 3, 4},                    // nothing at all
        {true, 2, 3, 5},                     // the shop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.daily ? "daily " : "story ") + std::to_string(c.id));
        qm->DoQuest(Find(c.daily ? qm->GetDailyQuestList() : qm->GetQuestList(), c.id));
        EXPECT_EQ(hud->battles, c.battles);
        EXPECT_EQ(closing->closes, c.closes);
    }
    // Both outcomes are accepted: the shop popup was opened, or a single message was shown in its
    // place.
    bool shop = std::count(popups->opened.begin(), popups->opened.end(), "shop") == 1 ||
                popups->messages.size() == 1;
    EXPECT_TRUE(shop);
    // Exactly one dialogue: quest 2 has rows to play, quest 3 names a dialogue without any.
    EXPECT_EQ(std::count(popups->opened.begin(), popups->opened.end(), "dialogue_bottom"), 1);
    EXPECT_EQ(player().coin, 1000);  // none of them was claimed
    gm->gameUIManager = {};
}

TEST_F(QuestTest, ABuildingQuestShowsTheArrowForThreeSecondsOfGameTime) {
    auto* hud = engine::GameObject::Create("HUD")->AddComponent<QuestHUD>();
    gm->gameUIManager = hud;
    auto* farm = engine::GameObject::Create("building_farm")->AddComponent<BuildingObject>();
    farm->type = Building::Type::FARM;
    // The quest reaches the farm through the building's view, so the object has to be entered
    // there.
    View(Building::Type::FARM).obj = farm;
    design().quest = {Row(1, 1, QT::BUILDING, 2, 5), Row(2, 2, QT::PRODUCE, 1, 500),
                      Row(3, 3, QT::PRODUCE, 2, 500)};
    Build();
    // Resource quests go to the producing building without an arrow.
    qm->DoQuest(Find(qm->GetQuestList(), 2));
    qm->DoQuest(Find(qm->GetQuestList(), 3));
    EXPECT_EQ(std::count(hud->asked.begin(), hud->asked.end(), "arrow"), 0);

    qm->DoQuest(Find(qm->GetQuestList(), 1));
    EXPECT_EQ(std::count(hud->asked.begin(), hud->asked.end(), "arrow"), 1);
    ASSERT_NE(hud->arrow, nullptr);
    // The three seconds are counted as 2.5 before the pause, nothing during it, and 0.7 after it.
    // That makes 3.2 s of game time, although 5.2 s were run in all.
    rt.Run(2.5f);
    EXPECT_TRUE(hud->arrow->gameObject()->activeSelf());
    // Paused game time holds the arrow.
    engine::Time::State().timeScale = 0;
    rt.Run(2.0f);
    EXPECT_TRUE(hud->arrow->gameObject()->activeSelf());
    engine::Time::State().timeScale = 1;
    rt.Run(0.7f);
    EXPECT_FALSE(hud->arrow->gameObject()->activeSelf());
    gm->gameUIManager = {};
}

// --- Titles -------------------------------------------------------------------------------------

TEST_F(QuestTest, TitlesNameTheTargetAndTheCount) {
    const std::string farm = bm->GetName(Building::Type::FARM);  // loads the text table first
    // The placeholders differ by quest kind: a building's level is {0} and its name {1}, while for
    // production the resource is {0} and the amount {1}.
    TextManager::textData["quest_building_text"] = "Upgrade {1} to {0}";
    TextManager::textData["quest_produce_text"] = "Produce {1} {0}";
    TextManager::textData["wood"] = "Wood";
    TextManager::textData["quest_character_levelup"] = "Level up {0} times";
    TextManager::textData["quest_daily_all_clear"] = "Clear all";
    struct Case {
        Quest::ModelData row;
        std::string title;
    } cases[] = {
        {Row(1, 1, QT::BUILDING, 2, 3), "Upgrade " + farm + " to 3"},
        {Row(2, 1, QT::PRODUCE, 2, 12000), "Produce 12,000 Wood"},
        {Row(3, 1, QT::KILL_ENEMY, 0, 1500), "Defeat 1,500 zombies"},
        // A count where the text asks for one, none where it does not.
        {Row(4, 1, QT::CHARACTER_LEVELUP, 0, 2), "Level up 2 times"},
        {Row(5, 1, QT::DAILY_ALL_CLEAR, 1, 4), "Clear all"},
        {Row(6, 1, QT::PRODUCE_RESOURCE_RATE, 0, 4), ""},
    };
    for (const Case& c : cases) {
        // Only the design row is filled in. A title needs neither a progress record nor the books,
        // so Build is not called here.
        Quest::Data q;
        q.modelData = c.row;
        EXPECT_EQ(qm->GetQuestTitle(q), c.title);
    }
    EXPECT_EQ(qm->GetIconSprite(QT::MECHANIC_SELL), nullptr);  // no icons configured
}

}  // namespace
}  // namespace vosk::test
