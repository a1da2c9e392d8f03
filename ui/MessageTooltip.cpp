#include "ui/MessageTooltip.h"

#include "foundation/ObjectListTweener.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace vosk {

void MessageTooltip::Awake() {
    if (ObjectListTweener* t = tweener.get()) t->SetCompleteEvent([this] { CloseComplete(); });
}

void MessageTooltip::SetData(const std::string& message, std::function<void()> action) {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (engine::Text* t = messageText1.get()) t->SetText(message);
    if (engine::Text* t = messageText2.get()) t->SetText(message);
    completeAction = std::move(action);
    if (ObjectListTweener* t = tweener.get()) t->Play();
}

void MessageTooltip::CloseComplete() {
    gameObject()->SetActive(false);
    // Taken before it runs: the action may show the next tooltip with an action of its own, and
    // a second closing must not run a chained step twice.
    std::function<void()> action = std::move(completeAction);
    completeAction = {};
    if (action) action();
}

ENGINE_COMPONENT(MessageTooltip, "MessageTooltip", ENGINE_FIELD(MessageTooltip, messageText1),
                 ENGINE_FIELD(MessageTooltip, messageText2), ENGINE_FIELD(MessageTooltip, tweener));

}  // namespace vosk
