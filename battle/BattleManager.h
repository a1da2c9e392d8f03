/// The wave battle's single manager, living with the town scene: it starts a battle, counts its
/// clock, ends it as won (the zombie spawner) or lost (the defeat line, the retreat), sets up the
/// headquarters barricade, moves the camera's left and right limits between the town and the
/// battlefield, shakes the camera, switches and pauses the game speed, dispatches the three
/// battle skills, and owns the battle's object pools and its lists of live pickups and missiles.
/// Units reach its pools, zombies and switches through UnitScene (BattleUnits); pickups and the
/// heads-up display read `isStartGame`, `battleTransform`, the pools and the pickup settings
/// directly.
/// Main thread only.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/Effect.h"
#include "battle/FieldItem.h"
#include "battle/ZombieManager.h"
#include "foundation/ObjectPooler.h"
#include "foundation/Singleton.h"
#include "game/SkillType.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/motion/Tween.h"
#include "ui/IndicatorObject.h"
#include "units/ItemData.h"
#include "units/ItemType.h"
#include "units/Projectile.h"
#include "units/UnitScene.h"
#include "units/Weapon.h"

namespace engine {
class Camera;
class CameraShake;
class Collider2D;
class FollowCamera;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace vosk {

class AirDrop;
class Character;
class DecoyPigs;
class FlameDamageCharacter;
class ItemStateIcon;
class Missile;
class Projectile;
class UI2DSpriteAnimation;

/// Which part of the one long scene (town on the left, battlefield on the right) the camera may
/// show; callers pass its number.
enum class CameraBoundaryState { NONE = 0, TOWN = 1, BATTLE = 2, ALL = 3 };

class BattleManager : public Singleton<BattleManager> {
public:
    /// Serves the town's units (UnitScene) from here on, until destroyed.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // --- Battle lifecycle ---------------------------------------------------------------------
    /// Starts the battle. While one runs it is ignored, so a double start spawns nothing twice.
    virtual void GameStart();
    /// Ends a running battle as won; nothing when none runs.
    virtual void ClearWave();
    /// Ends a running battle as lost; `showResult` false is the retreat (no result panel, no
    /// daily battle progress). Nothing but the log line when none runs.
    virtual void FailWave(bool showResult);
    /// The barricade for the next battle: full health from the headquarters' stored level, its
    /// hits reported to the display's gauge.
    virtual void InitTownBarricade();
    /// The barricade's body collider, every zombie's patrol target; null without a barricade.
    engine::Collider2D* GetTownBarricadeCollider() const;
    /// When a battle runs: not running any more, the placed units' health stored.
    void PauseReturn();
    /// Running again without clock or spawns.
    void Revive();
    void GoTown();
    void Idle() {}
    void ChangeWeapon() {}
    /// A pickup told the battle it was collected; nothing to do.
    virtual void GetItem(const ItemData& data, engine::Transform* from) { (void)data, (void)from; }

    // --- Skills and heals ---------------------------------------------------------------------
    /// A paid skill use: counted, reported, performed.
    virtual void Skill(SkillType type);
    /// A kit dropped on a survivor: counted and reported.
    virtual void HealCharacter(Character* character);
    void CheckGetCoin(int coin) { currentGetCoin += coin; }
    void CheckGetExp(int exp) { currentGetExp_ += exp; }

    // --- Game speed and pause -----------------------------------------------------------------
    /// The next speed of the list (the test list in test mode) after the current time scale;
    /// the first when the scale is not in the list or is its last entry.
    virtual void ToggleGameSpeed();
    /// Time scale 1, not stored.
    virtual void DefaultGameSpeed();
    /// Remembers the time scale and stops time; ResumeGame brings the remembered one back.
    virtual void PauseGame();
    virtual void ResumeGame();
    void Pause();
    void Resume();
    void PauseOver();

    // --- Camera -------------------------------------------------------------------------------
    /// Animates the camera's left and right limits to those of `state` over 0.5 s.
    virtual void SetCameraBoundary(CameraBoundaryState state);
    /// Shakes the camera for an explosion at `position`, weaker the farther it is.
    virtual void ShakeCam(engine::Vector3 position, float strength);
    /// The strength ShakeCam uses at distance `distance`: full up to 1, then strength / (d x 1.5).
    static float ShakeStrength(float distance, float strength);
    void SetCameraTown();
    void SetCameraBattle();
    void SetCameraTarget(engine::Transform* target);
    void RemoveCameraTarget();

