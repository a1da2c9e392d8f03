/// What the tutorial service asks of the game: storing the category, the categories' set-ups,
/// the free town and the end of the tutorial (GameManager's tutorial part, TutorialSetup).
#pragma once
#include <string>

namespace vosk {

class TutorialGame {
public:
    /// Stores the category to resume in the record and saves.
    virtual void SetTutorial(int category) = 0;
    /// Refreshes the display, marks the record through the tutorial and saves.
    virtual void CompleteTutorial() = 0;
    /// The record of a skipped tutorial: through it, no stock, 1000 coins, the seven buildings.
    virtual void TutorialCompletePlayerData() = 0;
    /// Leaves no half-done set-up behind: the town every ended tutorial leaves.
    virtual void TutorialFreeTown() = 0;
    virtual void TutorialHealReady() = 0;
    virtual void TutorialProduceMechanicReady() = 0;
    virtual void TutorialBattleReady() = 0;
    virtual void TutorialWinBattleReady() = 0;
    virtual void TutorialExploreReady() = 0;
    virtual void TutorialLevelupReady() = 0;
    virtual void TutorialEmployReady() = 0;
    /// A sale package offer by id (the starter offers).
    virtual void PackageOpen(const std::string& id) = 0;
    /// The daily check-in when today's reward is still to be taken.
    virtual void CheckDailyCheck() = 0;

protected:
    ~TutorialGame() = default;
};

}  // namespace vosk
