/*
 * Fills one bed row and keeps a patient's remaining time running. SetData picks one of three
 * looks, locked, taken or free, and sets the shared objects anew, since the same row can be filled
 * repeatedly. A taken bed in an active row also starts Countdown, which ends by having the game
 * manager settle the beds.
 */
#include "town/CharacterBedListItem.h"

#include <string>

#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "game/CharacterManager.h"
#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "town/BuildingManager.h"
#include "ui/hud/Widgets.h"

namespace vosk {
namespace {

using hud::Show;

// Overload for texts; the using-declaration above keeps hud::Show visible beside it for the object
// references.
void Show(const engine::Ref<engine::Text>& text, bool show) {
    if (engine::Text* t = text.get()) t->gameObject()->SetActive(show);
}

using hud::SetText;

}  // namespace

void CharacterBedListItem::SetData(const CharacterBedListData& row) {
    ListItem::SetData(row);
    // Must come before the early returns: an old countdown would go on writing its time into a row
    // that now shows another bed.
    StopCoroutine(countdown_);
    BuildingManager* bm = BuildingManager::Instance();
    if (!row.open) {
        Show(lockObj, true);
        SetText(unlockLevel, "Lv." + std::to_string(bm->GetBedSlotLevel(row.idx)));
        if (engine::Image* image = bedImage.get()) image->SetSprite(bedDefaultSprite);
        Show(foodObj, false);
        Show(remainText, false);
        return;
    }
    Show(lockObj, false);
    Show(remainText, true);
    if (row.characterData) {
        if (engine::Image* image = bedImage.get())
            image->SetSprite(CharacterManager::Instance()->GetBedSprite(row.characterData->id));
        int remain = bm->GetHealRemainTime(*row.characterData, row.startTime);
        SetText(remainText, TimeText::GetTimeString(remain));
        Show(foodObj, false);
        // A row filled while inactive keeps the time written above until it is filled again.
        if (gameObject()->activeInHierarchy()) countdown_ = StartCoroutine(Countdown(remain));
        return;
    }
    if (engine::Image* image = bedImage.get()) image->SetSprite(bedDefaultSprite);
    SetText(remainText, TextManager::Get("character_state_wait"));
    // At a price of 0 the food object is hidden and its text left as it was.
    Show(foodObj, row.food > 0);
    if (row.food > 0) SetText(foodText, std::to_string(row.food));
}

engine::Routine CharacterBedListItem::Countdown(int remain) {
    // Counts its own seconds from the filling; the last one settles the beds, and the refresh
    // that follows fills this row again.
    for (;;) {
        co_await engine::WaitForSeconds(1);
        // Starting from 3 it writes 2 and 1, then settles at the third second without writing 0. A
        // start of 0 or less still waits one second.
        if (--remain <= 0) {
            // The handle is emptied first, so that a SetData caused by the settling does not stop
            // the routine it is running in.
            countdown_ = {};
            GameManager::Instance()->UpdateBedState();
            co_return;
        }
        SetText(remainText, TimeText::GetTimeString(remain));
    }
}

// Registers the row and its list during static initialization; the list's registration runs only
// if the row's returns true.
[[maybe_unused]] static const bool kCharacterBedListItemRegistered =
    engine::RegisterComponent<CharacterBedListItem>(
        "CharacterBedListItem",
        ListItem<CharacterBedListData>::Fields(
            {engine::MakeField("lockObj", &CharacterBedListItem::lockObj),
             engine::MakeField("unlockLevel", &CharacterBedListItem::unlockLevel),
             engine::MakeField("bedImage", &CharacterBedListItem::bedImage),
             engine::MakeField("bedDefaultSprite", &CharacterBedListItem::bedDefaultSprite),
             engine::MakeField("remainText", &CharacterBedListItem::remainText),
             engine::MakeField("foodObj", &CharacterBedListItem::foodObj),
             engine::MakeField("foodText", &CharacterBedListItem::foodText)})) &&
    engine::RegisterComponent<CharacterBedList>("CharacterBedList",
                                                CustomList<CharacterBedListData>::Fields());

}  // namespace vosk
