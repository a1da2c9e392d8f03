/*
 * Drives the headquarters popup: it draws the survivor list and one survivor's panel, and turns
 * taps into calls on the character, game and building managers. Awake wires the taps once, Open
 * fixes the building level, and UpdatePopup reloads the roster, repairs the selection and ends in
 * UpdateCharacterData, which draws the panel. Handlers read the survivor afresh through Selected,
 * change it through a manager and then redraw what the change touches. An item pick takes two
 * steps: a tap on an empty slot opens the picker, and the choice comes back later through
 * SelectItem.
 */
#include "town/PopupBuildingHQ.h"

#include <algorithm>

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/CharacterManager.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "town/BuildingManager.h"
#include "town/CharacterItemIndicator.h"
#include "town/PopupBuilding.h"
#include "town/UpgradeRules.h"
#include "ui/CharacterItemEquip.h"
#include "ui/CharacterSelectList.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"
#include "ui/hud/Widgets.h"

namespace vosk {
namespace {

using IT = Character::ItemType;

using hud::SetText;
// A reference the template leaves unset is skipped, so callers need no null test of their own.
void SetActive(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.get()) o->SetActive(on);
}
using hud::Shown;
// An object that is missing or carries no Button simply gets no handler.
void OnClick(engine::GameObject* obj, std::function<void()> action) {
    if (!obj) return;
    if (auto* b = obj->GetComponent<engine::Button>()) b->onClick.AddListener(std::move(action));
}
// The item level held in the slot of that kind. Zero means empty, and a kind without a slot, such
// as NONE, also gives zero.
int Slot(const Character::CurrentData& c, IT type) {
    switch (type) {
        case IT::ATK:
            return c.itemATK;
        case IT::HP:
            return c.itemHP;
        case IT::CRI:
            return c.itemCRI;
        default:
            return 0;
    }
}
/// The survivor lies in a hospital bed.
bool IsInBed(int id) {
    // Without player data nobody counts as being in a bed.
    const PlayerData* p = GameManager::Instance()->GetPlayerData();
    return p && std::any_of(p->bedDatas.begin(), p->bedDatas.end(),
                            [id](const BedData& b) { return b.characterId == id; });
}
/// "1,250", with "+2" when the matching slot holds a level-2 item.
std::string Stat(int value, int item) {
    std::string text = TextFormat::Thousands(value);
    if (item > 0) text += "+" + std::to_string(item);
    return text;
}

}  // namespace

void PopupBuildingHQ::Awake() {
    // Each handler keeps this Ref and tests it when it runs, because a tap or callback can arrive
    // after the popup is gone.
    engine::Ref<PopupBuildingHQ> self(this);
    // Wraps a click method as a button handler that also ignores taps while the popup is closing,
    // so a late tap cannot start a level-up or a purchase.
    auto bind = [self](void (PopupBuildingHQ::*click)()) {
        return [self, click] {
            if (self && !self->isClosing()) (self.get()->*click)();
        };
    };
    OnClick(levelupButtonObj.get(), bind(&PopupBuildingHQ::ClickLevelup));
    OnClick(employButtonObj.get(), bind(&PopupBuildingHQ::ClickEmploy));
    OnClick(characterResetButton.get(), bind(&PopupBuildingHQ::ClickCharacterReset));
    if (engine::Button* b = upgradeButton.get())
        b->onClick.AddListener(bind(&PopupBuildingHQ::ClickUpgrade));
    if (engine::Button* b = closeButton.get())
        b->onClick.AddListener([self] {
            if (self) self->Close();
        });
    // The three slots share one handler. It captures its own slot, from which ClickCharacterItem
    // reads the item kind.
    for (const auto* slot : {&itemATK, &itemHP, &itemCRI}) {
        engine::Ref<CharacterItemEquip> equip = *slot;
        if (!equip) continue;
        OnClick(equip->gameObject(), [self, equip] {
            if (self && equip && !self->isClosing()) self->ClickCharacterItem(equip.get());
        });
    }
    if (CharacterSelectList* list = characterList.get())
        list->SetEvent([self](const Character::Data& d) {
            if (self && !self->isClosing()) self->ClickCharacterItem(d);
        });
}

