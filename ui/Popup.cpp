#include "ui/Popup.h"

#include "platform/ComponentType.h"
#include "platform/GameObject.h"

namespace vosk {

void Popup::Open(engine::Vector3 position) {
    transform().SetLocalPosition(position);
    gameObject()->SetActive(true);
    UpdatePopup();
}

void Popup::UpdatePopup() {}

void Popup::Close() { CloseComplete(); }

void Popup::CloseComplete() { gameObject()->SetActive(false); }

ENGINE_COMPONENT(Popup, "Popup");

}  // namespace vosk
