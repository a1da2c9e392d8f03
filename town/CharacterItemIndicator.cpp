/*
 * Lets the player pick an item from a list and hands the pick to the current popup. SetData fills
 * the list and starts the resizing of the border. A tapped row goes through SetItemData into
 * Close, which delivers it after the base class has closed the overlay; the close button takes the
 * same path with nothing selected.
 */
#include "town/CharacterItemIndicator.h"

#include <algorithm>

#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "town/CharacterItemReceiver.h"
#include "ui/CharacterItemList.h"
#include "ui/PopupManager.h"

namespace vosk {

using IT = Character::ItemType;

void CharacterItemIndicator::Awake() {
    if (engine::Button* b = closeButton.get()) {
        engine::Ref<CharacterItemIndicator> self(this);
        b->onClick.AddListener([self] {
            if (self) self->Close();
        });
    }
}

// NONE stands for all three kinds together. The level 3 filter applies to that case alone; a
// request for a single kind keeps those items.
std::vector<Character::ItemData> CharacterItemIndicator::Rows(IT type) {
    GameManager* gm = GameManager::Instance();
    std::vector<Character::ItemData> rows;
    if (type != IT::NONE) {
        rows = gm->GetCharacterItemDatas(type);
    } else {
        for (IT kind : {IT::ATK, IT::HP, IT::CRI})
            for (const auto& row : gm->GetCharacterItemDatas(kind)) rows.push_back(row);
        // Crafting lists no item of level 3.
        std::erase_if(rows, [](const Character::ItemData& r) { return r.level == 3; });
    }
    // Keeps the list from being empty; Close later ignores a tap on this placeholder.
    if (rows.empty()) rows.push_back({});
    // Stability keeps the kinds in order within a level: ATK 2, ATK 1, HP 1 becomes ATK 1, HP 1,
    // ATK 2.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.level < b.level; });
    return rows;
}

void CharacterItemIndicator::SetData(IT type) {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    selectItemData.reset();
    if (CharacterItemList* l = list.get()) {
        engine::Ref<CharacterItemIndicator> self(this);
        l->SetEvent([self](const Character::ItemData& row) {
            if (self) self->SetItemData(row);
        });
        l->UpdateList(Rows(type));
    }
    // A second filling in the same frame replaces the resize still waiting from the first.
    StopCoroutine(resize_);
    resize_ = StartCoroutine(Resize());
}

engine::Routine CharacterItemIndicator::Resize() {
    // The height is read at the end of the frame, once the new rows have been laid out.
    co_await engine::WaitForEndOfFrame();
    engine::RectTransform* border = borderRT.get();
    engine::RectTransform* rows = listRT.get();
    if (!border || !rows) co_return;
    // The border grows or shrinks by the list's difference from its default: with defaults 120 and
    // 200, a list of 180 gives 260.
    const float height = rows->rect().height - listDefaultHeight + borderDefaultHeight;
    border->SetSizeWithCurrentAnchors(1, height);
    size = {border->rect().width, height * 2};
}

void CharacterItemIndicator::SetItemData(const Character::ItemData& itemData) {
    // Stored before Close, which reads it.
    selectItemData = itemData;
    Close();
}

void CharacterItemIndicator::Close() {
    Indicator::Close();
    // Taken out and cleared before delivery, so a later Close cannot deliver the same pick twice.
    std::optional<Character::ItemData> pick = std::exchange(selectItemData, std::nullopt);
    // The empty row picks nothing.
    if (!pick || pick->amount <= 0) return;
    // With no current popup, or one that is not a receiver, the pick is dropped.
    if (auto* receiver =
            dynamic_cast<CharacterItemReceiver*>(PopupManager::Instance()->GetCurrentPopup()))
        receiver->SelectItem(*pick);
}

ENGINE_COMPONENT_BASE(CharacterItemIndicator, "CharacterItemIndicator", "Indicator",
                      ENGINE_FIELD(CharacterItemIndicator, list),
                      ENGINE_FIELD(CharacterItemIndicator, listRT),
                      ENGINE_FIELD(CharacterItemIndicator, borderRT),
                      ENGINE_FIELD(CharacterItemIndicator, listDefaultHeight),
                      ENGINE_FIELD(CharacterItemIndicator, borderDefaultHeight),
                      ENGINE_FIELD(CharacterItemIndicator, borderMaxHeight),
                      ENGINE_FIELD(CharacterItemIndicator, closeButton));

}  // namespace vosk
