// Sections: building the roster / lookups / lists / arena units / operations / pictures and
// texts / scene fields.
#include "game/CharacterManager.h"

#include <algorithm>

#include "battle/DeployManager.h"
#include "foundation/DevLog.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/QuestManager.h"
#include "platform/core/ComponentType.h"
#include "services/CloudManager.h"
#include "services/FBANManager.h"
#include "town/BuildingManager.h"
#include "town/TownManager.h"
#include "ui/PopupLevelup.h"
#include "ui/PopupManager.h"

namespace vosk {
namespace {

// Linear search, enough for the short bed and queue lists it is used on.
bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

/// Saved, not building and not working.
bool IsFree(const Character::Data& d) {
    // The null test has to stay first. Callers rely on it too: once IsFree has passed, they read
    // `currentData->currentHp` without testing the pointer again. `building` holds a
    // Building::Type number while the survivor builds, and 0 otherwise.
    return d.currentData && d.currentData->building == 0 && d.currentData->working == 0;
}

bool IsHired(const Character::Data& d) {
    return d.currentData && d.currentData->level > 0;
}

}  // namespace

// --- Building the roster ----------------------------------------------------------------------

void CharacterManager::SetData(GameData& gameData, PlayerData& playerData) {
    design_ = &gameData;
    player_ = &playerData;
    // A shared owner is kept only when the argument is the very object the game manager holds. For
    // any other tables both keepers stay empty, and the caller must keep the tables alive as long
    // as the roster is used.
    keepDesign_.reset();
    keepPlayer_.reset();
    if (GameManager::HasInstance()) {
        GameManager* gm = GameManager::Instance();
        if (gm->gameData.get() == &gameData) keepDesign_ = gm->gameData;
        if (gm->playerData.get() == &playerData) keepPlayer_ = gm->playerData;
    }
    // Rebuilding from empty ends the life of every entry, so a pointer obtained from GetData
    // before this call must be fetched again afterwards.
    characterDatas.clear();
    // The design table drives the loop: a saved survivor whose id has no model row gets no entry.
    // When two rows share an id, the later one overwrites the entry, so the roster shows the model
    // that LastModel finds, not the one FirstModel finds.
    for (const auto& model : gameData.characterDatas) {
        auto saved = playerData.characterDatas.find(model.id);
        Character::CurrentData* current =
            saved == playerData.characterDatas.end() ? nullptr : &saved->second;
        characterDatas[model.id] = Character::Data(model, current);
    }
    // Comes last because the town should see the finished roster. Outside the town there is no
    // manager to tell.
    if (TownManager::HasInstance()) TownManager::Instance()->UpdateCharacters();
}

// --- Lookups ----------------------------------------------------------------------------------

Character::Data* CharacterManager::GetData(int id) {
    // Points into the roster itself, so changes show up there at once; it is good only until the
    // next SetData.
    auto it = characterDatas.find(id);
    return it == characterDatas.end() ? nullptr : &it->second;
}

// The copy of a known entry still shares its saved fields with the player record. The fallback
// goes through FirstModel, so it also works before the first SetData, once the game manager has
// loaded the tables.
Character::Data CharacterManager::GetCharacterData(int id) {
    if (Character::Data* d = GetData(id)) return *d;
    const Character::ModelData* model = FirstModel(id);
    return Character::Data(model ? *model : Character::ModelData{}, 1);
}

namespace {
// Before the town entry hands the roster its tables, the loaded ones answer (arena bots are
// made at the title).
const GameData* DesignOr(const GameData* own) {
    // The roster's own table wins, so lookups stay consistent with the entries even if the game
    // manager has since taken up other tables.
    if (own) return own;
    return GameManager::HasInstance() ? GameManager::Instance()->gameData.get() : nullptr;
}
}  // namespace

const Character::ModelData* CharacterManager::FirstModel(int id) const {
    const GameData* design = DesignOr(design_);
    if (!design) return nullptr;
    for (const auto& m : design->characterDatas)
        if (m.id == id) return &m;
    return nullptr;
}

// Scans to the end on purpose, letting later matches replace earlier ones. With rows of ids 3, 7,
// 7, the id 7 gives the third row here and the second in FirstModel; with unique ids both agree.
const Character::ModelData* CharacterManager::LastModel(int id) const {
    const GameData* design = DesignOr(design_);
    if (!design) return nullptr;
    const Character::ModelData* found = nullptr;
    for (const auto& m : design->characterDatas)
        if (m.id == id) found = &m;
    return found;
}

// --- Lists ------------------------------------------------------------------------------------

std::vector<int> CharacterManager::BedIds() const {
    // Free beds are skipped, so a position in the result is not a bed number: beds holding 4, 0, 9
    // give the list 4, 9.
    std::vector<int> ids;
    if (!player_) return ids;
    for (const auto& bed : player_->bedDatas)
        if (bed.characterId != 0) ids.push_back(bed.characterId);
    return ids;
}

std::vector<int> CharacterManager::QueueIds() const {
    return player_ ? player_->healWaitCharacters : std::vector<int>{};
}

// The order of `ids` decides the order of the result, not the roster's. An id without an entry is
// dropped, so the result can be shorter than `ids`.
std::vector<Character::Data> CharacterManager::Entries(const std::vector<int>& ids) const {
    std::vector<Character::Data> list;
    for (int id : ids)
        if (auto it = characterDatas.find(id); it != characterDatas.end())
            list.push_back(it->second);
    return list;
}

std::vector<Character::Data> CharacterManager::GetCurrentCharacters() const {
    std::vector<Character::Data> list;
    for (const auto& [id, d] : characterDatas)
        if (d.currentData) list.push_back(d);
    return list;
}

std::vector<Character::Data> CharacterManager::GetBuildAvailableCharacters() const {
    // Both hospital lists are collected once before the loop, since each call builds a new vector.
    std::vector<int> beds = BedIds(), queue = QueueIds();
    std::vector<Character::Data> list;
    for (const auto& [id, d] : characterDatas) {
        if (!IsFree(d) || !IsHired(d) || d.currentData->currentHp <= 0) continue;
        if (Contains(queue, id) || Contains(beds, id)) continue;
        list.push_back(d);
    }
    return list;
}

std::vector<Character::Data> CharacterManager::GetHealAvailableCharacters() const {
    std::vector<int> beds = BedIds(), queue = QueueIds();
    std::vector<Character::Data> list;
    for (const auto& [id, d] : characterDatas) {
        // Neither hiring nor being alive is asked for here, unlike in the work and deck lists. A
        // survivor at 0 of 100 hit points is therefore offered for healing but not for building,
        // and one at 100 of 100 is left out.
        if (!IsFree(d) || d.currentData->currentHp >= d.statData.hp) continue;
        if (Contains(queue, id) || Contains(beds, id)) continue;
        list.push_back(d);
    }
    return list;
}

std::vector<Character::Data> CharacterManager::GetHealWaitCharacters() const {
    return Entries(QueueIds());
}

std::vector<Character::Data> CharacterManager::GetHealingCharacters() const {
    return Entries(BedIds());
}

std::vector<Character::Data> CharacterManager::GetDeployAvailableCharacter() const {
    std::vector<int> beds = BedIds(), queue = QueueIds();
    // Without a deploy grid in the scene nobody stands on it.
    DeployManager* grid = DeployManager::HasInstance() ? DeployManager::Instance() : nullptr;
    std::vector<Character::Data> list;
    for (const auto& [id, d] : characterDatas) {
        // The order of the tests matters: IsFree proves the saved entry exists before its hit
        // points are read.
        if (!IsFree(d) || !IsHired(d) || d.currentData->currentHp <= 0) continue;
        // A queued survivor is the hospital's as much as one in a bed.
        if ((grid && grid->IsDeployCharacter(id)) || Contains(beds, id) || Contains(queue, id))
            continue;
        list.push_back(d);
    }
    return list;
}

std::vector<Character::Data> CharacterManager::GetArenaDeployAvailableCharacterDatas(
    const std::vector<Character::ArenaData>& deploy) const {
    std::vector<Character::Data> list;
    for (const auto& [id, d] : characterDatas) {
        // Hiring is the only condition on the survivor itself. One that is building, hurt, in a
        // bed or on the battle grid can still be placed in the arena.
        if (!IsHired(d)) continue;
        // The init-capture copies the structured binding into an ordinary variable for the lambda
        // to hold.
        bool placed = std::any_of(deploy.begin(), deploy.end(),
                                  [id = id](const Character::ArenaData& a) { return a.id == id; });
        if (!placed) list.push_back(d);
    }
    return list;
}

// --- Arena units ------------------------------------------------------------------------------

Character::ArenaData CharacterManager::GetCharacterArenaData(const std::string& key, int id,
                                                             int level) const {
    // Takes the last row, the same one the roster keeps for a repeated id. The saved survivor is
    // not consulted; only `level` counts.
    const Character::ModelData* model = LastModel(id);
    return Character::ArenaData(key, model ? *model : Character::ModelData{}, level);
}

Character::ArenaData CharacterManager::GetCharacterArenaData(const std::string& key, int id) const {
    const Character::ModelData* model = FirstModel(id);
    // Only the saved state comes from the roster; the model comes from the design table's first
    // row. An entry that was never met has a null `currentData` and is treated like a missing one.
    auto entry = characterDatas.find(id);
    const Character::CurrentData* current =
        entry == characterDatas.end() ? nullptr : entry->second.currentData;
    return Character::ArenaData(key, model ? *model : Character::ModelData{}, current);
}

// --- Operations -------------------------------------------------------------------------------

void CharacterManager::CharacterEquipItem(int id, Character::ItemType type, int level) {
    // The entry is the saved one itself: the rule's result needs no copying back.
    GameManager::Instance()->CharacterEquipItem(id, type, level);
}

void CharacterManager::CharacterUnEquipItem(int id, Character::ItemType type) {
    GameManager::Instance()->CharacterUnEuqipItem(id, type);
}

void CharacterManager::CharacterLevelup(int id) {
    Character::Data* entry = GetData(id);
    if (!entry || !entry->currentData) return;
    // A copy, not a reference: the entry is overwritten further down, and the popup needs the old
    // stats to compare with the new ones.
    const Character::StatData before = entry->statData;
    // Refers to the player's saved record, not to the roster entry, so it is still usable after
    // the roster has been rebuilt and `entry` looked up again.
    Character::CurrentData& saved = *entry->currentData;
    const int levelBefore = saved.level;
    LevelupCharacter(saved);
    // LevelupCharacter returns the same record whether it succeeded or refused, so a risen level
    // is the only sign of success.
    if (saved.level <= levelBefore) return;

    // The quest report inside the rule may have rebuilt the roster.
    entry = GetData(id);
    if (!entry) return;
    // The new maximum hit points are known only once the stats are computed for the new level, so
    // the healing follows this line. Saving comes after both, which puts the spent coins, the
    // level and the full health into one save.
    Character::Data after(entry->modelData, &saved);
    saved.currentHp = after.statData.hp;  // a level-up heals fully
    *entry = after;
    GameManager::Instance()->SaveGame();
    ShowLevelup(before, *entry);
}

Character::CurrentData& CharacterManager::LevelupCharacter(Character::CurrentData& data) {
    // The level indexes the price table, so this also guards the access below. With three prices,
    // level 2 can still rise and level 3 is refused.
    if (data.level < 0 || data.level >= static_cast<int>(levelupCosts.size())) return data;
    // The history holds one entry per level gained after the first: level 1 has none, level 3 has
    // two. Level 0 can never satisfy this, so an unhired survivor is refused here too. All these
    // tests precede the payment, so a refusal costs nothing.
    if (data.level != static_cast<int>(data.levelItems.size()) + 1) {
        DevLog::Log("character.levelitem length error");
        return data;
    }
    GameManager* gm = GameManager::Instance();
    // A free level (a price of 0) spends nothing: the wallet refuses to spend 0.
    if (int price = levelupCosts[data.level]; price > 0 && !gm->UseCoin(price)) return data;
    // Reported before the slots are emptied, because the event carries the item levels used and
    // the level being reached.
    FBANManager::Instance()->CharacterLevelup(data.id, data.level + 1, data.itemATK, data.itemHP,
                                              data.itemCRI);
    // Appending an entry and raising the level must go together to keep the history in step: level
    // 2 with one entry becomes level 3 with two. An ATK slot of 3 with the others empty is stored
    // as 3, 0, 0.
    data.levelItems.push_back({{Character::ItemType::ATK, data.itemATK},
                               {Character::ItemType::HP, data.itemHP},
                               {Character::ItemType::CRI, data.itemCRI}});
    // The items are used up by the level-up; nothing goes back to the stock.
    data.itemATK = data.itemHP = data.itemCRI = 0;
    ++data.level;
    // From here on the record is complete at its new level. The roster entry still has the old
    // stats, which is why the arena receives a view built afresh from the model and this record.
    QuestManager::Instance()->CheckDailyQuest(Quest::Type::CHARACTER_LEVELUP, 0, 1);
    // The first arena cell holding this survivor takes its new stats.
    if (gm->arena && CloudManager::HasInstance())
        if (const Character::ModelData* model = FirstModel(data.id))
            CloudManager::Instance()->PlayerCharacterLevelup(Character::Data(*model, &data));
    return data;
}

bool CharacterManager::HealCharacter(const Character::Data& data, int food) {
    return GameManager::Instance()->HealCharacter(data, food);
}

void CharacterManager::RemoveHealWaitCharacter(const Character::Data* data) {
    GameManager::Instance()->RemoveHealWaitCharacter(data);
}

void CharacterManager::HealCharacterUseHPPack(Character::Data& data) {
    // Tested before the pack is taken, so a survivor without a saved entry does not cost one.
    if (!data.currentData) return;
    if (!GameManager::Instance()->UseResource(Resource::Type::HP_PACK, 1)) return;
    // Writes through the shared pointer, so the player record is healed at once, before the deck
    // and the roster receive `data`.
    data.currentData->currentHp = data.statData.hp;
    if (DeployManager::HasInstance()) DeployManager::Instance()->CharacterReplace(data);
    UpdateData(data);
}

void CharacterManager::UpdateData(const Character::Data& data) {
    DevLog::Log("CharacterManager.UpdateData   " + std::to_string(data.id));
    // The whole entry is replaced, computed stats included, so `data` should be no older than the
    // survivor's last level-up.
    if (Character::Data* entry = GetData(data.id)) *entry = data;
}

void CharacterManager::CheckBuildingCharacters() {
    BuildingManager* buildings = BuildingManager::Instance();
    for (auto& [id, d] : characterDatas) {
        if (!d.currentData || d.currentData->building <= 0) continue;
        // The saved number is the type of the building under construction, which is enough to find
        // the site.
        const Building::Data* site =
            buildings->GetData(static_cast<Building::Type>(d.currentData->building));
        // A builder whose site is not found or not finished stays assigned and is looked at again
        // on the next call.
        if (!site || !site->currentData || site->currentData->state != Building::State::COMPLETE)
            continue;
        // Cleared first, so that the town and the deck receive a survivor who no longer counts as
        // building. `working` is left as it is.
        d.currentData->building = 0;
        if (TownManager::HasInstance()) TownManager::Instance()->PatrolCharacter(id);
        GameManager::Instance()->ReturnDeployCharacter(d);
    }
}

void CharacterManager::ShowLevelup(const Character::StatData& before,
                                   const Character::Data& after) {
    // If the popup cannot be opened or is of another type, the cast gives null and nothing is
    // shown; the level-up itself is already saved.
    if (auto* popup = dynamic_cast<PopupLevelup*>(PopupManager::Instance()->Open("levelup")))
        popup->SetData(before, after);
}

// --- Pictures and texts -----------------------------------------------------------------------

const CharacterManager::AnimationSpriteData* CharacterManager::SpriteRow(int id) const {
    // The result points into the scene's table, as do the frame lists handed out from it, so it
    // holds only while that table is unchanged.
    for (const auto& row : animationSpriteDatas)
        if (row.id == id) return &row;
    return nullptr;
}

const std::vector<engine::SpritePtr>* CharacterManager::GetAnimationSprites(int id) const {
    const AnimationSpriteData* row = SpriteRow(id);
    return row ? &row->forwardSprite : nullptr;
}

const std::vector<engine::SpritePtr>* CharacterManager::GetAttackAnimationSprites(int id) const {
    const AnimationSpriteData* row = SpriteRow(id);
    return row ? &row->attackSprite : nullptr;
}

engine::SpritePtr CharacterManager::GetBedSprite(int id) const {
    const AnimationSpriteData* row = SpriteRow(id);
    return row ? row->bedSprite : nullptr;
}

engine::SpritePtr CharacterManager::GetFaceSprite(int id) const {
    const AnimationSpriteData* row = SpriteRow(id);
    return row ? row->faceSprite : nullptr;
}

std::string CharacterManager::GetCharacterName(int id) const {
    // Needs the roster, so names are empty until the first SetData.
    auto it = characterDatas.find(id);
    if (it == characterDatas.end()) return {};
    return TextManager::Get(it->second.modelData.name);
}

std::string CharacterManager::GetCharacterDesc(int id) const {
    // Built from the id alone, without a roster lookup: id 12 asks for the text "CharacterDesc_12"
    // even when no such kind is in the roster.
    return TextManager::Get(TextFormat::Format(characterDescFormat, id));
}

// --- Scene fields -----------------------------------------------------------------------------

ENGINE_COMPONENT(CharacterManager, "CharacterManager",
                 ENGINE_FIELD(CharacterManager, animationSpriteDatas),
                 ENGINE_FIELD(CharacterManager, levelupCosts));

}  // namespace vosk
