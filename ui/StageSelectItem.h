/// A row of the stage select: the wave's "stage_day" text; a tap chooses the wave.
#pragma once
#include "foundation/ListItem.h"
#include "ui/StageSelectList.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace vosk {

class StageSelectItem : public ListItem<StageSelectListData> {
public:
    void Awake() override;
    void SetData(const StageSelectListData& d) override;

    engine::Ref<engine::Text> stageText;
    /// Carried; nothing fills it.
    engine::Ref<engine::Text> foodText;
    /// The row's button; the object's own when unset.
    engine::Ref<engine::Button> button;
};

}  // namespace vosk
