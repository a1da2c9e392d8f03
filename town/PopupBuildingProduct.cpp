/*
 * Drives the production popup from live building data. SetData stores the building type, and from
 * then on the methods look the building up again by that type, so UpdatePopup can redraw at any
 * time without the caller's copy. A tap on a survivor goes through ProduceCharacter or
 * RemoveProduceCharacter to the game manager and back into UpdatePopup, which rebuilds both
 * survivor lists. The two covers are refreshed from the Check methods, and the click handlers read
 * the covers to choose between acting and showing a notice. A coroutine keeps the remaining time
 * running between refreshes.
 */
#include "town/PopupBuildingProduct.h"

#include <algorithm>
#include <string>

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
#include "town/BuildingManager.h"
#include "town/BuildingObject.h"
#include "town/PopupBuilding.h"
#include "town/ResourceListItem.h"
#include "ui/CharacterSelectList.h"
#include "ui/PopupDialogue.h"
#include "ui/PopupManager.h"
#include "ui/hud/Widgets.h"

namespace vosk {
namespace {

using hud::SetText;
using hud::Show;
using hud::Shown;

}  // namespace

void PopupBuildingProduct::Awake() {
    if (engine::Button* b = produceButton.get()) b->onClick.AddListener([this] { ClickProduce(); });
    if (engine::Button* b = upgradeButton.get()) b->onClick.AddListener([this] { ClickUpgrade(); });
    if (engine::Button* b = closeButton.get()) b->onClick.AddListener([this] { Close(); });
}

// Looks the building up by buildingType on each call, so SetData has to store the type before
// anything else runs. The result can be null, and callers check it before use.
Building::Data* PopupBuildingProduct::Data() const {
    return BuildingManager::Instance()->GetData(buildingType);
}

void PopupBuildingProduct::SetData(const Building::Data& data) {
    buildingType = data.modelData.type;
    BuildingManager* bm = BuildingManager::Instance();
    if (engine::Image* image = buildingImage.get())
        image->SetSprite(bm->GetBuildingPopupSprite(buildingType));
    // A building without current data is titled as level 0.
    int level = data.currentData ? data.currentData->level : 0;
    SetText(titleText, bm->GetName(buildingType) + " Lv." + std::to_string(level));
    SetText(descText, bm->GetDesc(buildingType));
    UpdatePopup();
    engine::Ref<PopupBuildingProduct> self(this);
    if (CharacterSelectList* list = characterSelectedList.get())
        list->SetEvent([self](const Character::Data& d) {
            if (self) self->RemoveProduceCharacter(d);
        });
    if (CharacterSelectList* list = characterSelectList.get())
        list->SetEvent([self](const Character::Data& d) {
            if (self) self->ProduceCharacter(d);
        });
    if (ResourceListItem* item = resourceItem.get())
        item->SetData(
            data.modelData.productType,
            TextFormat::Format("{0:n0}",
                               data.currentLevelData ? data.currentLevelData->productAmount : 0));
    // UpdatePopup returns early for a building without current data and then leaves the covers as
    // they were, so they are set here as well.
    Show(producingDisable, !CheckProduceAvailable());
    Show(upgradeDisable, !CheckUpgradeAvailable());
}

// Rebuilds the lists, the work and rest objects, the time and the covers from the current data.
// The order matters: CheckProduceAvailable counts selectedCharacterDatas, so the places are filled
// before the cover is set.
void PopupBuildingProduct::UpdatePopup() {
    Building::Data* data = Data();
    if (!data || !data->currentData) return;
    CharacterManager* roster = CharacterManager::Instance();
    characterDatas = roster->GetBuildAvailableCharacters();
    if (CharacterSelectList* list = characterSelectList.get()) list->UpdateList(characterDatas);

    const int places = data->currentLevelData ? data->currentLevelData->productCharacter : 0;
    const std::vector<int>& working = data->currentData->workCharacters;
    // One entry per place, blank first and then filled in working order. With 3 places and workers
    // {7, 9}, the entries are 7, 9 and a blank; workers beyond the number of places are not
    // listed. The max keeps a negative count from turning into a huge size_t.
    selectedCharacterDatas.assign(static_cast<size_t>(std::max(places, 0)), Character::Data{});
    for (size_t i = 0; i < selectedCharacterDatas.size() && i < working.size(); ++i)
        selectedCharacterDatas[i] = roster->GetCharacterData(working[i]);
    if (CharacterSelectList* list = characterSelectedList.get())
        list->UpdateList(selectedCharacterDatas);

    Show(workObject, !working.empty());
    Show(restObject, working.empty());
    ShowFullCharge(FullCharge());
    // The old countdown is stopped first, since UpdatePopup runs after each tap and would
    // otherwise leave several loops writing the same text. An inactive object gets no new one; its
    // text was set just above.
    StopCoroutine(countdown_);
    if (gameObject()->activeInHierarchy()) countdown_ = StartCoroutine(Countdown());
    Show(producingDisable, !CheckProduceAvailable());
    Show(upgradeDisable, !CheckUpgradeAvailable());
}

// Gives 0 when the building or its object in the town is absent, which Countdown treats as already
// full.
int PopupBuildingProduct::FullCharge() const {
    Building::Data* data = Data();
    return data && data->obj ? data->obj->RemainTimeFullCharge() : 0;
}

void PopupBuildingProduct::ShowFullCharge(int remain) {
    SetText(workRemainTime, TextFormat::Format(TextManager::Get("product_remain_time"),
                                               TimeText::GetTimeHourString(remain)));
}

// Asks for the remaining time anew on each pass instead of counting a local number down, so a
// change in the workers shows up within a second.
engine::Routine PopupBuildingProduct::Countdown() {
    for (;;) {
        int remain = FullCharge();
        // The cap is reached: the text keeps its last value.
        if (remain <= 0) {
            countdown_ = {};
            co_return;
        }
        ShowFullCharge(remain);
        co_await engine::WaitForSeconds(1);
    }
}

// True when the filled places reach the level's worker count. With 3 places and 2 survivors, 2 >=
// 3 fails and the cover stays; a level that needs no workers passes at once. Blank places have no
// positive id and are not counted.
bool PopupBuildingProduct::CheckProduceAvailable() const {
    const Building::Data* data = Data();
    if (!data || !data->currentLevelData) return false;
    int filled =
        static_cast<int>(std::count_if(selectedCharacterDatas.begin(), selectedCharacterDatas.end(),
                                       [](const Character::Data& d) { return d.id > 0; }));
    return filled >= data->currentLevelData->productCharacter;
}

bool PopupBuildingProduct::CheckUpgradeAvailable() {
    Building::Data* data = Data();
    return data && data->currentData &&
           BuildingManager::Instance()->UpgradeAvailable(data->currentData->level);
}

// Taps on blank rows arrive here too and are dropped by the id check. The refresh afterwards moves
// the survivor between the two lists.
void PopupBuildingProduct::ProduceCharacter(const Character::Data& data) {
    Building::Data* building = Data();
    if (!building || data.id <= 0) return;
    GameManager::Instance()->Produce(*building, data);
    UpdatePopup();
}

void PopupBuildingProduct::RemoveProduceCharacter(const Character::Data& data) {
    // A blank place has no survivor to send back, and an entry with an unlockLevel above 0 is
    // ignored as well.
    if (data.id <= 0 || data.unlockLevel > 0) return;
    Building::Data* building = Data();
    if (!building) return;
    GameManager::Instance()->RemoveProduce(building, &data);
    UpdatePopup();
}

// While the cover is shown, a tap only opens the notice asking for survivors. Otherwise the popup
// closes only if StartProduce accepts the batch; a refusal leaves it open with its selection.
void PopupBuildingProduct::ClickProduce() {
    if (Shown(producingDisable)) {
        if (auto* notice =
                dynamic_cast<PopupDialogue*>(PopupManager::Instance()->Open("dialogue_bottom")))
            notice->SetData(TextManager::Get("select_character"));
        return;
    }
    Building::Data* building = Data();
    if (!building || currentSelectTime.time <= 0) return;  // no batch time chosen
    if (BuildingManager::Instance()->StartProduce(*building, selectedCharacterDatas,
                                                  currentSelectTime))
        Close();
}

void PopupBuildingProduct::ClickUpgrade() {
    PopupManager* popups = PopupManager::Instance();
    if (Shown(upgradeDisable)) {
        Building::Data* hq = BuildingManager::Instance()->GetData(Building::Type::HQ);
        // The notice names the level after the headquarters' current one: at level 4 it says 5,
        // and without headquarters data it says 1.
        int next = (hq && hq->currentData ? hq->currentData->level : 0) + 1;
        if (auto* notice = dynamic_cast<PopupDialogue*>(popups->Open("dialogue_bottom")))
            notice->SetData(TextFormat::Format(TextManager::Get("not_enough_hq_level"), next));
        return;
    }
    Building::Data* data = Data();
    if (!data) return;
    if (auto* popup = dynamic_cast<PopupBuilding*>(popups->Open("building"))) popup->SetData(*data);
    Close();
}

// Only the references set up in the template are registered as fields; the building type, the
// survivor lists and the chosen time are runtime state and stay out.
ENGINE_COMPONENT_BASE(PopupBuildingProduct, "PopupBuildingProduct", "Popup",
                      ENGINE_FIELD(PopupBuildingProduct, buildingImage),
                      ENGINE_FIELD(PopupBuildingProduct, titleText),
                      ENGINE_FIELD(PopupBuildingProduct, descText),
                      ENGINE_FIELD(PopupBuildingProduct, workRemainTime),
                      ENGINE_FIELD(PopupBuildingProduct, characterSelectList),
                      ENGINE_FIELD(PopupBuildingProduct, characterSelectedList),
                      ENGINE_FIELD(PopupBuildingProduct, resourceItem),
                      ENGINE_FIELD(PopupBuildingProduct, producingDisable),
                      ENGINE_FIELD(PopupBuildingProduct, upgradeDisable),
                      ENGINE_FIELD(PopupBuildingProduct, workObject),
                      ENGINE_FIELD(PopupBuildingProduct, restObject),
                      ENGINE_FIELD(PopupBuildingProduct, produceButton),
                      ENGINE_FIELD(PopupBuildingProduct, upgradeButton),
                      ENGINE_FIELD(PopupBuildingProduct, closeButton));

}  // namespace vosk
