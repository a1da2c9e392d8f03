/// `Character`: the one unit of every figure on a map (survivors and zombies in the battle, town
/// figures, the explore crew and its zombies, arena units, placed mechanics, decoys), and its
/// stat records.
///
/// The unit is a pooled object carrying, besides this component, its health (HPObject) and
/// movement (CharacterMove) on its own object, its recognition (CharacterPatrol) and active
/// weapon (Weapon) on children. Spawners take it from a pool, set its data, side, `ID`, target
/// and listeners, then call Init; the unit never returns itself. Its phases:
///
///   pooled (inactive) -Init-> entering (colliders off, weapon hidden, movement off)
///     -entry: at once, after the entry animation, or after its trigger-> on the map (alive)
///     -Dead-> dying (death or burn animation) -deadCompleteDuration-> done (inactive; the
///     spawner's dead-complete listener pools it)
///
/// A death is announced twice, to the dead listeners at the moment of death and to the
/// dead-complete listeners at its end; each list is emptied after its call. A full heal that
/// brings a dead unit back gives it back the dead listeners of that death. Init on an inactive
/// unit runs once (the enable hook does the reset), so a pooled unit enters once, and a second
/// Init restarts a running entry rather than adding one. Init resets the burn tint and rate.
/// A unit fielded from a saved record of 0 hit points dies as it enters.
///
/// The stat records: the design row of a kind, the saved state of an owned survivor, the
/// computed stats, the runtime view that joins them and one unit of an arena deployment, with
/// the stat rules that the constructors apply.
///
/// Stats at a level L of 2 or more gain LevelIncrease(base, rate, L) each: the model's damage
/// and hp rates for an owned survivor's attack and hit points, 0.1 for everything else
/// (critical chance always); a survivor then adds its level bonus entries; arena units finally
/// scale attack and hit points by the game manager's arena factors, rounded down.
///
/// The records are values: a copy never shares its stats or bonus entries with the original.
/// Only a view's `currentData` is shared on purpose: it is the very entry of the player record,
/// so writing through it writes the saved state.
///
/// Sections: the records (Character.cpp); the unit (CharacterUnit.cpp).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/FaceDirection.h"
#include "foundation/JsonRecord.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "units/CharacterSprite.h"
#include "units/DamageType.h"
#include "units/DeployType.h"
#include "units/HPObject.h"
#include "units/ObstacleRecords.h"
#include "units/UnitEvent.h"

namespace engine {
class BoxCollider2D;
class Collider2D;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace vosk {

class CharacterMove;
class CharacterPatrol;
class DotDamageCharacter;
class DragItemTarget;
class HPObject;
class SpriteDepth;
class UI2DSpriteAnimation;
class Weapon;
struct WeaponData;
struct Character;

/// Listeners of a unit's death and of the end of its death; they receive the unit.
using CharacterDeadCompleteEvent = UnitEvent<Character*>;

struct Character : public engine::Component {
    /// The fixed level rate of survivors' critical chance, of arena copies and of zombies.
    static constexpr float characterLevelStatRate = 0.1f;
    static constexpr float characterLevelCriRate = 0.1f;
    static constexpr float enemyLevelStatRate = 0.1f;

    using FaceDirection = vosk::FaceDirection;

    /// Stored as its number; map keys use the member name.
    enum class ItemType { NONE = 0, ATK = 1, HP = 2, CRI = 3 };

    /// One row of "characterDatas" (survivors) or "zombieDatas".
    struct ModelData {
        int id = 0;
        std::string name;
        std::string path;
        int costPlasma = 0;
        int cost = 0;
        int hp = 0;
        float attackRange = 0;
        int atkNum = 0;
        int damage = 0;
        float hpLevelRate = 0;
        float damageLevelRate = 0;
        float attackCool = 0;
        int cri = 0;
        float knockbackForce = 0;
        float knockbackDuration = 0;
        float recognizeRange = 0;
        float nightRange = 0;
        float speed = 0;
        float chaseSpeed = 0;
        int rescue_dialogue = 0;
        std::string weaponType;
        std::string desc;
        int coin = 0;
    };

