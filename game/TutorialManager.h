/// The scripted tutorial: categories (chapters) of steps that show a dialogue or a cut scene,
/// point at a control the player must tap, or wait for a timer, a finished battle, a finished
/// construction or the explore scene. The script is a setting of the service's object. The
/// service runs the current step, locks the other controls while a step wants one target,
/// prepares the record at the start of some categories (through the game's tutorial part,
/// TutorialGame), keeps the current category in the record so an interrupted tutorial resumes
/// at that chapter, and ends the tutorial, normally or on a confirmed skip. Main thread only.
///
/// Sections: step kinds and script records; running steps; the control lock; completion and
/// skip; settings; state.
#pragma once
#include <string>
#include <vector>

#include "foundation/Singleton.h"
#include "game/DialogueData.h"
#include "game/fwd.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "town/Building.h"
#include "town/Resource.h"

namespace engine {
class Button;
class Camera;
class EventTrigger;
class GameObject;
}  // namespace engine

namespace vosk {

class FieldInteractiveObject;
class FocusObject;
class TutorialGame;

/// What a MESSAGE step lets the player touch.
enum class InteractionType {
    NONE = 0,  // nothing; an arrow points at the target
    ONE = 1,   // the target and an optional second target
    ALL = 2,   // everything
};

class TutorialManager : public Singleton<TutorialManager> {
public:
    // --- Step kinds and script records -----------------------------------------------------------
    enum class Type {
        NONE = 0,
        MESSAGE = 1,
        CUTSCENE = 2,
        DIALOGUE = 3,
        WAIT_BATTLE_FINISH = 4,
        WAIT_TIME = 5,
        WAIT_COMPLETE = 6,
        WAIT_EXPLORE_SCENE = 7,
    };
    using InteractionType = vosk::InteractionType;

    /// One step (scene data; the keys are the field names).
    struct Data {
        Type type = Type::NONE;
        /// CUTSCENE: the strip number as decimal text.
        std::string message;
        /// MESSAGE: scene path of the target (an active object).
        std::string targetPath;
        /// MESSAGE with ONE: an optional second target; empty for none.
        std::string targetpath2;
        InteractionType interaction = InteractionType::NONE;
        /// MESSAGE: the camera the target is seen through; none means the main camera.
        engine::Ref<engine::Camera> targetCamera;
        /// WAIT_TIME: seconds of game time.
        float waitTime = 0;
        /// The step waits for the running wait countdown; skipped when none runs.
        bool waitComplete = false;
        /// The game stands still (time scale 0) during the step.
        bool pause = false;
        /// DIALOGUE: the rows played.
        std::vector<DialogueData> dialogueData;
        /// MESSAGE: a tap on the target ends the focus without advancing the script.
        bool dontNext = false;
    };
    /// One category: its steps.
    struct CategoryData {
        std::vector<Data> datas;
    };

    /// The categories with a fixed set-up.
    static constexpr int kHealCategory = 9;
    static constexpr int kExploreCategory = 13;
    static constexpr int kLevelupCategory = 14;
    static constexpr int kProduceMechanicCategory = 21;
    static constexpr int kEmployCategory = 23;
    static constexpr int kWinBattleCategory = 24;

    void Awake() override;
    /// Binds the skip button to SkipTutorial and hides it until a tutorial starts.
    void Start() override;
    /// While the tutorial runs: the skip button steps aside while a popup's frame covers it.
    void LateUpdate() override;
    void OnDestroy() override;

    // --- Running steps ---------------------------------------------------------------------------
    /// Shows the skip button when offered, raises `isTutorial` and runs step 0 of `category`.
    virtual void StartTutorial(int category);
    /// Runs the current step: stores the category, sets the category up at its step 0, skips a
    /// `waitComplete` step without a countdown, then acts by kind and sets the time scale.
    /// Completes the tutorial past the last category.
    void SetData();
    /// One step on (into the next category past the last step) and runs it.
    virtual void Next();
    /// Jumps past the category's next WAIT_BATTLE_FINISH step from the current one on; one
    /// step on when there is none.
    virtual void NextComplete();
    /// (Re)starts the wait countdown at `seconds` of game time.
    virtual void StartWaitTime(long seconds);
    /// The set-ups of a category's step 0.
    void CheckTutorialReady();

    /// The current category is the won-battle one.
    virtual bool IsWinBattle() const { return isTutorial && currentCategory == kWinBattleCategory; }
    /// The current category is the first of `battleCategory`.
    bool IsBattle() const;
    int GetIndex() const { return currentCategory; }
    void CompleteData() { currentIdx = 0; }
    /// Past the current step when it waits for the battle; otherwise as NextComplete.
    void BattleFinish();

    // --- The control lock ------------------------------------------------------------------------
    /// Switches off every button, field-interactive object and event trigger of the active
    /// objects and remembers them; the `exempt` objects' controls (and, with an exempt list,
    /// buttons named in `testButtons`) are switched on instead.
    virtual void AllDisableInteration(const std::vector<engine::GameObject*>& exempt);
    virtual void AllDisableInteration();
    /// Switches every remembered control on again (destroyed ones skipped) and forgets them.
    void AllEnableInteration();

    // --- Completion and skip ---------------------------------------------------------------------
    /// Ends the tutorial: skip button hidden, lock released, popups closed, the record marked,
    /// the starter offers and the check-in offered, the quests recomputed.
    void CompleteTutorial();
    /// Asks "ask_skip_tutorial"; on yes the record gets the free town and the tutorial ends.
    void SkipTutorial();

    /// The game's side the service works through; GameManager's tutorial part by default.
    TutorialGame* game() const;
    /// Replaces the game's side (tests); null returns to the default.
    void SetGame(TutorialGame* game) { game_ = game; }

    // --- Settings --------------------------------------------------------------------------------
    /// The script.
    std::vector<CategoryData> datas;
    /// The highlighter of MESSAGE steps.
    engine::Ref<FocusObject> focus;
    /// The skip button is offered.
    bool skip = false;
    engine::Ref<engine::GameObject> skipButtonObj;
    /// Categories that start with the fixed battle set-up.
    std::vector<int> battleCategory;
    /// Names of buttons that stay usable during a ONE step.
    std::vector<std::string> testButtons;

    // --- State -----------------------------------------------------------------------------------
    /// A tutorial runs; components of every scene change their behaviour while it does.
    bool isTutorial = false;
    int currentCategory = 0;
    int currentIdx = 0;
    /// The wait countdown, seconds of game time; 0 when none runs.
    float waitTime = 0;
    engine::Coroutine waitTimeCoroutine;
    /// The heal set-up ran in this run of the game.
    bool isHealed = false;
    /// The controls the lock switched off.
    std::vector<engine::Ref<engine::Button>> currentDisableButton;
    std::vector<engine::Ref<FieldInteractiveObject>> currentDisableFI;
    std::vector<engine::Ref<engine::EventTrigger>> currentDisableET;

    /// The step being run; nullptr outside the script.
    const Data* CurrentStep() const;

private:
    engine::Routine WaitTime(float seconds);
    engine::Routine WaitTimeCountdown();
    void Lock(const std::vector<engine::GameObject*>* exempt);
    /// An open popup's frame lies over the skip button.
    bool SkipCovered() const;

    TutorialGame* game_ = nullptr;
};

}  // namespace vosk
