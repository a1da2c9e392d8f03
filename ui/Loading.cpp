/*
 * Swaps the label's text each time the summed frame time passes `speed`, looking the key up
 * through TextManager at every swap.
 */
#include "ui/Loading.h"

#include "foundation/TextManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace vosk {

void Loading::Update() {
    time += engine::Time::deltaTime();
    if (time <= speed) return;
    time = 0;
    if (texts.empty()) return;
    // After the last text idx is one past the end, so it wraps here, before it is used.
    if (idx < 0 || idx >= static_cast<int>(texts.size())) idx = 0;
    if (engine::Text* label = loadingLabel.get())
        label->SetText(TextManager::Get(texts[static_cast<size_t>(idx)]));
    ++idx;
}

ENGINE_COMPONENT(Loading, "Loading", ENGINE_FIELD(Loading, loadingLabel),
                 ENGINE_FIELD(Loading, speed), ENGINE_FIELD(Loading, texts));

}  // namespace vosk
