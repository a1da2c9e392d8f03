/// The item picker (marker "character_item"): opens beside an item slot inside a popup and
/// lists the survivor items owned, one row per kind and level with its count, lowest level
/// first. A tap on a row picks it and closes the picker; the pick goes to the top popup when
/// that popup takes picks (CharacterItemReceiver). Hidden by the display's marker reset, it
/// hands nothing over. Main thread only.
#pragma once
#include <optional>
#include <vector>

#include "platform/core/Routine.h"
#include "ui/Indicator.h"
#include "units/Character.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace vosk {

class CharacterItemList;

class CharacterItemIndicator : public Indicator {
public:
    /// Binds the close button.
    void Awake() override;
    /// Shows the marker with the rows of `type`; NONE lists every kind but leaves out level 3.
    /// No row gives one empty row.
    void SetData(Character::ItemType type);
    /// A row tap: the pick (none for the empty row), then Close.
    void SetItemData(const Character::ItemData& itemData);
    /// Hides the marker, then hands a pick to the top popup.
    void Close() override;

    /// The rows of `type` as SetData lists them.
    static std::vector<Character::ItemData> Rows(Character::ItemType type);

    std::optional<Character::ItemData> selectItemData;

    // Settings.
    engine::Ref<CharacterItemList> list;
    engine::Ref<engine::RectTransform> listRT, borderRT;
    float listDefaultHeight = 0;
    float borderDefaultHeight = 0;
    /// Not used by the picker.
    float borderMaxHeight = 0;
    engine::Ref<engine::Button> closeButton;

private:
    engine::Routine Resize();
    engine::Coroutine resize_;
};

}  // namespace vosk