// The level is read here and not again by UpdatePopup, so the title, the level-up rule and the
// upgrade check all use the same value while the popup is open. Without headquarters data it is 0.
void PopupBuildingHQ::Open(engine::Vector3 position) {
    Popup::Open(position);
    const Building::Data* hq = BuildingManager::Instance()->GetData(buildingType);
    buildingLevel = hq ? hq->UsableLevel() : 0;
    UpdatePopup();
}

void PopupBuildingHQ::UpdatePopup() {
    BuildingManager* bm = BuildingManager::Instance();
    SetText(titleText, bm->GetName(buildingType) + " Lv." + std::to_string(buildingLevel));

    // The list is filled from characterDatas in the same order, which lets FocusSelected use an
    // index into this vector as the row number.
    characterDatas = CharacterManager::Instance()->GetCurrentCharacters();
    if (CharacterSelectList* list = characterList.get()) list->UpdateList(characterDatas);
    // A selection of a survivor no longer listed falls back to the first, like none.
    if (currentSelectCharacter &&
        std::none_of(characterDatas.begin(), characterDatas.end(),
                     [this](const Character::Data& d) { return d.id == *currentSelectCharacter; }))
        currentSelectCharacter.reset();
    // Runs after the stale selection was dropped, so one line serves the first fill, a reset and a
    // vanished survivor. With an empty roster the selection stays unset and the panel is left as
    // it was.
    if (!currentSelectCharacter && !characterDatas.empty())
        currentSelectCharacter = characterDatas.front().id;
    FocusSelected();

    SetActive(upgradeDisable, !CheckUpgradeAvailable());
    UpdateCharacterData();
}

// Searches by id because a survivor's row can differ from one refresh to the next.
void PopupBuildingHQ::FocusSelected() {
    CharacterSelectList* list = characterList.get();
    if (!list || !currentSelectCharacter) return;
    for (size_t i = 0; i < characterDatas.size(); ++i)
        if (characterDatas[i].id == *currentSelectCharacter) list->Focus(static_cast<int>(i));
}

void PopupBuildingHQ::Close() {
    Popup::Close();
    // A picker left open would hand its pick to whatever popup is on top by then.
    if (CharacterItemIndicator* picker = picker_.get();
        picker && picker->gameObject()->activeSelf())
        picker->Close();
    picker_ = {};
}

// Returns a copy of the record, but currentData in it is a pointer and can be null. Every caller
// tests the selection first, so the fallback id 0 is not normally asked for.
Character::Data PopupBuildingHQ::Selected() const {
    return CharacterManager::Instance()->GetCharacterData(currentSelectCharacter.value_or(0));
}

bool PopupBuildingHQ::CheckUpgradeAvailable() {
    BuildingManager* bm = BuildingManager::Instance();
    return bm->GetLevelData(buildingType, buildingLevel) && bm->HqUpgradeAvialable();
}

bool PopupBuildingHQ::CheckLevelupAvailable() const {
    if (!currentSelectCharacter) return false;
    return UpgradeRules::CanLevelup(Selected().currentData, buildingLevel);
}

