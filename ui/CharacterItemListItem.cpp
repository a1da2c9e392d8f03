/*
 * Fills a survivor item row and an equipped-item slot from a kind and a level, taking pictures and
 * prices from GameManager. Both switch to their empty look first and skip the lookups when there
 * is nothing to show. References to scene objects are tested before use, so one row class serves
 * templates that leave out parts, such as the selling price.
 */
#include "ui/CharacterItemListItem.h"

#include "foundation/EnumName.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/CharacterItemEquip.h"
#include "ui/CharacterItemList.h"

namespace vosk {

using IT = Character::ItemType;

std::string CharacterItemListItem::KindName(IT type) {
    return LowerEnumName(type);
}

// A template without a button gives a row that ignores taps. The listener tests its reference, so
// a click after the row is gone does nothing.
void CharacterItemListItem::Awake() {
    if (auto* button = GetComponent<engine::Button>()) {
        engine::Ref<CharacterItemListItem> self(this);
        button->onClick.AddListener([self] {
            if (self) self->ClickItem();
        });
    }
}

void CharacterItemListItem::SetData(const Character::ItemData& d) {
    ListItem::SetData(d);
    const bool empty = d.amount <= 0;
    if (engine::GameObject* o = noneObj.get()) o->SetActive(empty);
    if (engine::GameObject* o = itemObj.get()) o->SetActive(!empty);
    // An empty entry needs no valid kind or level, since nothing past this point looks at them.
    // The texts and pictures keep their previous content.
    if (empty) return;

    GameManager* gm = GameManager::Instance();
    if (engine::Image* image = itemImage.get())
        image->SetSprite(gm->GetCharacterItemSprite(d.type, d.level));
    if (engine::Text* t = statText.get()) t->SetText("+ " + std::to_string(d.level));
    // The kind's lower-case name and the level fill `nameFormat` to form a text key; the text
    // found under it is followed by the amount, as in " x12".
    if (engine::Text* t = numText.get())
        t->SetText(TextManager::Get(TextFormat::Format(nameFormat, KindName(d.type), d.level)) +
                   " x" + std::to_string(d.amount));
    // A kind other than these three leaves the picture as it was.
    if (engine::Image* image = statImage.get()) {
        if (d.type == IT::ATK) image->SetSprite(atkSprite);
        if (d.type == IT::HP) image->SetSprite(hpSprite);
        if (d.type == IT::CRI) image->SetSprite(criSprite);
    }
    if (engine::Text* t = sellCostText.get()) {
        // The price is for a single item; the amount does not enter it. The cover appears when the
        // remaining selling allowance is below it: at a price of 500, 499 left covers the row and
        // 500 does not. A template without `sellCostText` never has its cover switched here.
        const int price = gm->GetItemSellCost(d.level);
        t->SetText(TextFormat::Thousands(price));
        if (engine::GameObject* cover = disableSell.get())
            cover->SetActive(gm->GetRemainSellCost() < price);
    }
}

// `kind` only selects the picture and is not stored: the slot's own `type` stays as the template
// set it. At level 0 or below the picture's object is hidden and its old sprite is left in place.
void CharacterItemEquip::SetData(IT kind, int level) {
    const bool empty = level <= 0;
    if (engine::GameObject* o = noneObj.get()) o->SetActive(empty);
    if (engine::Image* image = itemImage.get()) {
        image->gameObject()->SetActive(!empty);
        if (!empty) image->SetSprite(GameManager::Instance()->GetCharacterItemSprite(kind, level));
    }
}

// The variable exists for its initialiser, which registers the three components before they can be
// created by name. The calls are joined by &&, so each later one runs only if those before it
// returned true.
[[maybe_unused]] static const bool kCharacterItemListItemRegistered =
    engine::RegisterComponent<CharacterItemListItem>(
        "CharacterItemListItem",
        ListItem<Character::ItemData>::Fields(
            {engine::MakeField("noneObj", &CharacterItemListItem::noneObj),
             engine::MakeField("itemObj", &CharacterItemListItem::itemObj),
             engine::MakeField("itemImage", &CharacterItemListItem::itemImage),
             engine::MakeField("statText", &CharacterItemListItem::statText),
             engine::MakeField("numText", &CharacterItemListItem::numText),
             engine::MakeField("statImage", &CharacterItemListItem::statImage),
             engine::MakeField("atkSprite", &CharacterItemListItem::atkSprite),
             engine::MakeField("hpSprite", &CharacterItemListItem::hpSprite),
             engine::MakeField("criSprite", &CharacterItemListItem::criSprite),
             engine::MakeField("sellCostText", &CharacterItemListItem::sellCostText),
             engine::MakeField("disableSell", &CharacterItemListItem::disableSell)})) &&
    engine::RegisterComponent<CharacterItemList>("CharacterItemList",
                                                 CustomList<Character::ItemData>::Fields()) &&
    engine::RegisterComponent<CharacterItemEquip>(
        // "type" names the component in a template, so the kind is written "itemType" there.
        "CharacterItemEquip", {engine::MakeField("itemType", &CharacterItemEquip::type),
                               engine::MakeField("noneObj", &CharacterItemEquip::noneObj),
                               engine::MakeField("itemImage", &CharacterItemEquip::itemImage)});

}  // namespace vosk
