/*
 * Turns one Character::Data entry into the look of a list row. SetData passes the entry to the
 * base row, then picks the first case that fits: no survivor, locked slot or survivor. The first
 * two return early, so the roster is asked for frames, face and name only for a survivor. Looks
 * switches the three root objects for each case, and the remaining parts are set one by one, with
 * missing ones skipped. The registration at the end also covers the list view that holds these
 * rows.
 */
#include "ui/CharacterListItem.h"

#include "foundation/TextManager.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "game/CharacterManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/CharacterSelectList.h"

namespace vosk {

// The listener keeps a Ref and tests it before the call, so a click that finds the row gone does
// nothing.
void CharacterListItem::Awake() {
    if (auto* button = GetComponent<engine::Button>()) {
        engine::Ref<CharacterListItem> self(this);
        button->onClick.AddListener([self] {
            if (self) self->ClickItem();
        });
    }
}

// A locked slot is the empty look with the lock on top, so `none` and `lock` are on together
// there; `character` is never on with `none`.
void CharacterListItem::Looks(bool none, bool character, bool lock) {
    if (engine::GameObject* o = noneObj.get()) o->SetActive(none);
    if (engine::GameObject* o = characterObj.get()) o->SetActive(character);
    if (engine::GameObject* o = lockObj.get()) o->SetActive(lock);
}

void CharacterListItem::SetData(const Character::Data& d) {
    ListItem::SetData(d);
    auto show = [](auto& ref, bool on) {
        if (auto* p = ref.get()) p->gameObject()->SetActive(on);
    };
    // This is tested before the unlock level, so an entry with id 0 and unlock level 5 shows the
    // empty place, not a lock.
    if (d.id == 0) {
        // Rows are reused: a row that showed a survivor keeps none of it as an empty place.
        Looks(true, false, false);
        if (engine::Image* face = faceImage.get()) face->gameObject()->SetActive(false);
        if (engine::Text* t = nameText.get()) t->SetText("");
        if (engine::Text* t = levelText.get()) t->SetText("");
        if (engine::GameObject* o = levelFrameObj.get()) o->SetActive(false);
        show(hpGauge, false);
        return;
    }
    if (d.unlockLevel > 0) {
        Looks(true, false, true);
        if (engine::Text* t = lockLevelText.get())
            t->SetText("Lv." + std::to_string(d.unlockLevel));
        // The name is hidden here but only blanked in the empty case, which is why the survivor
        // branch switches its object on again.
        show(nameText, false);
        show(hpGauge, false);
        if (engine::Image* face = faceImage.get()) face->gameObject()->SetActive(false);
        if (engine::GameObject* o = levelFrameObj.get()) o->SetActive(false);
        return;
    }
    Looks(false, true, false);
    CharacterManager* roster = CharacterManager::Instance();
    if (UI2DSpriteAnimation* a = ani.get()) {
        a->gameObject()->SetActive(true);
        const auto* frames = roster->GetAnimationSprites(d.id);
        // A survivor without frames gets an empty list, or the row would go on playing those of
        // its previous survivor. The index restarts at 0 because the new list may be shorter than
        // the old one.
        a->frames = frames ? *frames : std::vector<engine::SpritePtr>{};
        a->frameIndex = 0;
        a->Play();
    }
    if (engine::Image* face = faceImage.get()) {
        face->SetSprite(roster->GetFaceSprite(d.id));
        face->gameObject()->SetActive(true);
    }
    if (engine::GameObject* o = levelFrameObj.get()) o->SetActive(true);
    if (engine::Text* t = nameText.get()) {
        t->gameObject()->SetActive(true);
        // Zombie kinds (the test battle's picker) are not in the roster: their own model names.
        std::string name = roster->GetCharacterName(d.id);
        if (name.empty() && !d.modelData.name.empty()) name = TextManager::Get(d.modelData.name);
        t->SetText(name);
    }
    show(hpGauge, true);
    float fill = 1;
    std::string level = "Lv.1";
    // An entry without saved state keeps the defaults above: level 1 and a full gauge.
    if (const Character::CurrentData* saved = d.currentData) {
        level = "Lv." + std::to_string(saved->level);
        // Known but not hired: the lock stands over the survivor until the headquarters hires it.
        if (engine::GameObject* o = lockObj.get()) o->SetActive(saved->level == 0);
        // With 30 of 120 hit points the gauge fills to 0.25. A computed maximum of 0 gives an
        // empty gauge instead of a division by zero.
        fill = d.statData.hp > 0 ? static_cast<float>(saved->currentHp) / d.statData.hp : 0;
    }
    if (engine::Text* t = levelText.get()) t->SetText(level);
    if (engine::Image* g = hpGauge.get()) g->SetFillAmount(fill);
}

// Runs during static initialization. The quoted names are separate from the members, so renaming a
// member here does not rename its field.
[[maybe_unused]] static const bool kCharacterListItemRegistered =
    engine::RegisterComponent<CharacterListItem>(
        "CharacterListItem",
        ListItem<Character::Data>::Fields(
            {engine::MakeField("ani", &CharacterListItem::ani),
             engine::MakeField("levelFrameObj", &CharacterListItem::levelFrameObj),
             engine::MakeField("levelText", &CharacterListItem::levelText),
             engine::MakeField("nameText", &CharacterListItem::nameText),
             engine::MakeField("hpGauge", &CharacterListItem::hpGauge),
             engine::MakeField("noneObj", &CharacterListItem::noneObj),
             engine::MakeField("characterObj", &CharacterListItem::characterObj),
             engine::MakeField("lockObj", &CharacterListItem::lockObj),
             engine::MakeField("lockLevelText", &CharacterListItem::lockLevelText),
             engine::MakeField("faceImage", &CharacterListItem::faceImage)})) &&
    engine::RegisterComponent<CharacterSelectList>("CharacterSelectList",
                                                   CustomList<Character::Data>::Fields());

}  // namespace vosk
