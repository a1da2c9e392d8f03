/*
 * Shows a message at once but begins to follow its target only at the end of the frame. Both
 * SetData overloads switch the marker on through ShowMessage, then replace any pending
 * FollowAfterLayout with a new one. That routine measures the frame, passes the target to
 * SetTarget and starts the lifetime if a duration was given.
 */
#include "ui/MessageIndicator.h"

#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace vosk {

void MessageIndicator::SetData(const std::string& message, const std::string& targetPath,
                               engine::Camera* targetCamera) {
    engine::GameObject* target = engine::FindObjectByPath(targetPath);
    if (!target) {
        engine::Debug::LogError("MessageIndicator.SetData: no object at '" + targetPath + "'");
        Close();
        return;
    }
    ShowMessage(message);
    // Without this stop, two calls in one frame would leave two routines waiting, each setting its
    // own target and duration.
    StopCoroutine(follow_);
    // The duration of 0 means this overload starts no lifetime.
    follow_ = StartCoroutine(FollowAfterLayout(target, targetCamera, 0));
}

void MessageIndicator::SetData(const std::string& message, engine::Transform* target,
                               engine::Camera* targetCamera, float duration) {
    ShowMessage(message);
    StopCoroutine(follow_);
    follow_ = StartCoroutine(
        FollowAfterLayout(target ? target->gameObject() : nullptr, targetCamera, duration));
}

void MessageIndicator::ShowMessage(const std::string& message) {
    transform().SetAsLastSibling();
    gameObject()->SetActive(true);
    // A marker taken again shows its first text again.
    if (engine::Text* t = messageText1.get()) {
        t->gameObject()->SetActive(!message.empty());
        if (!message.empty()) t->SetText(message);
    }
    if (engine::Text* t = messageText2.get(); t && !message.empty()) t->SetText(message);
}

engine::Routine MessageIndicator::FollowAfterLayout(engine::Ref<engine::GameObject> target,
                                                    engine::Ref<engine::Camera> targetCamera,
                                                    float duration) {
    co_await engine::WaitForEndOfFrame();
    follow_ = {};
    if (engine::Image* frame = textFrame.get())
        if (auto* rt = frame->GetComponent<engine::RectTransform>())
            size = {rt->rect().width, rt->rect().height};
    // The target is held as a Ref across the wait and resolved only now; if it is gone, SetTarget
    // receives null.
    engine::GameObject* go = target.get();
    SetTarget(go ? &go->transform() : nullptr, targetCamera.get());
    if (duration > 0) StartLifeTime(duration);
}

ENGINE_COMPONENT_BASE(MessageIndicator, "MessageIndicator", "Indicator",
                      ENGINE_FIELD(MessageIndicator, messageText1),
                      ENGINE_FIELD(MessageIndicator, messageText2),
                      ENGINE_FIELD(MessageIndicator, textFrame));

}  // namespace vosk
