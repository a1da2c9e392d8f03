/*
 * Keeps a button's count, cover and cool-down in step. SetData stores the count and CheckAmount
 * turns it into a covered or open button, except during a cool-down, when the Cool routine alone
 * controls the cover. The cover is also the lock: ClickSkill does nothing while it shows. A
 * successful use starts the cool-down, and each way out of it clears `cooling_` first and then
 * calls CheckAmount, so the cover ends up matching the current count.
 */
#include "battle/SkillButton.h"

#include <algorithm>
#include <string>

#include "battle/BattleManager.h"
#include "battle/DeployManager.h"
#include "foundation/ShownScene.h"
#include "game/GameManager.h"
#include "modes/ExploreManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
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
    // A count that arrives during a cool-down is only stored; opening the button here would cut
    // the cool-down short. The routine checks again when it ends.
    if (cooling_) return;
    Active(currentNum != 0);
}

void SkillButton::Active(bool active) {
    if (engine::Image* cover = disableImage.get()) {
        cover->gameObject()->SetActive(!active);
        // During a cool-down the fill belongs to the routine, so it is reset to full only when
        // none runs.
        if (!active && !cooling_) cover->SetFillAmount(1);
    }
}

bool SkillButton::IsActive() const {
    const engine::Image* cover = disableImage.get();
    return !cover || !cover->gameObject()->activeSelf();
}

void SkillButton::InitCool() {
    if (!cooling_) return;
    if (checkCoroutine) StopCoroutine(checkCoroutine);
    checkCoroutine = {};
    // Must be cleared before CheckAmount, which returns at once while the flag is set and would
    // leave the cover up.
    cooling_ = false;
    CheckAmount();
}

void SkillButton::StartCool() {
    InitCool();
    // A routine needs an active object. Without this test `cooling_` would be set with nothing
    // left to clear it.
    if (!isActiveAndEnabled()) return;
    cooling_ = true;
    checkCoroutine = StartCoroutine(Cool());
}

void SkillButton::OnDisable() {
    // The routine ends with the object; the button must not stay marked cooling.
    if (!cooling_) return;
    checkCoroutine = {};
    cooling_ = false;
    CheckAmount();
}

engine::Routine SkillButton::Cool() {
    float remain = coolTime;
    engine::Image* cover = disableImage.get();
    if (cover) {
        cover->gameObject()->SetActive(true);
        cover->SetFillAmount(1);
    }
    while (remain > 0) {
        // Stopped at 0 so that a long last frame cannot give a negative fill. With a coolTime of 5
        // and 2 seconds remaining, the cover is filled to 0.4.
        remain = std::max(remain - engine::Time::deltaTime(), 0.f);
        // Fetched again every frame, because the image may be gone after the wait.
        if ((cover = disableImage.get()))
            cover->SetFillAmount(coolTime > 0 ? remain / coolTime : 0);
        co_await engine::WaitForEndOfFrame();
    }
    checkCoroutine = {};
    cooling_ = false;
    CheckAmount();
}

// The IsActive test refuses presses both at a count of 0 and during a cool-down, as the cover
// shows in both cases.
void SkillButton::ClickSkill() {
    if (!IsActive() || !GameManager::HasInstance()) return;
    GameManager* gm = GameManager::Instance();
    if (type != SkillType::NONE) {
        // UseSkill may refuse; then neither the battle effect nor the cool-down starts and the
        // count stays.
        if (!gm->UseSkill(type)) return;
        if (BattleManager::HasInstance()) BattleManager::Instance()->Skill(type);
        StartCool();
        // No CheckAmount is needed here: the cool-down keeps the cover up and checks at its end.
        // Going from 1 to 0, the button stays covered after the cool-down with a full cover.
        --currentNum;
        if (engine::Text* t = numText.get()) t->SetText(std::to_string(currentNum));
        return;
    }
    SceneId scene = ShownScene::Get();
    if (scene == SceneId::TOWN) {
        if (resourceType == Resource::Type::MECHANIC_KIT) {
            // The kit is spent and the cool-down started only after the repair reports success, so
            // a press with nobody to treat costs nothing.
            if (DeployManager::Instance()->AutoRepair()) {
                gm->UseResource(Resource::Type::MECHANIC_KIT, 1);
                StartCool();
            }
        } else if (resourceType == Resource::Type::HP_KIT) {
            if (DeployManager::Instance()->AutoHeal()) {
                gm->UseResource(Resource::Type::HP_KIT, 1);
                StartCool();
            }
        }
    } else if (scene == SceneId::EXPLORE && ExploreManager::HasInstance()) {
        if (ExploreManager::Instance()->AutoHeal()) {
            gm->UseResource(Resource::Type::HP_KIT, 1);
            StartCool();
        }
    }
}

ENGINE_COMPONENT(SkillButton, "SkillButton", ENGINE_FIELD(SkillButton, numText),
                 ENGINE_FIELD(SkillButton, type), ENGINE_FIELD(SkillButton, disableImage),
                 ENGINE_FIELD(SkillButton, coolTime), ENGINE_FIELD(SkillButton, resourceType));

}  // namespace vosk
