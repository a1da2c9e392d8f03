/// Tells whether a pointer is held down on a scroll area: down sets `isDown`, up and leaving
/// clear it.
#pragma once
#include "platform/core/Component.h"

namespace vosk {

class CheckScrollDragging : public engine::Component {
public:
    bool isDown = false;

    void OnPointerDown(engine::PointerEventData&) override { isDown = true; }
    void OnPointerUp(engine::PointerEventData&) override { isDown = false; }
    void OnPointerExit(engine::PointerEventData&) override { isDown = false; }
};

}  // namespace vosk
