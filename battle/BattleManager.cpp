// Sections: lifecycle / battle start, win and loss / barricade / skills / speed and pause /
// camera / pools / settings.
#include "battle/BattleManager.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "battle/AirDrop.h"
#include "battle/BattleUnits.h"
#include "battle/DecoyPigs.h"
#include "battle/DeployManager.h"
#include "battle/FieldPools.h"
#include "battle/ItemStateIcon.h"
#include "battle/Missile.h"
#include "battle/ReplayManager.h"
#include "foundation/DevLog.h"
#include "foundation/RandomPick.h"
#include "foundation/SoundManager.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "game/GameHud.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/QuestManager.h"
#include "game/TutorialManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/device/Prefs.h"
#include "platform/motion/CameraShake.h"
#include "platform/motion/FollowCamera.h"
#include "platform/motion/Tweens.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "services/FBANManager.h"
#include "town/BuildingManager.h"
#include "town/TownManager.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"
#include "units/HPObject.h"

namespace vosk {

namespace {

// HasInstance() is asked first, so scenes without a tutorial manager count as not being in the
// tutorial.
bool IsTutorial() {
    return TutorialManager::HasInstance() && TutorialManager::Instance()->isTutorial;
}

// Gives the wave number for the battle reports, or 0 when there is no GameManager.
int CurrentWave() {
    return GameManager::HasInstance() ? GameManager::Instance()->GetCurrentWave() : 0;
}

// An unset field gives a null parent, which the pool calls below pass on as it is.
engine::Transform* Under(const engine::Ref<engine::GameObject>& field) {
    return field ? &field->transform() : nullptr;
}

constexpr const char* kGameSpeedKey = "GAME_SPEED";

// The speed stored by the speed button, when it is one of the speed list: anything else (a NaN,
// 1e30) was not stored by the button, and is refused with a word.
std::optional<float> StoredGameSpeed(const std::vector<float>& speeds,
                                     const std::vector<float>& testSpeeds) {
    // With nothing stored there is nothing to complain about, so this returns without the error
    // that a bad value logs.
    if (!engine::Prefs::HasKey(kGameSpeedKey)) return std::nullopt;
    const float stored = engine::Prefs::GetFloat(kGameSpeedKey);
    bool test = GameManager::HasInstance() && GameManager::Instance()->TESTMODE;
    const std::vector<float>& list = test ? testSpeeds : speeds;
    // The comparison is exact, and a NaN equals nothing, so it can't pass. The list depends on
    // TESTMODE: a speed found only in the test list is refused once that mode is off.
    if (std::find(list.begin(), list.end(), stored) != list.end()) return stored;
    engine::Debug::LogError("BattleManager: the stored game speed \"" + std::string(kGameSpeedKey) +
                            "\" " + std::to_string(stored) +
                            " is not one of the speed list; the speed is left as it is");
    return std::nullopt;
}
// Shared by both edge tweens, so the left and right boundaries arrive together.
constexpr float kBoundaryDuration = 0.5f;

}  // namespace

// --- Lifecycle --------------------------------------------------------------------------------

void BattleManager::Awake() {
    // Registration has to come first, because the check below asks which object became the
    // registered instance. A stray copy returns there and keeps units_ null.
    Singleton<BattleManager>::Awake();
    // Only the registered manager serves; a stray copy in the scene does not.
    if (!HasInstance() || Instance() != this) return;
    units_ = std::make_unique<BattleUnits>(*this);
    UnitScene::Install(SceneId::TOWN, units_.get());
}

void BattleManager::OnDestroy() {
    // units_ is null in a stray copy, so destroying one does not uninstall the units of the
    // serving manager. The uninstall also comes before the units_ object itself is released with
    // this manager.
    if (units_) UnitScene::Uninstall(SceneId::TOWN, units_.get());
    Singleton<BattleManager>::OnDestroy();
}

void BattleManager::Start() {
    DevLog::Log("BattleManager.Start");
}

// --- Battle start, win and loss -----------------------------------------------------------------

void BattleManager::GameStart() {
    StartBattle();
}

void BattleManager::StartBattle() {
    // A second start while one runs would spawn the wave twice over.
    if (isStartGame) return;
    // Raised before the clock is started further down, since CheckBattleTime returns at once when
    // it finds the flag false.
    isStartGame = true;
    healCount = 0;
    skillCount = 0;
    if (ZombieManager* zombies = zombieManager.get()) zombies->GameStart();
    InitTownBarricade();
    // Missiles left from earlier play go back to the pool, switched off first so that they stop
    // acting in the scene. They are put back directly and the list is cleared once afterwards, so
    // it is not edited while the loop walks it. References whose missile is gone are skipped.
    for (auto& ref : currentMissiles)
        if (Missile* missile = ref.get()) {
            missile->gameObject()->SetActive(false);
            missilePooler.Put(missile);
        }
    currentMissiles.clear();
    DeployManager::Instance()->CharactersBattleStart();
    if (GameUIManager* hud = Hud()) hud->BattleStart();
    FBANManager::Instance()->StartBattle();
    battleTime = 0;
    // PauseReturn leaves its clock to end by itself at the next wake-up. Without this stop, a
    // battle started within that second would have two clocks adding to battleTime.
    StopClock();
    checkBattleTimeCoroutine = StartCoroutine(CheckBattleTime());
    // An empty result leaves the current time scale untouched rather than falling back to 1.
    if (std::optional<float> speed = StoredGameSpeed(fastGameSpeeds, fastGameSpeedsTest))
        SetGameSpeed(*speed);
}

// Counts completed waits of one second, so a battle that ends 12.7 seconds into its clock is
// reported as 12. The loop has no other exit than the flag or StopClock.
engine::Routine BattleManager::CheckBattleTime() {
    for (;;) {
        if (!isStartGame) co_return;
        co_await engine::WaitForSeconds(1);
        // A battle that ended during the wait counts no further second.
        if (!isStartGame) co_return;
        ++battleTime;
    }
}

void BattleManager::StopClock() {
    StopCoroutine(checkBattleTimeCoroutine);
    // The handle is emptied as well, so a later stop does not refer to a coroutine that is already
    // over.
    checkBattleTimeCoroutine = {};
}

void BattleManager::ClearWave() {
    // Makes the end of a battle happen once: after a win or a loss the flag is down, and a further
    // ClearWave or FailWave returns here or at its own guard.
    if (!isStartGame) return;
    StopClock();
    // Reported before GameManager::ClearWave is called below, so CurrentWave() still names the
    // wave that was fought.
    FBANManager::Instance()->EndBattle(CurrentWave(), true, healCount, skillCount, battleTime,
                                       currentGetCoin);
    // Lowered before the zombies, the deployment and the HUD are told, so code they run already
    // sees the battle as over.
    isStartGame = false;
    if (ZombieManager* zombies = zombieManager.get()) zombies->GameOver();
    DeployManager::Instance()->FinishBattle();
    if (DecoyPigs* pigs = decoyPigs.get()) pigs->Init();
    SoundManager::Instance()->PlayEffect("battle_win");
    GameManager::Instance()->ClearWave();
    QuestManager::Instance()->CheckDailyQuest(Quest::Type::BATTLE_COMPLETE, 0, 1);
    if (GameUIManager* hud = Hud()) hud->ShowResult(true);
    if (IsTutorial()) TutorialManager::Instance()->NextComplete();
}

void BattleManager::FailWave(bool showResult) {
    DevLog::Log("FailWave");
    if (!isStartGame) return;
    StopClock();
    // The report goes out before the recorder is stopped, because stopping it clears the wave and
    // CurrentWave() could then name a different one.
    FBANManager::Instance()->EndBattle(CurrentWave(), false, healCount, skillCount, battleTime,
                                       currentGetCoin);
    // A recorder only writes (and clears the wave) for a recording it runs: one left in an
    // ordinary scene must not advance the wave of every lost battle.
    if (ReplayManager::HasInstance() && ReplayManager::Instance()->isRecording)
        ReplayManager::Instance()->StopRecording();
    isStartGame = false;
    if (ZombieManager* zombies = zombieManager.get()) zombies->GameOver();
    // With showResult false the loss is still reported, cleaned up and saved, but there is no
    // result screen and the daily battle quest is not advanced.
    if (showResult) {
        if (GameUIManager* hud = Hud()) hud->ShowResult(false);
        QuestManager::Instance()->CheckDailyQuest(Quest::Type::BATTLE_COMPLETE, 0, 1);
    }
    DeployManager::Instance()->FinishBattle();
    if (DecoyPigs* pigs = decoyPigs.get()) pigs->Init();
    if (IsTutorial()) TutorialManager::Instance()->NextComplete();
    GameManager* gm = GameManager::Instance();
    gm->FailWave();
    // Saved last, so the save includes what GameManager::FailWave has just changed.
    gm->SaveGame();
}

// Leaves a battle without a winner: no report, result screen, quest progress or save. The clock is
// not stopped here; it sees the lowered flag at its next wake-up and ends without counting that
// second.
void BattleManager::PauseReturn() {
    if (!isStartGame) return;
    isStartGame = false;
    DeployManager::Instance()->FinishBattle();
}

// Continues the same battle instead of going through StartBattle, so the heal and skill counts,
// the battle time and the barricade are left as they are.
void BattleManager::Revive() {
    isStartGame = true;
    if (ZombieManager* zombies = zombieManager.get()) zombies->Resume();
}

void BattleManager::ShowReady() {
    if (UI2DSpriteAnimation* a = resultClearAni.get()) a->gameObject()->SetActive(false);
    if (UI2DSpriteAnimation* a = resultFailAni.get()) a->gameObject()->SetActive(false);
    SetCameraBoundary(CameraBoundaryState::TOWN);
}

void BattleManager::GoTown() {
    SetCameraBoundary(CameraBoundaryState::TOWN);
}

// StartBattle does not touch these totals, so they run on until this is called. currentGetCoin is
// the figure sent with the report at the end of a battle.
void BattleManager::InitGetExpCoin() {
    currentGetCoin = 0;
    currentGetExp_ = 0;
}

// --- Barricade ----------------------------------------------------------------------------------

void BattleManager::InitTownBarricade() {
    // Run at each battle start, so the barricade begins with full health at the maximum for the
    // current headquarters level. A scene without a barricade is left alone.
    Character* barricade = townBarricade.get();
    if (!barricade) return;
    HPObject* hp = barricade->hpObject.get();
    if (hp) {
        // The callback looks the HUD up each time it runs instead of keeping a pointer, so a HUD
        // that was replaced or removed does no harm.
        hp->SetDamageEvent(this, [](float fraction) {
            if (GameUIManager* hud = Hud()) hud->UpdatePlayerHPGauge(fraction);
        });
        // The stored level: during an upgrade already the target level.
        const Building::Data* hq = BuildingManager::Instance()->GetData(Building::Type::HQ);
        // The level is used directly as an index into townBarricadeHP. With the table 100, 200,
        // 300, level 1 gives 200 and level 5 gives the last entry, 300. Missing headquarters data
        // counts as level 0, and an empty table leaves the maximum at 0.
        int level = hq && hq->currentData ? hq->currentData->level : 0;
        int maxHp = 0;
        if (level >= 0 && level < static_cast<int>(townBarricadeHP.size()))
            maxHp = townBarricadeHP[static_cast<size_t>(level)];
        else if (!townBarricadeHP.empty())
            maxHp = townBarricadeHP.back();  // a level the table does not reach yet
        hp->SetHP(maxHp, 1.0f);
    }
    // Comes after the health is set, and also runs for a barricade that has no HPObject.
    barricade->Init();
}

// Returns null when the barricade, its HPObject or the body collider is unset, so callers have to
// check the result.
engine::Collider2D* BattleManager::GetTownBarricadeCollider() const {
    Character* barricade = townBarricade.get();
    if (!barricade || !barricade->hpObject) return nullptr;
    return barricade->hpObject->bodyCollider.get();
}

// --- Skills -------------------------------------------------------------------------------------

void BattleManager::Skill(SkillType type) {
    // Counting and reporting come before the switch, so they happen for each call, even when the
    // skill's object is unset or the type has no case below.
    ++skillCount;
    FBANManager::Instance()->Skill(CurrentWave(), type, battleTime);
    if (IsTutorial())
        if (GameUIManager* hud = Hud()) hud->ShowUI(GameUIManager::UIPosition::BOTTOM, false);
    GameManager* gm = GameManager::Instance();
    switch (type) {
        case SkillType::AIR_DROP:
            if (AirDrop* drop = airDrop.get()) {
                // Set before the launch because AirDrop hands its current damage to each missile
                // as it falls. Using the skill again while its plane is in the air sends the same
                // plane off anew, as launching resets its progress to 0.
                drop->damage = gm->GetAirDropDamage();
                drop->Fly();
            }
            break;
        case SkillType::GROUND_FLAME:
            if (AirDrop* flames = groundFlames.get()) {
                flames->damage = gm->GetFlameDamage();
                flames->Fly();
            }
            break;
        case SkillType::PIG:
            if (DecoyPigs* pigs = decoyPigs.get()) pigs->GoPigs();
            // The camera change is skipped in scenes without a TownManager; the pigs run either
            // way.
            if (TownManager::HasInstance()) TownManager::Instance()->SetPigCamera();
            break;
        default:
            break;
    }
}

void BattleManager::HealCharacter(Character* character) {
    // This method only counts and reports a heal; it does not change the character's health. A
    // null character still raises the count but sends no report. Without an HPObject the reported
    // health is 0, and without data the id is 0.
    ++healCount;
    if (!character) return;
    float hp = character->hpObject ? character->hpObject->GetHP() : 0.f;
    FBANManager::Instance()->BattleHealCharacter(
        CurrentWave(), character->data ? character->data->id : 0, hp, battleTime);
}

// --- Game speed and pause -----------------------------------------------------------------------

void BattleManager::SetGameSpeed(float speed) {
    // The scale changes before the HUD is refreshed, so a HUD that reads the time scale finds the
    // new speed.
    engine::Time::SetTimeScale(speed);
    if (GameUIManager* hud = Hud()) hud->UpdateGameSpeedUI();
}

void BattleManager::ToggleGameSpeed() {
    bool test = GameManager::HasInstance() && GameManager::Instance()->TESTMODE;
    const std::vector<float>& speeds = test ? fastGameSpeedsTest : fastGameSpeeds;
    if (speeds.empty()) return;
    float now = engine::Time::timeScale();
    // A current speed that is not in the list, such as 0 during a pause, is treated as the first
    // entry, so the next press selects the second one.
    size_t i = 0;
    for (size_t k = 0; k < speeds.size(); ++k)
        if (speeds[k] == now) {
            i = k;
            break;
        }
    // Steps through the list and wraps round: with 1, 1.5 and 2, speed 1 becomes 1.5 and speed 2
    // goes back to 1. A list of one entry stays on it.
    SetGameSpeed(i + 1 < speeds.size() ? speeds[i + 1] : speeds.front());
}

void BattleManager::DefaultGameSpeed() {
    SetGameSpeed(1);
}

void BattleManager::PauseGame() {
    // Remembers the speed for ResumeGame. Call this once per pause: a second call while paused
    // would store 0, and ResumeGame would then bring back 0.
    currentGameSpeed = engine::Time::timeScale();
    // The speed button keeps showing the chosen speed under the pause.
    engine::Time::SetTimeScale(0);
}

void BattleManager::ResumeGame() {
    SetGameSpeed(currentGameSpeed);
}

void BattleManager::Pause() {
    PopupManager::Instance()->Open("pause");
    // Unlike PauseGame, this keeps no record of the running speed; its counterparts Resume and
    // PauseOver go to speed 1 whatever was chosen before.
    engine::Time::SetTimeScale(0);
}

void BattleManager::Resume() {
    engine::Time::SetTimeScale(1);
}

void BattleManager::PauseOver() {
    engine::Time::SetTimeScale(1);
}

// --- Camera -------------------------------------------------------------------------------------

engine::FollowCamera* BattleManager::Boundaries() const {
    // A separate camera for the boundaries takes precedence, with the main one as the fallback.
    // The result is null when neither is set.
    if (engine::FollowCamera* b = camBoundaries.get()) return b;
    return cam.get();
}

void BattleManager::SetCameraBoundary(CameraBoundaryState state) {
    engine::FollowCamera* camera = Boundaries();
    if (!camera) return;
    using S = CameraBoundaryState;
    // TOWN uses both town edges and BATTLE both battle edges, while ALL joins the left town edge
    // to the right battle edge, so the view can cover the whole field.
    float left = state == S::TOWN || state == S::ALL ? leftBoundaryTown : leftBoundaryBattle;
    float right = state == S::BATTLE || state == S::ALL ? rightBoundaryBattle : rightBoundaryTown;
    // The tweens capture this reference by value rather than the raw pointer, so if the camera is
    // destroyed during the move they read 0 and write nothing.
    engine::Ref<engine::FollowCamera> ref(camera);
    // A boundary move still running would write to the same edges as the new one, so both are
    // ended first. The getters then supply the edges as they stand, which lets an interrupted move
    // carry on from there without a jump.
    leftTween_.Kill();
    rightTween_.Kill();
    leftTween_ = engine::Tweens::To([ref] { return ref ? ref->leftBoundary() : 0.f; },
                                    [ref](float v) {
                                        if (ref) ref->SetLeftBoundary(v);
                                    },
                                    left, kBoundaryDuration);
    rightTween_ = engine::Tweens::To([ref] { return ref ? ref->rightBoundary() : 0.f; },
                                     [ref](float v) {
                                         if (ref) ref->SetRightBoundary(v);
                                     },
                                     right, kBoundaryDuration);
}

float BattleManager::ShakeStrength(float distance, float strength) {
    return FieldPools::ShakeStrength(distance, strength);
}

void BattleManager::ShakeCam(engine::Vector3 position, float strength) {
    FieldPools::ShakeAt(shake.get(), shakeDuration, position, strength);
}

void BattleManager::SetCameraTown() {
    engine::FollowCamera* camera = cam.get();
    if (!camera) return;
    // The old targets go first, otherwise the camera would follow them along with the town target.
    // If the town target is unset, the camera is left with no target but still takes the town
    // zoom.
    camera->RemoveAllCameraTargets();
    if (engine::GameObject* t = camTargetTown.get()) camera->AddCameraTarget(t->transform());
    camera->SetSize(camZoomTown);
}

void BattleManager::SetCameraBattle() {
    engine::FollowCamera* camera = cam.get();
    if (!camera) return;
    camera->RemoveAllCameraTargets();
    if (engine::GameObject* t = camTargetBattle.get()) camera->AddCameraTarget(t->transform());
    camera->SetSize(camZoomBattle);
}

void BattleManager::SetCameraTarget(engine::Transform* target) {
    engine::FollowCamera* camera = cam.get();
    if (!camera) return;
    // Remembers what the camera followed so that RemoveCameraTarget can return to it. Only the
    // first target is kept, and a camera without targets leaves the earlier memory in place.
    // Calling this twice in a row therefore remembers the first temporary target, not the original
    // one.
    if (engine::Transform* first = camera->firstTarget()) camTarget = first->gameObject();
    if (engine::Camera* ui = battleUICamera.get()) ui->SetOrthographicSize(3.2f);
    camera->RemoveAllCameraTargets();
    // A null target is allowed and leaves the camera with nothing to follow.
    if (target) camera->AddCameraTarget(*target);
}

void BattleManager::RemoveCameraTarget() {
    engine::FollowCamera* camera = cam.get();
    if (!camera) return;
    camera->RemoveAllCameraTargets();
    // If the remembered object no longer exists, the camera ends up without a target. Its zoom is
    // not changed here.
    if (engine::GameObject* t = camTarget.get()) camera->AddCameraTarget(t->transform());
}

// --- Pools and pickups --------------------------------------------------------------------------

FieldItem* BattleManager::GetItem(const std::string& path) {
    // Items taken here belong with PutItem, which works on the same pool and the same list of
    // items in the field.
    return FieldPools::TakePickup(itemPooler, path, Under(battleTransform), currentFieldItems);
}

void BattleManager::PutItem(FieldItem* item) {
    FieldPools::Return(itemPooler, item, currentFieldItems);
}

Missile* BattleManager::GetMissile(const std::string& path) {
    // Handing over currentMissiles ties the missile to the battle: StartBattle walks that list to
    // take back what is still out. AirDrop gets its missiles here and accepts a null result, in
    // which case nothing falls.
    return FieldPools::Take(missilePooler, path, Under(battleTransform), currentMissiles);
}

void BattleManager::PutMissile(Missile* missile) {
    FieldPools::Return(missilePooler, missile, currentMissiles);
}

const WeaponData* BattleManager::GetWeaponData() const {
    if (weaponDatas.empty()) return nullptr;
    // The size is passed as the upper bound, so the indexing relies on RandomRange leaving that
    // bound out: three weapons need an index from 0 to 2. The empty list is ruled out above, as it
    // has no valid index.
    int i = RandomPick::RandomRange(0, static_cast<int>(weaponDatas.size()));
    return &weaponDatas[static_cast<size_t>(i)];
}

const WeaponData* BattleManager::GetWeaponData(const std::string& name) const {
    // The name must match exactly, and with duplicates the first entry wins. The pointer leads
    // into weaponDatas, so it must not be deleted or kept across a change of that list.
    for (const auto& w : weaponDatas)
        if (w.name == name) return &w;
    return nullptr;
}

const WeaponData* BattleManager::GetWeaponData(int id) const {
    // As with names, the first entry with the id is returned, and null means that no weapon has
    // it.
    for (const auto& w : weaponDatas)
        if (w.id == id) return &w;
    return nullptr;
}

void BattleManager::SetState(ItemType type, bool on) {
    // Points at the member reference for the type, so one piece of code switches all three icons.
    // Other item types leave it null and are ignored, as is an icon that is not set in the scene.
    engine::Ref<ItemStateIcon>* icon = nullptr;
    if (type == ItemType::WEAPON) icon = &weaponState;
    if (type == ItemType::SHOES) icon = &shoesState;
    if (type == ItemType::MAGNETIC) icon = &magneticState;
    if (!icon || !icon->get()) return;
    if (on)
        (*icon)->On();
    else
        (*icon)->Off();
}

void BattleManager::SetMagneticStateLabel(const std::string& text) {
    if (engine::Text* t = magneticText.get()) t->SetText(text);
}

// --- Settings -----------------------------------------------------------------------------------

ENGINE_COMPONENT(
    BattleManager, "BattleManager", ENGINE_FIELD(BattleManager, zombieManager),
    ENGINE_FIELD(BattleManager, bombManager), ENGINE_FIELD(BattleManager, farmManager),
    ENGINE_FIELD(BattleManager, battleTransform), ENGINE_FIELD(BattleManager, playerMovingBoundary),
    ENGINE_FIELD(BattleManager, townBarricade), ENGINE_FIELD(BattleManager, townBarricadeHP),
    ENGINE_FIELD(BattleManager, cam), ENGINE_FIELD(BattleManager, camBoundaries),
    ENGINE_FIELD(BattleManager, leftBoundaryTown), ENGINE_FIELD(BattleManager, leftBoundaryBattle),
    ENGINE_FIELD(BattleManager, rightBoundaryTown),
    ENGINE_FIELD(BattleManager, rightBoundaryBattle), ENGINE_FIELD(BattleManager, camZoomTown),
    ENGINE_FIELD(BattleManager, camZoomBattle), ENGINE_FIELD(BattleManager, camTargetTown),
    ENGINE_FIELD(BattleManager, camTargetBattle), ENGINE_FIELD(BattleManager, battleUICamera),
    ENGINE_FIELD(BattleManager, uiParent), ENGINE_FIELD(BattleManager, shake),
    ENGINE_FIELD(BattleManager, shakeDuration), ENGINE_FIELD(BattleManager, airDrop),
    ENGINE_FIELD(BattleManager, groundFlames), ENGINE_FIELD(BattleManager, decoyPigs),
    ENGINE_FIELD(BattleManager, fastGameSpeeds), ENGINE_FIELD(BattleManager, fastGameSpeedsTest),
    ENGINE_FIELD(BattleManager, magneticText), ENGINE_FIELD(BattleManager, magneticState),
    ENGINE_FIELD(BattleManager, weaponState), ENGINE_FIELD(BattleManager, shoesState),
    ENGINE_FIELD(BattleManager, resultClearAni), ENGINE_FIELD(BattleManager, resultFailAni),
    ENGINE_FIELD(BattleManager, isStartGame));

}  // namespace vosk
