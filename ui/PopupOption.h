/// The options popup ("option"), opened by the option key in the town outside a battle: sound,
/// language, local notifications, the game-services sign-in, the saved-game chooser, credits,
/// the support mail and the screen tint. A developer panel hides behind five quick taps of a
/// hidden spot, and only in a test-mode run (GameFlags::TESTMODE, off in the player's game).
///
/// Buttons are bound by object name: the language list's entries are named after their
/// `Locale` number, the developer panel's item charges "<item type>_<level>" and its skill
/// charges "<SkillType>"; a name that does not follow its pattern is a template error (logged,
/// the button does nothing).
#pragma once
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "ui/Popup.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace vosk {

class PopupOption : public Popup {
public:
    // --- Settings -------------------------------------------------------------------------------
    /// Shown while the sound is muted.
    engine::Ref<engine::GameObject> muteObj;
    engine::Ref<engine::Text> versionText;
    /// Shown while local notifications are off.
    engine::Ref<engine::GameObject> localPushOffObj;
    /// The language list: a Text per entry, on an object named after its Locale number.
    engine::Ref<engine::GameObject> localeSelectObj;
    engine::Ref<engine::Text> localeText;
    engine::Ref<engine::Text> googleLoginStateText;
    engine::Ref<engine::GameObject> loginButton, logoutButton;
    /// The developer panel; its buttons are bound by name.
    engine::Ref<engine::GameObject> cheatObj;
    engine::Ref<engine::Text> stageText;
    /// The player's buttons.
    engine::Ref<engine::Button> soundButton, localeButton, localeCloseButton, pushButton,
        saveButton, creditsButton, bugReportButton, grayScaleButton, closeButton, cheatButton;
    int cheatCount = 5;
    float cheatCheckTime = 1;

    // --- State ----------------------------------------------------------------------------------
    int currentStage = 0;
    int currentCheatClickCount = 0;
    engine::Coroutine checkCheatCoroutine;

    void Awake() override;
    void Open(engine::Vector3 position) override;
    void UpdatePopup() override;
    void Close() override;

    // --- Player settings --------------------------------------------------------------------
    void ClickSound();
    void ClickLocale();
    void CloseSelectLocale();
    void ClickLocaleKR();
    void ClickLocaleEN();
    /// The entry's object name is its Locale number.
    void ClickLocaleLanguage(engine::Text* localeTextObj);
    void ClickPush();
    void ClickSave();
    void ClickCredits();
    void ClickLogin();
    void ClickLogout();
    void ClickBugReport();
    void ClickGrayScale();
    /// Notifications are on unless "LOCAL_PUSH" holds 0.
    static bool isLocalPush();

    // --- Developer panel --------------------------------------------------------------------
    void ClickCheat();
    void ClickCheatExplore();
    void ClickCheatCharacterUnlock();
    void ClickCheatTestBattle();
    void ClickCheatChargeAllMechanic();
    void ClickCheatATKBuff();
    void ClickCheatHPBuff();
    void ClickStageUp();
    void ClickStageDown();
    void ClickTestDailyReward();
    void ClickCheatBuildingLevelup();
    void ClickCharacterUpgrade();
    void ClickChargeItem(engine::GameObject* gameObject);
    void ClickChargeSkill(engine::GameObject* gameObject);
    void ClickResourceCharge();
    void ClickSaveTest();
    void ClickLoadTest();
    void ClickInitialize();
    void ClickOpenBeginner();
    void ClickOpenLevelup();
    void ClickOpenRepair();
    void ClickExpireBeginner();
    void ClickExpireLevelup();
    void ClickExpireRepair();

private:
    void BindLocaleList();
    void BindCheatPanel();
    void ShowCheatPanel();
    void SetStage(int stage);
    engine::Routine CheckCheat();
    void ChangeLocale(int locale);
};

}  // namespace vosk
