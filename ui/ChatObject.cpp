/*
 * Plays a message through two coroutines that hand over to each other. The short SetMessage forms
 * fill in defaults for the full one, which starts Typing; its end goes through CompleteSpeech to
 * Hide, and Hide ends in Complete. The handle `typing_` decides whether Complete finishes the text
 * or closes the bubble.
 */
#include "ui/ChatObject.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/ui/Text.h"

namespace vosk {
namespace {

/// Bytes of the UTF-8 sequence that starts with `lead` (1 for a stray continuation byte), so a
/// character of any language is typed whole.
size_t SequenceLength(unsigned char lead) {
    // The highest bound is tested first because each lower one would also match: a lead of 0xEA
    // fails 0xF0, passes 0xE0 and gives 3.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

void ChatObject::SetMessage(const std::string& message) {
    SetMessage(message, defaultShowDuration, {}, false);
}

void ChatObject::SetMessage(const std::string& message, ChatCallback cb) {
    SetMessage(message, defaultShowDuration, std::move(cb), false);
}

void ChatObject::SetMessage(const std::string& message, bool eventEnable) {
    SetMessage(message, defaultShowDuration, {}, eventEnable);
}

void ChatObject::SetMessage(const std::string& message, float duration, ChatCallback cb,
                            bool eventEnable) {
    if (engine::BoxCollider2D* area = eventCollider.get()) area->SetEnabled(eventEnable);
    callback = std::move(cb);
    if (engine::Text* label = messageLabel.get()) label->SetText(message);
    gameObject()->SetActive(true);
    StopCoroutine(typing_);
    typing_ = StartCoroutine(Typing(message, duration));
}

// The message is taken by value because the coroutine outlives the call that started it.
engine::Routine ChatObject::Typing(std::string message, float duration) {
    currentMessage = message;
    currentDuration = duration;
    engine::Text* label = messageLabel.get();
    if (label) label->SetText("");
    std::string typed;
    typed.reserve(message.size());
    for (size_t i = 0; i < message.size();) {
        // The cap keeps a sequence cut off at the end of the text from carrying `i` past it.
        size_t n =
            std::min(SequenceLength(static_cast<unsigned char>(message[i])), message.size() - i);
        bool blank = n == 1 && message[i] == ' ';
        typed.append(message, i, n);
        i += n;
        if ((label = messageLabel.get())) label->SetText(typed);
        // A blank appears without a wait of its own, so "a b" takes two waits, 0.1225 seconds.
        if (!blank) co_await engine::WaitForSecondsRealtime(speechSpeed);
    }
    CompleteSpeech();
}

void ChatObject::CompleteSpeech() {
    StopCoroutine(typing_);
    if (engine::Text* label = messageLabel.get()) label->SetText(currentMessage);
    StopCoroutine(hiding_);
    hiding_ = StartCoroutine(Hide(currentDuration));
}

engine::Routine ChatObject::Hide(float duration) {
    co_await engine::WaitForSeconds(duration);
    // Cleared first, so that Complete does not stop the very coroutine it is called from.
    hiding_ = {};
    Complete();
}

void ChatObject::Complete() {
    if (typing_) {
        CompleteSpeech();
        return;
    }
    StopCoroutine(hiding_);
    gameObject()->SetActive(false);
    // Taken before it runs, so the callback may start the next message.
    ChatCallback cb = std::move(callback);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    callback = {};
    if (cb) cb();
}

// Without this, a bubble disabled in the middle of its text would still count as typing when next
// completed.
void ChatObject::OnDisable() {
    IndicatorObject::OnDisable();
    typing_ = {};
    hiding_ = {};
}

ENGINE_COMPONENT_BASE(ChatObject, "ChatObject", "IndicatorObject",
                      ENGINE_FIELD(ChatObject, messageLabel),
                      ENGINE_FIELD(ChatObject, defaultShowDuration),
                      ENGINE_FIELD(ChatObject, eventCollider));

}  // namespace vosk