    /// One level bonus entry: the item levels a level-up turned into stat points.
    using LevelItem = std::map<ItemType, int>;

    /// Saved state of one owned or known survivor (level 0: known, not hired).
    struct CurrentData {
        int id = 0;
        int level = 0;
        int currentHp = 0;
        int itemATK = 0;
        int itemHP = 0;
        int itemCRI = 0;
        int building = 0;
        int working = 0;
        std::string deploy;
        /// One entry per level gained above 1.
        std::vector<LevelItem> levelItems;

        CurrentData() = default;
        /// A survivor first met: level 0, full hit points.
        explicit CurrentData(const ModelData& data) : id(data.id), currentHp(data.hp) {}
        /// A survivor granted at `level`, with level - 1 bonus entries of 3 each.
        CurrentData(const ModelData& data, int level);
    };

    struct StatData {
        int atk = 0;
        int hp = 0;
        int cri = 0;
    };

    /// The growth of a base value at `level`: (rate x base) x (level - 1) in single precision,
    /// rounded to the nearest integer with halves to the even neighbour; 0 below level 2.
    static int LevelIncrease(int base, float rate, int level);

    /// One unit of an arena deployment, under its cell key.
    struct ArenaData {
        std::string key;
        int id = 0;
        int level = 0;
        /// The stats it fights with in the arena, arena factors included.
        StatData statData;

        ArenaData() = default;
        /// An empty cell entry.
        explicit ArenaData(std::string key) : key(std::move(key)) {}
        /// The player's survivor placed in the arena: every stat grows at the fixed rate (not
        /// the model's), then the bonus entries and the arena factors. Without a saved entry,
        /// the model's values at level 0.
        ArenaData(std::string key, const ModelData& model, const CurrentData* current);
        /// A kind at a level without a saved survivor: the fixed rate, 3 per level from level
        /// 1 on, then the arena factors.
        ArenaData(std::string key, const ModelData& model, int level);
    };

    /// The runtime view of a figure: its model, its saved state and the stats computed once
    /// when the view is made (equipping does not change them; a level-up makes a new view).
    struct Data {
        /// Kind id; for a mechanic the owned mechanic's id.
        int id = 0;
        /// The level the stats were computed for; 0 when made without one.
        int level = 0;
        /// The design row; for a mechanic a row of its range, cool-down and damage only.
        ModelData modelData;
        /// The saved survivor entry in the player record; nullptr for zombies, arena units and
        /// kinds not owned. A mechanic's view owns an entry of its own holding its hit points.
        CurrentData* currentData = nullptr;
        StatData statData;
        /// 0 as made here; nothing sets it.
        int unlockLevel = 0;
        /// A mechanic's owned entry, through which hits write its hit points back (never found
        /// again by its id: ids are not places in the player's list).
        ObstacleRecords::CurrentData* obstacleData = nullptr;

        Data() = default;
        /// A survivor or a kind not owned (`current` nullptr): model rates for an owned
        /// survivor's attack and hit points, then its bonus entries; logs the grown stats.
        Data(const ModelData& model, CurrentData* current);
        /// A zombie, a decoy animal or a kind at a level: the fixed rate, no bonus entries.
        Data(const ModelData& model, int level);
        /// A unit of a stored arena deployment: the stored stats as they are; level 0.
        Data(const ModelData& model, const ArenaData& arena);
        /// A placed mechanic fighting as a unit.
        Data(const ObstacleRecords::ModelData& model, ObstacleRecords::CurrentData* owned);

        Data(const Data& other);
        Data& operator=(const Data& other);
        Data(Data&&) noexcept = default;
        Data& operator=(Data&&) noexcept = default;
        ~Data() = default;

    private:
        std::unique_ptr<CurrentData> ownCurrent_;
    };

    struct ItemData {
        ItemType type = ItemType::NONE;
        int level = 0;
        int amount = 0;
    };

    // ============================================================================================
    // The unit (CharacterUnit.cpp)
    // ============================================================================================

