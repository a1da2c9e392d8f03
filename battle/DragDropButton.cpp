/*
 * Starts a kit drag on a press and keeps the drag icon near the finger until the last touch ends.
 * The button looks after the icon only: targets, focus and spending belong to DragDropManager,
 * which watches the touch count in its own Update. Each therefore notices the release by itself,
 * and neither tells the other that the drag is over, except that the manager restarts the
 * cool-down when a kit was used.
 */
#include "battle/DragDropButton.h"

#include "battle/DragDropManager.h"
#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace vosk {

void DragDropButton::OnPointerDown(engine::PointerEventData&) {
    if (!IsActive() || !GameManager::HasInstance()) return;
    // With an empty stock no drag begins, but the kit isn't taken here; it is spent at the
    // release.
    if (GameManager::Instance()->GetResource(resourceType) <= 0) return;
    engine::GameObject* icon = activeObj.get();
    if (icon) {
        // Lifts the icon clear of the finger by 0.7 of its height: an icon 100 high sits 70 above
        // the touch.
        if (icon->GetComponent<engine::Image>())
            if (auto* rect = icon->GetComponent<engine::RectTransform>())
                activeObjOffset = {0, 0.7f * rect->rect().height};
        icon->SetActive(true);
    }
    startDrag = true;
    DragDropManager::Instance()->StartDragResource(this, resourceType);
}

void DragDropButton::Update() {
    if (!startDrag) return;
    engine::GameObject* icon = activeObj.get();
    if (engine::Input::touchCount() == 0) {
        startDrag = false;
        if (icon) icon->SetActive(false);
        return;
    }
    if (!icon || !GameManager::HasInstance()) return;
    engine::Vector2 pointer = engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position
                                                              : engine::Input::mousePosition();
    const LogicalScreen& screen = GameManager::Instance()->screen();
    float w = static_cast<float>(engine::Screen::width()),
          h = static_cast<float>(engine::Screen::height());
    if (w <= 0 || h <= 0) return;
    // Scales pixels to the logical screen, then moves the origin to its centre. At pixel 960 of
    // 1920, with a logical width of 1280 and a half of 640, x becomes 640 and then 0, before the
    // icon's offset is added.
    engine::Vector2 p{pointer.x / w * screen.currentScreen.x,
                      pointer.y / h * screen.currentScreen.y};
    p = p - screen.halfScreen + activeObjOffset;
    // The topmost parent's scale turns these logical units into world units.
    engine::Transform* root = &transform();
    while (root->parent()) root = root->parent();
    engine::Vector3 scale = root->localScale();
    icon->transform().SetPosition({p.x * scale.x, p.y * scale.y, 0});
    engine::Vector3 local = icon->transform().localPosition();
    // SetPosition put the icon at world depth 0; its local z is set back to 0 so that it stays in
    // its parent's plane.
    icon->transform().SetLocalPosition({local.x, local.y, 0});
}

ENGINE_COMPONENT_BASE(DragDropButton, "DragDropButton", "SkillButton",
                      ENGINE_FIELD(DragDropButton, activeObj),
                      ENGINE_FIELD(DragDropButton, activeObjOffset));

}  // namespace vosk
