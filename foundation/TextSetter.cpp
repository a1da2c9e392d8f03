/*
 * Finds the label on first use and writes the table's text for the key into it; a key without a
 * text shows itself.
 */
#include "foundation/TextSetter.h"

#include "foundation/TextManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace vosk {

void TextSetter::UpdateText() {
    if (!label) label = GetComponent<engine::Text>();
    if (label) label->SetText(TextManager::Get(key));
}

ENGINE_COMPONENT(TextSetter, "TextSetter", ENGINE_FIELD(TextSetter, key),
                 ENGINE_FIELD(TextSetter, label));

}  // namespace vosk
