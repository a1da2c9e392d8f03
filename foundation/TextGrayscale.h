/// A text whose colour follows the screen colour filter.
/// STAND-IN: until the screen effect components are built: keeps its colour.
#pragma once
#include "platform/core/Component.h"

namespace vosk {

class TextGrayscale : public engine::Component {
public:
    /// Takes the colour of the current screen tint.
    virtual void UpdateColor();
};

}  // namespace vosk
