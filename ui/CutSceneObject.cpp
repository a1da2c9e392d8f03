/*
 * Follows the scroll value of the cut scene popup and turns it into sounds and subtitles. Start
 * begins the music; each Update looks for the popup until it has one, then plays the next due
 * sound and picks the subtitle row for the value. The value falls from 1 as the strip scrolls
 * down, so distances from the top are converted before they are compared. The FieldTraits above
 * the class code read its two row types from JSON.
 */
#include "ui/CutSceneObject.h"

#include <typeinfo>

#include "foundation/SoundManager.h"
#include "foundation/TextManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/PopupCutScene.h"
#include "ui/PopupManager.h"

// Template forms of the strip's rows: objects with the members' names.
template <>
struct engine::FieldTraits<vosk::CutSceneObject::ScrollEffect> {
    // A member left out of the JSON keeps its default; a row that is not an object, or a number of
    // the wrong type, throws.
    static void Read(vosk::CutSceneObject::ScrollEffect& v, const nlohmann::json& j,
                     ReadContext& ctx) {
        if (!j.is_object()) throw std::runtime_error("scroll effect: expected an object");
        if (auto it = j.find("scroll"); it != j.end()) v.scroll = it->get<float>();
        if (auto it = j.find("clip"); it != j.end())
            FieldTraits<AudioClipRef>::Read(v.clip, *it, ctx);
    }
    static void Copy(vosk::CutSceneObject::ScrollEffect& dst,
                     const vosk::CutSceneObject::ScrollEffect& src, CopyContext&) {
        dst = src;
    }
};

template <>
struct engine::FieldTraits<vosk::CutSceneObject::SubtitleData> {
    static void Read(vosk::CutSceneObject::SubtitleData& v, const nlohmann::json& j, ReadContext&) {
        if (!j.is_object()) throw std::runtime_error("subtitle: expected an object");
        if (auto it = j.find("scrollStart"); it != j.end()) v.scrollStart = it->get<float>();
        if (auto it = j.find("scrollEnd"); it != j.end()) v.scrollEnd = it->get<float>();
        if (auto it = j.find("textKey"); it != j.end()) v.textKey = it->get<std::string>();
    }
    static void Copy(vosk::CutSceneObject::SubtitleData& dst,
                     const vosk::CutSceneObject::SubtitleData& src, CopyContext&) {
        dst = src;
    }
};

namespace vosk {

void CutSceneObject::Start() {
    if (SoundManager::HasInstance()) {
        if (!bgmPath.empty()) SoundManager::Instance()->PlayBGM(bgmPath);
        // With both a path and a clip set, the clip is requested last.
        if (bgmClip) SoundManager::Instance()->PlayBGM(bgmClip);
    }
    currentEffectIdx = 0;
}

void CutSceneObject::InitPopup() {
    if (!PopupManager::HasInstance()) return;
    // `popup` stays unset when another popup is on top, and Update tries again on its next run.
    Popup* top = PopupManager::Instance()->GetCurrentPopup();
    // Exactly the cut scene popup, not a kind derived from it.
    if (top && typeid(*top) == typeid(PopupCutScene)) popup = static_cast<PopupCutScene*>(top);
}

void CutSceneObject::Update() {
    if (!popup) InitPopup();
    const PopupCutScene* shown = popup.get();
    if (!shown) return;
    float value = shown->GetScrollValue();
    if (currentEffectIdx >= 0 && currentEffectIdx < static_cast<int>(scrollEffects.size())) {
        const ScrollEffect& effect = scrollEffects[static_cast<size_t>(currentEffectIdx)];
        // At most one sound starts in each update. With sounds at 0.8 and 0.5, a jump from 0.9 to
        // 0.4 plays the first now and the second on the next update. The index never moves back
        // here, so scrolling up replays nothing, and an entry out of order holds up those after
        // it.
        if (value <= effect.scroll) {
            if (effect.clip && SoundManager::HasInstance())
                SoundManager::Instance()->PlayEffect(effect.clip);
            ++currentEffectIdx;
        }
    }
    // Korean shows no subtitles, but the sounds above still play.
    if (TextManager::HasInstance() && TextManager::Instance()->locale == Locale::KOR) return;
    UpdateSubtitle(value);
}

void CutSceneObject::UpdateSubtitle(float value) {
    int row = -1;
    if (contentHeight > 0) {
        const float height = static_cast<float>(contentHeight);
        for (size_t i = 0; i < subtitleDatas.size(); ++i) {
            const SubtitleData& s = subtitleDatas[i];
            // For a height of 1000, a row from 200 to 400 shows while the value is between 0.6 and
            // 0.8, both excluded. Where rows overlap, the first one wins.
            if (1 - s.scrollEnd / height < value && value < 1 - s.scrollStart / height) {
                row = static_cast<int>(i);
                break;
            }
        }
    }
    // The starting value -2 equals neither a row nor -1, so the first call always sets the box,
    // even if only to hide it.
    if (row == shownSubtitle_) return;  // the box already shows it
    shownSubtitle_ = row;
    engine::GameObject* box = subtitleObj.get();
    if (row < 0) {
        if (box) box->SetActive(false);
        return;
    }
    // The text is set before the box is shown, so the box does not open with the previous row's
    // words.
    if (engine::Text* text = subtitleText.get())
        text->SetText(TextManager::Get(subtitleDatas[static_cast<size_t>(row)].textKey));
    if (box) box->SetActive(true);
}

ENGINE_COMPONENT(CutSceneObject, "CutSceneObject", ENGINE_FIELD(CutSceneObject, bgmPath),
                 ENGINE_FIELD(CutSceneObject, bgmClip), ENGINE_FIELD(CutSceneObject, scrollEffects),
                 ENGINE_FIELD(CutSceneObject, contentHeight),
                 ENGINE_FIELD(CutSceneObject, subtitleDatas),
                 ENGINE_FIELD(CutSceneObject, subtitleObj),
                 ENGINE_FIELD(CutSceneObject, subtitleText));

}  // namespace vosk
