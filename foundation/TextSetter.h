/// Gives a fixed label the text of its key, every time it is enabled and after a locale change.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Text;
}

namespace vosk {

class TextSetter : public engine::Component {
public:
    std::string key;
    /// Taken from the own object when not set.
    engine::Ref<engine::Text> label;

    void OnEnable() override { UpdateText(); }
    /// A setter without a label on an object without a text does nothing.
    void UpdateText();
};

}  // namespace vosk
