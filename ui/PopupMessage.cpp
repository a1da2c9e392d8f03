#include "ui/PopupMessage.h"

#include "platform/ComponentType.h"

namespace vosk {

void PopupMessage::SetData(const std::string& msg, bool show, MessageCallback callback) {
    message = msg;
    showButton = show;
    messageCallback = std::move(callback);
}

ENGINE_COMPONENT_BASE(PopupMessage, "PopupMessage", "Popup");

}  // namespace vosk
