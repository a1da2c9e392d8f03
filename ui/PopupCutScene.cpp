#include "ui/PopupCutScene.h"

#include "platform/core/ComponentType.h"

namespace vosk {

void PopupCutScene::SetData(int s) {
    strip = s;
}

ENGINE_COMPONENT_BASE(PopupCutScene, "PopupCutScene", "Popup");

}  // namespace vosk
