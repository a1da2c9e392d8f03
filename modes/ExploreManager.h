/// The controller of the explore scene: builds the run from the chosen point and crew, owns the
/// scene's pools, counts check points, keeps the loot until the crew has boarded, hands the lead
/// over when the leader dies, runs the star timer and the skill gauge, and ends the run cleared
/// (the loot granted) or failed (nothing granted).
///
/// Sections: set-up and pools; check points, loot and the end of the run; crew and leader;
/// camera and status effects; star timer and skill gauge.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "battle/Effect.h"
#include "battle/FieldItem.h"
#include "foundation/ObjectPooler.h"
#include "foundation/Singleton.h"
#include "game/RewardItem.h"
#include "modes/ExplorePointItem.h"
#include "modes/ExploreStarTimer.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"
#include "units/Character.h"
#include "units/FlameDamageCharacter.h"
#include "units/Projectile.h"
#include "units/UnitScene.h"

namespace engine {
class CameraShake;
class FollowCamera;
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace vosk {

class AirDrop;
class ExploreMap;
class Indicator;
class Missile;
class WayFollowObject;

class ExploreManager : public Singleton<ExploreManager> {
public:
    /// The leading unit's object name; the map's trigger areas react to it only.
    static constexpr const char* LEADER = "LEADER";

    // --- Set-up and pools ---------------------------------------------------------------------
    /// Serves the run's units (UnitScene) from here on, until destroyed, and builds the run
    /// when the game manager holds a chosen point.
    void Awake() override;
    void OnDestroy() override;
    /// Builds the run for `point` with the crew `ids` (leader first): the map copy, the crew,
    /// the check points and the star windows. False (logged) when the map or crew cannot be made.
    bool SetUp(const ExplorePointItem::ExplorePointData& point, const std::vector<int>& ids);

    /// A pickup of that name from the run's item pool under the map; nullptr (logged) when the
    /// pool cannot make it.
    virtual FieldItem* GetItem(const std::string& path);
    /// A pickup back into the run's item pool.
    virtual void PutItem(FieldItem* item);
    virtual Missile* GetMissile(const std::string& path);
    virtual void PutMissile(Missile* missile);
    engine::GameObject* GetCheckPointObj();
    engine::GameObject* GetLightObj();
    /// A copy of the truck under the map; nullptr without a truck template.
    engine::GameObject* GetTruckObj();
    /// A copy of the picture shown over a taken check point, under `parent`.
    engine::GameObject* GetFieldItemObj(engine::Transform* parent);

    // --- Check points, loot and the end of the run ----------------------------------------------
    void AddCheckPoint();
    /// One counted check point was taken; the last one calls the last zombie group.
    void CheckPoint(int id);
    void GetRewardItems(RewardItem::Type type, int id, int level, int amount);
    /// The leader reached the truck: boarding starts once every counted check point is taken.
    void ArrivalTruck();
    engine::Routine GetInTruck();
    /// Grants the loot row by row.
    void RewardItems();
    /// The crew is gone: the run ends with nothing of the loot granted.
    virtual void GameOver();
    /// The leader and every crew member refresh their roster entries.
    virtual void UpdateCurrentCharacters();
    void AddCrew(Character* character);
    void TriggerSpawnZombie(int id);

    // --- Crew and leader ------------------------------------------------------------------------
    void SetLeader(Character* unit);
    void SetCrew(Character* unit, WayFollowObject* marker);
    /// Places the crew at the truck and starts the run. False (logged, the run not started) when
    /// `characterStartPosition` has fewer than crew + 2 offsets.
    bool ShowCharacter(engine::Vector3 startPosition);
    engine::Routine CharacterInitDelay(float delay, engine::Ref<Character> unit);
    /// The death listener of the leader and every crew member.
    void DeadCharacter(Character* unit);
    /// The crew, then the leader.
    virtual std::vector<Character*> GetCharacters();
    /// The marker behind the last crew member; nullptr before the crew is placed.
    engine::Transform* GetLastWayFollow();
    /// A kit on the most hurt member (leader first on ties); true when one was healed.
    virtual bool AutoHeal();
    /// A kit dropped on a member of the crew: counted and reported.
    virtual void HealCharacter(Character* character);

    // --- Camera and status effects --------------------------------------------------------------
    void SetCameraTarget(engine::Transform* target, float duration);
    /// The camera's first room becomes `rect` (x, y, width, height).
    void SetCamRect(engine::Rect rect);
    /// A second room, entered and left without animation.
    void SetAddCamRect(engine::Rect rect);
    /// The sprite of the camera's first target (or of its first child); nullptr without one.
    engine::SpriteRenderer* GetTargetSpriteRenderer();
    virtual void ShakeCam(engine::Vector3 position, float strength);
    /// Moves of the leader are inverted for `duration` seconds.
    virtual void SetConfusion(float duration);
    /// The screen darkens to `amount` for `duration` seconds.
    virtual void SetShadowColor(float amount, float duration);
    void CharacterDarkness(bool dark);

    // --- Star timer and skill gauge -------------------------------------------------------------
    engine::Routine CheckRemainTime();
    engine::Routine CheckExploreTime();
    void AddSkillPoint(int point);
    void KillZombie() { AddSkillPoint(killPoint); }
    /// One hit's damage over the member's maximum hit points.
    void CharacterDamaged(float hp);
    /// The air drop on the leader once the gauge is full.
    void Skill();

    // --- Pools (read by units while the scene is the explore scene) ---------------------------
    ObjectPooler<Effect> effectPooler{"Prefabs/Battle/Effect/"};
    ObjectPooler<FieldItem> itemPooler{"Prefabs/Battle/Items/"};
    ObjectPooler<Projectile> projectilePooler{"Prefabs/Battle/Projectile/"};
    ObjectPooler<FlameDamageCharacter> flamePooler{"Prefabs/Battle/Projectile/Flame/"};
    ObjectPooler<Character> characterPooler{"Prefabs/Battle/Character/"};
    ObjectPooler<Missile> missilePooler{"Prefabs/Battle/Missile/"};

    // --- Settings -------------------------------------------------------------------------------
    std::string explorepath = "Prefabs/Battle/Explore/";
    /// The object of the current explore map: parent of pooled effects, pickups and units.
    engine::Ref<engine::GameObject> battleTransform;
    std::string checkPointObj, fieldItemObj, lightObj, truckObj;
    /// Pictures over a taken check point: coins, and nothing (empty or a trap).
    engine::SpritePtr coinSprite, emptySprite;
    float getInTruckTimeLimit = 1;
    /// Enemy units farther from the camera hide their recognition and weapon objects.
    float showDistance = 5;
    int dropRateDarkness = 10;
    int dropRateConfuse = 15;
    /// Offsets from the truck: the leader, each crew member and marker, the extra marker.
    std::vector<engine::Vector3> characterStartPosition;
    engine::Ref<engine::FollowCamera> cam;
    engine::Ref<engine::CameraShake> shake;
    float shakeDuration = 0.3f;
    float defaultShadowColor = 0;
    float warningZombieMin = 5, warningZombieMax = 10;
    int killPoint = 10;
    int damagePoint = 100;
    engine::Ref<AirDrop> airDrop;
    float airDropDistance = 3;
    /// Seconds of the light and shadow tweens (the units' own setting).
    inline static float& lightInitDuration = Character::lightInitDuration;

    // --- Run state ------------------------------------------------------------------------------
    engine::Ref<ExploreMap> map;
    /// The run's point (a copy: the design tables may be reloaded while it runs).
    ExplorePointItem::ExplorePointData exploreData;
    engine::Ref<Character> leader;
    std::vector<engine::Ref<Character>> characters;
    engine::Ref<Character> rescueCharacter;
    /// The marker over the truck once every counted check point is taken.
    engine::Ref<Indicator> truckIndicator;
    std::vector<engine::Ref<WayFollowObject>> followObjects;
    float leaderSpeed = 0;
    int totalCheckPoint = 0, currentCheckPoint = 0;
    std::vector<RewardItem::Data> rewardItems;
    std::vector<engine::Ref<FieldItem>> currentFieldItems;
    std::vector<engine::Ref<Missile>> currentMissiles;
    bool startGame = false;
    /// True once the crew has boarded or the run failed.
    bool finished = false;
    int startLeader = 0, startCharacterCount = 0, deadCharacterCount = 0, healCount = 0;
    int exploreTime = 0;
    ExploreStarTimer timer;
    int totalSkillPoint = 100, currentSkillPoint = 0;
    float shadowColor = 0;

private:
    void BindCrewEvents(Character* unit);
    engine::Routine DarknessWait(float time);
    engine::Routine ConfusionWait(float time);

    std::unique_ptr<UnitScene> units_;
    engine::Coroutine darknessWait_, confusionWait_, remainTime_, exploreClock_;
    engine::Ref<engine::GameObject> targetObject_;  // the camera target last looked at
    engine::Ref<engine::SpriteRenderer> targetSpriteRenderer_;
};

}  // namespace vosk
