#include "ui/LogList.h"

#include "platform/ui/Button.h"
#include "ui/GameUIManager.h"

namespace vosk {

void LogList::Awake() {
    if (engine::Button* b = deleteButton.get()) b->onClick.AddListener([this] { ClickDelete(); });
}

void LogList::ClickDelete() {
    // The panel is made under the display it belongs to.
    if (GameUIManager* hud = GetComponentInParent<GameUIManager>()) hud->ClearLogList();
}

[[maybe_unused]] static const bool kLogListRegistered = engine::RegisterComponent<LogList>(
    "LogList",
    CustomList<std::string>::Fields({engine::MakeField("deleteButton", &LogList::deleteButton)}));

}  // namespace vosk
