/*
 * Shows a caller-supplied text on the marker and answers a tap on its button with a dialogue. The
 * level in the dialogue is read at the moment of the tap, while the marker's text stays as last
 * set.
 */
#include "battle/BuyDeployLineIndicator.h"

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/PopupDialogue.h"
#include "ui/PopupManager.h"

namespace vosk {

void BuyDeployLineIndicator::Awake() {
    if (engine::GameObject* go = buyButton.get())
        if (auto* button = go->GetComponent<engine::Button>()) {
            // The listener holds a Ref and tests it, so a click that arrives after the marker is
            // gone does nothing.
            engine::Ref<BuyDeployLineIndicator> self(this);
            button->onClick.AddListener([self] {
                if (self) self->ClickBuyLine();
            });
        }
}

void BuyDeployLineIndicator::SetData(const std::string& message) {
    if (engine::Text* t = costText.get()) t->SetText(message);
}

void BuyDeployLineIndicator::ClickBuyLine() {
    // The cast gives null both when no popup opens and when it is of another class; no notice is
    // shown then.
    if (auto* notice =
            dynamic_cast<PopupDialogue*>(PopupManager::Instance()->Open("dialogue_bottom")))
        notice->SetData(TextFormat::Format(TextManager::Get("deploy_line_unlock_condition"),
                                           GameManager::Instance()->NextUnlockDeployLineHQLevel()));
}

ENGINE_COMPONENT_BASE(BuyDeployLineIndicator, "BuyDeployLineIndicator", "Indicator",
                      ENGINE_FIELD(BuyDeployLineIndicator, costText),
                      ENGINE_FIELD(BuyDeployLineIndicator, buyButton));

}  // namespace vosk
