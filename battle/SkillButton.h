/// A battle skill or kit button: its count, and a dark cover shown while it cannot be used.
/// The heads-up display sets the counts from the player record.
/// STAND-IN: the press and the cool-down do nothing yet (until the battle skills are built);
/// the count and the cover are the real ones.
#pragma once
#include "game/SkillType.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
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
    /// Stand-in: only what InitCool does.
    void StartCool();
    /// Stand-in: the press does nothing yet.
    void ClickSkill();

    // Settings.
    engine::Ref<engine::Text> numText;
    /// NONE makes it a kit button.
    SkillType type = SkillType::NONE;
    engine::Ref<engine::Image> disableImage;
    float coolTime = 0;
    Resource::Type resourceType = Resource::Type::NONE;

    int currentNum = 0;

private:
    void CheckAmount();
    bool cooling_ = false;
};

}  // namespace vosk
