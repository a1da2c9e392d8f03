/*
 * Wires up a message box and reports its answer once. Awake connects the buttons, SetData fills in
 * the text and picks either the single close button or the yes/no pair, and both click handlers
 * record the answer in isYes before calling Close. Close then passes isYes to the callback given
 * to SetData.
 */
#include "ui/PopupMessage.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace vosk {

void PopupMessage::Awake() {
    if (engine::Button* yes = yesButton.get()) yes->onClick.AddListener([this] { ClickYes(); });
    if (engine::Button* no = noButton.get()) no->onClick.AddListener([this] { ClickNo(); });
    if (engine::GameObject* close = closeButton.get())
        if (auto* b = close->GetComponent<engine::Button>())
            b->onClick.AddListener([this] { ClickNo(); });
}

void PopupMessage::SetData(const std::string& msg, bool show, MessageCallback callback) {
    message = msg;
    showButton = show;
    messageCallback = std::move(callback);
    // Starting from no means that a Close reached without ClickYes reports no.
    isYes = false;
    if (engine::Text* label = messageLabel1.get()) label->SetText(msg);
    if (engine::Text* label = messageLabel2.get()) label->SetText(msg);
    if (engine::GameObject* close = closeButton.get()) close->SetActive(!show);
    if (engine::GameObject* choice = choiceButtons.get()) choice->SetActive(show);
}

void PopupMessage::ClickYes() {
    if (isClosing()) return;  // a second tap during the closing animation answers nothing
    isYes = true;
    Close();
}

void PopupMessage::ClickNo() {
    if (isClosing()) return;
    isYes = false;
    Close();
}

void PopupMessage::Close() {
    // Keeps a repeated close from running the base closing twice.
    if (isClosing()) return;
    Popup::Close();
    // Forget the callback before calling it: it may open another box.
    MessageCallback callback = std::move(messageCallback);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    messageCallback = nullptr;
    if (callback) callback(isYes);
}

ENGINE_COMPONENT_BASE(PopupMessage, "PopupMessage", "Popup",
                      ENGINE_FIELD(PopupMessage, messageLabel1),
                      ENGINE_FIELD(PopupMessage, messageLabel2),
                      ENGINE_FIELD(PopupMessage, closeButton),
                      ENGINE_FIELD(PopupMessage, choiceButtons),
                      ENGINE_FIELD(PopupMessage, yesButton), ENGINE_FIELD(PopupMessage, noButton));

}  // namespace vosk
