/// The cut scene's arrow button: holding it down changes the strip's speed until the finger
/// lifts or leaves it (PopupCutScene::PressArrow, ReleaseArrow).
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace vosk {

class PopupCutScene;

class CutSceneArrow : public engine::Component {
public:
    engine::Ref<PopupCutScene> popup;

    void OnPointerDown(engine::PointerEventData&) override;
    void OnPointerUp(engine::PointerEventData&) override;
    void OnPointerExit(engine::PointerEventData&) override;
    void OnDisable() override;
};

}  // namespace vosk
