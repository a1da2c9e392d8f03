#include "ui/PopupCutScene.h"

#include <algorithm>

#include "foundation/CheckScrollDragging.h"
#include "foundation/SoundManager.h"
#include "game/GameHud.h"
#include "game/GameManager.h"
#include "game/TutorialManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "ui/GameUIManager.h"

namespace vosk {

namespace {
/// The cut scene has a skip of its own: the tutorial's waits beneath it, out of the subtitle's
/// way, and comes back with the tutorial's next step.
void ShowTutorialSkip(bool show) {
    if (!TutorialManager::HasInstance()) return;
    TutorialManager* tutorial = TutorialManager::Instance();
    if (engine::GameObject* skip = tutorial->skipButtonObj.get())
        skip->SetActive(show && tutorial->isTutorial && tutorial->skip);
}

}  // namespace

void PopupCutScene::Awake() {
    if (engine::Button* skip = skipButton.get()) skip->onClick.AddListener([this] { Skip(); });
}

void PopupCutScene::SetData(int idx) {
    ShowTutorialSkip(false);
    SetScrollValue(1);
    isClose = false;
    // A press whose release never came (the popup closed under the finger) must not slow the
    // next strip.
    isPressArrow = false;
    for (size_t i = 0; i < cutScenes.size(); ++i) {
        engine::GameObject* strip = cutScenes[i].get();
        if (!strip) continue;
        strip->SetActive(static_cast<int>(i) == idx);
        if (static_cast<int>(i) == idx) FitContent(*strip);
    }
}

// The view's content is laid out only when the frame is drawn. Sized to the strip now, the
// scroll view does not read an empty content on the strip's first frame, which it takes for
// the bottom (value 0), the end of the cut scene.
void PopupCutScene::FitContent(engine::GameObject& strip) {
    auto* own = strip.GetComponent<engine::RectTransform>();
    engine::Transform* parent = strip.transform().parent();
    auto* content = parent ? parent->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!own || !content) return;
    content->SetSizeDelta({content->sizeDelta().x, own->rect().height});
}

float PopupCutScene::GetScrollValue() const {
    const engine::Scrollbar* bar = scrollBar.get();
    return bar ? bar->value() : 0.f;
}

void PopupCutScene::SetScrollValue(float value) {
    if (engine::Scrollbar* bar = scrollBar.get()) bar->SetValue(value);
}

void PopupCutScene::Update() {
    const CheckScrollDragging* area = scroll.get();
    if (!(area && area->isDown)) {
        float speed = isPressArrow ? pressScrollSpeed : autoScrollSpeed;
        SetScrollValue(std::max(0.f, GetScrollValue() - speed * engine::Time::deltaTime()));
    }
    bool scrolling = GetScrollValue() > 0;
    if (engine::GameObject* arrow = scrollArrow.get(); arrow && arrow->activeSelf() != scrolling)
        arrow->SetActive(scrolling);
    if (!scrolling) Close();
}

void PopupCutScene::Skip() {
    if (isClose) return;
    StartClosing();
}

void PopupCutScene::PressArrow() {
    isPressArrow = true;
}

void PopupCutScene::ReleaseArrow() {
    isPressArrow = false;
}

void PopupCutScene::Close() {
    // Closing every popup at once takes this one too, strip or not.
    if (closingImmediately()) {
        Popup::Close();
        return;
    }
    if (GetScrollValue() > 0 || isClose) return;
    StartClosing();
}

void PopupCutScene::StartClosing() {
    isClose = true;
    engine::Ref<PopupCutScene> self(this);
    auto done = [self] {
        if (PopupCutScene* p = self.get()) p->ActuallyClose();
    };
    if (GameUIManager* hud = Hud())
        hud->FadeOut(done);
    else
        done();
}

void PopupCutScene::ActuallyClose() {
    if (isClosing()) return;  // the popup went already (closed with every other one)
    Popup::Close();
    GameUIManager* hud = Hud();
    if (hud) hud->FadeIn(nullptr);
    if (hud && GameManager::Instance()->CurrentScene() == SceneFlow::Scene::TITLE) hud->ShowTitle();
    ShowTutorialSkip(true);
    if (TutorialManager::HasInstance() && TutorialManager::Instance()->isTutorial)
        TutorialManager::Instance()->Next();
    if (SoundManager::HasInstance()) SoundManager::Instance()->PlayCurrentSceneBGM();
}

ENGINE_COMPONENT_BASE(PopupCutScene, "PopupCutScene", "Popup",
                      ENGINE_FIELD(PopupCutScene, cutScenes),
                      ENGINE_FIELD(PopupCutScene, scrollBar),
                      ENGINE_FIELD(PopupCutScene, scrollArrow),
                      ENGINE_FIELD(PopupCutScene, autoScrollSpeed),
                      ENGINE_FIELD(PopupCutScene, pressScrollSpeed),
                      ENGINE_FIELD(PopupCutScene, scroll), ENGINE_FIELD(PopupCutScene, skipButton));

}  // namespace vosk
