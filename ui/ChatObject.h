/// A speech bubble over a figure: its text is typed out a character at a time in real time,
/// then shown whole for a number of seconds of game time before the bubble hides and its
/// callback runs. A first Complete() during the typing shows the whole text at once; a second
/// one (or the end of the time) closes the bubble. Its touch area can be switched on per
/// message. Main thread only.
#pragma once
#include <functional>
#include <string>

#include "platform/core/Routine.h"
#include "ui/IndicatorObject.h"

namespace engine {
class BoxCollider2D;
class Text;
}  // namespace engine

namespace vosk {

class ChatObject : public IndicatorObject {
public:
    using ChatCallback = std::function<void()>;

    /// Real seconds each character but a blank waits after it is typed.
    static constexpr float speechSpeed = 0.06125f;

    void SetMessage(const std::string& message);
    void SetMessage(const std::string& message, ChatCallback callback);
    void SetMessage(const std::string& message, bool eventEnable);
    void SetMessage(const std::string& message, float duration, ChatCallback callback,
                    bool eventEnable);
    /// While typing: the whole text at once; otherwise the bubble closes.
    void Complete();

    // --- Settings -------------------------------------------------------------------------------
    engine::Ref<engine::Text> messageLabel;
    float defaultShowDuration = 3;
    engine::Ref<engine::BoxCollider2D> eventCollider;

    // --- State ----------------------------------------------------------------------------------
    ChatCallback callback;
    std::string currentMessage;
    float currentDuration = 0;

    bool IsTyping() const { return static_cast<bool>(typing_); }

    void OnDisable() override;

private:
    engine::Routine Typing(std::string message, float duration);
    engine::Routine Hide(float duration);
    void CompleteSpeech();
    engine::Coroutine typing_, hiding_;
};

}  // namespace vosk
