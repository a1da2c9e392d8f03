/*
 * Fills a sale's button and counts its remaining time down once a second in a coroutine. Each
 * SetData replaces the running countdown, and when one runs out it asks the display to rebuild its
 * package list.
 */
#include "ui/SalePackageItem.h"

#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "game/GameManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/GameUIManager.h"

namespace vosk {

void SalePackageItem::Awake() {
    if (!button) button = GetComponent<engine::Button>();
    if (engine::Button* b = button.get()) b->onClick.AddListener([this] { ClickItem(); });
}

void SalePackageItem::SetData(const SalePackageData& d) {
    ListItem::SetData(d);
    if (engine::Text* t = nameText.get()) t->SetText(TextManager::Get(d.name));
    // The old countdown must stop first, or two loops would write to the same label.
    StopCoroutine(countdown_);
    countdown_ = StartCoroutine(Countdown(d.GetRemainTime()));
    if (engine::Image* bg = bgImage.get(); bg && d.buttonTexture) bg->SetSprite(d.buttonTexture);
}

// Shows the value, waits, then lowers it. From 2 it shows 2, 1 and 0 for a second each and ends at
// -1, so zero stays visible for a full second.
engine::Routine SalePackageItem::Countdown(int remain) {
    for (;;) {
        if (engine::Text* t = remainTimeText.get()) t->SetText(TimeText::GetTimeDayString(remain));
        // Real time, so the countdown goes on whatever the game speed.
        co_await engine::WaitForSecondsRealtime(1.f);
        if (--remain < 0) break;
    }
    // The sale is over: the display's buttons are rebuilt without it.
    if (GameManager::HasInstance())
        if (GameUIManager* hud = GameManager::Instance()->gameUIManager.get())
            hud->UpdatePackageList();
}

[[maybe_unused]] static const bool kSalePackageItemRegistered =
    engine::RegisterComponent<SalePackageItem>(
        "SalePackageItem",
        ListItem<SalePackageData>::Fields(
            {engine::MakeField("nameText", &SalePackageItem::nameText),
             engine::MakeField("remainTimeText", &SalePackageItem::remainTimeText),
             engine::MakeField("bgImage", &SalePackageItem::bgImage),
             engine::MakeField("button", &SalePackageItem::button)}));

}  // namespace vosk
