/// The game manager's part for the tutorial: the category it keeps in the record, the set-ups
/// the tutorial runs at the start of some categories, the end of the tutorial and the free town
/// every ended tutorial leaves (finished or skipped). Main thread only.
///
/// The free town: the seven buildings stand (missing ones built at level 1), every owned survivor
/// is at full health with nobody in a hospital bed or the queue, the survivor the hire set-up let
/// go (once the record has reached that category) is hired again, and no test mechanic of the
/// battle set-up (nor its deck cell) is left.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game/TutorialGame.h"
#include "units/Character.h"

namespace vosk {

class BattleProgress;
class Promotions;
class RecordKeeper;
class SceneView;
class StockView;
class Survivors;
class Wallet;

class TutorialSetup : public TutorialGame {
public:
    struct Views {
        std::function<SceneView*()> scene;
        std::function<StockView*()> stock;
        /// The display is flying resources into the bar.
        std::function<bool()> chargingResource;
    };
    TutorialSetup(RecordKeeper& records, Wallet& wallet, BattleProgress& battle,
                  Survivors& survivors, Promotions& promotions, Views views);

    void SetTutorial(int category) override;
    void CompleteTutorial() override;
    void TutorialCompletePlayerData() override;
    void TutorialFreeTown() override;
    void TutorialHealReady() override;
    void TutorialProduceMechanicReady() override;
    void TutorialBattleReady() override;
    void TutorialWinBattleReady() override;
    void TutorialExploreReady() override;
    void TutorialLevelupReady() override;
    void TutorialEmployReady() override;
    void PackageOpen(const std::string& id) override;
    void CheckDailyCheck() override;

    /// Appends an owned mechanic (`mechanicId`, model `modelId`, full hp, on `key`) and its deck
    /// entry.
    void TutorialTestDeploy(int mechanicId, int modelId, const std::string& key);
    /// The deck cell, when held, becomes empty.
    void TutorialTestDeployClear(const std::string& key);
    /// The survivor record of `id`; nullptr when there is none. (`time` is not used.)
    Character::CurrentData* TutorialHealing(int id, int time);

    /// The test mechanics of the battle set-up: id, model id, cell.
    struct TestMechanic {
        int id;
        int modelId;
        const char* cell;
    };
    static const std::vector<TestMechanic>& TestMechanics();
    /// The survivor the hire set-up lets go.
    static constexpr int kEmploySurvivor = 105;
    /// The survivor the level-up set-up starts over.
    static constexpr int kLevelupSurvivor = 101;

private:
    RecordKeeper& records_;
    Wallet& wallet_;
    BattleProgress& battle_;
    Survivors& survivors_;
    Promotions& promotions_;
    Views views_;
};

}  // namespace vosk