    /// Selects the frame animation; stored as its number.
    enum class State { IDLE = 0, MOVING = 1, ATTACK = 2, DIE = 3, BURN = 4 };

    /// The animations of one state by facing. With `side` only left and right are used.
    /// In a template: {"side": true, "sides": {animation}} sets right to the animation and left
    /// to the same mirrored; "forward", "back", "left" and "right" set one facing each.
    struct DirectionSprite {
        bool side = false;
        CharacterSprite forward;
        CharacterSprite back;
        CharacterSprite left;
        CharacterSprite right;
        /// The animation of a facing; nullptr for NONE.
        const CharacterSprite* For(FaceDirection facing) const;
    };

    // --- Settings (set on the templates) ----------------------------------------------------
    /// Writes night-mode diagnostics to the engine log.
    bool isDebug = false;
    /// The unit enters with its entry animation instead of at once.
    bool initAnimation = false;
    /// The entry animation (left and right used) and the pose held while the entry waits for
    /// its trigger.
    DirectionSprite initSprite;
    DirectionSprite initIdleSprite;
    /// Effect played where the unit stands when its entry animation ends; empty: none.
    std::string initEffect;
    DirectionSprite idleSprite;
    DirectionSprite movingSprite;
    DirectionSprite dieSprite;
    DirectionSprite burnSprite;
    /// The active weapon puts its own set here.
    DirectionSprite attackSprite;
    /// The frame animation on the body sprite; found or added by Init when not set.
    engine::Ref<UI2DSpriteAnimation> anim;
    /// The body sprite.
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Ref<engine::GameObject> hpGaugeObj;
    /// A child carrying the entry trigger; when set, the entry waits for InitTrigger.
    engine::Ref<engine::GameObject> initTriggerObj;
    /// Zombie template spawned where the unit's death ends; empty: none.
    std::string revivalPrefabPath;
    /// Seconds from death to the dead-complete step; 0 or less: there is none.
    float deadCompleteDuration = 0;
    /// Which kit the repair tap uses on the unit.
    DeployType deployType = DeployType::NONE;
    /// The unit has a burn animation and a burn tint.
    bool hasBurnSprite = false;
    /// The tint at full burn.
    engine::Color burnColor{1, 0.45f, 0.1f, 1};

    // --- State --------------------------------------------------------------------------------
    /// Set by the town and deploy code while the unit fights on the battlefield; movement then
    /// keeps it inside the battle boundary.
    bool isBattle = false;
    engine::Ref<DragItemTarget> dragItemListener;
    FaceDirection direction = FaceDirection::FORWARD;
    /// From the end of the entry until death.
    bool alive = false;
    engine::Ref<HPObject> hpObject;
    engine::Ref<CharacterMove> move;
    engine::Ref<Weapon> currentWeapon;
    engine::Ref<CharacterPatrol> patrol;
    /// Weapons made by SetWeaponData.
    std::vector<engine::Ref<Weapon>> weaponList;
    int currentWeaponIdx = 0;
    /// Optional damage zone carried by the unit; its damage follows the model's.
    engine::Ref<DotDamageCharacter> dotDamage;
    CharacterDeadCompleteEvent deadCompleteEvent;
    CharacterDeadCompleteEvent deadEvent;
    bool isNightMode = false;
    engine::Ref<engine::GameObject> lightObj;
    /// The two points the facing is taken from.
    engine::Vector3 lastFrom;
    engine::Vector3 lastTarget;
    engine::Coroutine deadCoroutine;
    /// The unit's record; none until a spawner sets it.
    std::optional<Data> data;
    /// A placed mechanic's saved state, whose hit points every hit writes.
    ObstacleRecords::CurrentData* obstacleData = nullptr;
    /// Pickup templates dropped at death; emptied at every death.
    std::vector<std::string> dropItems;
    /// Accumulated burn, 0..; reset by Init.
    float currentBurnRate = 0;
    /// The automatic depth of the body sprite; found on first use.
    engine::Ref<SpriteDepth> spriteDepth;

