/*
 * Draws a point reward box on the lobby's gauge and passes its click on to GameManager. SetData
 * derives the look from the row's two questions, then asks the lobby popup above it in the
 * hierarchy where the box belongs. The look is a snapshot: it changes only when SetData runs
 * again.
 */
#include "modes/ArenaRewardBoxItem.h"

#include "foundation/TextFormat.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "game/GameManager.h"
#include "modes/PopupArena.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace vosk {

void ArenaRewardBoxItem::Awake() {
    if (engine::Button* b = button.get()) b->onClick.AddListener([this] { ClickItem(); });
}

void ArenaRewardBoxItem::SetData(const ArenaPointRewardData& row) {
    ListItem::SetData(row);
    if (engine::Text* t = pointText.get()) t->SetText(TextFormat::Thousands(row.point) + " P");
    // The two flags are never both true, since a taken row is not available. That leaves three
    // looks: ready plays the animation without cover or lock, locked shows cover and lock, taken
    // shows the cover alone.
    const bool ready = row.IsRewardAvailable();
    const bool taken = row.IsRewarded();
    if (UI2DSpriteAnimation* a = boxAni.get()) {
        if (ready) {
            a->loop = true;
            a->Play();
        } else {
            a->Pause();
        }
    }
    if (engine::GameObject* o = disableObj.get()) o->SetActive(!ready);
    if (engine::GameObject* o = lockObj.get()) o->SetActive(!ready && !taken);
    // The box must already sit under the lobby when it is filled; otherwise it stays where it is.
    if (PopupArena* lobby = gameObject()->GetComponentInParent<PopupArena>()) {
        engine::Vector3 at = lobby->GetBoxPosition(row.point);
        if (auto* rect = gameObject()->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({at.x, at.y});
        else
            transform().SetLocalPosition(at);
    }
}

// The box's state is not tested here: a click that arrives is handed on with the row, whether the
// box is ready, locked or taken.
void ArenaRewardBoxItem::ClickItem() {
    ListItem::ClickItem();
    if (GameManager::HasInstance()) GameManager::Instance()->RewardArenaPoint(data);
}

[[maybe_unused]] static const bool kArenaRewardBoxListRegistered =
    engine::RegisterComponent<ArenaRewardBoxList>("ArenaRewardBoxList",
                                                  CustomList<ArenaPointRewardData>::Fields());
[[maybe_unused]] static const bool kArenaRewardBoxItemRegistered =
    engine::RegisterComponent<ArenaRewardBoxItem>(
        "ArenaRewardBoxItem",
        ListItem<ArenaPointRewardData>::Fields({ENGINE_FIELD(ArenaRewardBoxItem, pointText),
                                                ENGINE_FIELD(ArenaRewardBoxItem, disableObj),
                                                ENGINE_FIELD(ArenaRewardBoxItem, lockObj),
                                                ENGINE_FIELD(ArenaRewardBoxItem, boxAni),
                                                ENGINE_FIELD(ArenaRewardBoxItem, button)}));

}  // namespace vosk
