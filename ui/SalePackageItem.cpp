#include "ui/SalePackageItem.h"

#include "foundation/TextManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace vosk {

void SalePackageItem::Awake() {
    if (!button) button = GetComponent<engine::Button>();
    if (engine::Button* b = button.get()) b->onClick.AddListener([this] { ClickItem(); });
}

void SalePackageItem::SetData(const SalePackageData& d) {
    ListItem::SetData(d);
    if (engine::Text* t = nameText.get()) t->SetText(TextManager::Get(d.name));
}

[[maybe_unused]] static const bool registered = engine::RegisterComponent<SalePackageItem>(
    "SalePackageItem",
    ListItem<SalePackageData>::Fields({engine::MakeField("nameText", &SalePackageItem::nameText),
                                       engine::MakeField("button", &SalePackageItem::button)}));

}  // namespace vosk
