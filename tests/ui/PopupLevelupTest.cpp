// The level-up popup from its real template: the three lines from the newest bonus entry, and
// the icons that show one after another once the animation has played.
#include <gtest/gtest.h>

#include "foundation/UI2DSpriteAnimation.h"
#include "platform/ui/Text.h"
#include "ui/PopupFixture.h"
#include "ui/PopupLevelup.h"

namespace vosk {
namespace {

using IT = Character::ItemType;

class PopupLevelupTest : public RealPopups {
protected:
    // Opens the popup with fixed stats from before and after, and `newest` as the last bonus
    // entry. The older entry holds 9 for all three kinds, so a popup reading the wrong entry would
    // print (9).
    PopupLevelup& Open(const Character::LevelItem& newest) {
        saved.level = 3;
        saved.levelItems = {{{IT::ATK, 9}, {IT::HP, 9}, {IT::CRI, 9}}, newest};
        Character::Data after;
        after.id = 101;
        after.currentData = &saved;
        after.statData = {27, 130, 8};
        auto* popup = dynamic_cast<PopupLevelup*>(manager->Open("levelup"));
        EXPECT_NE(popup, nullptr);
        popup->SetData({21, 115, 6}, after);
        return *popup;
    }
    static std::vector<bool> Icons(PopupLevelup& p) {
        return {p.atkImage->activeSelf(), p.hpImage->activeSelf(), p.criImage->activeSelf()};
    }
    // A fixture member because Open hands out its address in currentData; it stays valid for the
    // whole test, after Open has returned.
    Character::CurrentData saved;
};

// The number in brackets is the bonus, not the difference: attack goes from 21 to 27, a gain of 6,
// yet shows (4).
TEST_F(PopupLevelupTest, LinesComeFromTheNewestBonusEntry) {
    PopupLevelup& p = Open({{IT::ATK, 4}});
    EXPECT_EQ(p.atkText->text(), "21 -> 27(4)");
    EXPECT_EQ(p.hpText->text(), "115 -> 130(0)") << "a missing kind adds 0";
    EXPECT_EQ(p.criText->text(), "6 -> 8(0)");
}

// Eight frames at twelve a second last about 0.67 s, so the burst is running at 0.3 s and over at
// 0.8 s. The checks at 0.8, 1.3 and 1.8 s then find one, two and three icons.
TEST_F(PopupLevelupTest, IconsFollowTheAnimationOneAfterAnother) {
    PopupLevelup& p = Open({{IT::ATK, 1}, {IT::HP, 2}, {IT::CRI, 3}});
    EXPECT_EQ(Icons(p), (std::vector<bool>{false, false, false}));
    // The burst plays first (eight frames at twelve a second).
    Run(0.3f);
    EXPECT_TRUE(p.levelupAni->isPlaying());
    EXPECT_EQ(Icons(p), (std::vector<bool>{false, false, false}));
    Run(0.5f);
    ASSERT_FALSE(p.levelupAni->isPlaying());
    EXPECT_EQ(Icons(p), (std::vector<bool>{true, false, false}));
    Run(0.5f);
    EXPECT_EQ(Icons(p), (std::vector<bool>{true, true, false}));
    Run(0.5f);
    EXPECT_EQ(Icons(p), (std::vector<bool>{true, true, true}));
}

TEST_F(PopupLevelupTest, ClosingStopsTheSequenceAndTheNextOpeningStartsOver) {
    PopupLevelup& p = Open({{IT::ATK, 1}});
    Run(0.9f);
    ASSERT_EQ(Icons(p), (std::vector<bool>{true, false, false}));
    p.Close();
    // Two seconds would be enough for the two remaining icons if the sequence were still running.
    Run(2.f);
    EXPECT_FALSE(manager->HasPopup());
    EXPECT_EQ(Icons(p), (std::vector<bool>{true, false, false})) << "stopped where it was";

    PopupLevelup& again = Open({{IT::HP, 2}});
    // The pool returns the same instance, so the icon left on by the first run has to be cleared
    // by the new opening.
    EXPECT_EQ(&again, &p);
    EXPECT_EQ(Icons(again), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(again.hpText->text(), "115 -> 130(2)");
}

}  // namespace
}  // namespace vosk
