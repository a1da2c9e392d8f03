#include "ui/hud/Markers.h"

#include <algorithm>

#include "foundation/SoundManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "town/TownManager.h"
#include "ui/ChargeCoinIndicator.h"
#include "ui/PopupManager.h"
#include "ui/ResourceUseIndicator.h"
#include "ui/hud/Panels.h"
#include "ui/hud/PlayerBar.h"
#include "ui/hud/Widgets.h"

namespace vosk {

using namespace hud;

namespace {

/// The camera the popups and the display are seen by; none for overlay canvases.
engine::Camera* PopupCamera() {
    return PopupManager::HasInstance() ? PopupManager::Instance()->popupCamera.get() : nullptr;
}

}  // namespace

Indicator* Markers::GetIndicator(const std::string& path) {
    engine::Transform* parent =
        indicatorParent ? &indicatorParent->transform() : &host_.transform();
    // At the parent's centre: the middle of the screen, as a new marker stands until placed.
    Indicator* indicator =
        indicatorPooler.Get(path, parent, engine::Vector3::one(), engine::Vector3::zero(), true);
    if (!indicator) return nullptr;
    // The newest marker on top; under the display itself every marker lies below the panels.
    if (indicatorParent)
        indicator->transform().SetAsLastSibling();
    else
        indicator->transform().SetAsFirstSibling();
    indicator->pooled_ = false;
    currentIndicators.emplace_back(indicator);
    return indicator;
}

template <class T>
T* Markers::TakeIndicator(const std::string& path) {
    Indicator* indicator = GetIndicator(path);
    if (!indicator) return nullptr;
    if (auto* kind = dynamic_cast<T*>(indicator)) return kind;
    engine::Debug::LogError("GameUIManager: the marker '" + path + "' is no " +
                            engine::TypeOf<T>().name);
    indicator->gameObject()->SetActive(false);
    PutIndicator(indicator);
    return nullptr;
}

void Markers::PutIndicator(Indicator* indicator) {
    if (!engine::IsAlive(indicator)) return;
    auto it = std::find(currentIndicators.begin(), currentIndicators.end(), indicator);
    if (it != currentIndicators.end()) {
        *it = std::move(currentIndicators.back());
        currentIndicators.pop_back();
    }
    // A marker closed twice (its lifetime, then its owner) would otherwise be handed out twice.
    if (indicator->pooled_) return;
    indicator->pooled_ = true;
    indicatorPooler.Put(indicator);
}

void Markers::ResetCurrentIndicators() {
    GameManager* gm = Game();
    if (gm && gm->CurrentScene() == SceneFlow::Scene::TOWN && TownManager::HasInstance()) {
        TownManager* town = TownManager::Instance();
        if (!town->isBattle) town->CloseBuildingIndicator();
    }
    // Taken out first: an arrival's work may take a new marker, which stays current.
    std::vector<engine::Ref<Indicator>> markers = std::move(currentIndicators);
    currentIndicators.clear();
    for (const engine::Ref<Indicator>& ref : markers) {
        Indicator* indicator = ref.get();
        if (!indicator || indicator->pooled_) continue;
        indicator->FinishFlight();
        indicator->gameObject()->SetActive(false);
        indicator->pooled_ = true;
        indicatorPooler.Put(indicator);
    }
}

void Markers::LiftAbovePanels(Indicator* marker) {
    // Flights land on the counters of the panels, while the other markers lie below them.
    engine::Transform& layer = host_.transform();
    int above = -1;
    for (const auto* panel : {&panels_.uiTop, &panels_.uiBottom, &panels_.uiRight, &panels_.uiLeft})
        if (engine::RectTransform* p = panel->get(); p && p->transform().parent() == &layer)
            above = std::max(above, p->transform().GetSiblingIndex());
    if (above < 0) return;
    marker->transform().SetParent(&layer, false);
    marker->transform().SetSiblingIndex(above + 1);
}

void Markers::UseResource(Resource::Type type, int use, engine::Transform* target,
                          engine::Camera* targetCamera) {
    engine::Transform* entry = bar_.ResourceEntry(type);
    if (!entry) return;
    auto* icon = TakeIndicator<ResourceUseIndicator>("resource_use");
    if (!icon) return;
    LiftAbovePanels(icon);
    icon->SetData(type, use, entry, target, PopupCamera(), targetCamera);
}

void Markers::ChargeResource(Resource::Type type, int charge, engine::Transform* from,
                             engine::Camera* fromCamera) {
    engine::Transform* entry = bar_.ResourceEntry(type);
    auto* icon = entry ? TakeIndicator<ResourceUseIndicator>("resource_use") : nullptr;
    if (!icon) {
        // Only the decoration is missing: the batch is still the player's.
        GrantResource(type, charge);
        return;
    }
    LiftAbovePanels(icon);
    isChargingResource_ = true;
    engine::Ref<engine::Component> self(&host_);
    icon->SetData(type, charge, from, entry, fromCamera, PopupCamera(), [self, this, type, charge] {
        if (!self) return;
        GrantResource(type, charge);
        isChargingResource_ = false;
    });
}

void Markers::GrantResource(Resource::Type type, int charge) {
    GameManager* gm = Game();
    if (!gm) return;
    // The factory's finished mechanic lands as an owned one.
    if (type == Resource::Type::MECHANIC) {
        gm->ChargeObstacle();
        return;
    }
    gm->ChargeResource(type, charge);
}

void Markers::ChargeCoin(engine::Transform* from) {
    auto* coin = TakeIndicator<ChargeCoinIndicator>("coin_charge");
    ++battleGetCoinAmount;
    engine::GameObject* target = coinChargeTargetTransform.get();
    if (!coin) {
        GrantCoin();
        return;
    }
    LiftAbovePanels(coin);
    engine::Ref<engine::Component> self(&host_);
    coin->SetData(from, target ? &target->transform() : nullptr, engine::Camera::main(),
                  PopupCamera(), [self, this] {
                      if (self) GrantCoin();
                  });
}

void Markers::GrantCoin() {
    if (GameManager* gm = Game()) gm->ChargeCoin(1);
    // On the shared effect source, not the display's own: that one may be looping the explore
    // warning, which a coin would cut off.
    if (SoundManager::HasInstance()) SoundManager::Instance()->PlayEffect(nullptr, "coin", 0.7f);
}

}  // namespace vosk
