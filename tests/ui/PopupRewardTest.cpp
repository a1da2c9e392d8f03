// The reward popup and its rows from their real templates: what each kind of reward draws, rows
// reused after another kind, the resource sub-rules and the close action's one run at the close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/PopupFixture.h"
#include "ui/PopupReward.h"
#include "ui/RewardItemList.h"

namespace vosk {
namespace {

using T = RewardItem::Type;
using RT = Resource::Type;

// Builds one reward entry. What `level` means depends on the kind: for a survivor's item or a
// booster it selects the picture, as in `atk_2`, and for a building booster it is a time in
// seconds.
RewardItem::Data Reward(T type, int id, int level, int amount) {
    RewardItem::Data d;
    d.type = type;
    d.id = id;
    d.level = level;
    d.amount = amount;
    return d;
}

// Opens the reward popup and reads back what its rows draw. The readers are kept apart because a
// picture, its animation and the box can be switched independently of each other.
class PopupRewardTest : public RealPopups {
protected:
    PopupReward& Open(std::vector<RewardItem::Data> rewards,
                      const std::string& message = "Well done") {
        auto* popup = dynamic_cast<PopupReward*>(manager->Open("reward"));
        EXPECT_NE(popup, nullptr);
        popup->SetData({message, std::move(rewards)});
        return *popup;
    }
    // The list keeps surplus rows as inactive objects, so its length says nothing about what is
    // visible. Only active rows are returned, in list order. Rows are reused by a later `SetData`,
    // so tests may hold on to these pointers across it.
    static std::vector<RewardItemListItem*> ShownRows(PopupReward& p) {
        std::vector<RewardItemListItem*> rows;
        for (auto& item : p.rewardList->listItems)
            if (item && item->gameObject()->activeSelf())
                rows.push_back(dynamic_cast<RewardItemListItem*>(item.get()));
        return rows;
    }
    // Returns the sprite's path, or an empty string when the image is missing, disabled or without
    // a sprite, since in all three cases nothing is drawn.
    static std::string Picture(RewardItemListItem& row) {
        const engine::Image* img = row.rewardImage.get();
        return img && img->enabled() && img->sprite() ? img->sprite()->path() : "";
    }
    // Still pictures are drawn on the animation's object too, so it can be active without playing.
    // `Playing` is what tells an animated kind from a still one.
    static bool AniShown(RewardItemListItem& row) {
        return row.rewardAni->gameObject()->activeSelf();
    }
    static bool Playing(RewardItemListItem& row) { return row.rewardAni->isPlaying(); }
    static bool BoxShown(RewardItemListItem& row) { return row.boxObj->activeSelf(); }
    static float Scale(RewardItemListItem& row) {
        return row.rewardImage->transform().localScale().x;
    }
};

TEST_F(PopupRewardTest, EachKindDrawsItsPictureAmountAndBox) {
    struct Case {
        RewardItem::Data data;
        std::string picture;  // path prefix of the picture shown
        bool playing;
        bool box;
        std::string amount;
    };
    const std::string res = "Graphics/TownResource/";
    // Amounts are written differently by kind: coins and skills plainly, resources with an X,
    // times as text. A booster of 3600 seconds reads 60:00. A building booster of 300 seconds,
    // five of them, reads as 300 / 60 = 5 minutes followed by x5.
    const std::vector<Case> cases = {
        {Reward(T::COIN, 0, 0, 12500), res + "COIN_00", true, false, "12,500"},
        {Reward(T::CHARACTER_ITEM, 1 /*ATK*/, 2, 3), "Graphics/CharacterItem/atk_2", false, false,
         "X3"},
        {Reward(T::SKILL, 1, 0, 4), "Graphics/skill/", false, false, "4"},
        {Reward(T::RESOURCE, static_cast<int>(RT::WOOD), 0, 1500), res + "WOOD", false, false,
         "X1,500"},
        {Reward(T::RESOURCE, static_cast<int>(RT::REPAIR_KIT), 0, 2), res + "REPAIR_KIT_00", true,
         false, "X2"},
        {Reward(T::RESOURCE, static_cast<int>(RT::BOOSTER), 2, 3600), res + "BOOSTER_2", false,
         false, "60:00"},
        {Reward(T::RESOURCE, static_cast<int>(RT::WORKER_EXTEND), 0, 2), res + "WORKER_EXTEND_00",
         true, false, TextManager::Get("worker_extend") + "x2"},
        {Reward(T::BUILDING_BOOSTER, 0, 300, 5), res + "BUILDING_BOOSTER", false, false,
         TextFormat::Format(TextManager::Get("minute"), {5}) + "x5"},
        {Reward(T::PACKAGE_RESOURCE, 0, 0, 1200), res + "PACKAGE_RESOURCE", false, false, "X1,200"},
        {Reward(T::PACKAGE_REPAIR, 0, 0, 1), res + "PACKAGE_REPAIR", false, false, "X1"},
    };
    std::vector<RewardItem::Data> all;
    for (const Case& c : cases) all.push_back(c.data);
    PopupReward& p = Open(all, "Day 3 reward");
    EXPECT_EQ(p.messageText->text(), "Day 3 reward");
    auto rows = ShownRows(p);
    // All the kinds are shown in one popup, so row i belongs to case i. The sizes have to agree
    // before the loop may index both.
    ASSERT_EQ(rows.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        RewardItemListItem& row = *rows[i];
        // `rfind` with position 0 can match only at the start, which makes this a prefix test. The
        // rest of the path is left open, for instance the exact skill picture.
        EXPECT_EQ(Picture(row).rfind(cases[i].picture, 0), 0u) << Picture(row);
        EXPECT_TRUE(AniShown(row));
        EXPECT_EQ(Playing(row), cases[i].playing);
        EXPECT_EQ(BoxShown(row), cases[i].box);
        EXPECT_EQ(row.amountText->text(), cases[i].amount);
    }
}

TEST_F(PopupRewardTest, ARowReusedAfterABoxShowsItsPictureAgain) {
    PopupReward& p = Open({Reward(T::BOX, 0, 0, 3), Reward(T::COIN, 0, 0, 5)});
    auto rows = ShownRows(p);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(AniShown(*rows[0]));
    EXPECT_TRUE(BoxShown(*rows[0]));
    EXPECT_EQ(rows[0]->amountText->text(), "3");

    // The same rows, the kinds swapped: the box row now shows coins and the coin row the box.
    p.SetData({"again", {Reward(T::SKILL, 2, 0, 1), Reward(T::BOX, 0, 0, 1234)}});
    // Row 0 drew a box before, which had switched its picture off. Drawing a skill must switch the
    // picture on again and the box off. Row 1 goes the opposite way.
    EXPECT_TRUE(AniShown(*rows[0]));
    EXPECT_FALSE(BoxShown(*rows[0]));
    EXPECT_FALSE(Picture(*rows[0]).empty());
    EXPECT_FALSE(AniShown(*rows[1]));
    EXPECT_TRUE(BoxShown(*rows[1]));
    EXPECT_EQ(rows[1]->amountText->text(), "1,234");
}

TEST_F(PopupRewardTest, AShorterListSwitchesTheSurplusRowsOffAndAnEmptyOneShowsOnlyTheMessage) {
    PopupReward& p =
        Open({Reward(T::COIN, 0, 0, 1), Reward(T::COIN, 0, 0, 2), Reward(T::BOX, 0, 0, 1)});
    // The popup goes from three rows to one and then to none. Rows created for the longer list
    // must be switched off each time, or old rewards would still be on show.
    EXPECT_EQ(ShownRows(p).size(), 3u);
    p.SetData({"one", {Reward(T::COIN, 0, 0, 9)}});
    EXPECT_EQ(ShownRows(p).size(), 1u);
    p.SetData({"nothing", {}});
    EXPECT_TRUE(ShownRows(p).empty());
    EXPECT_EQ(p.messageText->text(), "nothing");
}

TEST_F(PopupRewardTest, ResourceScaleAndFrameComeFromTheLastMatchingEntry) {
    PopupReward& p = Open({Reward(T::RESOURCE, static_cast<int>(RT::FOOD), 0, 10)});
    RewardItemListItem& row = *ShownRows(p).at(0);
    EXPECT_FLOAT_EQ(Scale(row), 1.f) << "no entry: scale 1";

    const engine::SpritePtr before = row.frameImage->sprite();
    const engine::SpritePtr gold = engine::Sprite::Load("Graphics/UI/gauge_fill");
    // Food is listed twice, at 0.5 and 0.75, with wood in between, so the result shows that the
    // table is searched to its end and the last match wins. Frames have an entry for wood alone.
    row.resourceSizes = {{RT::FOOD, 0.5f}, {RT::WOOD, 2.f}, {RT::FOOD, 0.75f}};
    row.resourceFrameSprites = {{RT::WOOD, gold}};
    row.SetData(Reward(T::RESOURCE, static_cast<int>(RT::FOOD), 0, 10));
    EXPECT_FLOAT_EQ(Scale(row), 0.75f) << "the later of two matching entries";
    EXPECT_EQ(row.frameImage->sprite(), before) << "no frame entry for food: the frame stays";

    // Wood matches in both tables, so this reused row now takes scale 2 and the new frame.
    row.SetData(Reward(T::RESOURCE, static_cast<int>(RT::WOOD), 0, 10));
    EXPECT_FLOAT_EQ(Scale(row), 2.f);
    EXPECT_EQ(row.frameImage->sprite(), gold);
    // The row still has scale 2 from the wood. Getting 1 now shows that a missing entry resets the
    // scale, whereas a missing frame entry leaves the frame as it was.
    row.resourceSizes.clear();
    row.SetData(Reward(T::RESOURCE, static_cast<int>(RT::IRON), 0, 10));
    EXPECT_FLOAT_EQ(Scale(row), 1.f) << "an empty table draws at scale 1";
}

TEST_F(PopupRewardTest, AnAnimatedRowFollowedByAStillOneStopsPaintingOverIt) {
    PopupReward& p = Open({Reward(T::COIN, 0, 0, 1)});
    RewardItemListItem& row = *ShownRows(p).at(0);
    // Lets the coin animation advance before the row is reused. The second run gives an animation
    // that had not been stopped time to paint a coin frame over the iron.
    Run(0.5f);
    p.SetData({"", {Reward(T::RESOURCE, static_cast<int>(RT::IRON), 0, 4)}});
    Run(0.5f);
    EXPECT_EQ(Picture(row), "Graphics/TownResource/IRON") << "no coin frame painted over it";
}

TEST_F(PopupRewardTest, TheCloseActionRunsOnceAtTheCloseStartWhileThePopupIsOnTop) {
    int runs = 0;
    Popup* topAtRun = nullptr;
    auto* popup = dynamic_cast<PopupReward*>(manager->Open("reward"));
    ASSERT_NE(popup, nullptr);
    // The order of calls matters: `SetData` clears the close action, so an action has to be set
    // after the data. This one is set before it and must not run.
    popup->SetCompleteAction([&] { ++runs; });
    popup->SetData({"set before", {}});  // discards the action set before it
    popup->Close();
    Run(1.f);
    EXPECT_EQ(runs, 0);

    popup = dynamic_cast<PopupReward*>(manager->Open("reward"));
    popup->SetData({"set after", {}});
    popup->SetCompleteAction([&] {
        ++runs;
        topAtRun = manager->GetCurrentPopup();
    });
    popup->Close();
    // No frames have run since `Close`, so the action is called within it, while the popup is
    // still the manager's current one.
    EXPECT_EQ(runs, 1) << "at the start of the closing animation";
    EXPECT_EQ(topAtRun, popup);
    // The popup is still closing at this point. The action must already be used up, or this second
    // call would run it again.
    popup->Close();  // a second close during the animation
    Run(1.f);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(manager->HasPopup());
}

TEST_F(PopupRewardTest, ClosingEveryPopupAtOnceRunsNoCloseAction) {
    int runs = 0;
    auto* popup = dynamic_cast<PopupReward*>(manager->Open("reward"));
    ASSERT_NE(popup, nullptr);
    popup->SetData({"", {}});
    popup->SetCompleteAction([&] { ++runs; });
    // `CloseAll` bypasses the single popup's close path, so an action that grants or opens
    // something must not depend on it.
    manager->CloseAll();
    Run(0.5f);
    EXPECT_EQ(runs, 0);
}

// Template names are case-sensitive keys. "reward" and "Reward" give two separate objects of the
// same class, so both can be open at once with their own rows.
TEST_F(PopupRewardTest, TheScavengerTemplateNameIsItsOwnPoolEntryOfTheSamePopup) {
    auto* lower = dynamic_cast<PopupReward*>(manager->Open("reward"));
    auto* upper = dynamic_cast<PopupReward*>(manager->Open("Reward"));
    ASSERT_NE(lower, nullptr);
    ASSERT_NE(upper, nullptr);
    EXPECT_NE(lower, upper);
    upper->SetData({"scavenged", {Reward(T::COIN, 0, 0, 7)}});
    EXPECT_EQ(ShownRows(*upper).size(), 1u);
}

}  // namespace
}  // namespace vosk
