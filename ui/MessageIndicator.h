/// A text marker pointing at an object: one message shown in two text fields (a face and its
/// shadow) on a frame sized by the text, following its target; optionally closing itself after
/// a number of seconds of game time. Main thread only.
#pragma once
#include <string>

#include "ui/Indicator.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace vosk {

class MessageIndicator : public Indicator {
public:
    /// Follows the object at scene path `targetPath`, looked up now; a path that names nothing
    /// closes the marker.
    void SetData(const std::string& message, const std::string& targetPath,
                 engine::Camera* targetCamera);
    /// Follows `target`; with `duration` above 0 the marker closes after that long.
    void SetData(const std::string& message, engine::Transform* target,
                 engine::Camera* targetCamera, float duration);

    // --- Settings -------------------------------------------------------------------------------
    engine::Ref<engine::Text> messageText1, messageText2;
    engine::Ref<engine::Image> textFrame;

private:
    void ShowMessage(const std::string& message);
    /// Sizes the marker by its frame once the text is laid out, then follows the target.
    engine::Routine FollowAfterLayout(engine::Ref<engine::GameObject> target,
                                      engine::Ref<engine::Camera> targetCamera, float duration);
    engine::Coroutine follow_;
};

}  // namespace vosk
