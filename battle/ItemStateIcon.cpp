/*
 * Switches an icon between two looks through the frame's colour and the mark's active state;
 * either part may be unset, and no state is kept, so repeating a call changes nothing.
 */
#include "battle/ItemStateIcon.h"

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace vosk {

void ItemStateIcon::On() {
    if (frameSprite) frameSprite->SetColor(engine::Color::white());
    if (enableObj) enableObj->SetActive(true);
}

void ItemStateIcon::Off() {
    if (frameSprite) frameSprite->SetColor(engine::Color{1, 1, 1, disableAlpha});
    if (enableObj) enableObj->SetActive(false);
}

ENGINE_COMPONENT(ItemStateIcon, "ItemStateIcon", ENGINE_FIELD(ItemStateIcon, frameSprite),
                 ENGINE_FIELD(ItemStateIcon, enableObj), ENGINE_FIELD(ItemStateIcon, disableAlpha));

}  // namespace vosk
