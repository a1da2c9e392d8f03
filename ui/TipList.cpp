/*
 * Draws a tip record, showing only the pictures and text it has. Pages and dots share this row
 * type, and taps go to the list item base.
 */
#include "ui/TipList.h"

#include "foundation/TextManager.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace vosk {

// The button is optional: a row without one simply takes no taps.
void TipItem::Awake() {
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener([this] { ClickItem(); });
}

void TipItem::SetData(const TipData& d) {
    ListItem::SetData(d);
    // Rows are reused: a page without a picture hides the one a former page showed.
    auto show = [](engine::Image* image, const engine::SpritePtr& sprite) {
        if (!image) return;
        // The whole object is switched, so a later page with a sprite brings it back.
        image->gameObject()->SetActive(sprite != nullptr);
        if (sprite) image->SetSprite(sprite);
    };
    show(tipImage1.get(), d.sprite1);
    show(tipImage2.get(), d.sprite2);
    if (engine::Text* t = tipText.get()) {
        // An empty key hides the text and skips the lookup.
        t->gameObject()->SetActive(!d.key.empty());
        if (!d.key.empty()) t->SetText(TextManager::Get(d.key));
    }
}

// Both types are registered by name, the row with its own three references added to the base's
// fields.
[[maybe_unused]] static const bool kTipListRegistered =
    engine::RegisterComponent<TipList>("TipList", CustomList<TipData>::Fields());
[[maybe_unused]] static const bool kTipItemRegistered = engine::RegisterComponent<TipItem>(
    "TipItem", ListItem<TipData>::Fields({engine::MakeField("tipImage1", &TipItem::tipImage1),
                                          engine::MakeField("tipImage2", &TipItem::tipImage2),
                                          engine::MakeField("tipText", &TipItem::tipText)}));

}  // namespace vosk
