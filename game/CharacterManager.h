/// The run-time roster: every character kind of the design tables joined with the player's
/// saved survivors into one Character::Data per kind, in table order, and the lists the popups
/// and scenes ask for. Lives from the title scene for the whole run; empty until the first
/// SetData (the town entry). Main thread only.
///
/// Roster entries share their `currentData` with the player record, so writing a saved field
/// through an entry writes the save. The lists hand out copies of the entries: a level-up
/// replaces the roster's entry and leaves a list taken before untouched (its saved fields stay
/// live through the shared entry).
///
/// Ownership: a kind with no saved entry is not met; a saved entry of level 0 is known but not
/// hired; level 1 and up is hired. Work, deck and arena lists take hired survivors only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/OrderedMap.h"
#include "foundation/Singleton.h"
#include "game/fwd.h"
#include "platform/core/ComponentType.h"
#include "platform/render/Sprite.h"
#include "units/Character.h"

namespace vosk {

class CharacterManager : public Singleton<CharacterManager> {
public:
    /// Pictures of one kind (editor table).
    struct AnimationSpriteData {
        int id = 0;
        std::vector<engine::SpritePtr> forwardSprite;  // walk and idle frames facing the viewer
        engine::SpritePtr bedSprite;
        engine::SpritePtr faceSprite;
        std::vector<engine::SpritePtr> attackSprite;
    };

    static constexpr const char* characterDescFormat = "CharacterDesc_{0}";
    static constexpr const char* characterNameFormat = "CharacterName_{0}";  // names use the model

    // --- Settings (scene values) ----------------------------------------------------------------
    std::vector<AnimationSpriteData> animationSpriteDatas;
    /// Entry L is the coin price from level L to L + 1; the length is the level cap.
    std::vector<int> levelupCosts;

    /// One entry per kind of the design table, keyed by id, in table order.
    OrderedMap<int, Character::Data> characterDatas;

    /// Rebuilds the roster from the design tables and the saved survivors, then lets the town
    /// show its survivors again.
    virtual void SetData(GameData& gameData, PlayerData& playerData);

    // --- Lookups ------------------------------------------------------------------------------
    /// The roster entry, or nullptr for an id that is no kind.
    Character::Data* GetData(int id);
    /// The roster entry; for an id that is no kind a detached level-1 view of its model (of an
    /// empty model when none has the id), not stored.
    Character::Data GetCharacterData(int id);

    // --- Lists (copies of the entries, in roster order) ----------------------------------------
    /// Known and hired survivors.
    std::vector<Character::Data> GetCurrentCharacters() const;
    /// Hired survivors free for work: not building, not working, alive, not in the hospital.
    std::vector<Character::Data> GetBuildAvailableCharacters() const;
    /// Saved survivors short of hit points, not building, not working, not in the hospital.
    std::vector<Character::Data> GetHealAvailableCharacters() const;
    /// The survivors waiting for a bed, in queue order.
    std::vector<Character::Data> GetHealWaitCharacters() const;
    /// The survivors lying in a bed, in bed order.
    std::vector<Character::Data> GetHealingCharacters() const;
    /// Hired survivors free for the battle deck: alive, free, not on the grid, not in the
    /// hospital (a bed or the queue).
    std::vector<Character::Data> GetDeployAvailableCharacter() const;
    /// Hired survivors of no element of `deploy`.
    std::vector<Character::Data> GetArenaDeployAvailableCharacterDatas(
        const std::vector<Character::ArenaData>& deploy) const;

    // --- Arena units ----------------------------------------------------------------------------
    /// The kind at `level`, from the last model row with the id (an empty model when none).
    Character::ArenaData GetCharacterArenaData(const std::string& key, int id, int level) const;
    /// The owned survivor as it stands, from the first model row with the id (an empty model
    /// when none); without a roster entry, the model's values at level 0.
    Character::ArenaData GetCharacterArenaData(const std::string& key, int id) const;

