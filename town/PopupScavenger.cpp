// Sections: the destination row / opening, refresh and closing / choosing survivors / starting
// and bringing back / registration.
#include "town/PopupScavenger.h"

#include <algorithm>
#include <utility>

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "game/CharacterManager.h"
#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "town/OpenPopup.h"
#include "town/ResourceListItem.h"
#include "town/TownManager.h"
#include "ui/CharacterSelectList.h"
#include "ui/CrewSlots.h"
#include "ui/PopupDialogue.h"
#include "ui/PopupManager.h"
#include "ui/PopupReward.h"
#include "ui/PopupShop.h"
#include "ui/hud/Widgets.h"

namespace vosk {
namespace {

using hud::SetText;
using hud::Show;
using hud::Shown;

using RT = Resource::Type;

// Without a town manager this does nothing, so the refresh and the closing can call it
// unconditionally.
void ShowScavengerZombies(bool show) {
    if (TownManager::HasInstance()) TownManager::Instance()->ShowScavengerZombies(show);
}

}  // namespace

// --- The destination row -------------------------------------------------------------------------

void ScavengerItem::Awake() {
    // The listener holds a Ref and tests it, so a click that arrives once the row is gone does
    // nothing. A row without a button simply gets no listener.
    if (auto* button = GetComponent<engine::Button>()) {
        engine::Ref<ScavengerItem> self(this);
        button->onClick.AddListener([self] {
            if (self) self->ClickItem();
        });
    }
}

void ScavengerItem::SetData(const ScavengerData& d) {
    ListItem::SetData(d);
    if (engine::Image* image = bgImage.get()) image->SetSprite(d.bgSprite);
    // The duration is in seconds and the division drops the rest: 7200 shows as 2 hours, 5400 as
    // 1.
    SetText(nameText, TextFormat::Format(TextManager::Get("hour"), d.duration / 3600));
    SetText(descText,
            TextFormat::Format(TextManager::Get("scavenger_reward"), d.resourceMin, d.resourceMax));
    // An unlock stage of 0 marks a destination that stays locked whatever has been cleared. It
    // must be tested first, because a clear stage of 0 or more would pass the comparison below and
    // unlock it.
    if (d.unlockStage == 0) {
        Show(lockObj, true);
        SetText(unlockText, TextManager::Get("need_update"));
    } else if (GameManager::Instance()->CurrentClearStage() >= d.unlockStage) {
        Show(lockObj, false);
    } else {
        Show(lockObj, true);
        SetText(unlockText,
                TextFormat::Format(TextManager::Get("scavenger_unlock"), d.unlockStage));
    }
}

void ScavengerItem::ClickItem() {
    // The lock mark set by SetData is the only test here; the stages are not compared again.
    // SetData must therefore have run for the row's present destination.
    if (Shown(lockObj)) return;
    ListItem::ClickItem();
}

// --- Opening, refresh and closing ----------------------------------------------------------------

void PopupScavenger::Awake() {
    if (engine::Button* b = scavengerButton.get())
        b->onClick.AddListener([this] { ClickScavenger(); });
    if (engine::Button* b = completeButton.get())
        b->onClick.AddListener([this] { ClickCompleteScavenger(); });
    if (engine::Button* b = testCompleteButton.get())
        b->onClick.AddListener([this] { TestClickCompleteScavenger(); });
    if (engine::Button* b = closeButton.get()) b->onClick.AddListener([this] { Close(); });
}

void PopupScavenger::Open(engine::Vector3 position) {
    Popup::Open(position);
    GameManager* gm = GameManager::Instance();
    const std::vector<ScavengerData>& destinations = gm->GetScavengerDatas();
    if (ScavengerList* list = scavengerList.get()) {
        engine::Ref<PopupScavenger> self(this);
        list->SetEvent([self](const ScavengerData& d) {
            if (self) self->ClickScavengerData(d);
        });
        list->UpdateList(destinations);
        // The first destination is preselected only if its row would show as unlocked: with an
        // unlock stage of 3, from clear stage 3 on, and with 0 not at all. This replaces a choice
        // kept from an earlier opening; when the test fails, that choice stays.
        if (!destinations.empty() && destinations.front().unlockStage > 0 &&
            gm->CurrentClearStage() >= destinations.front().unlockStage) {
            list->Focus(0);
            currentScavengerData = destinations.front();
        }
    }
    InitCharacterDatas();
    engine::Ref<PopupScavenger> self(this);
    if (CharacterSelectList* list = characterSelectList.get())
        list->SetEvent([self](const Character::Data& d) {
            if (self) self->SelectCharacter(d);
        });
    if (CharacterSelectList* list = characterSelectedList.get())
        list->SetEvent([self](const Character::Data& d) {
            if (self) self->UnSelectCharacter(d);
        });
    // Comes last because the food cost and the start button's state depend on the destination and
    // the emptied crew places set above.
    UpdatePopup();
}

// Starts the choice over: the pool is read again from the character manager and the crew becomes
// SelectCharacterMaxNum blank places. The vector keeps that fixed length, so its size says nothing
// about how many are chosen; Chosen counts the filled places.
void PopupScavenger::InitCharacterDatas() {
    characterDatas = CharacterManager::Instance()->GetBuildAvailableCharacters();
    selectedCharacterDatas.assign(SelectCharacterMaxNum, Character::Data{});
    Rebind();
}

// Both lists are refilled together, since placing or taking back a survivor works on both vectors.
void PopupScavenger::Rebind() {
    if (CharacterSelectList* list = characterSelectList.get()) list->UpdateList(characterDatas);
    if (CharacterSelectList* list = characterSelectedList.get())
        list->UpdateList(selectedCharacterDatas);
}

void PopupScavenger::UpdatePopup() {
    GameManager* gm = GameManager::Instance();
    if (ResourceListItem* food = foodResourceItem.get()) food->SetData(RT::FOOD, CurrentNeedFood());
    Show(scavengerDisable, !isScavengeAvailable());
    // The old countdown is stopped before another may start. Each selection change comes through
    // here, and without this several countdowns would write the same text.
    StopCoroutine(countdown_);
    countdown_ = {};
    if (gm->GetCurrentScavengerData()) {
        Show(scavengingObj, true);
        // The remaining seconds can be below zero once the run is over; the text is held at 0, and
        // any value of 0 or less switches the button to collecting.
        int r = gm->GetCurrentScavengerRemain();
        SetText(remainTimeText, TimeText::GetTimeHourString(std::max(r, 0)));
        if (r <= 0) {
            SetText(completeButtonText, TextManager::Get("do_complete"));
        } else {
            // A coroutine needs an active object to run on, so an inactive popup shows the time
            // without counting down.
            if (gameObject()->activeInHierarchy()) countdown_ = StartCoroutine(Countdown(r));
            SetText(completeButtonText, TextManager::Get("scavenger_return"));
        }
        ShowScavengerZombies(true);
    } else {
        Show(scavengingObj, false);
        ShowScavengerZombies(false);
    }
    Show(testCompleteButtonObj, gm->TESTMODE);
}

void PopupScavenger::Close() {
    Popup::Close();
    StopCoroutine(countdown_);
    countdown_ = {};
    // Hidden even while a run is still out; the refresh in the next Open shows them again if it
    // is.
    ShowScavengerZombies(false);
}

// Counts its own one-second steps rather than asking the manager each time: from 3 it shows 2, 1
// and 0. The closing refresh then reads the manager's remaining time, and starts a new countdown
// if some is left.
engine::Routine PopupScavenger::Countdown(int remain) {
    while (remain > 0) {
        co_await engine::WaitForSeconds(1);
        --remain;
        SetText(remainTimeText, TimeText::GetTimeHourString(std::max(remain, 0)));
    }
    // Cleared before the refresh, because UpdatePopup stops whatever countdown_ holds, and that
    // would be this very coroutine while it is still running.
    countdown_ = {};
    UpdatePopup();
}

// --- Choosing survivors --------------------------------------------------------------------------

void PopupScavenger::ClickScavengerData(const ScavengerData& data) {
    currentScavengerData = data;
    // The crew is emptied because the required level is checked only when a survivor is placed.
    // Keeping it would let survivors picked for an easier destination go to a harder one.
    InitCharacterDatas();
    UpdatePopup();
}

int PopupScavenger::Chosen() const {
    return static_cast<int>(std::count_if(selectedCharacterDatas.begin(),
                                          selectedCharacterDatas.end(),
                                          [](const Character::Data& d) { return d.id > 0; }));
}

// Food per survivor and hour, times the chosen survivors, times whole hours. At 10 an hour, 3
// survivors on a 7200-second run need 10 * 3 * 2 = 60. The result is 0 with no destination, no
// crew or a duration under an hour.
int PopupScavenger::CurrentNeedFood() {
    if (!currentScavengerData) return 0;
    int perHour = GameManager::Instance()->GetProductResourceAmount(
        RT::FOOD, currentScavengerData->foodPerCharacterHour);
    // Widening the first factor makes the whole product 64-bit, so it cannot overflow int before
    // the clamp brings it back into range.
    int64_t need = int64_t{perHour} * Chosen() * (currentScavengerData->duration / 3600);
    return static_cast<int>(std::clamp<int64_t>(need, 0, INT32_MAX));
}

bool PopupScavenger::isScavengeAvailable() {
    if (Chosen() == 0 || !currentScavengerData) return false;
    return GameManager::Instance()->CheckResource(RT::FOOD, CurrentNeedFood());
}

void PopupScavenger::SelectCharacter(const Character::Data& data) {
    // Blank places carry no positive id, so a tap on one is ignored.
    if (data.id <= 0) return;
    PopupManager* popups = PopupManager::Instance();
    if (!currentScavengerData) {
        popups->MessageDialogue(TextManager::Get("no_select_scavenger"));
        return;
    }
    // A survivor without current data counts as level 0. Reaching the required level is enough:
    // for a requirement of 5, level 5 passes and level 4 gets the message.
    int level = data.currentData ? data.currentData->level : 0;
    if (level < currentScavengerData->characterLevel) {
        popups->MessageDialogue(TextFormat::Format(TextManager::Get("scavenger_character_level"),
                                                   currentScavengerData->characterLevel));
        return;
    }
    CrewSlots::Place(selectedCharacterDatas, characterDatas, data);
    Rebind();
    Show(scavengerDisable, !isScavengeAvailable());
    UpdatePopup();
}

void PopupScavenger::UnSelectCharacter(const Character::Data& data) {
    // When Take returns false, the lists and the cost are left as they are.
    if (!CrewSlots::Take(selectedCharacterDatas, characterDatas, data)) return;
    Rebind();
    Show(scavengerDisable, !isScavengeAvailable());
    UpdatePopup();
}

// --- Starting and bringing back ------------------------------------------------------------------

void PopupScavenger::ClickScavenger() {
    GameManager* gm = GameManager::Instance();
    if (gm->GetCurrentScavengerData()) return;  // one run at a time
    // The overlay shows the state at the last refresh, so availability is worked out again in case
    // the stock has changed since.
    if (Shown(scavengerDisable) || !isScavengeAvailable()) {
        auto* notice =
            dynamic_cast<PopupDialogue*>(PopupManager::Instance()->Open("dialogue_bottom"));
        if (!notice) return;
        // The order picks the message. Without a destination the need is 0, so a stock of 0 or
        // more is not reported as short and the last branch asks for a destination.
        if (Chosen() == 0) {
            notice->SetData(TextManager::Get("select_character"));
        } else if (gm->GetResource(RT::FOOD) < CurrentNeedFood()) {
            notice->SetData(TextFormat::Format(TextManager::Get("not_enough_resource"),
                                               TextManager::Get("food")),
                            [] { PopupShop::OpenAt("shop", PopupShop::Category::RESOURCE); });
        } else {
            notice->SetData(TextManager::Get("no_select_scavenger"));
        }
        return;
    }
    // A run that costs no food (no farm yet) starts free: the wallet refuses a charge of 0.
    const int food = CurrentNeedFood();
    // Food is charged before the run starts, and a refused charge leaves everything unchanged. The
    // destination is known to be set here, since the availability test above requires it.
    if (food > 0 && !gm->UseResource(RT::FOOD, food)) return;
    gm->StartScavenger(*currentScavengerData, selectedCharacterDatas);
    // Saved after both the charge and the start, so a save made here holds the two together.
    gm->SaveGame();
    InitCharacterDatas();
    UpdatePopup();
}

void PopupScavenger::Complete() {
    GameManager* gm = GameManager::Instance();
    std::vector<RewardItem::Data> loot = gm->CompleteScavenger();
    // The result is saved before the reward popup opens, so the loot does not depend on that popup
    // being shown or closed.
    gm->SaveGame();
    InitCharacterDatas();
    UpdatePopup();
    // A return without loot ends here, and no empty reward popup appears.
    if (loot.empty()) return;
    if (auto* shown = dynamic_cast<PopupReward*>(PopupManager::Instance()->Open("reward")))
        shown->SetData({TextManager::Get("reward_message"), std::move(loot)});
}

// A finished run is collected at once; an unfinished one asks first, because returning early gives
// up the loot.
void PopupScavenger::ClickCompleteScavenger() {
    GameManager* gm = GameManager::Instance();
    if (!gm->GetCurrentScavengerData()) return;
    if (gm->GetCurrentScavengerRemain() <= 0) {
        Complete();
        return;
    }
    // The answer comes later, when this popup may be gone, so the callback checks its Ref before
    // completing.
    engine::Ref<PopupScavenger> self(this);
    PopupManager::Instance()->Message(TextManager::Get("warning_scavenger_return"), true,
                                      [self](bool yes) {
                                          if (yes && self) self->Complete();
                                      });
}

// Skips both the time check and the question. The button for it is shown only when TESTMODE is
// set.
void PopupScavenger::TestClickCompleteScavenger() {
    Complete();
}

// --- Registration --------------------------------------------------------------------------------

ENGINE_COMPONENT_BASE(
    PopupScavenger, "PopupScavenger", "Popup", ENGINE_FIELD(PopupScavenger, scavengerList),
    ENGINE_FIELD(PopupScavenger, characterSelectList),
    ENGINE_FIELD(PopupScavenger, characterSelectedList),
    ENGINE_FIELD(PopupScavenger, scavengerDisable), ENGINE_FIELD(PopupScavenger, scavengingObj),
    ENGINE_FIELD(PopupScavenger, testCompleteButtonObj),
    ENGINE_FIELD(PopupScavenger, completeButtonText), ENGINE_FIELD(PopupScavenger, remainTimeText),
    ENGINE_FIELD(PopupScavenger, foodResourceItem), ENGINE_FIELD(PopupScavenger, scavengerButton),
    ENGINE_FIELD(PopupScavenger, completeButton), ENGINE_FIELD(PopupScavenger, testCompleteButton),
    ENGINE_FIELD(PopupScavenger, closeButton));

// The initialiser registers both classes during static initialisation; the constant is only there
// to run it. The row adds its own fields to those of ListItem, while the list adds none to
// CustomList. The && means the list is registered only if the row's registration returns true.
[[maybe_unused]] static const bool kScavengerItemRegistered =
    engine::RegisterComponent<ScavengerItem>(
        "ScavengerItem", ListItem<ScavengerData>::Fields(
                             {engine::MakeField("bgImage", &ScavengerItem::bgImage),
                              engine::MakeField("nameText", &ScavengerItem::nameText),
                              engine::MakeField("descText", &ScavengerItem::descText),
                              engine::MakeField("unlockText", &ScavengerItem::unlockText),
                              engine::MakeField("lockObj", &ScavengerItem::lockObj)})) &&
    engine::RegisterComponent<ScavengerList>("ScavengerList", CustomList<ScavengerData>::Fields());

}  // namespace vosk
