/// The marker over the first cell of the locked deploy line: which headquarters level opens it.
/// Lines are not bought; its button only tells the condition.
#pragma once
#include <string>

#include "ui/Indicator.h"

namespace engine {
class Text;
}

namespace vosk {

class BuyDeployLineIndicator : public Indicator {
public:
    void SetData(const std::string& message);
    /// The unlock condition in the bottom dialogue.
    void ClickBuyLine();

    engine::Ref<engine::Text> costText;
    engine::Ref<engine::GameObject> buyButton;

    void Awake() override;
};

}  // namespace vosk