    // --- Operations -----------------------------------------------------------------------------
    /// Takes one item of that kind and level from the stock into the survivor's slot (an item
    /// already there goes back to the stock first); stats are not recomputed.
    void CharacterEquipItem(int id, Character::ItemType type, int level);
    /// The slot's item goes back to the stock.
    void CharacterUnEquipItem(int id, Character::ItemType type);
    /// Levels the survivor up for coins; on success the entry is rebuilt, healed fully, the game
    /// saved and the level-up shown. Nothing for an id not in the roster or without a save.
    void CharacterLevelup(int id);
    /// The level-up rule on a saved entry: refused at the level cap (levelupCosts' length), for a
    /// bonus history out of step with the level (logged) and when the coins are short; else the
    /// equipped item levels become a new bonus entry, the slots empty and the level rises.
    /// Returns `data`.
    Character::CurrentData& LevelupCharacter(Character::CurrentData& data);
    /// Lays the survivor down for `food` or queues it (the game manager's hospital rule); true
    /// when it got a bed.
    bool HealCharacter(const Character::Data& data, int food);
    /// Takes the survivor out of the hospital queue; nothing without one.
    void RemoveHealWaitCharacter(const Character::Data* data);
    /// One HP pack heals the survivor at once and puts it back on its deck cell; nothing without
    /// a pack. Does not save.
    void HealCharacterUseHPPack(Character::Data& data);
    /// Replaces the roster entry of `data.id` by a copy of `data`; another id is ignored.
    void UpdateData(const Character::Data& data);
    /// Frees the builders of every building whose construction is complete: they patrol the
    /// town and go back to their deck cell.
    virtual void CheckBuildingCharacters();

    // --- Pictures and texts ---------------------------------------------------------------------
    /// The first picture row of the id; nullptr or an empty list when none.
    const std::vector<engine::SpritePtr>* GetAnimationSprites(int id) const;
    const std::vector<engine::SpritePtr>* GetAttackAnimationSprites(int id) const;
    engine::SpritePtr GetBedSprite(int id) const;
    engine::SpritePtr GetFaceSprite(int id) const;
    /// The localised name of the kind (its model's name key); empty for an id not in the roster.
    std::string GetCharacterName(int id) const;
    /// The localised text of "CharacterDesc_{id}".
    std::string GetCharacterDesc(int id) const;

protected:
    /// Opens the "levelup" popup with the stats before the level-up and the new entry.
    virtual void ShowLevelup(const Character::StatData& before, const Character::Data& after);

private:
    const Character::ModelData* FirstModel(int id) const;
    const Character::ModelData* LastModel(int id) const;
    const AnimationSpriteData* SpriteRow(int id) const;
    /// The survivors in a bed, in bed order, and in the queue, in queue order.
    std::vector<int> BedIds() const;
    std::vector<int> QueueIds() const;
    std::vector<Character::Data> Entries(const std::vector<int>& ids) const;

    GameData* design_ = nullptr;
    PlayerData* player_ = nullptr;
    // The tables the entries point into, kept alive while the roster refers to them (the game
    // manager may adopt another record before the next town entry rebuilds the roster).
    std::shared_ptr<GameData> keepDesign_;
    std::shared_ptr<PlayerData> keepPlayer_;
};

}  // namespace vosk

/// A picture row of the scene's table: {"id", "forwardSprite": [paths], "bedSprite",
/// "faceSprite", "attackSprite": [paths]}; absent keys keep their values.
template <>
struct engine::FieldTraits<vosk::CharacterManager::AnimationSpriteData> {
    using Row = vosk::CharacterManager::AnimationSpriteData;
    static void Read(Row& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_object()) throw std::runtime_error("expected a picture row");
        if (auto it = j.find("id"); it != j.end()) v.id = engine::JsonToInt<int>(*it);
        if (auto it = j.find("forwardSprite"); it != j.end())
            FieldTraits<std::vector<SpritePtr>>::Read(v.forwardSprite, *it, ctx);
        if (auto it = j.find("bedSprite"); it != j.end())
            FieldTraits<SpritePtr>::Read(v.bedSprite, *it, ctx);
        if (auto it = j.find("faceSprite"); it != j.end())
            FieldTraits<SpritePtr>::Read(v.faceSprite, *it, ctx);
        if (auto it = j.find("attackSprite"); it != j.end())
            FieldTraits<std::vector<SpritePtr>>::Read(v.attackSprite, *it, ctx);
    }
    static void Copy(Row& dst, const Row& src, CopyContext&) { dst = src; }
};
