#include "ui/PopupTutorial.h"

#include <algorithm>

#include "foundation/TextManager.h"
#include "game/GameHud.h"
#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/motion/Tweens.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "ui/GameUIManager.h"
#include "ui/MessageTooltip.h"

namespace vosk {

void PopupTutorial::Open(engine::Vector3 position) {
    Popup::Open(position);
    if (GameUIManager* hud = Hud()) hud->panels().isPauseReady = false;
}

void PopupTutorial::SetData(const std::vector<Data>& pages) {
    // The battle's game speed comes back afterwards, not a plain 1 under a speed label of X2.
    if (engine::Time::timeScale() > 0) scaleBefore_ = engine::Time::timeScale();
    engine::Time::SetTimeScale(0);
    // The game stands still under the popup: the tooltip's steps, each made when the one
    // before ends, must run on real time, or its closing, and so the next page, never comes.
    if (!holdsRealTime_) {
        holdsRealTime_ = true;
        ignoredBefore_ = engine::Tweens::DefaultIgnoreTimeScale();
        engine::Tweens::SetDefaultIgnoreTimeScale(true);
    }
    datas = pages;
    currentIdx = 0;
    ShowPage();
}

void PopupTutorial::Next() {
    if (isClosing()) return;
    ++currentIdx;
    ShowPage();
}

void PopupTutorial::ShowPage() {
    if (currentIdx < 0 || currentIdx >= static_cast<int>(datas.size())) {
        Close();
        return;
    }
    const Data& page = datas[static_cast<size_t>(currentIdx)];
    engine::RectTransform* frame = focusImage.get();
    if (frame) {
        // A missing element leaves the frame where the last page put it.
        engine::GameObject* target = engine::FindObjectByPath(page.targetTransform);
        if (auto* rect = target ? target->GetComponent<engine::RectTransform>() : nullptr) {
            frame->SetPivot(rect->pivot());
            frame->transform().SetPosition(rect->transform().position());
            // The element's drawn size: its size delta alone is wrong for a stretched element.
            engine::Vector2 size = rect->rect().size();
            engine::Vector3 scale = rect->transform().lossyScale();
            engine::Vector3 own = frame->transform().parent()
                                      ? frame->transform().parent()->lossyScale()
                                      : engine::Vector3::one();
            if (own.x != 0 && own.y != 0)
                size = {size.x * scale.x / own.x, size.y * scale.y / own.y};
            frame->SetSizeDelta(size);
        }
        if (engine::RectTransform* cover = coverImage.get()) {
            // Screen-sized at the frame parent's origin, then under the frame where it lies,
            // so that it stays over the whole screen around the frame.
            engine::Transform* parent = frame->transform().parent();
            cover->transform().SetParent(parent, false);
            engine::Vector3 s = parent ? parent->lossyScale() : engine::Vector3::one();
            cover->SetAnchorMin({0.5f, 0.5f});
            cover->SetAnchorMax({0.5f, 0.5f});
            cover->SetPivot({0.5f, 0.5f});
            cover->SetSizeDelta({static_cast<float>(engine::Screen::width()) / (s.x ? s.x : 1),
                                 static_cast<float>(engine::Screen::height()) / (s.y ? s.y : 1)});
            cover->transform().SetLocalPosition(engine::Vector3::zero());
            engine::Vector3 world = cover->transform().position();
            cover->transform().SetParent(&frame->transform(), true);
            // Anchored at the frame's own origin, so that a later layout of the frame keeps
            // the cover where it was put.
            cover->SetAnchorMin(frame->pivot());
            cover->SetAnchorMax(frame->pivot());
            cover->transform().SetPosition(world);
            cover->transform().SetSiblingIndex(0);
        }
    }
    if (MessageTooltip* tip = message.get()) {
        engine::Ref<PopupTutorial> self(this);
        tip->SetData(TextManager::Get(page.message), [self] {
            if (PopupTutorial* p = self.get()) p->Next();
        });
        if (frame) {
            engine::Vector3 at = frame->transform().localPosition() + messageOffset;
            // Kept inside the popup's width: a frame near an edge must not push the text off
            // the screen.
            auto* box = tip->GetComponent<engine::RectTransform>();
            auto* area = GetComponent<engine::RectTransform>();
            if (box && area && tip->transform().parent() == &transform()) {
                float room = (area->rect().width - box->rect().width) / 2;
                if (room >= 0) at.x = std::clamp(at.x, -room, room);
            }
            tip->transform().SetLocalPosition(at);
        }
    }
}

void PopupTutorial::Close() {
    if (isClosing()) return;
    Popup::Close();
    if (holdsRealTime_) {
        holdsRealTime_ = false;
        engine::Tweens::SetDefaultIgnoreTimeScale(ignoredBefore_);
    }
    engine::Time::SetTimeScale(scaleBefore_);
    scaleBefore_ = 1;
    if (GameUIManager* hud = Hud()) hud->panels().isPauseReady = true;
}

ENGINE_COMPONENT_BASE(PopupTutorial, "PopupTutorial", "Popup",
                      ENGINE_FIELD(PopupTutorial, focusImage),
                      ENGINE_FIELD(PopupTutorial, coverImage), ENGINE_FIELD(PopupTutorial, message),
                      ENGINE_FIELD(PopupTutorial, messageOffset));

}  // namespace vosk