// Redraws only the panel, not the list. It also decides again whether the level-up cover shows, so
// it must run after each equip or unequip.
void PopupBuildingHQ::UpdateCharacterData() {
    if (!currentSelectCharacter) return;
    const Character::Data s = Selected();
    const Character::CurrentData* c = s.currentData;
    if (!c) return;
    CharacterManager* roster = CharacterManager::Instance();
    GameManager* gm = GameManager::Instance();

    SetText(characterNameText,
            "Lv." + std::to_string(c->level) + " " + TextManager::Get(s.modelData.name));
    SetText(characterDescText, TextManager::Get(s.modelData.desc));
    if (engine::Image* face = characterImage.get()) {
        face->SetSprite(roster->GetFaceSprite(s.id));
        face->SetPreserveAspect(true);
    }

    if (CharacterItemEquip* e = itemATK.get()) e->SetData(IT::ATK, c->itemATK);
    if (CharacterItemEquip* e = itemHP.get()) e->SetData(IT::HP, c->itemHP);
    if (CharacterItemEquip* e = itemCRI.get()) e->SetData(IT::CRI, c->itemCRI);
    SetText(atkText, Stat(s.statData.atk, c->itemATK));
    SetText(hpText, Stat(s.statData.hp, c->itemHP));
    SetText(criText, Stat(s.statData.cri, c->itemCRI));

    // The order of the tests decides which state wins. Construction work comes first, then, for a
    // survivor who is not working, bed, wounded and waiting. With building 0, working 0, level 2,
    // no hit points and no bed the text is "wounded"; the same survivor at level 0 reads "wait".
    // Only a positive working value reaches the last branch.
    std::string state;
    if (c->building > 0)
        state = TextFormat::Format(
            TextManager::Get("character_state_build"),
            BuildingManager::Instance()->GetName(static_cast<Building::Type>(c->building)));
    else if (c->working <= 0 && IsInBed(s.id))
        state = TextManager::Get("character_state_heal");
    else if (c->working <= 0 && c->level > 0 && c->currentHp <= 0)
        // Down and not yet in a bed: not free to place on the deck, so not "resting" either.
        state = TextManager::Get("character_state_wounded");
    else if (c->working <= 0)
        state = TextManager::Get("character_state_wait");
    else
        state = TextManager::Get("character_state_scavenger");
    SetText(characterStateText, state);

    const bool hired = gm->HasCharacter(s.id);
    SetActive(levelupButtonObj, hired);
    SetActive(employButtonObj, !hired);
    if (hired) {
        // The table is indexed by the current level: at level 3 the price is costs[3]. With 10
        // entries, level 10 has no entry left, so the cover goes up and the maximum text replaces
        // the price.
        const auto& costs = roster->levelupCosts;
        if (c->level < static_cast<int>(costs.size())) {
            SetActive(levelupDisableObj, !CheckLevelupAvailable());
            SetText(levelupCostText, TextFormat::Thousands(costs[static_cast<size_t>(c->level)]));
        } else {
            SetActive(levelupDisableObj, true);
            SetText(levelupCostText, maxLevelText);
        }
    } else {
        SetText(employCostText, TextFormat::Thousands(s.modelData.cost));
    }
    SetActive(characterResetButton, c->level > 1);
}

// Id 0 marks a row without a survivor and leaves the selection alone.
void PopupBuildingHQ::ClickCharacterItem(const Character::Data& data) {
    if (data.id == 0) return;
    currentSelectCharacter = data.id;
    UpdateCharacterData();
}

void PopupBuildingHQ::ClickCharacterItem(CharacterItemEquip* slot) {
    if (!slot || !currentSelectCharacter) return;
    const int id = *currentSelectCharacter;
    const IT kind = slot->type;
    const Character::Data s = Selected();
    if (kind != IT::NONE && s.currentData && Slot(*s.currentData, kind) > 0) {
        CharacterManager::Instance()->CharacterUnEquipItem(id, kind);
    } else {
        // The picker is told the kind of item and the slot to point at. It is remembered in
        // picker_ so that Close can shut it if no choice was made.
        GameUIManager* hud = GameManager::Instance()->gameUIManager.get();
        if (auto* picker =
                hud ? dynamic_cast<CharacterItemIndicator*>(hud->GetIndicator("character_item"))
                    : nullptr) {
            picker->SetData(kind);
            picker->SetTarget(&slot->transform(), PopupManager::Instance()->popupCamera.get());
            picker_ = picker;
        }
    }
    UpdateCharacterData();
}

// The change goes to whoever is selected when the pick arrives, and the redraw may lift the
// level-up cover once the last slot is filled.
void PopupBuildingHQ::SelectItem(const Character::ItemData& itemData) {
    if (!currentSelectCharacter) return;
    CharacterManager::Instance()->CharacterEquipItem(*currentSelectCharacter, itemData.type,
                                                     itemData.level);
    UpdateCharacterData();
}

void PopupBuildingHQ::ClickLevelup() {
    if (!currentSelectCharacter) return;
    const Character::Data s = Selected();
    if (!s.currentData) return;
    // The cover is the popup's state; the rule is asked again so that no template without a
    // cover lets a level-up take items it may not.
    if (!Shown(levelupDisableObj) && CheckLevelupAvailable()) {
        // A full refresh follows, since the list rows are drawn from the same survivor data as the
        // panel.
        CharacterManager::Instance()->CharacterLevelup(s.id);
        UpdatePopup();
        return;
    }
    // Only a survivor above the headquarters' level gets an explanation. With the headquarters at
    // level 2 and the survivor at 3, the notice asks for level 3.
    if (s.currentData->level > buildingLevel) {
        const Building::LevelData* row =
            BuildingManager::Instance()->GetLevelData(buildingType, buildingLevel);
        const int needed = (row ? row->level : buildingLevel) + 1;
        PopupManager::Instance()->MessageDialogue(
            TextFormat::Format(TextManager::Get("not_enough_hq_level"), needed));
    }
    // Otherwise a slot is empty or the survivor is at the top level: nothing.
}

