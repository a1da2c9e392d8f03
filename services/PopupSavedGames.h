/// The local game services' saved-game chooser (template "saved_games"): the newest slots with
/// their covers, played time and date, an entry for a new saved game and a delete button per
/// slot. It answers its request once: a chosen slot, none for the new entry, or closed.
#pragma once
#include <vector>

#include "platform/core/Object.h"
#include "services/LocalGameServices.h"
#include "ui/Popup.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace vosk {

/// Opens the chooser for `request`; without the popup the request is answered as closed.
void ShowSavedGameChooser(const LocalGameServices::ChooserRequest& request,
                          GameServices::SelectDone done);

class PopupSavedGames : public Popup {
public:
    void Awake() override;
    void SetData(const LocalGameServices::ChooserRequest& request, GameServices::SelectDone done);
    void UpdatePopup() override;
    void ClickSlot(int row);
    void ClickDelete(int row);
    void ClickNew();
    void Close() override;

    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> emptyText;
    engine::Ref<engine::Button> newButton;
    engine::Ref<engine::Button> closeButton;
    /// One per shown slot: the row, its cover, its text and its delete button.
    std::vector<engine::Ref<engine::Button>> slotButtons;
    std::vector<engine::Ref<engine::Image>> slotCovers;
    std::vector<engine::Ref<engine::Text>> slotTexts;
    std::vector<engine::Ref<engine::Button>> deleteButtons;

    /// "1:05:09" for a played time in seconds.
    static std::string PlayedTimeText(int64_t seconds);

private:
    void Answer(SelectUIStatus status, std::optional<SavedGameSlot> slot);

    LocalGameServices::ChooserRequest request_;
    GameServices::SelectDone done_;
    std::vector<SavedGameSlot> shown_;
};

}  // namespace vosk
