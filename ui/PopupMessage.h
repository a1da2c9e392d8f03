/// The message box: a text with a close button or yes and no, and a callback with the answer.
#pragma once
#include <functional>
#include <string>

#include "ui/Popup.h"

namespace vosk {

// Stand-in until the message box rules are built: holds its data, shows nothing.
class PopupMessage : public Popup {
public:
    /// Called once when the box closes; `confirm` is true when the player chose yes.
    using MessageCallback = std::function<void(bool confirm)>;

    virtual void SetData(const std::string& msg, bool showButton, MessageCallback callback);

    std::string message;
    bool showButton = false;
    MessageCallback messageCallback;
};

}  // namespace vosk
