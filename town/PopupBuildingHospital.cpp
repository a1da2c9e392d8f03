// Sections: set-up / refresh / the heal question / coins, advert and upgrade / countdowns /
// registration.
#include "town/PopupBuildingHospital.h"

#include <algorithm>
#include <string>
#include <utility>

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "game/CharacterManager.h"
#include "game/GameManager.h"
#include "game/TutorialManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdvertiseManager.h"
#include "services/FBANManager.h"
#include "town/BuildingManager.h"
#include "town/BuildingObject.h"
#include "town/CharacterBedList.h"
#include "town/PopupBuilding.h"
#include "town/TownManager.h"
#include "ui/CharacterSelectList.h"
#include "ui/PopupDialogue.h"
#include "ui/PopupManager.h"
#include "ui/hud/Widgets.h"

namespace vosk {
namespace {

using hud::SetText;
using hud::Show;

// A button the template does not set is skipped.
template <class F>
void Bind(const engine::Ref<engine::Button>& button, F action) {
    if (engine::Button* b = button.get()) b->onClick.AddListener(std::move(action));
}

/// The survivor's hit points as a fraction of its full ones, for the analytics events.
float HpFraction(const Character::Data& d) {
    // Covers a survivor without current data and avoids a division by zero. The casts keep the
    // fraction: 30 of 120 gives 0.25, where integer division would give 0.
    if (!d.currentData || d.statData.hp <= 0) return 0;
    return static_cast<float>(d.currentData->currentHp) / static_cast<float>(d.statData.hp);
}

}  // namespace

// --- Set-up -------------------------------------------------------------------------------------

bool PopupBuildingHospital::Shown(const engine::Ref<engine::GameObject>& cover) {
    // A cover that is not set counts as not shown, so the action it would block stays open.
    return cover && cover->activeSelf();
}

void PopupBuildingHospital::Awake() {
    Bind(healTimeButton, [this] { HealTime(); });
    Bind(healItemButton, [this] { HealItem(); });
    Bind(askCloseButton, [this] { CloseAskObj(); });
    Bind(coinCompleteButton, [this] { ClickCoinComplete(); });
    Bind(advertiseButton, [this] { FastShowRewardVideo(); });
    Bind(upgradeButton, [this] { ClickUpgrade(); });
    Bind(closeButton, [this] { Close(); });
}

// Entry point after opening: it fixes the building type that UpdatePopup and ClickUpgrade look up,
// settles finished beds, fills the popup and then sets the list taps. A tap in the selection list
// opens the heal question; a tap in the queue takes the survivor out.
void PopupBuildingHospital::SetData(const Building::Data& data) {
    buildingType = data.modelData.type;
    // Forgets the patients counted earlier, so the first refresh cannot mistake an empty ward for
    // one that has just emptied and announce that everyone is healed.
    preCount = 0;
    BuildingManager* bm = BuildingManager::Instance();
    const Building::CurrentData* c = data.currentData;
    // While construction runs, the stored level is already the one being built, so the title shows
    // the level below: a hospital being raised to 3 reads "Lv.2". Without current data it reads 0.
    int level = c ? (c->state == Building::State::BUILDING ? c->level - 1 : c->level) : 0;
    SetText(titleText, bm->GetName(buildingType) + " Lv." + std::to_string(level));
    SetText(descText, bm->GetDesc(buildingType));
    CloseAskObj();
    // Beds that finished while the popup was closed are settled before anything is shown.
    GameManager::Instance()->UpdateBedState();
    UpdatePopup();
    engine::Ref<PopupBuildingHospital> self(this);
    if (CharacterSelectList* list = characterSelectList.get())
        list->SetEvent([self](const Character::Data& d) {
            if (self) self->SelectCharacter(d);
        });
    if (CharacterSelectList* list = characterWaitList.get())
        list->SetEvent([self](const Character::Data& d) {
            if (self) self->UnSelectCharacter(d);
        });
}

// Goes through SetData in full, so it also closes an open heal question and restarts the patient
// count.
void PopupBuildingHospital::UpdateData() {
    if (Building::Data* data = BuildingManager::Instance()->GetData(Building::Type::HOSPITAL))
        SetData(*data);
}

void PopupBuildingHospital::Close() {
    Popup::Close();
    // The town's survivors are refreshed once the popup has closed; without a town manager there
    // is nothing to refresh.
    if (TownManager::HasInstance()) TownManager::Instance()->UpdateCharacters();
}

// Gives null when the template has no bed list, so callers must test the result.
engine::GameObject* PopupBuildingHospital::GetBedItem(int idx) const {
    CharacterBedList* list = characterBedList.get();
    return list ? list->GetItem(idx) : nullptr;
}

// --- Refresh ------------------------------------------------------------------------------------

void PopupBuildingHospital::UpdatePopup() {
    // Rebuilds everything from the managers: survivors, beds, queue, timers and covers. It runs
    // after each action here and when a countdown ends, so it has to stop the old countdowns
    // before it starts new ones.
    GameManager* gm = GameManager::Instance();
    BuildingManager* bm = BuildingManager::Instance();
    CharacterManager* roster = CharacterManager::Instance();
    characterDatas = roster->GetHealAvailableCharacters();
    waitDatas = roster->GetHealWaitCharacters();

    const int total = bm->GetTotalBedAmount();
    const int open = bm->GetBedAmount();
    const std::deque<BedData>& beds = gm->GetBedDatas();
    // Both covers start on, and the first occupied bed takes them off: completing with coins and
    // the advert need at least one patient.
    Show(healCompleteButtonDisable, true);
    Show(healAdvertiseDisable, true);
    // Recounted in the loop below. currentEmptyBed becomes the first free open bed, or stays -1
    // when there is none, and HealTime relies on it for the food price.
    currentHealCount = 0;
    currentEmptyBed = -1;
    std::vector<CharacterBedListData> rows;
    rows.reserve(static_cast<size_t>(std::max(total, 0)));
    // One row for each bed the building can ever have, with those not yet open marked as such.
    // With 4 beds in total, 2 open, survivor 7 in bed 0 and bed 1 empty, the patient count is 1,
    // the empty bed is 1, and rows 2 and 3 are not open.
    for (int idx = 0; idx < total; ++idx) {
        CharacterBedListData row;
        row.idx = idx;
        row.food = bm->GetBedUseFood(idx);
        row.open = idx < open;
        if (row.open && idx < static_cast<int>(beds.size())) {
            const BedData& bed = beds[static_cast<size_t>(idx)];
            // Survivor ids start at 1, so anything lower means the bed is free.
            if (bed.characterId < 1) {
                if (currentEmptyBed < 0) currentEmptyBed = idx;
            } else {
                row.characterData = roster->GetCharacterData(bed.characterId);
                row.startTime = bed.startTime;
                Show(healCompleteButtonDisable, false);
                Show(healAdvertiseDisable, false);
                ++currentHealCount;
            }
        } else if (row.open && currentEmptyBed < 0) {
            // An open bed may have no record yet, because the stored beds can be fewer than the
            // open ones. It counts as empty too.
            currentEmptyBed = idx;
        }
        rows.push_back(std::move(row));
    }
    if (CharacterBedList* list = characterBedList.get()) list->UpdateList(rows);

    // The queue shows all its places; the empty ones hold no survivor.
    std::vector<Character::Data> padded = waitDatas;
    while (static_cast<int>(padded.size()) < bm->GetWaitSlotAmount()) padded.emplace_back();
    if (CharacterSelectList* list = characterWaitList.get()) list->UpdateList(padded);
    if (CharacterSelectList* list = characterSelectList.get()) list->UpdateList(characterDatas);

    // The running total is replaced, not adjusted: the old countdown is stopped first, otherwise
    // two of them would write to the same text. No countdown is started while the popup is
    // inactive.
    int t = gm->GetHealTotalTime();
    StopCoroutine(totalCountdown_);
    if (t <= 0)
        SetText(totalRemainTimeText, TimeText::GetTimeHourString(t));
    else if (gameObject()->activeInHierarchy())
        totalCountdown_ = StartCoroutine(TotalCountdown(t));

    // True only when the last refresh saw patients and this one sees none, for example 2 and then
    // 0. preCount is cleared before the call, so a refresh set off from inside CheckAllHeal does
    // not come back here.
    if (currentHealCount == 0 && preCount > 0) {
        preCount = 0;
        CheckAllHeal();
        if (!gameObject()->activeInHierarchy()) return;  // everything closed
    }
    preCount = currentHealCount;

    // The upgrade cover follows the hospital's own level, and the building in the town is brought
    // up to date with the beds.
    if (Building::Data* data = bm->GetData(buildingType); data && data->currentData) {
        Show(upgradeDisable, !bm->UpgradeAvailable(data->currentData->level));
        if (data->obj) data->obj->UpdateState();
    }
    if (TownManager::HasInstance()) TownManager::Instance()->UpdateCharacters();

    // The remaining wait is stored before the test for an active popup, since FastShowRewardVideo
    // checks it as well as the countdown.
    StopCoroutine(advertCountdown_);
    remainAdTime = gm->GetBuildingRewardRemainTime();
    if (!gameObject()->activeInHierarchy()) return;
    if (remainAdTime <= 0)
        SetText(adViewText, TextManager::Get("view_advertise"));
    else
        advertCountdown_ = StartCoroutine(AdvertCountdown());
}

// Announces the end of healing only when nobody is left in any of three places: survivors who
// could be healed, the queue, and the beds. One survivor in any of them ends the check silently.
void PopupBuildingHospital::CheckAllHeal() {
    if (!characterDatas.empty()) return;
    for (const auto& w : waitDatas)
        if (w.id > 0) return;
    for (const auto& bed : GameManager::Instance()->GetBedDatas())
        if (bed.characterId > 0) return;
    // Everything is closed before the message opens; the other way round, CloseAll would take the
    // message away too.
    PopupManager* popups = PopupManager::Instance();
    popups->CloseAll();
    popups->Message(TextManager::Get("complete_heal"));
    if (TutorialManager::HasInstance() && TutorialManager::Instance()->isTutorial)
        TutorialManager::Instance()->NextComplete();
}

// --- The heal question --------------------------------------------------------------------------

void PopupBuildingHospital::SelectCharacter(const Character::Data& data) {
    // The choice is kept in a member because the answer comes later, from HealTime or HealItem,
    // which take no arguments.
    currentSelectCharacter = data;
    OpenAskObj();
}

void PopupBuildingHospital::OpenAskObj() {
    Show(askObj, true);
    CharacterManager* roster = CharacterManager::Instance();
    SetText(askText, TextFormat::Format(TextManager::Get("question_heal"),
                                        roster->GetCharacterName(currentSelectCharacter.id)));
    // The pack count is read each time the question opens, and with none left the cover blocks
    // HealItem.
    int owned = GameManager::Instance()->GetResource(Resource::Type::HP_PACK);
    int cap = BuildingManager::Instance()->MaxResource(Resource::Type::HP_PACK);
    SetText(hpPackNumText, TextFormat::Format(TextManager::Get("heal_pack_num"),
                                              std::to_string(owned) + "/" + std::to_string(cap)));
    Show(healItemDisable, owned <= 0);
}

void PopupBuildingHospital::CloseAskObj() {
    Show(askObj, false);
}

// Heals by time in a bed. The event is sent before the heal, so it reports the hit points the
// survivor came in with.
void PopupBuildingHospital::HealTime() {
    const Character::Data survivor = currentSelectCharacter;
    FBANManager::Instance()->HospitalHealCharacter(survivor.id, HpFraction(survivor));
    // The food price belongs to the bed that the last refresh found free. With no free bed,
    // currentEmptyBed is -1 and the price passed is 0.
    int food =
        currentEmptyBed < 0 ? 0 : BuildingManager::Instance()->GetBedUseFood(currentEmptyBed);
    CharacterManager::Instance()->HealCharacter(survivor, food);
    UpdatePopup();
    CloseAskObj();
}

// Heals with a pack instead of a bed. The cover is tested here too, so a tap that still reaches
// the button does nothing when no pack is left.
void PopupBuildingHospital::HealItem() {
    if (Shown(healItemDisable)) return;
    Character::Data survivor = currentSelectCharacter;
    FBANManager::Instance()->HPHealCharacter(survivor.id, HpFraction(survivor));
    CharacterManager::Instance()->HealCharacterUseHPPack(survivor);
    UpdatePopup();
    CloseAskObj();
}

void PopupBuildingHospital::UnSelectCharacter(const Character::Data& data) {
    // An empty place of the queue holds nobody to take out.
    if (data.id > 0) CharacterManager::Instance()->RemoveHealWaitCharacter(&data);
    UpdatePopup();
    // UpdatePopup can return early, before it reaches the building, so the building's state is
    // refreshed here as well.
    if (Building::Data* hospital = BuildingManager::Instance()->GetData(buildingType);
        hospital && hospital->obj)
        hospital->obj->UpdateState();
}

// --- Coins, advert and upgrade ------------------------------------------------------------------

void PopupBuildingHospital::ClickCoinComplete() {
    if (Shown(healCompleteButtonDisable)) return;
    GameManager* gm = GameManager::Instance();
    int cost = BuildingManager::Instance()->GetCoinCompleteCost(gm->GetHealTotalTime());
    PopupManager::Instance()->Message(
        TextFormat::Format(TextManager::Get("use_coin_for_heal"), cost), true, [](bool yes) {
            // The answer uses only the managers and captures nothing, so it does not depend on
            // this popup still being open.
            if (!yes) return;
            GameManager::Instance()->CompleteHeal();
            PopupManager::Instance()->UpdateAllPopup();
        });
}

void PopupBuildingHospital::FastShowRewardVideo() {
    // Needs a patient in a bed and the wait since the last advert to be over.
    if (Shown(healAdvertiseDisable) || remainAdTime > 0) return;
    engine::Ref<PopupBuildingHospital> self(this);
    AdvertiseManager::Instance()->ShowRewardVideo([self](bool rewarded) {
        if (!rewarded) return;
        GameManager* gm = GameManager::Instance();
        // The advert time is set before the refresh, so that UpdatePopup reads the new wait and
        // starts its countdown. The reward is given even if the popup has gone by then; only the
        // redraw is skipped.
        gm->SetBuildingAdReawrdTime();
        gm->FastHealing();
        if (self) self->UpdatePopup();
    });
}

void PopupBuildingHospital::ClickUpgrade() {
    PopupManager* popups = PopupManager::Instance();
    if (Shown(upgradeDisable)) {
        Building::Data* hq = BuildingManager::Instance()->GetData(Building::Type::HQ);
        // The hospital is held back by the headquarters' level, so the notice names the next one:
        // with the headquarters at 3 it asks for 4.
        int next = (hq && hq->currentData ? hq->currentData->level : 0) + 1;
        if (auto* notice = dynamic_cast<PopupDialogue*>(popups->Open("dialogue_bottom")))
            notice->SetData(TextFormat::Format(TextManager::Get("not_enough_hq_level"), next));
        return;
    }
    Building::Data* data = BuildingManager::Instance()->GetData(buildingType);
    if (!data) return;
    // The upgrade popup is opened and filled before this one closes.
    if (auto* popup = dynamic_cast<PopupBuilding*>(popups->Open("building"))) popup->SetData(*data);
    Close();
}

// --- Countdowns ---------------------------------------------------------------------------------

engine::Routine PopupBuildingHospital::TotalCountdown(int remain) {
    // Shows the value first and then waits, so zero is shown for a second too: starting at 2 it
    // shows 2, 1 and 0, and refreshes after the third wait.
    for (;;) {
        SetText(totalRemainTimeText, TimeText::GetTimeHourString(remain));
        co_await engine::WaitForSeconds(1);
        if (--remain < 0) {
            // The handle is cleared first because the refresh leads back to UpdatePopup, which
            // stops whatever routine the handle names; that would be this one, still running.
            totalCountdown_ = {};
            PopupManager::Instance()->UpdateAllPopup();
            co_return;
        }
    }
}

// Counts down remainAdTime itself rather than a copy, so the advert button opens at the moment the
// text changes back to the offer.
engine::Routine PopupBuildingHospital::AdvertCountdown() {
    while (remainAdTime > 0) {
        // The wait counts down to the next advert; a leading minus read as a negative time.
        SetText(adViewText, TimeText::GetTimeString(remainAdTime));
        co_await engine::WaitForSeconds(1);
        --remainAdTime;
    }
    advertCountdown_ = {};
    SetText(adViewText, TextManager::Get("view_advertise"));
}

// --- Registration -------------------------------------------------------------------------------

ENGINE_COMPONENT_BASE(PopupBuildingHospital, "PopupBuildingHospital", "Popup",
                      ENGINE_FIELD(PopupBuildingHospital, titleText),
                      ENGINE_FIELD(PopupBuildingHospital, descText),
                      ENGINE_FIELD(PopupBuildingHospital, characterBedList),
                      ENGINE_FIELD(PopupBuildingHospital, characterWaitList),
                      ENGINE_FIELD(PopupBuildingHospital, characterSelectList),
                      ENGINE_FIELD(PopupBuildingHospital, totalRemainTimeText),
                      ENGINE_FIELD(PopupBuildingHospital, adViewText),
                      ENGINE_FIELD(PopupBuildingHospital, healCompleteButtonDisable),
                      ENGINE_FIELD(PopupBuildingHospital, healAdvertiseDisable),
                      ENGINE_FIELD(PopupBuildingHospital, upgradeDisable),
                      ENGINE_FIELD(PopupBuildingHospital, healItemDisable),
                      ENGINE_FIELD(PopupBuildingHospital, askObj),
                      ENGINE_FIELD(PopupBuildingHospital, askText),
                      ENGINE_FIELD(PopupBuildingHospital, hpPackNumText),
                      ENGINE_FIELD(PopupBuildingHospital, healTimeButton),
                      ENGINE_FIELD(PopupBuildingHospital, healItemButton),
                      ENGINE_FIELD(PopupBuildingHospital, askCloseButton),
                      ENGINE_FIELD(PopupBuildingHospital, coinCompleteButton),
                      ENGINE_FIELD(PopupBuildingHospital, advertiseButton),
                      ENGINE_FIELD(PopupBuildingHospital, upgradeButton),
                      ENGINE_FIELD(PopupBuildingHospital, closeButton));

}  // namespace vosk
