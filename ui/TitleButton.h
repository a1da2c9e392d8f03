/// The title screen's tap area: a tap anywhere on it starts the game.
#pragma once
#include "platform/core/Component.h"

namespace vosk {

class TitleButton : public engine::Component {
public:
    void OnPointerClick(engine::PointerEventData& e) override;
    /// The tap itself, for callers without a pointer event.
    void Click();
};

}  // namespace vosk
