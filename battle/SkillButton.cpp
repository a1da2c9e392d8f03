#include "battle/SkillButton.h"

#include <string>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vosk {

void SkillButton::SetData(int num) {
    currentNum = num;
    if (engine::Text* t = numText.get()) t->SetText(std::to_string(num));
    CheckAmount();
}

void SkillButton::SetData(int num, int max) {
    currentNum = num;
    if (engine::Text* t = numText.get())
        t->SetText(std::to_string(num) + "/" + std::to_string(max));
    CheckAmount();
}

void SkillButton::CheckAmount() {
    if (cooling_) return;
    Active(currentNum != 0);
}

void SkillButton::Active(bool active) {
    if (engine::Image* cover = disableImage.get()) cover->gameObject()->SetActive(!active);
}

bool SkillButton::IsActive() const {
    const engine::Image* cover = disableImage.get();
    return !cover || !cover->gameObject()->activeSelf();
}

void SkillButton::InitCool() {
    if (!cooling_) return;
    cooling_ = false;
    CheckAmount();
}

void SkillButton::StartCool() {
    InitCool();
}

void SkillButton::ClickSkill() {}

ENGINE_COMPONENT(SkillButton, "SkillButton", ENGINE_FIELD(SkillButton, numText),
                 ENGINE_FIELD(SkillButton, type), ENGINE_FIELD(SkillButton, disableImage),
                 ENGINE_FIELD(SkillButton, coolTime), ENGINE_FIELD(SkillButton, resourceType));

}  // namespace vosk
