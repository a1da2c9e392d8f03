// Sections: helpers / refresh / production / tap / markers / worker figures / registration.
#include "town/BuildingObject.h"

#include <algorithm>
#include <cmath>

#include "foundation/GameClock.h"
#include "foundation/ObjectTweener.h"
#include "game/GameHud.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/TutorialManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "town/BuildingCoinCompleteIndicator.h"
#include "town/BuildingIndicator.h"
#include "town/BuildingManager.h"
#include "town/BuildingNameIndicator.h"
#include "town/BuildingUpgradeIndicator.h"
#include "town/CoinCompleteIndicator.h"
#include "town/FieldInteractiveObject.h"
#include "town/OpenPopup.h"
#include "town/PopupBuilding.h"
#include "town/TownManager.h"
#include "ui/GameUIManager.h"
#include "ui/PopupManager.h"
#include "units/CharacterPatrol.h"
#include "units/CharacterWorker.h"

namespace vosk {
namespace {

// --- Helpers ------------------------------------------------------------------------------------

using BT = Building::Type;
using BS = Building::State;

bool TutorialRuns() {
    return TutorialManager::HasInstance() && TutorialManager::Instance()->isTutorial;
}

// These kinds earn steadily through Produce() until the warehouse is full. A factory works towards
// a finish time instead, so timers and taps treat it differently.
bool Continuous(BT t) {
    return t == BT::FARM || t == BT::MINE || t == BT::SAWMILL;
}

/// The marker is shown and still over this building (a marker the display took back may have
/// gone to another building since).
bool Mine(const Indicator* marker, const engine::GameObject* building) {
    return marker && marker->gameObject()->activeSelf() && marker->targetObj.get() == building;
}

int RemainSeconds(const Building::CurrentData& c) {
    // Negative once the work is overdue. The difference is clamped before it is narrowed, so an
    // extreme finish time cannot wrap around.
    int64_t r = c.finishTime - GameClock::CurrentTime();
    return static_cast<int>(std::clamp<int64_t>(r, INT32_MIN, INT32_MAX));
}

/// Production per second and worker of the usable level row; 0 without a row or time.
float Rate(const Building::Data& d) {
    if (!d.currentLevelData || d.currentLevelData->productTime <= 0) return 0;
    // A row of 30 per 60 seconds gives 0.5 per second for each worker, and a boost rate of 2
    // raises that to 1.
    float rate = static_cast<float>(d.currentLevelData->productAmount) /
                 static_cast<float>(d.currentLevelData->productTime);
    GameManager* gm = GameManager::Instance();
    if (gm->IsBoostingResource()) rate *= static_cast<float>(gm->GetBoostingResourceRate());
    return rate;
}

}  // namespace

void BuildingObject::Awake() {
    if (FieldInteractiveObject* tap = tapArea.get()) {
        // The listener holds a checked reference, so a tap that arrives after this building is
        // gone does nothing.
        engine::Ref<BuildingObject> self(this);
        tap->clickEvent.AddListener([self] {
            if (self) self->ClickEvent();
        });
    }
}

void BuildingObject::FetchData() {
    // Fetched again at each entry point and after waits, because BuildingManager::SetData rebuilds
    // its views and a kept pointer would then lead nowhere. It is null for a kind that is not
    // registered.
    data = BuildingManager::Instance()->GetData(type);
}

// --- Refresh ------------------------------------------------------------------------------------

void BuildingObject::UpdateState() {
    // Brings picture, markers, figures and the production routine into line with the saved state.
    // Each state also closes what another may have left open, so calling this repeatedly is fine.
    // During a battle nothing is touched, and preState keeps the last state that was drawn.
    if (TownManager::HasInstance() && TownManager::Instance()->isBattle) return;
    FetchData();
    if (!data) return;
    BuildingManager* bm = BuildingManager::Instance();
    Building::CurrentData& c = *data->currentData;
    engine::SpriteRenderer* picture = sprite.get();
    switch (c.state) {
        case BS::NONE:
            if (blockObj) blockObj->SetActive(true);
            if (picture) picture->SetSprite(bm->GetBuildingSprite(type, false));
            StopProduction();
            CloseIndicator();
            ShowNameIndicator();
            // An unbuilt building has no work to show, so any figures still here go back to the
            // town's resting ones.
            ReturnWorkers();
            break;
        case BS::BUILDING:
            if (blockObj) blockObj->SetActive(!data->currentLevelData);
            if (picture) picture->SetSprite(bm->GetBuildingSprite(type, false));
            StopProduction();
            ShowIndicator(RemainSeconds(c));
            CloseNameIndicator();
            // An upgrade of a producing building keeps only its builders.
            ReleaseSurplusWorkers();
            // Follows the release above: that call trims the list down to workerCount, and this
            // one fills it up to the same number.
            AddWorkers(characterPositionBuild, characterDepthBuild);
            break;
        case BS::COMPLETE: {
            if (blockObj) blockObj->SetActive(false);
            if (picture) picture->SetSprite(bm->GetBuildingSprite(type, true));
            // preState still holds the state of the previous refresh, so the tween plays only on
            // the step from BUILDING to COMPLETE and not on later refreshes of a finished
            // building.
            if (preState == BS::BUILDING && completeTweener) completeTweener->Play();
            StopProduction();
            bool healing = false;
            // The hospital shows its heal timer while its state is COMPLETE. A heal time of at
            // least 1 second puts the timer in place of the name; otherwise the bed state is
            // checked and the building is drawn like any other finished one.
            if (type == BT::HOSPITAL) {
                GameManager* gm = GameManager::Instance();
                int heal = gm->GetHealTotalTime();
                if (heal >= 1) {
                    ShowIndicator(heal);
                    CloseNameIndicator();
                    ReturnWorkers();
                    healing = true;
                } else {
                    gm->CheckBedState();
                }
            }
            if (!healing) {
                CloseIndicator();
                ShowNameIndicator();
                ReturnWorkers();
            }
            break;
        }
        case BS::PRODUCING:
            if (blockObj) blockObj->SetActive(false);
            if (picture) picture->SetSprite(bm->GetBuildingSprite(type, true));
            // A factory counts down to its finish time. The other kinds have no such end, so their
            // timer shows how long the warehouse still takes to fill.
            ShowIndicator(type == BT::FACTORY ? RemainSeconds(c) : RemainTimeFullCharge());
            CloseNameIndicator();
            // A worker taken away sends its figure home; new ones come from the town.
            ReleaseSurplusWorkers();
            AddWorkers(characterPositionWork, characterDepthWork);
            // Each refresh restarts the routine, which loses no output: the last collection time
            // and the fraction left over are kept in the record.
            if (type != BT::FACTORY) StartProduction();
            break;
    }
    // Set after the switch, because the completion tween needs the previous value.
    preState = c.state;
    // The display's resource entry is told about the state only for kinds that have a product.
    if (data->modelData.productType != Resource::Type::NONE)
        if (GameUIManager* hud = Hud())
            hud->ResourceActiveBling(data->modelData.productType, c.state == BS::PRODUCING);
}

// --- Production ---------------------------------------------------------------------------------

void BuildingObject::StartProduction() {
    // A refresh from inside the full-warehouse release leaves the running routine alone.
    if (releasing_) return;
    // Ends an earlier run first, so that one routine at a time collects for this building.
    StopProduction();
    production_ = StartCoroutine(Produce());
}

void BuildingObject::StopProduction() {
    // The refresh caused by RemoveProduce can land in a state that stops production, and that
    // would stop the very routine making the call.
    if (releasing_) return;
    StopCoroutine(production_);
}

engine::Routine BuildingObject::Produce() {
    GameManager* gm = GameManager::Instance();
    BuildingManager* bm = BuildingManager::Instance();
    // One pass per second. The view is fetched again in every pass, since the registry may have
    // been rebuilt during the wait.
    for (;;) {
        FetchData();
        if (!data || data->currentData->state != BS::PRODUCING) break;
        Resource::Type product = data->modelData.productType;
        // The cap is tested before collecting, so a collection that fills the warehouse is noticed
        // in the next pass.
        if (gm->GetResource(product) >= bm->MaxResource(product)) break;
        UpdateProduct();
        co_await engine::WaitForSeconds(1);
    }
    // Only a full warehouse sends the workers home; a building that stopped producing (its
    // workers gone, or builders moved in) keeps whoever is there.
    if (!data || data->currentData->state != BS::PRODUCING || RemainTimeFullCharge() > 0) co_return;
    // The warehouse is full: every worker goes home and the building becomes idle. Each
    // removal refreshes the buildings; this routine must not be restarted by them.
    releasing_ = true;
    // Sends workers off one call at a time. The count from before each call guards the loop: there
    // is no wait inside, so a call that changes nothing would otherwise repeat without end.
    while (data && data->currentData->workerCount > 0) {
        int before = data->currentData->workerCount;
        gm->RemoveProduce(data);
        FetchData();
        if (data && data->currentData->workerCount >= before) break;  // nothing was removed
    }
    // There is no co_await between setting and clearing the flag, so it is seen only by code
    // called from the loop above.
    releasing_ = false;
}

void BuildingObject::UpdateProduct() {
    FetchData();
    // Collects what has been earned since the last call. Without workers the record is left
    // untouched, including its start time and fraction.
    if (!data || data->currentData->workerCount < 1) return;
    Building::CurrentData& c = *data->currentData;
    float rate = Rate(*data);
    int64_t now = GameClock::CurrentTime();
    // A clock fetched again may stand before the last collection: no time has passed then.
    float elapsed = static_cast<float>(std::max<int64_t>(now - c.startTime, 0));
    // With a rate of 0.5, 3 workers, 1 second and 0.2 left over, the total is 1.7: 1 unit is paid
    // out and 0.7 is carried forward. Without the carry, slow production checked every second
    // would keep losing its fractions.
    float total = c.remainProduct + rate * elapsed * static_cast<float>(c.workerCount);
    int amount = static_cast<int>(std::floor(total));
    if (amount > 0) GameManager::Instance()->ProductResource(data->modelData.productType, amount);
    // During production startTime marks the last collection, not the beginning of the work. Time
    // between two calls is thus paid once, however long the gap was.
    c.startTime = now;
    c.remainProduct = total - static_cast<float>(amount);
}

int BuildingObject::RemainTimeFullCharge() {
    // Seconds until the product reaches its cap. The answer 0 means a full warehouse, but also a
    // case with nothing to calculate: no view, no workers, no usable row or no stored amount for
    // the product.
    FetchData();
    if (!data || data->currentData->workerCount <= 0) return 0;
    const Building::CurrentData& c = *data->currentData;
    if (!data->currentLevelData || data->currentLevelData->productTime <= 0) return 0;
    float rate = static_cast<float>(data->currentLevelData->productAmount * c.workerCount) /
                 static_cast<float>(data->currentLevelData->productTime);
    GameManager* gm = GameManager::Instance();
    if (gm->IsBoostingResource()) rate *= static_cast<float>(gm->GetBoostingResourceRate());
    if (rate <= 0) return 0;
    const PlayerData* p = gm->GetPlayerData();
    Resource::Type product = data->modelData.productType;
    // The presence check protects the at() below, which throws for a missing key.
    if (!p || !p->hasResources.contains(product)) return 0;
    int free = BuildingManager::Instance()->MaxResource(product) - p->hasResources.at(product);
    if (free <= 0) return 0;
    // Whole seconds for the free space, less those already covered by the carried fraction. An
    // amount of 30 per 60 seconds with 3 workers is a rate of 1.5; 100 free units and 0.6 carried
    // give 67 - 1 = 66 seconds.
    return static_cast<int>(std::ceil(static_cast<float>(free) / rate) -
                            std::ceil(c.remainProduct / rate));
}

// --- Tap
// ------------------------------------------------------------------------------------------

void BuildingObject::ClickEvent() {
    // With a popup open, the tap does not reach the building behind it.
    if (PopupManager::Instance()->HasPopup()) return;
    FetchData();
    if (!data) return;
    BuildingManager* bm = BuildingManager::Instance();
    GameUIManager* hud = Hud();
    Building::CurrentData& c = *data->currentData;
    auto openBuildingPopup = [this] {
        if (auto* popup = dynamic_cast<PopupBuilding*>(PopupManager::Instance()->Open("building")))
            popup->SetData(*data);
    };
    auto upgradeOverlay = [this, hud] {
        if (!hud) return;
        if (auto* overlay =
                dynamic_cast<BuildingUpgradeIndicator*>(hud->GetIndicator("building_upgrade")))
            overlay->SetData(*data);
        CloseNameIndicator();
    };
    // Shared by both coin overlays. The cast yields null if the named indicator is of another
    // kind, and then no data is set. The timer and the name are closed so that they do not stand
    // under the overlay.
    auto coinOverlay = [this, hud](const char* name) {
        if (!hud) return;
        if (auto* overlay = dynamic_cast<CoinCompleteIndicator*>(hud->GetIndicator(name))) {
            // In the name's column, as the timer: a right-hand building's overlay moves in,
            // clear of the side buttons, and none reaches the next column's names.
            overlay->offset.x = nameIndicatorPos.x;
            overlay->SetData(*data);
        }
        CloseIndicator();
        CloseNameIndicator();
    };
    switch (c.state) {
        case BS::NONE:
            // The HQ skips UpgradeAvailable, which demands an HQ level row: an unbuilt HQ has none
            // and could never be started. For the other kinds that call also shows the message
            // about the missing HQ.
            if (type == BT::HQ || bm->UpgradeAvailable(c.level)) openBuildingPopup();
            break;
        case BS::BUILDING:
            // Work that is already due is completed by the tap itself, so no overlay offers to
            // sell time that has run out.
            if (GameClock::CurrentTime() >= c.finishTime) {
                bm->CompleteBuild(*data);
                UpdateState();
            } else if (Continuous(type) || type == BT::FACTORY) {
                coinOverlay("coin_complete");
            } else {
                coinOverlay("building_coin_complete");
            }
            break;
        case BS::COMPLETE:
            // While the tutorial runs, the kinds without steady production open their popup
            // directly; otherwise the tap brings up the upgrade overlay.
            if (TutorialRuns() && !Continuous(type)) {
                OpenBuildingPopup(*data);
            } else {
                upgradeOverlay();
            }
            break;
        case BS::PRODUCING:
            // Steady production has no finish to buy, so a tap offers the upgrade instead. A
            // factory either hands over its due batch or offers to finish it for coins.
            if (Continuous(type)) {
                upgradeOverlay();
            } else if (type == BT::FACTORY) {
                if (GameClock::CurrentTime() >= c.finishTime) {
                    bm->CompleteProduce(*data);
                    ShowNameIndicator();
                } else {
                    coinOverlay("coin_complete");
                }
            }
            break;
    }
}

void BuildingObject::ClickEventAfterPopups() {
    StartCoroutine(TapAfterPopups());
}

engine::Routine BuildingObject::TapAfterPopups() {
    // Waits frame by frame for open popups to close and drops the tap after about one second.
    // Unscaled time is counted, so the limit still runs out when game time is slowed or paused.
    // With no popup open, the tap goes through at once.
    float waited = 0;
    while (PopupManager::Instance()->HasPopup()) {
        if (waited >= 1) co_return;
        co_await engine::NextFrame();
        waited += engine::Time::unscaledDeltaTime();
    }
    ClickEvent();
}

// --- Markers
// --------------------------------------------------------------------------------------

void BuildingObject::ShowIndicator(int remain) {
    GameUIManager* hud = Hud();
    if (!hud || !data) return;
    // Keeps the marker from the last refresh while it is still ours, and asks the display for one
    // only when it has been taken back or given to another building.
    if (!Mine(indicator.get(), gameObject())) {
        indicator = dynamic_cast<BuildingIndicator*>(hud->GetIndicator("building"));
        if (!indicator) return;
        indicator->gameObject()->SetActive(true);
    }
    indicator->SetRemain(*data, remain);
    // In the name marker's column: the right-hand buildings have theirs moved in, clear of the
    // heads-up display's side buttons, and the wider timer needs that more than the name does.
    indicator->offset.x = nameIndicatorPos.x;
    indicator->SetTarget(&transform(), engine::Camera::main());
    engine::Ref<BuildingObject> self(this);
    // A tap on the marker is a tap on the building: through the tap area, so that whoever
    // listens there (the tutorial's focus) hears it too.
    indicator->SetClickEvent([self] {
        // The marker may outlive this building, so the reference is checked when the tap arrives.
        if (!self) return;
        if (FieldInteractiveObject* tap = self->tapArea.get())
            tap->clickEvent.Invoke();
        else
            self->ClickEvent();
    });
}

void BuildingObject::CloseIndicator() {
    // Closes the marker only while it is still over this building; otherwise another building's
    // marker would vanish. The reference is dropped in either case.
    if (Mine(indicator.get(), gameObject())) indicator->Close();
    indicator.reset();
}

void BuildingObject::ShowNameIndicator() {
    GameUIManager* hud = Hud();
    if (!hud || !data) return;
    // The same ownership test as for the timer: a label that now belongs to another building must
    // not be moved or renamed.
    if (!Mine(nameIndicator.get(), gameObject())) {
        nameIndicator = dynamic_cast<BuildingNameIndicator*>(hud->GetIndicator("building_name"));
        if (!nameIndicator) return;
    }
    nameIndicator->SetOffset(nameIndicatorPos);
    nameIndicator->SetTarget(&transform(), engine::Camera::main());
    nameIndicator->SetData(BuildingManager::Instance()->GetName(type), data->currentData->level);
}

void BuildingObject::CloseNameIndicator() {
    // As in CloseIndicator, a label that has passed to another building is let go without being
    // closed.
    if (Mine(nameIndicator.get(), gameObject())) nameIndicator->Close();
    nameIndicator.reset();
}

// --- Worker figures
// -------------------------------------------------------------------------------

engine::Vector3 BuildingObject::GetBuildPosition(int idx) const {
    engine::Vector3 at = transform().position();
    // An index without a configured place gives the building's own position, so a caller gets a
    // usable point for any index.
    if (idx < 0 || idx >= static_cast<int>(characterPositionBuild.size())) return at;
    return at + characterPositionBuild[static_cast<size_t>(idx)];
}

engine::Vector3 BuildingObject::GetWorkPosition(int idx) const {
    engine::Vector3 at = transform().position();
    if (idx < 0 || idx >= static_cast<int>(characterPositionWork.size())) return at;
    return at + characterPositionWork[static_cast<size_t>(idx)];
}

void BuildingObject::AddWorkers(const std::vector<engine::Vector3>& offsets, int depth) {
    if (!TownManager::HasInstance() || !data) return;
    TownManager* town = TownManager::Instance();
    // References to destroyed figures are removed first, since they would count as present and
    // leave their places unfilled.
    std::erase_if(currentWorkers, [](const engine::Ref<CharacterWorker>& w) { return !w; });
    engine::Vector3 at = transform().position();
    // Starts at the number of figures already here, so those keep their places. With 2 present and
    // a workerCount of 4, places 2 and 3 are filled.
    for (int i = static_cast<int>(currentWorkers.size()); i < data->currentData->workerCount; ++i) {
        CharacterWorker* worker = town->GetRestWorker();
        if (!worker) break;  // fewer figures than workers: the building shows those it has
        // The patrol is stopped before the figure is placed, so that it does not walk away from
        // its work.
        if (CharacterPatrol* patrol = worker->patrol.get()) patrol->StopPatrol();
        // Workers beyond the configured places stand at the building's own position.
        engine::Vector3 offset = i < static_cast<int>(offsets.size())
                                     ? offsets[static_cast<size_t>(i)]
                                     : engine::Vector3{};
        worker->transform().SetPosition(at + offset);
        worker->StartWork();
        worker->SetDepth(depth);
        currentWorkers.emplace_back(worker);
    }
    if (GameUIManager* hud = Hud()) hud->UpdateWorkers();
}

void BuildingObject::ReturnWorkers() {
    if (currentWorkers.empty()) return;
    // The list is emptied before the figures are handed back, so if a call below leads back to
    // this building, it finds none to return a second time. The explicit clear is needed because a
    // moved-from vector has no guaranteed content.
    std::vector<engine::Ref<CharacterWorker>> leaving = std::move(currentWorkers);
    currentWorkers.clear();
    if (TownManager::HasInstance())
        for (const auto& w : leaving)
            if (CharacterWorker* worker = w.get()) TownManager::Instance()->AddRestWorker(worker);
    if (GameUIManager* hud = Hud()) hud->UpdateWorkers();
}

void BuildingObject::ReleaseSurplusWorkers() {
    std::erase_if(currentWorkers, [](const engine::Ref<CharacterWorker>& w) { return !w; });
    // Without a view, or with a negative count, nobody is kept. With 3 figures and a workerCount
    // of 1, the last two leave.
    int keep = std::max(data ? data->currentData->workerCount : 0, 0);
    if (static_cast<int>(currentWorkers.size()) <= keep) return;
    // The last to come leave first, so the others keep their places.
    std::vector<engine::Ref<CharacterWorker>> leaving(currentWorkers.begin() + keep,
                                                      currentWorkers.end());
    // The leaving figures were copied out above, so shortening the list here loses none, and the
    // display is updated with the new number.
    currentWorkers.resize(static_cast<size_t>(keep));
    if (TownManager::HasInstance())
        for (const auto& w : leaving)
            if (CharacterWorker* worker = w.get()) TownManager::Instance()->AddRestWorker(worker);
    if (GameUIManager* hud = Hud()) hud->UpdateWorkers();
}

// --- Registration
// ---------------------------------------------------------------------------------

// "type" names the component in a template, so the kind is written "buildingType" there.
ENGINE_COMPONENT(BuildingObject, "BuildingObject",
                 ::engine::MakeField("buildingType", &BuildingObject::type),
                 ENGINE_FIELD(BuildingObject, sprite),
                 ENGINE_FIELD(BuildingObject, completeTweener),
                 ENGINE_FIELD(BuildingObject, blockObj), ENGINE_FIELD(BuildingObject, tapArea),
                 ENGINE_FIELD(BuildingObject, characterPositionBuild),
                 ENGINE_FIELD(BuildingObject, characterDepthBuild),
                 ENGINE_FIELD(BuildingObject, characterPositionWork),
                 ENGINE_FIELD(BuildingObject, characterDepthWork),
                 ENGINE_FIELD(BuildingObject, nameIndicatorPos));

}  // namespace vosk
