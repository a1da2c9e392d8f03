// Sections: survivors / items / pictures.
#include "game/Survivors.h"

#include <algorithm>

#include "foundation/EnumName.h"
#include "foundation/RandomPick.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/CharacterManager.h"
#include "game/GameData.h"
#include "game/PlayerData.h"
#include "game/QuestManager.h"
#include "game/RecordKeeper.h"
#include "game/Wallet.h"
#include "platform/core/Resources.h"
#include "services/FBANManager.h"
#include "ui/PopupDialogue.h"
#include "ui/PopupManager.h"

namespace vosk {
namespace {

using IT = Character::ItemType;

// Returns the first model with this id, or null when the tables or the id are missing. The pointer
// leads into the tables' own list, so it must not outlive a change to them.
const Character::ModelData* Model(const GameData* d, int id) {
    if (!d) return nullptr;
    for (const auto& m : d->characterDatas)
        if (m.id == id) return &m;
    return nullptr;
}

/// A fresh entry of the model at `level`: full hit points, no items, work, cell or bonuses.
Character::CurrentData FreshEntry(const Character::ModelData& model, int level) {
    Character::CurrentData c(model);
    c.level = level;
    return c;
}

// Takes the total number of hired survivors, not the number just added.
void ReportCollect(int hired) {
    QuestManager::Instance()->CheckQuest(Quest::Type::COLLECT_CHARACTER, 0, hired);
}

// The name is a text key, looked up here. If the popup can't be opened as a PopupDialogue, the
// notice is left out and the purchase stands.
void SuccessNotice(const std::string& nameKey) {
    if (auto* dialogue =
            dynamic_cast<PopupDialogue*>(PopupManager::Instance()->Open("dialogue_bottom")))
        dialogue->SetData(TextFormat::Format(TextManager::Get("success_buy_character"),
                                             TextManager::Get(nameKey)));
}

}  // namespace

// A price of zero or less counts as paid without asking the wallet, so a negative price never
// reaches UseCoin.
bool Survivors::Pay(int price) {
    return price <= 0 || wallet_.UseCoin(price);
}

// Hands the tables and the player's entries to the CharacterManager again. Call it after adding or
// replacing an entry; it does nothing until both the record and the tables exist.
void Survivors::RebuildRoster() {
    PlayerData* p = records_.playerData().get();
    GameData* d = records_.gameData().get();
    if (p && d) CharacterManager::Instance()->SetData(*d, *p);
}

// --- Survivors ----------------------------------------------------------------------------------

void Survivors::GetCharacter(const Character::ModelData& data, int level) {
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    // A reward of a survivor already known or owned adds nothing. A grant above level 1 carries
    // no bonus entries: the level-up refuses it until the history matches (logged there).
    if (p->characterDatas.count(data.id)) return;
    p->characterDatas.emplace(data.id, FreshEntry(data, level));
    RebuildRoster();
}

// An entry alone is not ownership: level 0 means known but not yet hired. IsUnlockCharacter
// accepts such an entry, this method doesn't.
bool Survivors::HasCharacter(int id) const {
    const PlayerData* p = records_.playerData().get();
    if (!p) return false;
    auto it = p->characterDatas.find(id);
    return it != p->characterDatas.end() && it->second.level > 0;
}

bool Survivors::IsUnlockCharacter(int id) const {
    const PlayerData* p = records_.playerData().get();
    return p && p->characterDatas.count(id);
}

// The pointer leads into the player record itself, so writing through it changes the stored state;
// BuyCharacter and the equip methods rely on that. Null means no record or no entry.
Character::CurrentData* Survivors::GetCharacterCurrentData(int id) {
    PlayerData* p = records_.playerData().get();
    if (!p) return nullptr;
    auto it = p->characterDatas.find(id);
    return it == p->characterDatas.end() ? nullptr : &it->second;
}

int Survivors::GetHasCharacterCount() const {
    const PlayerData* p = records_.playerData().get();
    if (!p) return 0;
    int n = 0;
    for (const auto& [id, c] : p->characterDatas)
        if (c.level > 0) ++n;
    return n;
}

// Hires a survivor whose entry already exists by raising it to level 1. BuyShopCharacter is the
// way that can also create the entry.
void Survivors::BuyCharacter(const Character::ModelData& data) {
    if (Pay(data.cost)) {
        if (Character::CurrentData* c = GetCharacterCurrentData(data.id)) c->level = 1;
        PopupManager::Instance()->UpdateAllPopup();
        // A free hire opens no notice.
        if (data.cost > 0) SuccessNotice(data.name);
    }
    ReportCollect(GetHasCharacterCount());
}

// A model is on sale here only if it has a repair kit price above 0; a price in coins alone
// doesn't list it.
std::vector<ShopItem::Data> Survivors::GetShopCharacters() const {
    std::vector<ShopItem::Data> rows;
    if (const GameData* d = records_.gameData().get())
        for (const auto& m : d->characterDatas)
            if (m.costPlasma > 0) rows.emplace_back(m);
    return rows;
}

// Only the id is taken from the row; the price and the new entry come from the model in the
// tables. Both currencies are checked before either is spent, so a shortfall in one can't cost the
// player the other.
void Survivors::BuyShopCharacter(const ShopItem::Data& data) {
    PlayerData* p = records_.playerData().get();
    const Character::ModelData* model = Model(records_.gameData().get(), data.id);
    if (!p || !model) return;
    // The shop row of a kind is priced by its model: repair kits and coins.
    const int kits = model->costPlasma, coins = model->cost;
    // Both shortfalls go into one message. With prices of 5 kits and 100 coins, a player holding 3
    // and 40 sees two lines and keeps everything.
    std::string shortfall;
    if (wallet_.GetResource(Resource::Type::REPAIR_KIT) < kits)
        shortfall = TextFormat::Format(TextManager::Get("not_enough_resource"),
                                       TextManager::Get("repair_kit"));
    if (p->coin < coins) {
        if (!shortfall.empty()) shortfall += "\n";
        shortfall += TextManager::Get("not_enough_coin");
    }
    if (!shortfall.empty()) {
        PopupManager::Instance()->Message(shortfall);
        return;
    }
    if (!Pay(coins)) return;
    if (kits > 0 && !wallet_.UseResource(Resource::Type::REPAIR_KIT, kits)) return;
    // An entry that is already known keeps its other fields and only has its level set; an unknown
    // survivor gets a new one built from the model at level 1.
    if (Character::CurrentData* c = GetCharacterCurrentData(data.id))
        c->level = 1;
    else
        p->characterDatas.emplace(data.id, Character::CurrentData(*model, 1));
    RebuildRoster();
    PopupManager::Instance()->UpdateAllPopup();
    if (coins > 0) SuccessNotice(model->name);
    ReportCollect(GetHasCharacterCount());
}

void Survivors::ResetCharacter(int id) {
    PlayerData* p = records_.playerData().get();
    const Character::ModelData* model = Model(records_.gameData().get(), id);
    if (!p || !model) return;
    // Paid only after the record and model are known to exist, so an unknown id costs nothing.
    if (!Pay(characterResetCost)) return;
    // Replaces the whole entry, so the level goes back to 1 and the item slots are emptied; this
    // method puts nothing from them into the stock.
    p->characterDatas[id] = FreshEntry(*model, 1);
    RebuildRoster();
}

// --- Items --------------------------------------------------------------------------------------

void Survivors::ChargeCharacterItem(Character::ItemType type, int level, int amount) {
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    // Both lookups create what is missing, so the first item of a type and level counts up from 0.
    p->hasCharacterItems[type][level] += amount;
    records_.SaveGame();
}

bool Survivors::UseCharacterItem(Character::ItemType type, int level) {
    PlayerData* p = records_.playerData().get();
    if (!p) return false;
    // Looks up with find rather than the index operator, so asking for an item the player never
    // had leaves no empty entry behind.
    auto kind = p->hasCharacterItems.find(type);
    if (kind != p->hasCharacterItems.end()) {
        auto count = kind->second.find(level);
        if (count != kind->second.end() && count->second >= 1) {
            // The entry stays when its count reaches 0, which is why readers of the stock must
            // test the count and not just the entry.
            --count->second;
            return true;
        }
    }
    records_.SaveGame();
    return false;
}

// Returns the survivor's entry whether or not the item was fitted, and null only when there is no
// entry. A caller that needs the outcome must look at the slot.
Character::CurrentData* Survivors::CharacterEquipItem(int characterId, Character::ItemType type,
                                                      int level) {
    Character::CurrentData* c = GetCharacterCurrentData(characterId);
    // The slot exists before the item is taken: an unknown survivor or kind keeps the stock.
    if (!c || type == IT::NONE) return c;
    // Taken from the stock first: when none is left, the slot keeps what it holds.
    if (!UseCharacterItem(type, level)) return c;
    // Every type other than ATK and HP lands in the last slot, so NONE has to be turned away
    // before this line.
    int& slot = type == IT::ATK ? c->itemATK : type == IT::HP ? c->itemHP : c->itemCRI;
    // An item already in the slot goes back to the stock rather than being lost.
    if (slot > 0) ChargeCharacterItem(type, slot, 1);
    // For example, fitting level 3 over level 2 takes one level 3 item from the stock, returns one
    // of level 2 and leaves 3 in the slot.
    slot = level;
    return c;
}

Character::CurrentData* Survivors::CharacterUnEuqipItem(int characterId, Character::ItemType type) {
    Character::CurrentData* c = GetCharacterCurrentData(characterId);
    if (!c || type == IT::NONE) return c;
    int& slot = type == IT::ATK ? c->itemATK : type == IT::HP ? c->itemHP : c->itemCRI;
    if (slot > 0) {
        // The slot is a reference that is about to be cleared, so its level is copied first.
        int level = slot;
        // Cleared before the item is returned because ChargeCharacterItem saves: in the other
        // order the saved record would hold the item both in the slot and in the stock.
        slot = 0;
        ChargeCharacterItem(type, level, 1);
    }
    return c;
}

std::vector<Character::ItemData> Survivors::GetCharacterItemDatas(Character::ItemType type) const {
    std::vector<Character::ItemData> rows;
    const PlayerData* p = records_.playerData().get();
    if (!p) return rows;
    auto kind = p->hasCharacterItems.find(type);
    if (kind == p->hasCharacterItems.end()) return rows;
    // Skips levels whose count was used up, since their entries remain in the stock.
    for (const auto& [level, count] : kind->second)
        if (count > 0) rows.push_back({type, level, count});
    return rows;
}

// Never below 0 for the caller; SellItem compares against the stored value itself.
int Survivors::GetRemainSellCost() const {
    const PlayerData* p = records_.playerData().get();
    return p ? std::max(p->remainSellCost, 0) : 0;
}

// A sale must fit whole into the remaining allowance. With 100 left, an item priced at 30 leaves
// 70 and brings 30 coins; one priced at 120 is refused and stays in the stock.
void Survivors::SellItem(const Character::ItemData& item) {
    PlayerData* p = records_.playerData().get();
    if (!p) return;
    int price = GetItemSellCost(item.level);
    // A negative price from bad tables would raise the allowance and take coins away.
    if (price < 0 || p->remainSellCost < price) return;
    // The last check, and the one that takes the item. Allowance and coins change only after it
    // succeeds, so an item the player doesn't have earns nothing.
    if (!UseCharacterItem(item.type, item.level)) return;
    p->remainSellCost -= price;
    // An item priced at 0 still leaves the stock but adds no coins.
    if (price > 0) wallet_.ChargeCoin(price);
    FBANManager::Instance()->SellCharacterItem(item.type, item.level);
}

std::optional<Character::ItemData> Survivors::CraftItem(const Character::ItemData& item1,
                                                        const Character::ItemData& item2,
                                                        const Character::ItemData& item3) {
    // Each item adds the craft cost of its own level, so the order of the three doesn't affect the
    // price.
    int price = GetItemCraftCost(item1.level) + GetItemCraftCost(item2.level) +
                GetItemCraftCost(item3.level);
    // A refused payment ends here, before any draw, report or quest progress.
    if (!Pay(price)) return std::nullopt;
    // The first draw picks between the first two types, and the second replaces that pick with the
    // third item's type unless it is 0. The order of the arguments therefore matters: draws of 0
    // and 0 give the first type, 1 and 0 the second, and 0 and 2 the third.
    IT type = RandomPick::RandomRange(0, 2) == 0 ? item1.type : item2.type;
    if (RandomPick::RandomRange(0, 3) != 0) type = item3.type;
    // The draw is passed as a function, so CraftLevel takes its random numbers itself when it
    // needs them.
    int level = CraftLevel(item1.level, item2.level, item3.level,
                           [] { return RandomPick::RandomRange(0, 3); });
    FBANManager::Instance()->CraftItem(item1.type, item1.level, item2.type, item2.level, item3.type,
                                       item3.level, type, level);
    QuestManager::Instance()->CheckDailyQuest(Quest::Type::CRAFT_ITEM, 0, 1);
    // The last field is the stock count in GetCharacterItemDatas; here it is 0, because this
    // method describes the result without adding it to the stock.
    return Character::ItemData{type, level, 0};
}

// --- Pictures -----------------------------------------------------------------------------------

engine::SpritePtr Survivors::GetCharacterStatSprite(Character::ItemType type) {
    return engine::Sprite::Load("Graphics/CharacterStat/" + LowerEnumName(type));
}

// The path is built from the type's member name and the level, ending in "_3" for level 3.
// Renaming a member means renaming its pictures too.
engine::SpritePtr Survivors::GetCharacterItemSprite(Character::ItemType type, int level) {
    return engine::Sprite::Load("Graphics/CharacterItem/" + LowerEnumName(type) + "_" +
                                std::to_string(level));
}

const engine::GameObject* Survivors::GetCharacterItemFocusObj() {
    // Loaded on the first call and kept for later ones. A load that gave null is tried again on
    // the next call.
    if (!focusObj_) focusObj_ = engine::Resources::LoadTemplate("Prefabs/Battle/items/item_focus");
    return focusObj_;
}

}  // namespace vosk
