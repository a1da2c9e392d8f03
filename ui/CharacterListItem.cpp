#include "ui/CharacterListItem.h"

#include "game/CharacterManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/CharacterSelectList.h"

namespace vosk {

void CharacterListItem::Awake() {
    if (auto* button = GetComponent<engine::Button>()) {
        engine::Ref<CharacterListItem> self(this);
        button->onClick.AddListener([self] {
            if (self) self->ClickItem();
        });
    }
}

void CharacterListItem::SetData(const Character::Data& d) {
    ListItem::SetData(d);
    CharacterManager* roster = CharacterManager::Instance();
    // An empty place (a list padded to its length) shows its frame only.
    const bool someone = d.id > 0;
    if (engine::Image* face = faceImage.get()) {
        face->SetSprite(someone ? roster->GetFaceSprite(d.id) : nullptr);
        face->gameObject()->SetActive(someone);
    }
    if (engine::Text* t = nameText.get()) t->SetText(someone ? roster->GetCharacterName(d.id) : "");
    if (engine::Text* t = levelText.get())
        t->SetText(someone ? "Lv." + std::to_string(d.level) : "");
}

[[maybe_unused]] static const bool kRegistered =
    engine::RegisterComponent<CharacterListItem>(
        "CharacterListItem",
        ListItem<Character::Data>::Fields(
            {engine::MakeField("faceImage", &CharacterListItem::faceImage),
             engine::MakeField("nameText", &CharacterListItem::nameText),
             engine::MakeField("levelText", &CharacterListItem::levelText)})) &&
    engine::RegisterComponent<CharacterSelectList>("CharacterSelectList",
                                                   CustomList<Character::Data>::Fields());

}  // namespace vosk
