/// A battle skill or kit button of the heads-up display: its count, and a dark cover shown while
/// it cannot be used, which drains like a clock during the cool-down after a use. A skill button
/// spends one use of its skill and runs it; a kit button (`type` NONE) uses a kit on the most
/// hurt survivor or most damaged mechanic and spends the kit only when one was healed.
///
/// The cool-down runs on the scaled frame time: it stands still while the game is paused and
/// runs faster at a higher game speed.
#pragma once
#include "game/SkillType.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "town/Resource.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace vosk {

class SkillButton : public engine::Component {
public:
    /// Shows `num`; the cover shows at 0 (unless a cool-down runs).
    void SetData(int num);
    /// Shows "num/max".
    void SetData(int num, int max);
    /// Hides the cover when `active`, shows it otherwise.
    void Active(bool active);
    /// The cover is hidden.
    bool IsActive() const;
    /// Stops a running cool-down and checks the count again.
    void InitCool();
    /// InitCool, then a new cool-down.
    virtual void StartCool();
    /// The press: see the class comment.
    virtual void ClickSkill();
    bool IsCooling() const { return cooling_; }

    // Settings.
    engine::Ref<engine::Text> numText;
    /// NONE makes it a kit button.
    SkillType type = SkillType::NONE;
    engine::Ref<engine::Image> disableImage;
    float coolTime = 0;
    Resource::Type resourceType = Resource::Type::NONE;

    int currentNum = 0;
    engine::Coroutine checkCoroutine;

    void OnDisable() override;

protected:
    void CheckAmount();
    engine::Routine Cool();

private:
    bool cooling_ = false;
};

}  // namespace vosk
