/*
 * Runs the options popup: Awake attaches the handlers once, Open resets the sub-panels and
 * UpdatePopup redraws the labels and on/off marks from the stored settings and the services.
 * Setting clicks write to preferences or call a manager, then refresh what they changed. The
 * developer panel is reached through ClickCheat, which counts taps while the CheckCheat coroutine
 * times them; its buttons act on GameManager. Language entries and charge buttons carry their
 * argument in the object name, so ParseInt decides both what gets bound and what a click means.
 */
#include "ui/PopupOption.h"

#include <charconv>

#include "foundation/DataHandler.h"
#include "foundation/FoundationPrefsKey.h"
#include "foundation/SoundManager.h"
#include "foundation/TextManager.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/PrefsKey.h"
#include "game/SkillType.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/device/Application.h"
#include "platform/device/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/GPManager.h"
#include "town/BuildingManager.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"

namespace vosk {

namespace {

GameManager* Manager() {
    return GameManager::Instance();
}

// Accepts a string only if the whole of it is one decimal integer: "12" gives 12 and "-1" gives
// -1, while "12a", "+3", an empty string and a number too large for int give nullopt. Callers use
// that to tell numbered objects from other ones.
std::optional<int> ParseInt(std::string_view s) {
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// A button reference left empty is skipped, so a layout may leave out some of the buttons.
void BindButton(engine::Button* button, std::function<void()> action) {
    if (button) button->onClick.AddListener(std::move(action));
}

// Spells out the type for the confirmation in ClickChargeItem; NONE and values outside the enum
// both fall through to "NONE".
const char* ItemTypeName(Character::ItemType type) {
    switch (type) {
        case Character::ItemType::ATK:
            return "ATK";
        case Character::ItemType::HP:
            return "HP";
        case Character::ItemType::CRI:
            return "CRI";
        case Character::ItemType::NONE:
            break;
    }
    return "NONE";
}

// Does for ClickChargeSkill what ItemTypeName does for items, with the same fallback.
const char* SkillTypeName(SkillType type) {
    switch (type) {
        case SkillType::AIR_DROP:
            return "AIR_DROP";
        case SkillType::PIG:
            return "PIG";
        case SkillType::GROUND_FLAME:
            return "GROUND_FLAME";
        case SkillType::NONE:
            break;
    }
    return "NONE";
}

// ClickSaveTest writes under this key and ClickLoadTest reads it, so both have to keep using the
// same one.
constexpr const char* kTestSave = "player1";

}  // namespace

void PopupOption::Awake() {
    BindButton(soundButton.get(), [this] { ClickSound(); });
    BindButton(localeButton.get(), [this] { ClickLocale(); });
    BindButton(localeCloseButton.get(), [this] { CloseSelectLocale(); });
    BindButton(pushButton.get(), [this] { ClickPush(); });
    BindButton(saveButton.get(), [this] { ClickSave(); });
    BindButton(creditsButton.get(), [this] { ClickCredits(); });
    BindButton(bugReportButton.get(), [this] { ClickBugReport(); });
    BindButton(grayScaleButton.get(), [this] { ClickGrayScale(); });
    BindButton(closeButton.get(), [this] { Close(); });
    BindButton(cheatButton.get(), [this] { ClickCheat(); });
    // Login and logout are held as whole objects because UpdatePopup shows one and hides the
    // other; the Button is therefore looked up on the object here.
    if (engine::GameObject* b = loginButton.get())
        BindButton(b->GetComponent<engine::Button>(), [this] { ClickLogin(); });
    if (engine::GameObject* b = logoutButton.get())
        BindButton(b->GetComponent<engine::Button>(), [this] { ClickLogout(); });
    BindLocaleList();
    BindCheatPanel();
}

// Gives each numbered language entry its own click handler. It runs once from Awake, so entries
// added to the list later would get no handler.
void PopupOption::BindLocaleList() {
    engine::GameObject* list = localeSelectObj.get();
    if (!list) return;
    std::vector<engine::Text*> entries;
    // The true argument includes inactive objects, which matters because the list and single
    // entries can be hidden.
    list->GetComponentsInChildren<engine::Text>(entries, true);
    for (engine::Text* entry : entries) {
        engine::GameObject* go = entry->gameObject();
        if (!ParseInt(go->name())) continue;  // labels of the list itself
        // The handler holds a Ref instead of the raw pointer, so a click after the entry has been
        // destroyed finds an empty reference and does nothing.
        engine::Ref<engine::Text> ref(entry);
        if (auto* b = go->GetComponent<engine::Button>())
            b->onClick.AddListener([this, ref] {
                if (ref) ClickLocaleLanguage(ref.get());
            });
    }
}

// Binds the developer buttons by name in two ways: children of "ChargeItem" and "ChargeSkill" pass
// their own object to a shared handler, and the others are looked up in the name table. A button
// that fits neither stays unbound, so renaming an object in the layout means changing the table as
// well.
void PopupOption::BindCheatPanel() {
    engine::GameObject* panel = cheatObj.get();
    if (!panel) return;
    // Maps an object name to the member function that its button runs. The match is exact,
    // including upper and lower case.
    const std::pair<const char*, void (PopupOption::*)()> actions[] = {
        {"Explore", &PopupOption::ClickCheatExplore},
        {"CharacterUnlock", &PopupOption::ClickCheatCharacterUnlock},
        {"TestBattle", &PopupOption::ClickCheatTestBattle},
        {"ChargeAllMechanic", &PopupOption::ClickCheatChargeAllMechanic},
        {"ATKBuff", &PopupOption::ClickCheatATKBuff},
        {"HPBuff", &PopupOption::ClickCheatHPBuff},
        {"StageUp", &PopupOption::ClickStageUp},
        {"StageDown", &PopupOption::ClickStageDown},
        {"DailyReward", &PopupOption::ClickTestDailyReward},
        {"BuildingLevelup", &PopupOption::ClickCheatBuildingLevelup},
        {"CharacterUpgrade", &PopupOption::ClickCharacterUpgrade},
        {"ResourceCharge", &PopupOption::ClickResourceCharge},
        {"SaveTest", &PopupOption::ClickSaveTest},
        {"LoadTest", &PopupOption::ClickLoadTest},
        {"Initialize", &PopupOption::ClickInitialize},
        {"OpenBeginner", &PopupOption::ClickOpenBeginner},
        {"OpenLevelup", &PopupOption::ClickOpenLevelup},
        {"OpenRepair", &PopupOption::ClickOpenRepair},
        {"ExpireBeginner", &PopupOption::ClickExpireBeginner},
        {"ExpireLevelup", &PopupOption::ClickExpireLevelup},
        {"ExpireRepair", &PopupOption::ClickExpireRepair},
    };
    std::vector<engine::Button*> buttons;
    panel->GetComponentsInChildren<engine::Button>(buttons, true);
    for (engine::Button* b : buttons) {
        engine::GameObject* go = b->gameObject();
        engine::Transform* up = go->transform().parent();
        engine::GameObject* parent = up ? up->gameObject() : nullptr;
        // Charge buttons are recognised by their parent's name, since their own names only hold
        // numbers. A button without a parent gets an empty group and goes on to the table.
        std::string group = parent ? parent->name() : "";
        engine::Ref<engine::GameObject> ref(go);
        if (group == "ChargeItem") {
            b->onClick.AddListener([this, ref] {
                if (ref) ClickChargeItem(ref.get());
            });
            continue;
        }
        if (group == "ChargeSkill") {
            b->onClick.AddListener([this, ref] {
                if (ref) ClickChargeSkill(ref.get());
            });
            continue;
        }
        for (const auto& [name, action] : actions)
            if (go->name() == name) {
                // The init-capture copies the member pointer into the lambda: the table is local
                // to this function and is gone by the time of a click. The loop ends at the first
                // match, so a button gets one action.
                b->onClick.AddListener([this, action = action] { (this->*action)(); });
                break;
            }
    }
}

// Puts the popup into its starting state on each opening: developer panel and language list
// hidden, then the labels refreshed. Whatever was left open last time does not come back.
void PopupOption::Open(engine::Vector3 position) {
    Popup::Open(position);
    if (engine::Text* t = versionText.get())
        t->SetText("Version " + engine::Application::version());
    if (engine::GameObject* panel = cheatObj.get()) panel->SetActive(false);
    if (engine::GameObject* list = localeSelectObj.get()) {
        list->SetActive(false);
        // Only languages the text table has are offered.
        std::vector<engine::Text*> entries;
        // The list was hidden just above, so this search has to include inactive children as well.
        list->GetComponentsInChildren<engine::Text>(entries, true);
        for (engine::Text* entry : entries)
            if (std::optional<int> n = ParseInt(entry->gameObject()->name()))
                entry->gameObject()->SetActive(TextManager::IsAvailable(static_cast<Locale>(*n)));
    }
    UpdatePopup();
}

// Redraws everything that depends on stored or outside state. It changes no setting, so it can be
// called again after any change, as ClickPush does.
void PopupOption::UpdatePopup() {
    if (engine::GameObject* mute = muteObj.get())
        mute->SetActive(SoundManager::Instance()->GetMuteBGM());
    if (engine::GameObject* off = localPushOffObj.get()) off->SetActive(!isLocalPush());
    // Read once so that the description and the two buttons agree: signed in shows logout and its
    // text, signed out shows login and its text.
    bool signedIn = GPManager::Instance()->IsLoginGMS();
    if (engine::Text* t = googleLoginStateText.get())
        t->SetText(
            TextManager::Get(signedIn ? "google_logout_description" : "google_login_description"));
    if (engine::GameObject* b = logoutButton.get()) b->SetActive(signedIn);
    if (engine::GameObject* b = loginButton.get()) b->SetActive(!signedIn);
    // With no stored language the lookup uses 0, so the entry named "0" supplies the label, if
    // there is one.
    int stored = engine::Prefs::GetInt(FoundationPrefsKey::LOCALE, 0);
    std::vector<engine::Text*> entries;
    if (engine::GameObject* list = localeSelectObj.get())
        list->GetComponentsInChildren<engine::Text>(entries, true);
    // The optional from ParseInt compares unequal to any int when it is empty, so labels without a
    // number are passed over. If no entry carries the stored number, localeText keeps its previous
    // text.
    for (engine::Text* entry : entries)
        if (ParseInt(entry->gameObject()->name()) == stored) {
            if (engine::Text* shown = localeText.get()) shown->SetText(entry->text());
            break;
        }
}

// Adds one step to the base closing: the pause flag on the HUD panels is set again. The guard
// makes this happen once per closing, and the HasInstance check comes first so that Manager() is
// only used while a GameManager exists.
void PopupOption::Close() {
    if (isClosing()) return;
    Popup::Close();
    if (GameManager::HasInstance())
        if (GameUIManager* hud = Manager()->gameUIManager.get()) hud->panels().isPauseReady = true;
}

// --- Player settings ---------------------------------------------------------------------------

void PopupOption::ClickSound() {
    SoundManager* sound = SoundManager::Instance();
    // Flips the current state; the icon is then set from what SoundManager reports back, not from
    // the value that was requested.
    sound->MuteBGM(!sound->GetMuteBGM());
    if (engine::GameObject* mute = muteObj.get()) mute->SetActive(sound->GetMuteBGM());
}

void PopupOption::ClickLocale() {
    if (engine::GameObject* list = localeSelectObj.get()) list->SetActive(true);
}

void PopupOption::CloseSelectLocale() {
    if (engine::GameObject* list = localeSelectObj.get()) list->SetActive(false);
}

// Common path for the language handlers: stores the number under the key that UpdatePopup reads,
// switches the text table and hides the list.
void PopupOption::ChangeLocale(int locale) {
    engine::Prefs::SetInt(FoundationPrefsKey::LOCALE, locale);
    TextManager::Instance()->ChangeLocale(static_cast<Locale>(locale));
    CloseSelectLocale();
}

void PopupOption::ClickLocaleKR() {
    ChangeLocale(static_cast<int>(Locale::KOR));
}

void PopupOption::ClickLocaleEN() {
    ChangeLocale(static_cast<int>(Locale::EN));
}

// Besides ChangeLocale, copies the entry's own text into localeText, so the label matches the
// choice without a full UpdatePopup, and refreshes the town buildings if their manager exists.
void PopupOption::ClickLocaleLanguage(engine::Text* localeTextObj) {
    if (!localeTextObj) return;
    std::optional<int> locale = ParseInt(localeTextObj->gameObject()->name());
    // Entries bound by BindLocaleList had a numeric name at that time, so this catches direct
    // calls with another object or a later rename.
    if (!locale) {
        engine::Debug::LogError("PopupOption: the language entry \"" +
                                localeTextObj->gameObject()->name() + "\" is not a locale number");
        return;
    }
    ChangeLocale(*locale);
    if (engine::Text* shown = localeText.get()) shown->SetText(localeTextObj->text());
    if (BuildingManager::HasInstance()) BuildingManager::Instance()->UpdateBuildings();
}

bool PopupOption::isLocalPush() {
    return !engine::Prefs::HasKey(PrefsKey::LOCAL_PUSH) ||
           engine::Prefs::GetInt(PrefsKey::LOCAL_PUSH) != 0;
}

// Writes the opposite of the effective state. On the first click with no key stored, notifications
// count as on, so 0 is written and the off mark appears.
void PopupOption::ClickPush() {
    engine::Prefs::SetInt(PrefsKey::LOCAL_PUSH, isLocalPush() ? 0 : 1);
    UpdatePopup();
}

// Starts closing this popup first, then asks for the saved-game chooser.
void PopupOption::ClickSave() {
    Close();
    GPManager::Instance()->ShowSaveGame();
}

void PopupOption::ClickCredits() {
    PopupManager::Instance()->Open("credits");
}

void PopupOption::ClickLogin() {
    GPManager::Instance()->SignInNoSilent(true);
}

void PopupOption::ClickLogout() {
    GPManager::Instance()->SignOutFlow();
}

void PopupOption::ClickBugReport() {
    Manager()->SendingBugReport();
}

void PopupOption::ClickGrayScale() {
    Manager()->NextScreenColor();
}

// --- Developer panel ---------------------------------------------------------------------------

void PopupOption::ClickCheat() {
    // Outside test mode taps are not even counted, so the panel cannot be reached through this
    // button.
    if (!Manager()->TESTMODE) return;
    // Counted before the coroutine starts, so the first tap is already included when CheckCheat
    // looks at the total.
    currentCheatClickCount += 1;
    engine::Runtime* rt = engine::Runtime::Current();
    // A stored handle alone does not prove that the routine still runs, as it may have been
    // stopped from elsewhere. Asking the runtime lets a new tap start a fresh timer, while taps
    // during a running one only raise the count.
    bool watching = checkCheatCoroutine && rt && rt->routines().IsRunning(checkCheatCoroutine);
    if (!watching && isActiveAndEnabled()) checkCheatCoroutine = StartCoroutine(CheckCheat());
}

// Times one series of taps, beginning with the first. With the defaults of 5 taps and 1 second, a
// fifth tap after 0.6 seconds ends the loop and opens the panel; with four taps in the full second
// the loop runs out, nothing opens and the count goes back to 0.
engine::Routine PopupOption::CheckCheat() {
    float time = 0;
    while (time < cheatCheckTime && currentCheatClickCount < cheatCount) {
        co_await engine::WaitForEndOfFrame{};
        time += engine::Time::deltaTime();
    }
    // The loop can end through time or through the count, so the count is tested again to tell
    // which.
    if (currentCheatClickCount >= cheatCount) ShowCheatPanel();
    // Clearing handle and count together makes the next tap the start of a new series.
    checkCheatCoroutine = {};
    currentCheatClickCount = 0;
}

// Loads the current wave each time the panel appears, so that ClickStageUp and ClickStageDown step
// from the game's value and not from one left from earlier.
void PopupOption::ShowCheatPanel() {
    if (engine::GameObject* panel = cheatObj.get()) panel->SetActive(true);
    SetStage(Manager()->GetCurrentWave());
}

// Keeps the field and its label in step. It does not touch the game; the callers pass the new
// stage on with SetCurrentWave.
void PopupOption::SetStage(int stage) {
    currentStage = stage;
    if (engine::Text* t = stageText.get()) t->SetText(std::to_string(currentStage));
}

void PopupOption::ClickCheatExplore() {
    Manager()->ToggleCheat(Cheat::Type::EXPLORE);
}
void PopupOption::ClickCheatCharacterUnlock() {
    Manager()->ToggleCheat(Cheat::Type::CHARACTER_ALL_UNLOCK);
}
void PopupOption::ClickCheatTestBattle() {
    Manager()->ToggleCheat(Cheat::Type::TEST_BATTLE);
}
void PopupOption::ClickCheatChargeAllMechanic() {
    Manager()->ToggleCheat(Cheat::Type::ALL_MECHANIC_CHARGE);
}
void PopupOption::ClickCheatATKBuff() {
    Manager()->ToggleCheat(Cheat::Type::ATK_BUFF);
}
void PopupOption::ClickCheatHPBuff() {
    Manager()->ToggleCheat(Cheat::Type::HP_BUFF);
}

void PopupOption::ClickStageUp() {
    SetStage(currentStage + 1);
    Manager()->SetCurrentWave(currentStage);
}

void PopupOption::ClickStageDown() {
    // Stage 1 is the lower limit: from 3 a click gives 2, from 1 it stays at 1 and the same wave
    // is set again.
    SetStage(std::max(1, currentStage - 1));
    Manager()->SetCurrentWave(currentStage);
}

void PopupOption::ClickTestDailyReward() {
    Manager()->TestRewardDay();
}
void PopupOption::ClickCheatBuildingLevelup() {
    Manager()->CheatBuildingLevelup();
}
void PopupOption::ClickCharacterUpgrade() {
    Manager()->TestCharacterUpgrade();
}

// Splits the object name at its first underscore: "2_15" gives type 2 and level 15. Without an
// underscore both parts are empty, and "2_1_5" fails because "1_5" is not a whole number. Any such
// name is logged and charges nothing.
void PopupOption::ClickChargeItem(engine::GameObject* gameObject) {
    if (!gameObject) return;
    const std::string& name = gameObject->name();
    size_t cut = name.find('_');
    std::optional<int> type =
        cut == std::string::npos ? std::nullopt : ParseInt(name.substr(0, cut));
    std::optional<int> level =
        cut == std::string::npos ? std::nullopt : ParseInt(std::string_view(name).substr(cut + 1));
    // The range is tested before the cast below, so only types 1 to 3 reach ChargeCharacterItem.
    if (!type || !level || *type < 1 || *type > 3) {
        engine::Debug::LogError("PopupOption: the item charge \"" + name +
                                "\" is not named <item type>_<level>");
        return;
    }
    auto itemType = static_cast<Character::ItemType>(*type);
    Manager()->ChargeCharacterItem(itemType, *level, 1);
    PopupManager::Instance()->SimpleMessage(std::string("Charge ") + ItemTypeName(itemType) + "_" +
                                            std::to_string(*level));
}

// Here the whole name is the number, so "2" charges one of skill type 2, while "2_1" or "4" is
// logged and ignored.
void PopupOption::ClickChargeSkill(engine::GameObject* gameObject) {
    if (!gameObject) return;
    std::optional<int> type = ParseInt(gameObject->name());
    if (!type || *type < 1 || *type > 3) {
        engine::Debug::LogError("PopupOption: the skill charge \"" + gameObject->name() +
                                "\" is not named after a skill number");
        return;
    }
    auto skill = static_cast<SkillType>(*type);
    Manager()->ChargeSkill(skill, 1);
    PopupManager::Instance()->SimpleMessage(std::string("Charge ") + SkillTypeName(skill));
}

void PopupOption::ClickResourceCharge() {
    GameManager* gm = Manager();
    gm->ChargeResource(Resource::Type::WOOD, 10000);
    gm->ChargeResource(Resource::Type::IRON, 10000);
    gm->ChargeResource(Resource::Type::FOOD, 10000);
}

void PopupOption::ClickSaveTest() {
    // Without player data nothing is written, and an earlier test save stays as it was.
    if (PlayerData* player = Manager()->GetPlayerData()) DataHandler::saveData(*player, kTestSave);
}

void PopupOption::ClickLoadTest() {
    auto loaded = DataHandler::loadData<PlayerData>(kTestSave);
    // If nothing could be loaded, the running game keeps its present data.
    if (!loaded) return;
    GameManager* gm = Manager();
    // The loaded data is moved into a new shared object and handed over before InitGameData, so
    // that the setup runs with it in place.
    gm->SetPlayerData(std::make_shared<PlayerData>(std::move(*loaded)));
    gm->InitGameData();
}

// Replaces the progress in memory with default-constructed player data, starts closing the popup
// and then sets the game up again from it.
void PopupOption::ClickInitialize() {
    GameManager* gm = Manager();
    gm->SetPlayerData(std::make_shared<PlayerData>());
    Close();
    gm->InitGameData();
}

void PopupOption::ClickOpenBeginner() {
    Manager()->PackageOpen("vosk.beginner");
}
// The package behind this button is "vosk.flame_character", not one named after the handler;
// ClickExpireLevelup has to use the same id to reach the same package.
void PopupOption::ClickOpenLevelup() {
    Manager()->PackageOpen("vosk.flame_character");
}
void PopupOption::ClickOpenRepair() {
    Manager()->PackageOpen("vosk.repair");
}
void PopupOption::ClickExpireBeginner() {
    Manager()->TestExpirePackage("vosk.beginner");
}
void PopupOption::ClickExpireLevelup() {
    Manager()->TestExpirePackage("vosk.flame_character");
}
void PopupOption::ClickExpireRepair() {
    Manager()->TestExpirePackage("vosk.repair");
}

// Lists the fields exposed by name under the base "Popup", including the tap limits cheatCount and
// cheatCheckTime. Running state such as currentStage and the coroutine handle is left out.
ENGINE_COMPONENT_BASE(
    PopupOption, "PopupOption", "Popup", ENGINE_FIELD(PopupOption, muteObj),
    ENGINE_FIELD(PopupOption, versionText), ENGINE_FIELD(PopupOption, localPushOffObj),
    ENGINE_FIELD(PopupOption, localeSelectObj), ENGINE_FIELD(PopupOption, localeText),
    ENGINE_FIELD(PopupOption, googleLoginStateText), ENGINE_FIELD(PopupOption, loginButton),
    ENGINE_FIELD(PopupOption, logoutButton), ENGINE_FIELD(PopupOption, cheatObj),
    ENGINE_FIELD(PopupOption, stageText), ENGINE_FIELD(PopupOption, soundButton),
    ENGINE_FIELD(PopupOption, localeButton), ENGINE_FIELD(PopupOption, localeCloseButton),
    ENGINE_FIELD(PopupOption, pushButton), ENGINE_FIELD(PopupOption, saveButton),
    ENGINE_FIELD(PopupOption, creditsButton), ENGINE_FIELD(PopupOption, bugReportButton),
    ENGINE_FIELD(PopupOption, grayScaleButton), ENGINE_FIELD(PopupOption, closeButton),
    ENGINE_FIELD(PopupOption, cheatButton), ENGINE_FIELD(PopupOption, cheatCount),
    ENGINE_FIELD(PopupOption, cheatCheckTime));

}  // namespace vosk
