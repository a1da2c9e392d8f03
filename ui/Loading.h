/// The loading overlay's cycling text: while the overlay is shown, its label steps through
/// `texts` (text keys), one every `speed` seconds of game time.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Text;
}

namespace vosk {

class Loading : public engine::Component {
public:
    engine::Ref<engine::Text> loadingLabel;
    float speed = 0.5f;
    std::vector<std::string> texts;
    int idx = 0;
    float time = 0;

    void Update() override;
};

}  // namespace vosk
