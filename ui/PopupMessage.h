/// The message box ("message"): a text with either one close button or yes and no, and a
/// callback that learns the answer when the box starts closing.
#pragma once
#include <functional>
#include <string>

#include "platform/core/Object.h"
#include "ui/Popup.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace vosk {

class PopupMessage : public Popup {
public:
    /// Called once when the box closes; `confirm` is true when the player chose yes.
    using MessageCallback = std::function<void(bool confirm)>;

    MessageCallback messageCallback;
    /// Both show the message (the text and its second layer).
    engine::Ref<engine::Text> messageLabel1, messageLabel2;
    /// The single button of a box without choice; it answers no.
    engine::Ref<engine::GameObject> closeButton;
    /// The yes and no buttons.
    engine::Ref<engine::GameObject> choiceButtons;
    /// The buttons wired to ClickYes and ClickNo.
    engine::Ref<engine::Button> yesButton, noButton;
    bool isYes = false;

    /// The text shown and whether it asks yes or no.
    std::string message;
    bool showButton = false;

    void Awake() override;
    virtual void SetData(const std::string& msg, bool showButton, MessageCallback callback);
    void ClickYes();
    void ClickNo();
    /// Starts the closing, then hands the answer to the callback once.
    void Close() override;
};

}  // namespace vosk