    State state() const { return state_; }
    /// The health's side; NONE (and a write ignored) without a health component.
    HPObject::Side side() const;
    void SetSide(HPObject::Side side);
    /// The health's `ID`; empty without a health component.
    const std::string& ID() const;
    void SetID(std::string id);

    // --- Set-up by the spawner ------------------------------------------------------------------
    /// Stores the record, sets the health from it and hands the model to movement, patrol,
    /// weapon and damage zone.
    void SetCharacterData(const Data& record);
    /// Player side: layers "PlayerBody" and "Player", side PLAYER, facing RIGHT; otherwise
    /// "EnemyBody", "Enemy", ZOMBIE, LEFT; then the idle animation of that facing.
    void SetLayer(bool player);
    void SetDeadEvent(std::function<void(Character*)> listener);
    void SetDeadCompleteEvent(std::function<void(Character*)> listener);
    /// Removes every dead and dead-complete listener.
    void RemoveDeadEvents();
    void SetObstacleData(ObstacleRecords::CurrentData* owned) { obstacleData = owned; }
    void SetDropItems(std::vector<std::string> items) { dropItems = std::move(items); }
    void SetPatrolTarget(engine::Collider2D* target);
    void SetPatrolTransform(engine::Transform* target);
    void SetPatrolArea(engine::Rect area);
    void SetPatrolY(float y);
    void SetExploreLeader(float speed);
    void SetExploreCrew(float speed);
    /// A survivor waiting to be rescued: set up, patrol waiting, health off, not alive.
    void ExploreWaitCharacter();

    // --- Life cycle -----------------------------------------------------------------------------
    /// The reset for every use; also the enable hook.
    virtual void Init();
    /// The entry trigger fired: hides the trigger and enters after `delay` seconds.
    virtual void InitTrigger(float delay);
    virtual engine::Routine InitDelay(float delay);
    /// The health's dead listener: the death animation, drops and the dead listeners; once.
    virtual void Dead(DamageType type);
    /// The end of the death: hidden, the revival spawned, the dead-complete listeners.
    virtual void DeadComplete();
    /// Silent removal: no listener is called.
    void DeActive();
    /// Init, then every collider on.
    void GameStart();
    void BattleMode(bool battle);
    void SetEnableCollider(bool enable);
    /// Hits are ignored for 5 seconds.
    void Invincible();
    /// The full heal brings a dead unit back: it hears the dead listeners of that death again.
    void RestoreDeadListeners();

    // --- Animation and facing -------------------------------------------------------------------
    /// Ignored when not alive, or for IDLE and MOVING while the weapon's attack animation plays.
    void SetState(State state);
    /// The same, facing from `from` toward `target`.
    void SetState(State state, engine::Vector3 from, engine::Vector3 target);
    /// Puts `set` in place of the IDLE, MOVING, ATTACK or DIE set and returns the one it
    /// replaced; nothing for other states.
    std::optional<DirectionSprite> ChangeSprite(State state, const DirectionSprite& set);
    void SetAttackSprite(const DirectionSprite& set);
    /// Waits until the frame animation no longer plays, then one frame more.
    engine::Routine CompleteAnimation();
    /// Adds `burn` to the burn rate and tints the body toward `burnColor` (units with a burn
    /// animation only).
    void SetBurnColor(float burn);
    /// Above 0: a fixed sorting order, automatic depth off; otherwise automatic depth on.
    void SetDepth(int order);
    void ShowHP(bool show);

    // --- Explore night ------------------------------------------------------------------------
    /// Seconds of the light and shadow tweens.
    inline static float lightInitDuration = 0.5f;
    virtual void SetNightMode(bool nightMode, engine::GameObject* light);
    void LightInit();
    void LightDarkness(bool dark);

    // --- Weapons and kits -----------------------------------------------------------------------
    /// Replaces the weapons by pooled ones named by the rows' paths; shows the current one.
    void SetWeaponData(const std::vector<WeaponData>& rows);
    void ChangeWeapon();
    /// The current weapon's object name; empty without weapons.
    std::string GetWeaponName() const;
    std::string GetWeaponState() const;
    void ItemFocus(bool focus);
    void ItemReady(bool ready);
    void UpdateGameUI();
    void CheckEnemy() {}

