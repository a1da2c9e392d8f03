/*
 * Fills three stat lines with values from before and after the level-up, then runs one coroutine
 * that reveals the icons. SetData needs both sets of stats and restarts the coroutine, so a
 * repeated call begins again with hidden icons; Close stops it midway.
 */
#include "ui/PopupLevelup.h"

#include "foundation/TextFormat.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace vosk {

using IT = Character::ItemType;

void PopupLevelup::Awake() {
    if (engine::Button* b = closeButton.get()) b->onClick.AddListener([this] { Close(); });
}

void PopupLevelup::SetData(const Character::StatData& preData, const Character::Data& currentData) {
    // Stays empty when there is no saved entry or it has no level items; each bonus then reads 0.
    Character::LevelItem bonus;
    if (const Character::CurrentData* saved = currentData.currentData)
        if (!saved->levelItems.empty()) bonus = saved->levelItems.back();
    // A stat the newest level did not raise has no entry and counts as 0.
    auto added = [&bonus](IT type) {
        auto it = bonus.find(type);
        return it == bonus.end() ? 0 : it->second;
    };
    const Character::StatData& now = currentData.statData;
    // The bracketed number comes from the level item, not from the difference: 10 before, 13 after
    // and a bonus of 2 give "10 -> 13(2)".
    auto line = [](const engine::Ref<engine::Text>& text, int before, int after, int plus) {
        if (engine::Text* t = text.get())
            t->SetText(TextFormat::Format(lineFormat, before, after, plus));
    };
    line(atkText, preData.atk, now.atk, added(IT::ATK));
    line(hpText, preData.hp, now.hp, added(IT::HP));
    line(criText, preData.cri, now.cri, added(IT::CRI));

    ShowIcons(false, false, false);
    StopCoroutine(sequence_);
    sequence_ = StartCoroutine(Levelup());
}

void PopupLevelup::ShowIcons(bool atk, bool hp, bool cri) {
    if (engine::GameObject* o = atkImage.get()) o->SetActive(atk);
    if (engine::GameObject* o = hpImage.get()) o->SetActive(hp);
    if (engine::GameObject* o = criImage.get()) o->SetActive(cri);
}

engine::Routine PopupLevelup::Levelup() {
    if (UI2DSpriteAnimation* ani = levelupAni.get(); ani && !ani->frames.empty()) {
        // A looping animation would never stop playing, and the wait below would not end.
        ani->loop = false;
        ani->ResetToBeginning();
        ani->Play();
        for (;;) {
            co_await engine::WaitForEndOfFrame();
            // Looked up anew each frame; if the animation is destroyed, the icons still follow.
            UI2DSpriteAnimation* a = levelupAni.get();
            if (!a || !a->isPlaying()) break;
        }
    }
    ShowIcons(true, false, false);
    // With the default 0.5 the second icon comes half a second after the first, the third after
    // one second.
    co_await engine::WaitForSeconds(showStatTerm);
    ShowIcons(true, true, false);
    co_await engine::WaitForSeconds(showStatTerm);
    ShowIcons(true, true, true);
}

void PopupLevelup::Close() {
    Popup::Close();
    // The next opening starts over with the icons hidden.
    StopCoroutine(sequence_);
}

ENGINE_COMPONENT_BASE(PopupLevelup, "PopupLevelup", "Popup", ENGINE_FIELD(PopupLevelup, levelupAni),
                      ENGINE_FIELD(PopupLevelup, atkImage), ENGINE_FIELD(PopupLevelup, hpImage),
                      ENGINE_FIELD(PopupLevelup, criImage), ENGINE_FIELD(PopupLevelup, atkText),
                      ENGINE_FIELD(PopupLevelup, hpText), ENGINE_FIELD(PopupLevelup, criText),
                      ENGINE_FIELD(PopupLevelup, showStatTerm),
                      ENGINE_FIELD(PopupLevelup, closeButton));

}  // namespace vosk
