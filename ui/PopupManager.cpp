/*
 * Keeps a stack of pooled popups and decides where each one is drawn. Open takes a popup from the
 * pool, puts it at the front of the stack and starts it; when its closing ends the popup calls
 * CloseComplete, which returns it to the pool and wakes the one below. Changes to the stack end in
 * ActiveEvent, so the town camera follows whether a popup is open. The loading overlay works by a
 * count, and popups opened during it are lifted above it and put back when the count reaches zero.
 */
#include "ui/PopupManager.h"

#include <algorithm>

#include "foundation/ShownScene.h"
#include "foundation/TextManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "town/PopupBuildingHospital.h"
#include "town/TownManager.h"
#include "ui/PopupDialogue.h"

namespace vosk {

void PopupManager::Awake() {
    Singleton::Awake();
    engine::DontDestroyOnLoad(gameObject());
    // The listener is stored outside this object, so it holds a Ref and does nothing once the
    // manager is gone.
    engine::Ref<PopupManager> self(this);
    languageListener_ = TextManager::AddLanguageChangedListener([self] {
        if (self) self->UpdateAllPopup();
    });
}

void PopupManager::OnDestroy() {
    Singleton::OnDestroy();
    TextManager::RemoveLanguageChangedListener(languageListener_);
    languageListener_ = 0;
}

// ---- stack ----

engine::Transform* PopupManager::ParentFor(const std::string& name) {
    // A listed name goes under the top parent; if the chosen parent is unset, the manager's own
    // transform serves.
    bool top = std::find(transformTopPopups.begin(), transformTopPopups.end(), name) !=
               transformTopPopups.end();
    engine::GameObject* parent = top ? popupTransformTop.get() : popupTransform.get();
    return parent ? &parent->transform() : &transform();
}

// Entries of destroyed popups stay in the stack as null Refs until this runs; the readers skip
// them in the meantime.
void PopupManager::Prune() {
    std::erase_if(currentPopups, [](const engine::Ref<Popup>& p) { return !p; });
}

Popup* PopupManager::Open(const std::string& name) {
    return Open(name, nullptr);
}

Popup* PopupManager::Open(const std::string& name, engine::Transform* startPos) {
    // A popup opened while the loading overlay is up goes above it, so that it can be answered
    // by touch (a failed wait asks what to do while its overlay still covers the screen).
    engine::GameObject* overlay = loadingObject.get();
    engine::Transform* overlayParent = overlay ? overlay->transform().parent() : nullptr;
    // The parent is required too, because the popup becomes a sibling of the overlay. If one
    // condition fails, the popup gets its ordinary parent.
    bool aboveOverlay = isLoading && overlay && overlay->activeInHierarchy() && overlayParent;
    engine::Transform* parent = aboveOverlay ? overlayParent : ParentFor(name);
    Popup* popup = popupPooler.Get(name, parent);
    if (!popup) {
        engine::Debug::LogError("PopupManager.Open: no popup '" + name + "'");
        return nullptr;
    }
    popup->transform().SetLocalPosition(engine::Vector3::zero());
    popup->gameObject()->SetActive(true);
    Prune();
    // Entered before popup->Open, so code that runs during the opening already finds it as the top
    // popup.
    currentPopups.insert(currentPopups.begin(), engine::Ref<Popup>(popup));
    if (aboveOverlay)
        PlaceAboveOverlay(popup);
    else
        popup->transform().SetAsLastSibling();

    engine::Vector3 start = engine::Vector3::zero();
    // Without a start transform the popup opens from the manager's origin.
    if (startPos) {
        start = transform().InverseTransformPoint(startPos->position());
        start.z = 0;
    }
    popup->Open(start);
    // Comes after the insertion, since it asks HasPopup whether to pause the pan.
    ActiveEvent();
    return popup;
}

Popup* PopupManager::GetCurrentPopup() const {
    for (const auto& p : currentPopups)
        if (Popup* popup = p.get()) return popup;
    return nullptr;
}

bool PopupManager::HasPopup() {
    return GetCurrentPopup() != nullptr;
}

int PopupManager::GetPopupCount() const {
    return static_cast<int>(
        std::count_if(currentPopups.begin(), currentPopups.end(),
                      [](const engine::Ref<Popup>& p) { return static_cast<bool>(p); }));
}

void PopupManager::UpdateAllPopup() {
    // A refresh may open or close popups; walk the stack as it was.
    std::vector<engine::Ref<Popup>> stack = currentPopups;
    // Each Ref is tested in turn, as refreshing one popup may destroy another in the copy.
    for (const auto& p : stack)
        if (Popup* popup = p.get()) popup->UpdatePopup();
}

void PopupManager::UpdateCurrentPopup() {
    if (Popup* top = GetCurrentPopup()) top->UpdatePopup();
}

bool PopupManager::ClosePopup() {
    Popup* top = GetCurrentPopup();
    if (!top) return false;
    // The popup stays on the stack until CloseComplete, so a second call during its closing
    // animation reaches the same popup.
    top->Close();
    return true;
}

void PopupManager::CloseComplete(Popup* popup) {
    auto it = std::find_if(currentPopups.begin(), currentPopups.end(),
                           [popup](const engine::Ref<Popup>& p) { return p.get() == popup; });
    // A popup that is no longer on the stack is not put into the pool a second time.
    if (it != currentPopups.end()) {
        currentPopups.erase(it);
        popup->gameObject()->SetActive(false);
        popupPooler.Put(popup);
    }
    Prune();
    // With a message above the hospital, the message is erased first, so the hospital is the top
    // here, is switched on and refills itself.
    if (Popup* top = GetCurrentPopup()) {
        top->gameObject()->SetActive(true);
        // The hospital may have changed under the popup that closed: it fills itself again.
        if (auto* hospital = dynamic_cast<PopupBuildingHospital*>(top)) hospital->UpdateData();
    }
    ActiveEvent();
    // Undoes a depth that SetDepth gave the popup camera while the popup was open.
    SetDefaultDepth();
}

void PopupManager::OpenComplete(Popup*) {}

void PopupManager::CloseAll() {
    // Close work may open another popup (a callback's follow-up): that one stays open.
    std::vector<engine::Ref<Popup>> closing = currentPopups;
    for (const auto& p : closing) {
        Popup* popup = p.get();
        if (!popup) continue;
        popup->CloseImmediately();
        if (!p) continue;  // its close work destroyed it
        // Searched by identity, not position: the close work may have put a new popup at the
        // front.
        std::erase_if(currentPopups,
                      [popup](const engine::Ref<Popup>& q) { return q.get() == popup; });
        popup->gameObject()->SetActive(false);
        popupPooler.Put(popup);
    }
    Prune();
    ActiveEvent();
}

void PopupManager::ActiveEvent() {
    // Touches on a popup must not also pan and zoom the town camera under it.
    if (ShownScene::Get() != SceneId::TOWN || !TownManager::HasInstance()) return;
    TownManager::Instance()->PausePan(HasPopup());
}

void PopupManager::SetDepth(float depth) {
    if (engine::Camera* cam = popupCamera.get()) cam->SetDepth(depth);
}

void PopupManager::SetDefaultDepth() {
    SetDepth(defaultDepth);
}

void PopupManager::RemoveStageSelect() {
    if (Popup* p = popupPooler.GetRemove("stage_select")) engine::Destroy(p->gameObject());
}

// ---- message helpers ----

void PopupManager::Message(const std::string& msg) {
    // The short forms end in the virtual overload, so an override of that one gets their messages
    // too.
    Message(msg, false, nullptr);
}

void PopupManager::Message(const std::string& msg, PopupMessage::MessageCallback callback) {
    Message(msg, false, std::move(callback));
}

void PopupManager::Message(const std::string& msg, bool showButton,
                           PopupMessage::MessageCallback callback) {
    // The cast gives null both for a missing template and for a popup of another type, so one test
    // covers the two.
    auto* box = dynamic_cast<PopupMessage*>(Open("message"));
    if (!box) {
        engine::Debug::LogError("PopupManager.Message: \"message\" is no message box; not shown: " +
                                msg);
        return;
    }
    box->SetData(msg, showButton, std::move(callback));
}

void PopupManager::MessageDialogue(const std::string& message) {
    auto* notice = dynamic_cast<PopupDialogue*>(Open("dialogue_bottom"));
    if (!notice) {
        engine::Debug::LogError(
            "PopupManager.MessageDialogue: \"dialogue_bottom\" is no dialogue; not shown: " +
            message);
        return;
    }
    // Open comes first and the text second: the popup has to be on the stack before SetData starts
    // its typing coroutine.
    notice->SetData(message);
}

// ---- toast ----

void PopupManager::SimpleMessage(const std::string& msg) {
    SimpleMessage(msg, engine::Vector3::zero(), engine::Color::white(), simpleMessageDuration);
}

void PopupManager::SimpleMessage(const std::string& msg, engine::Vector3 pos) {
    SimpleMessage(msg, pos, engine::Color::white(), simpleMessageDuration);
}

void PopupManager::SimpleMessage(const std::string& msg, engine::Vector3, engine::Color,
                                 float duration) {
    engine::Text* label = simpleMessageLabel1.get();
    if (!label) {
        engine::Debug::LogError("PopupManager.SimpleMessage: no toast label; not shown: " + msg);
        return;
    }
    label->gameObject()->SetActive(true);
    label->SetText(msg);
    // The second label is optional and only gets the text.
    if (engine::Text* second = simpleMessageLabel2.get()) second->SetText(msg);
    // The newest text gets its full time: an earlier toast's timer must not cut it short.
    StopCoroutine(simpleMessageRoutine_);
    simpleMessageRoutine_ = StartCoroutine(HideSimpleMessage(duration));
}

engine::Routine PopupManager::HideSimpleMessage(float duration) {
    if (engine::Text* label = simpleMessageLabel1.get()) label->gameObject()->SetActive(true);
    // Game time, so a toast stays up while the time scale is 0. The label is looked up again
    // afterwards, as it may be gone by then.
    co_await engine::WaitForSeconds(duration);
    if (engine::Text* label = simpleMessageLabel1.get()) label->gameObject()->SetActive(false);
}

// ---- loading overlay ----

void PopupManager::Loading() {
    // Two Loading calls and one CloseLoading leave the count at 1, and the overlay stays.
    ++loadingCount_;
    isLoading = true;
    if (engine::GameObject* overlay = loadingObject.get()) overlay->SetActive(true);
}

void PopupManager::CloseLoading() {
    // Overlapping waits each close their own; the screen opens when the last one ends.
    if (loadingCount_ > 0) --loadingCount_;
    // The count never drops below 0; a call without a matching Loading also lands here and leaves
    // the overlay hidden.
    if (loadingCount_ == 0) {
        isLoading = false;
        if (engine::GameObject* overlay = loadingObject.get()) overlay->SetActive(false);
        // Popups that were lifted above the overlay go back among the others, on top.
        for (const auto& p : aboveOverlay_) {
            Popup* popup = p.get();
            // A popup closed during the loading may be back in the pool and must not be moved.
            if (!popup || !IsOpen(popup)) continue;
            // The parent is found by the object's name, which therefore has to equal the template
            // name. The list runs from oldest to newest, so under a shared parent the newest ends
            // on top.
            popup->transform().SetParent(ParentFor(popup->gameObject()->name()), false);
            popup->transform().SetAsLastSibling();
        }
        aboveOverlay_.clear();
    }
    ActiveEvent();
}

// Callers rule out null first, because a null pointer would match the entry of a destroyed popup.
bool PopupManager::IsOpen(const Popup* popup) const {
    return std::any_of(currentPopups.begin(), currentPopups.end(),
                       [popup](const engine::Ref<Popup>& p) { return p.get() == popup; });
}

void PopupManager::PlaceAboveOverlay(Popup* popup) {
    // Drops destroyed and closed popups, and also this one: a pooled popup opened twice during one
    // loading would otherwise be listed twice.
    std::erase_if(aboveOverlay_, [this, popup](const engine::Ref<Popup>& p) {
        return !p || p.get() == popup || !IsOpen(p.get());
    });
    // Used without a null test; Open calls this only after finding the overlay active and with a
    // parent.
    engine::Transform& overlay = loadingObject->transform();
    // Above the overlay and above the popups lifted before it.
    int index = overlay.GetSiblingIndex();
    // Sibling indices compare only under one parent. With the overlay at 2 and an earlier lifted
    // popup at 3, the new one goes to 4.
    for (const auto& p : aboveOverlay_)
        if (p->transform().parent() == overlay.parent())
            index = std::max(index, p->transform().GetSiblingIndex());
    popup->transform().SetSiblingIndex(index + 1);
    aboveOverlay_.emplace_back(popup);
}

ENGINE_COMPONENT(PopupManager, "PopupManager", ENGINE_FIELD(PopupManager, popupTransform),
                 ENGINE_FIELD(PopupManager, popupTransformTop),
                 ENGINE_FIELD(PopupManager, transformTopPopups),
                 ENGINE_FIELD(PopupManager, popupCamera), ENGINE_FIELD(PopupManager, defaultDepth),
                 ENGINE_FIELD(PopupManager, uiTransform), ENGINE_FIELD(PopupManager, loadingObject),
                 ENGINE_FIELD(PopupManager, simpleMessageLabel1),
                 ENGINE_FIELD(PopupManager, simpleMessageLabel2));

}  // namespace vosk