    HPObject* GetHPObj() const;
    engine::SpriteRenderer* GetSprite() const { return sprite.get(); }
    const Data* GetData() const { return data ? &*data : nullptr; }
    Data* GetData() { return data ? &*data : nullptr; }
    ObstacleRecords::CurrentData* GetObstacleData() const { return obstacleData; }

    void OnEnable() override;
    void Update() override;

protected:
    /// The part of the reset every unit type shares (everything but the entry); `reset` is
    /// the reset's number. False when switching the unit on ran a whole reset inside this one,
    /// which then has nothing left to do.
    bool ResetUnit(unsigned& reset);
    /// The entry animation, the entry effect, then the unit enters; a later reset stops it.
    engine::Routine InitAnimation(unsigned entry);
    /// The number of the latest reset.
    unsigned EntryGeneration() const { return entryGeneration_; }

private:
    /// Health, movement, weapon and patrol, each looked up where it is when not set.
    void FindParts();
    /// The unit enters the map.
    void InitCharacter();
    engine::Routine DeadWait();
    /// Health from the record (`entry`: at the entry, where the developer switch buffs more).
    /// True when the saved hit points set it.
    bool SetHealthFromRecord(bool entry);
    void ApplySprite(const CharacterSprite* cs);
    bool WeaponAnimates() const;
    void ShowOnlyCurrentWeapon();
    void ExploreCulling();

    State state_ = State::IDLE;
    const CharacterSprite* preCharacterSprite_ = nullptr;
    /// Bumped when a set is replaced, so the same slot with new frames counts as new.
    unsigned spriteGeneration_ = 0;
    unsigned preSpriteGeneration_ = 0;
    /// Counts the resets; an entry started before the latest one does not go on.
    unsigned entryGeneration_ = 0;
    /// The dead listeners of the last death, for a full heal that brings the unit back.
    CharacterDeadCompleteEvent spentDeadEvent_;
};

template <>
struct EnumNames<Character::ItemType> {
    using T = Character::ItemType;
    static constexpr std::pair<T, const char*> values[] = {
        {T::NONE, "NONE"}, {T::ATK, "ATK"}, {T::HP, "HP"}, {T::CRI, "CRI"}};
};

VOSK_JSON_RECORD(Character::ModelData, id, name, path, costPlasma, cost, hp, attackRange, atkNum,
                 damage, hpLevelRate, damageLevelRate, attackCool, cri, knockbackForce,
                 knockbackDuration, recognizeRange, nightRange, speed, chaseSpeed, rescue_dialogue,
                 weaponType, desc, coin)
VOSK_JSON_RECORD(Character::CurrentData, id, level, currentHp, itemATK, itemHP, itemCRI, building,
                 working, deploy, levelItems)
VOSK_JSON_RECORD(Character::StatData, atk, hp, cri)
VOSK_JSON_RECORD(Character::ArenaData, key, id, level, statData)

}  // namespace vosk

namespace engine {

template <>
struct FieldTraits<vosk::Character::DirectionSprite> {
    static void Read(vosk::Character::DirectionSprite& v, const nlohmann::json& j,
                     ReadContext& ctx);
    static void Copy(vosk::Character::DirectionSprite& dst,
                     const vosk::Character::DirectionSprite& src, CopyContext& ctx) {
        dst = src;
        // The animations' own copies: a unit made in a scene has its pictures decoded then.
        FieldTraits<vosk::CharacterSprite>::Copy(dst.forward, src.forward, ctx);
        FieldTraits<vosk::CharacterSprite>::Copy(dst.back, src.back, ctx);
        FieldTraits<vosk::CharacterSprite>::Copy(dst.left, src.left, ctx);
        FieldTraits<vosk::CharacterSprite>::Copy(dst.right, src.right, ctx);
    }
};

}  // namespace engine