void PopupBuildingHQ::ClickEmploy() {
    if (!currentSelectCharacter) return;
    const Character::Data s = Selected();
    // The model row carries the cost shown on the employ button; the purchase itself is the game
    // manager's.
    GameManager::Instance()->BuyCharacter(s.modelData);
}

void PopupBuildingHQ::ClickUpgrade() {
    BuildingManager* bm = BuildingManager::Instance();
    // The cover has two possible causes. If the condition on the other buildings holds, the level
    // row must be what is lacking, hence "need_update"; otherwise that condition is named.
    if (Shown(upgradeDisable)) {
        PopupManager::Instance()->MessageDialogue(
            TextManager::Get(bm->HqUpgradeAvialable() ? "need_update" : "hq_upgrade_condition"));
        return;
    }
    // The data belongs to the building manager, so the pointer is fetched before closing and
    // handed to the next popup afterwards.
    Building::Data* hq = bm->GetData(buildingType);
    Close();
    if (!hq) return;
    if (auto* popup = dynamic_cast<PopupBuilding*>(PopupManager::Instance()->Open("building")))
        popup->SetData(*hq);
}

void PopupBuildingHQ::ClickCharacterReset() {
    if (!currentSelectCharacter) return;
    // The id is copied so that the answer applies to the survivor named in the question, even if
    // the selection changes meanwhile.
    const int id = *currentSelectCharacter;
    GameManager* gm = GameManager::Instance();
    std::string question = TextFormat::Format(TextManager::Get("question_reset_character"),
                                              gm->GetCharacterResetCost(),
                                              CharacterManager::Instance()->GetCharacterName(id));
    engine::Ref<PopupBuildingHQ> self(this);
    PopupManager::Instance()->Message(question, true, [self, id](bool yes) {
        if (!yes) return;
        GameManager* g = GameManager::Instance();
        g->ResetCharacter(id);
        // The reset and the save happen even if this popup is gone. If it is still there, clearing
        // the selection makes UpdatePopup fall back to the first survivor.
        if (self) {
            self->currentSelectCharacter.reset();
            self->UpdatePopup();
        }
        g->SaveGame();
    });
}

// Lists the members under Settings in the header. The level, the roster copy, the selection and
// the picker are run-time state and stay out.
ENGINE_COMPONENT_BASE(
    PopupBuildingHQ, "PopupBuildingHQ", "Popup", ENGINE_FIELD(PopupBuildingHQ, titleText),
    ENGINE_FIELD(PopupBuildingHQ, characterList), ENGINE_FIELD(PopupBuildingHQ, characterNameText),
    ENGINE_FIELD(PopupBuildingHQ, characterDescText),
    ENGINE_FIELD(PopupBuildingHQ, characterStateText),
    ENGINE_FIELD(PopupBuildingHQ, characterImage), ENGINE_FIELD(PopupBuildingHQ, atkText),
    ENGINE_FIELD(PopupBuildingHQ, hpText), ENGINE_FIELD(PopupBuildingHQ, criText),
    ENGINE_FIELD(PopupBuildingHQ, itemATK), ENGINE_FIELD(PopupBuildingHQ, itemHP),
    ENGINE_FIELD(PopupBuildingHQ, itemCRI), ENGINE_FIELD(PopupBuildingHQ, levelupButtonObj),
    ENGINE_FIELD(PopupBuildingHQ, levelupDisableObj),
    ENGINE_FIELD(PopupBuildingHQ, levelupCostText), ENGINE_FIELD(PopupBuildingHQ, employButtonObj),
    ENGINE_FIELD(PopupBuildingHQ, employCostText),
    ENGINE_FIELD(PopupBuildingHQ, characterResetButton),
    ENGINE_FIELD(PopupBuildingHQ, upgradeDisable), ENGINE_FIELD(PopupBuildingHQ, upgradeButton),
    ENGINE_FIELD(PopupBuildingHQ, closeButton));

}  // namespace vosk
