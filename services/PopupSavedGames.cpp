/*
 * Lets the player pick, delete or start a saved game and answers one request through its callback.
 * ShowSavedGameChooser opens the popup and passes the request to SetData; UpdatePopup then lists
 * the slots into shown_, and the click handlers use that same list to turn a row number into a
 * slot. Choosing, asking for a new game and closing all go through Answer, while deleting only
 * lists the slots again.
 */
#include "services/PopupSavedGames.h"

#include "foundation/TextManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/GPManager.h"
#include "ui/PopupManager.h"

namespace vosk {

// With no popup to open, the callback gets Failed before this returns; otherwise it is kept until
// the chooser is answered, so callers must be ready for both.
void ShowSavedGameChooser(const LocalGameServices::ChooserRequest& request,
                          GameServices::SelectDone done) {
    PopupSavedGames* chooser = nullptr;
    if (PopupManager::HasInstance())
        chooser = dynamic_cast<PopupSavedGames*>(PopupManager::Instance()->Open("saved_games"));
    if (!chooser) {
        if (done) done(SelectUIStatus::Failed, std::nullopt);
        return;
    }
    chooser->SetData(request, std::move(done));
}

// Hours are not wrapped into days: 90061 seconds give 25:01:01, and a negative time gives 0:00:00.
// The largest int64_t leaves 16 digits of hours, so 32 characters are enough.
std::string PopupSavedGames::PlayedTimeText(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

void PopupSavedGames::Awake() {
    if (engine::Button* b = newButton.get()) b->onClick.AddListener([this] { ClickNew(); });
    if (engine::Button* b = closeButton.get()) b->onClick.AddListener([this] { Close(); });
    // Each handler keeps its row number, not a slot, because the slot behind a row changes when
    // the list is read again.
    for (size_t i = 0; i < slotButtons.size(); ++i)
        if (engine::Button* b = slotButtons[i].get())
            b->onClick.AddListener([this, i] { ClickSlot(static_cast<int>(i)); });
    for (size_t i = 0; i < deleteButtons.size(); ++i)
        if (engine::Button* b = deleteButtons[i].get())
            b->onClick.AddListener([this, i] { ClickDelete(static_cast<int>(i)); });
}

void PopupSavedGames::SetData(const LocalGameServices::ChooserRequest& request,
                              GameServices::SelectDone done) {
    request_ = request;
    done_ = std::move(done);
    if (engine::Text* t = titleText.get()) t->SetText(request.title);
    UpdatePopup();
}

void PopupSavedGames::UpdatePopup() {
    LocalGameServices* local = GPManager::localServices();
    bool ok = true;
    shown_ = local ? local->ListSlots(ok) : std::vector<SavedGameSlot>();
    // Limited by both the buttons and the request: 5 buttons, maxDisplay 3 and 8 slots give 3
    // rows. A negative maxDisplay is raised to 0 before the cast, which would otherwise make it a
    // huge count.
    size_t rows =
        std::min(slotButtons.size(), static_cast<size_t>(std::max(request_.maxDisplay, 0)));
    if (shown_.size() > rows) shown_.resize(rows);
    for (size_t i = 0; i < slotButtons.size(); ++i) {
        bool used = i < shown_.size();
        if (engine::Button* b = slotButtons[i].get()) b->gameObject()->SetActive(used);
        if (!used) continue;
        const SavedGameSlot& s = shown_[i];
        if (i < slotTexts.size())
            if (engine::Text* t = slotTexts[i].get())
                t->SetText(s.filename + "\n" + PlayedTimeText(s.playedTimeSeconds) + "   " +
                           s.description);
        if (i < slotCovers.size())
            if (engine::Image* cover = slotCovers[i].get()) {
                // Stays null without a cover or when decoding gives nothing, and the null sprite
                // then clears what the row showed for an earlier slot. local cannot be null here,
                // as a used row needs a listed slot.
                std::shared_ptr<engine::Texture2D> picture;
                if (s.hasCover)
                    picture = engine::ImageCodec::Decode(local->CoverPath(s.filename).string());
                cover->SetSprite(
                    picture ? engine::Sprite::Create(
                                  picture, engine::Rect(0, 0, static_cast<float>(picture->width()),
                                                        static_cast<float>(picture->height())))
                            : nullptr);
            }
        if (i < deleteButtons.size())
            if (engine::Button* d = deleteButtons[i].get())
                d->gameObject()->SetActive(request_.allowDelete);
    }
    if (engine::Text* t = emptyText.get()) t->gameObject()->SetActive(shown_.empty());
    if (engine::Button* b = newButton.get()) b->gameObject()->SetActive(request_.allowCreate);
}

void PopupSavedGames::ClickSlot(int row) {
    if (isClosing() || row < 0 || row >= static_cast<int>(shown_.size())) return;
    Answer(SelectUIStatus::SavedGameSelected, shown_[row]);
}

// The chooser stays open. With three rows and slots A, B, C, D, deleting B lists A, C, D, so a
// slot cut off before can move in.
void PopupSavedGames::ClickDelete(int row) {
    if (isClosing() || !request_.allowDelete || row < 0 || row >= static_cast<int>(shown_.size()))
        return;
    if (LocalGameServices* local = GPManager::localServices())
        local->DeleteSavedGame(shown_[row].filename);
    UpdatePopup();
}

void PopupSavedGames::ClickNew() {
    if (isClosing() || !request_.allowCreate) return;
    // Same status as a chosen slot; the missing slot is what tells a new game apart.
    Answer(SelectUIStatus::SavedGameSelected, std::nullopt);
}

void PopupSavedGames::Close() {
    if (isClosing()) return;
    Answer(SelectUIStatus::UserClosedUI, std::nullopt);
}

// The callback is moved out before closing, so a second answer finds nothing to call.
void PopupSavedGames::Answer(SelectUIStatus status, std::optional<SavedGameSlot> slot) {
    GameServices::SelectDone done = std::move(done_);
    done_ = nullptr;
    Popup::Close();
    if (done) done(status, std::move(slot));
}

ENGINE_COMPONENT_BASE(
    PopupSavedGames, "PopupSavedGames", "Popup", ENGINE_FIELD(PopupSavedGames, titleText),
    ENGINE_FIELD(PopupSavedGames, emptyText), ENGINE_FIELD(PopupSavedGames, newButton),
    ENGINE_FIELD(PopupSavedGames, closeButton), ENGINE_FIELD(PopupSavedGames, slotButtons),
    ENGINE_FIELD(PopupSavedGames, slotCovers), ENGINE_FIELD(PopupSavedGames, slotTexts),
    ENGINE_FIELD(PopupSavedGames, deleteButtons));

}  // namespace vosk
