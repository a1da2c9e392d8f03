#include "ui/CutSceneArrow.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "ui/PopupCutScene.h"

namespace vosk {

void CutSceneArrow::OnPointerDown(engine::PointerEventData&) {
    if (PopupCutScene* p = popup.get()) p->PressArrow();
}

void CutSceneArrow::OnPointerUp(engine::PointerEventData&) {
    if (PopupCutScene* p = popup.get()) p->ReleaseArrow();
}

void CutSceneArrow::OnPointerExit(engine::PointerEventData&) {
    if (PopupCutScene* p = popup.get()) p->ReleaseArrow();
}

// The arrow hides at the strip's end under a held finger: that release never comes.
void CutSceneArrow::OnDisable() {
    if (PopupCutScene* p = popup.get()) p->ReleaseArrow();
}

ENGINE_COMPONENT(CutSceneArrow, "CutSceneArrow", ENGINE_FIELD(CutSceneArrow, popup));

}  // namespace vosk
