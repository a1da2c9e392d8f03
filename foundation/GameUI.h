/// A heads-up panel's text and gauge references kept on a scene object; it shows nothing itself
/// (its set-up, frame step and UpdateState do nothing).
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace vosk {

class GameUI : public engine::Component {
public:
    engine::Ref<engine::Text> currentProgressText;
    engine::Ref<engine::Text> townLevelText;
    engine::Ref<engine::Image> townLevelExpImage;
    engine::Ref<engine::Text> coinText;

    void UpdateState() {}
};

}  // namespace vosk