    // --- Pools and pickups --------------------------------------------------------------------
    /// A pickup of template `path` under `battleTransform`, among the live pickups; null (logged)
    /// when the pool cannot make it.
    virtual FieldItem* GetItem(const std::string& path);
    virtual void PutItem(FieldItem* item);
    /// A missile of template `path` under `battleTransform`, among the live missiles.
    virtual Missile* GetMissile(const std::string& path);
    virtual void PutMissile(Missile* missile);
    /// A random weapon row, or the first of that name or id; null when there is none.
    const WeaponData* GetWeaponData() const;
    const WeaponData* GetWeaponData(const std::string& name) const;
    const WeaponData* GetWeaponData(int id) const;
    /// WEAPON, SHOES and MAGNETIC switch their status icon; other kinds are ignored.
    void SetState(ItemType type, bool on);
    void SetMagneticStateLabel(const std::string& text);

    // --- Settings -----------------------------------------------------------------------------
    engine::Ref<ZombieManager> zombieManager;
    /// The scene's bomb field and bread farm; no operation reads them.
    engine::Ref<engine::GameObject> bombManager, farmManager;
    /// The parent of everything the pools hand out.
    engine::Ref<engine::GameObject> battleTransform;
    /// While a unit is in battle mode in the town scene each of its target steps ends inside
    /// this rectangle.
    engine::Rect playerMovingBoundary;
    engine::Ref<Character> townBarricade;
    /// The barricade's full health by headquarters level (index 0 included).
    std::vector<int> townBarricadeHP;
    engine::Ref<engine::FollowCamera> cam;
    /// Whose left and right limits move (the follow camera when unset).
    engine::Ref<engine::FollowCamera> camBoundaries;
    float leftBoundaryTown = 0, leftBoundaryBattle = 0, rightBoundaryTown = 0,
          rightBoundaryBattle = 0;
    float camZoomTown = 0, camZoomBattle = 0;
    engine::Ref<engine::GameObject> camTargetTown, camTargetBattle;
    engine::Ref<engine::Camera> battleUICamera;
    engine::Ref<engine::GameObject> uiParent;
    engine::Ref<engine::CameraShake> shake;
    float shakeDuration = 0.3f;
    engine::Ref<AirDrop> airDrop, groundFlames;
    engine::Ref<DecoyPigs> decoyPigs;
    std::vector<float> fastGameSpeeds{1, 2, 3};
    std::vector<float> fastGameSpeedsTest{1, 2, 3, 5, 10};
    std::vector<WeaponData> weaponDatas;
    std::vector<ItemType> indicatorItemTypes, magneticItemTypes;
    engine::Ref<engine::Text> magneticText;
    engine::Ref<ItemStateIcon> magneticState, weaponState, shoesState;
    engine::Ref<UI2DSpriteAnimation> resultClearAni, resultFailAni;

    // --- State --------------------------------------------------------------------------------
    /// A wave battle runs.
    bool isStartGame = false;
    /// Whole seconds of game time since the battle started.
    int battleTime = 0;
    int healCount = 0, skillCount = 0;
    /// Coins reported through CheckGetCoin.
    int currentGetCoin = 0;
    /// The time scale PauseGame remembered.
    float currentGameSpeed = 1;
    engine::Coroutine checkBattleTimeCoroutine;
    engine::Ref<engine::GameObject> camTarget;
    std::vector<engine::Ref<FieldItem>> currentFieldItems;
    std::vector<engine::Ref<Missile>> currentMissiles;

    ObjectPooler<Missile> missilePooler{"Prefabs/Battle/Missile/"};
    ObjectPooler<Effect> effectPooler{"Prefabs/Battle/Effect/"};
    ObjectPooler<IndicatorObject> indicatorPooler{"Prefabs/Battle/Items/"};
    ObjectPooler<Weapon> weaponPooler{"Prefabs/Battle/Weapon/"};
    ObjectPooler<Projectile> projectilePooler{"Prefabs/Battle/Projectile/"};
    ObjectPooler<FlameDamageCharacter> flamePooler{"Prefabs/Battle/Projectile/Flame/"};
    ObjectPooler<FieldItem> itemPooler{"Prefabs/Battle/Items/"};

private:
    void StartBattle();
    void ShowReady();
    void InitGetExpCoin();
    void SetGameSpeed(float speed);
    engine::Routine CheckBattleTime();
    void StopClock();
    engine::FollowCamera* Boundaries() const;

    int currentGetExp_ = 0;
    std::unique_ptr<UnitScene> units_;
    engine::Tween leftTween_, rightTween_;
};

}  // namespace vosk
