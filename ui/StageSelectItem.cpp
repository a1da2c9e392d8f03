/*
 * Fills a stage row's label from its wave number and passes taps on the row's button to the list
 * item base.
 */
#include "ui/StageSelectItem.h"

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace vosk {

// A button set in the template wins; otherwise the one on this object is used, and without either
// the row takes no taps.
void StageSelectItem::Awake() {
    if (!button) button = GetComponent<engine::Button>();
    if (engine::Button* b = button.get()) b->onClick.AddListener([this] { ClickItem(); });
}

// The wave number fills the placeholder in the translated text.
void StageSelectItem::SetData(const StageSelectListData& d) {
    ListItem::SetData(d);
    if (engine::Text* t = stageText.get())
        t->SetText(TextFormat::Format(TextManager::Get("stage_day"), d.stage));
}

[[maybe_unused]] static const bool kStageSelectItemRegistered =
    engine::RegisterComponent<StageSelectItem>(
        "StageSelectItem", ListItem<StageSelectListData>::Fields(
                               {engine::MakeField("stageText", &StageSelectItem::stageText),
                                engine::MakeField("foodText", &StageSelectItem::foodText),
                                engine::MakeField("button", &StageSelectItem::button)}));

}  // namespace vosk
