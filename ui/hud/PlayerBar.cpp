/*
 * Turns the player's record and the managers' counts into the bar's texts, entries and badges.
 * UpdateState is the full refresh and calls the narrower updates, which can also be called alone.
 * UpdateResourceUI fills `resources`, and until it has, ResourceActiveBling and ResourceEntry find
 * nothing. The boosting countdown is a coroutine on the host, restarted by CheckResourceBoosting.
 * ShowResourceFrame remembers in `resourceRowsRaised_` how far it moved the rows, so that the next
 * call can undo it.
 */
#include "ui/hud/PlayerBar.h"

#include <algorithm>
#include <optional>

#include "battle/SkillButton.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "town/BuildingManager.h"
#include "town/ResourceListItem.h"
#include "town/TownManager.h"
#include "ui/hud/Widgets.h"

namespace vosk {

using namespace hud;
using RT = Resource::Type;

namespace {

/// `scaled` counts units of 10^-decimals; shown with that many digits after the point at most
/// and no trailing zeros: 113 hundredths -> "1.13", 150 hundredths -> "1.5", 100 -> "1".
std::string Decimal(int64_t scaled, int decimals) {
    int64_t unit = decimals == 2 ? 100 : decimals == 1 ? 10 : 1;
    std::string text = std::to_string(scaled / unit);
    int64_t frac = scaled % unit;
    if (frac == 0) return text;
    std::string digits = std::to_string(frac);
    // Restores the zeros that to_string drops: 105 hundredths leave 5, padded to "05", giving
    // "1.05" and not "1.5". `scaled` must not be negative, which GetResourceNum ensures by
    // printing amounts below 1,000 itself.
    digits.insert(0, static_cast<size_t>(decimals) - digits.size(), '0');
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return text + "." + digits;
}

}  // namespace

void PlayerBar::UpdateState(PlayerData* playerData, bool townView) {
    if (!playerData) return;
    ShowQuestButton();
    UpdateStage(playerData);
    UpdateResourceUI(playerData);
    UpdateSkillButton(playerData);
    UpdateCoin(playerData->coin);
    GameManager* gm = Game();
    // Outside the town view the badge and a running countdown stay as they are.
    if (gm && gm->CurrentScene() == SceneFlow::Scene::TOWN && townView) CheckResourceBoosting();
}

void PlayerBar::UpdateStage(PlayerData* playerData) {
    if (!playerData) return;
    SetText(battleText,
            TextFormat::Format(TextManager::Get("current_battle_state"), playerData->currentWaves));
    GameManager* gm = Game();
    SetText(exploreText, TextFormat::Format(TextManager::Get("current_explore_state"),
                                            gm ? gm->GetCurrentExploreName() : std::string()));
}

void PlayerBar::UpdateCoin(int coin) {
    SetText(coinText, TextFormat::Thousands(coin));
}

void PlayerBar::UpdateResourceUI(PlayerData* playerData) {
    if (!playerData) return;
    // An empty map means not filled yet, so after a call that found no entries the next one tries
    // again.
    if (resources.empty() && resourceParent) {
        engine::Transform& parent = resourceParent->transform();
        int children = parent.childCount();
        if (children != static_cast<int>(topResources.size()))
            engine::Debug::LogError("GameUIManager: the resource bar has " +
                                    std::to_string(children) + " entries for " +
                                    std::to_string(topResources.size()) + " kinds");
        // Pairs by position up to the shorter of the two lists. A child without a ResourceListItem
        // is left out but still uses up its kind, so later children keep theirs.
        for (int i = 0; i < children && i < static_cast<int>(topResources.size()); ++i)
            if (auto* item = parent.GetChild(i)->gameObject()->GetComponent<ResourceListItem>())
                resources[topResources[static_cast<size_t>(i)]] = item;
    }
    GameManager* gm = Game();
    BuildingManager* buildings = BuildingManager::Instance();
    for (auto& [kind, entry] : resources) {
        ResourceListItem* item = entry.get();
        if (!item) continue;
        std::string text;
        // Mechanics and workers are counted by the game manager, not read from the record, and
        // shown in full. The other kinds are shortened: 1,500 of 20,000 reads "1.5K/20K".
        if (kind == RT::MECHANIC) {
            text = std::to_string(gm ? gm->GetMechanicStorageCount() : 0) + "/" +
                   std::to_string(buildings->MaxMechanic());
        } else if (kind == RT::WORKER) {
            text = std::to_string(gm ? gm->GetRestWorkerCount() : 0) + "/" +
                   std::to_string(gm ? gm->GetTotalWorkerCount() : 0);
        } else {
            text = GetResourceNum(Owned(*playerData, kind)) + "/" +
                   GetResourceNum(buildings->MaxResource(kind));
        }
        item->SetData(kind, text);
    }
    UpdateRepairTicket(*playerData);
}

void PlayerBar::UpdateRepairTicket(const PlayerData& playerData) {
    SetText(repairTicketText,
            "(" + std::to_string(Owned(playerData, RT::REPAIR_KIT)) + "/" +
                std::to_string(BuildingManager::Instance()->MaxResource(RT::REPAIR_KIT)) + ")");
}

void PlayerBar::UpdateWorkers() {
    GameManager* gm = Game();
    if (!gm) return;
    // The idle counts come from the town manager; without one the texts keep their last value,
    // while the extended entry is still shown or hidden.
    TownManager* town = TownManager::HasInstance() ? TownManager::Instance() : nullptr;
    if (ResourceListItem* item = workerResourceItem.get(); item && town)
        item->SetData(RT::WORKER, std::to_string(town->GetDefaultWorkerRestCount()) + "/" +
                                      std::to_string(gm->GetDefaultWorkerCount()));
    ResourceListItem* extend = extendWorkerResourceItem.get();
    if (!extend) return;
    int extended = gm->GetExtendWorkerCount();
    extend->gameObject()->SetActive(extended > 0);
    if (extended > 0 && town)
        extend->SetData(RT::WORKER_EXTEND, std::to_string(town->GetExtendWorkerRestCount()) + "/" +
                                               std::to_string(extended));
}

void PlayerBar::UpdateSkillButton(PlayerData* playerData) {
    if (!playerData) return;
    auto skill = [&](SkillType type) {
        // Looked up with find, since operator[] would add a missing skill to the player's record.
        auto it = playerData->hasSkill.find(type);
        return it == playerData->hasSkill.end() ? 0 : it->second;
    };
    if (SkillButton* b = skillButtonAirDrop.get()) b->SetData(skill(SkillType::AIR_DROP));
    if (SkillButton* b = skillButtonPig.get()) b->SetData(skill(SkillType::PIG));
    if (SkillButton* b = skillButtonGround.get()) b->SetData(skill(SkillType::GROUND_FLAME));
    BuildingManager* buildings = BuildingManager::Instance();
    int hpKits = Owned(*playerData, RT::HP_KIT);
    int hpMax = buildings->MaxResource(RT::HP_KIT);
    if (SkillButton* b = skillButtonHP.get()) b->SetData(hpKits, hpMax);
    if (SkillButton* b = skillButtonExploreHP.get()) b->SetData(hpKits, hpMax);
    if (SkillButton* b = skillButtonMechanic.get())
        b->SetData(Owned(*playerData, RT::MECHANIC_KIT), buildings->MaxResource(RT::MECHANIC_KIT));
}

void PlayerBar::CheckResourceBoosting() {
    // The old countdown is stopped first, or two of them would write the same text after a second
    // call.
    host_.StopCoroutine(checkBoostCoroutine_);
    checkBoostCoroutine_ = {};
    GameManager* gm = Game();
    if (!gm || !gm->IsBoostingResource()) {
        Show(resourceBoostingObj, false);
        return;
    }
    Show(resourceBoostingObj, true);
    if (engine::Image* badge = resourceBoostingImage.get()) {
        badge->SetSprite(gm->GetResourceSprite(RT::BOOSTER, gm->GetBoostingResourceRate()));
        if (badge->sprite()) badge->SetNativeSize();
    }
    checkBoostCoroutine_ = host_.StartCoroutine(BoostingCountdown());
}

engine::Routine PlayerBar::BoostingCountdown() {
    for (;;) {
        // The time left is read again on each pass, not counted down here, so a boost that is
        // extended or cut short shows at the next pass. A missing manager counts as ended.
        GameManager* gm = Game();
        // The wallet reports an ended boost as 0 seconds left, never below.
        int remain = gm ? gm->GetBoostingRemain() : 0;
        if (remain <= 0) {
            Show(resourceBoostingObj, false);
            co_return;
        }
        SetText(resourceBoostingRemain, TimeText::GetTimeString(remain));
        co_await engine::WaitForSeconds(1);
    }
}

void PlayerBar::ResourceActiveBling(Resource::Type type, bool on) {
    auto it = resources.find(type);
    if (it == resources.end()) return;
    if (ResourceListItem* item = it->second.get()) item->Bling(on);
}

void PlayerBar::QuestNew(bool isNew) {
    Show(questNewObj, false);
    if (isNew) Show(questNewObj, true);
}

void PlayerBar::DailyCheckNew(bool isNew) {
    Show(dailyCheckNewObj, false);
    if (isNew) Show(dailyCheckNewObj, true);
}

void PlayerBar::ShowQuestButton() {
    Show(questButtonObj, !IsTutorial());
}

void PlayerBar::ApplyFeatureFlags() {
    GameManager* gm = Game();
    // This only switches the objects off; a flag turned on later does not bring them back here.
    if (!gm || gm->EXPLORE_SKILL) return;
    Show(exploreSkillObj, false);
    Show(exploreSkillButton, false);
}

namespace {

/// The top edge of a child pinned to its parent's top, measured from that top (0 at the top,
/// negative below); nothing for a child stretched over the parent's height or pinned elsewhere.
std::optional<float> TopEdge(const engine::RectTransform& rt) {
    if (rt.anchorMin().y != 1 || rt.anchorMax().y != 1) return std::nullopt;
    // The anchored position is that of the pivot, so the part of the height above the pivot is
    // added: y -40, pivot 0.5 and height 80 give -40 + 40 = 0.
    return rt.anchoredPosition().y + (1 - rt.pivot().y) * rt.rect().height;
}

}  // namespace

void PlayerBar::ShowResourceFrame(bool show) {
    engine::GameObject* frame = resourceFrameObj.get();
    if (!frame) return;
    // Done before the layout checks, so the bar is switched even when no rows can be moved.
    frame->SetActive(show);
    auto* frameRt = frame->GetComponent<engine::RectTransform>();
    engine::RectTransform* panel = frameRt ? frameRt->parentRectTransform() : nullptr;
    std::optional<float> frameTop = frameRt ? TopEdge(*frameRt) : std::nullopt;
    if (!panel || !frameTop) return;
    if (show == (resourceRowsRaised_ == 0)) return;  // already laid out this way
    const float frameBottom = *frameTop - frameRt->rect().height;
    constexpr float kEps = 0.5f;
    // The rows under the bar: pinned to the panel's top, starting below the bar's bottom (or,
    // raised, at its top).
    std::vector<engine::RectTransform*> rows;
    float highest = -1e9f;
    for (engine::Transform* t : panel->transform().children()) {
        auto* rt = t->gameObject()->GetComponent<engine::RectTransform>();
        if (!rt || rt == frameRt) continue;
        std::optional<float> top = TopEdge(*rt);
        // Hiding takes the rows that start at or below the bar's bottom; for showing, the raised
        // rows start higher, so the limit is the bar's top. The half unit of slack keeps rounding
        // from dropping a row that touches the limit.
        if (!top || *top > (show ? *frameTop : frameBottom) + kEps) continue;
        rows.push_back(rt);
        highest = std::max(highest, *top);
    }
    if (rows.empty()) return;
    // Hiding moves the highest row to the bar's top and the others by the same distance, which
    // closes the gap under the bar too. With the bar from 0 to -60 and rows at -70 and -120, the
    // shift is 70 and the rows go to 0 and -50. Showing applies -70.
    const float shift = show ? -resourceRowsRaised_ : *frameTop - highest;
    for (engine::RectTransform* rt : rows) {
        engine::Vector2 p = rt->anchoredPosition();
        rt->SetAnchoredPosition({p.x, p.y + shift});
    }
    // Axis 1 is the height. The sign of the shift serves both ways: a panel of 200 shrinks to 130,
    // then grows back by 70.
    panel->SetSizeWithCurrentAnchors(1, panel->rect().height - shift);
    resourceRowsRaised_ = show ? 0 : shift;
}

engine::Transform* PlayerBar::ResourceEntry(Resource::Type type) const {
    auto it = resources.find(type);
    if (it == resources.end()) return nullptr;
    // An entry can outlive its item, so a kind found in the map may still give null.
    ResourceListItem* item = it->second.get();
    return item ? &item->transform() : nullptr;
}

std::string PlayerBar::GetResourceNum(int64_t num) {
    // Whole-number steps: a binary fraction of 1,130 / 1,000 rounds down to 1.12.
    if (num < 1000) return std::to_string(num);
    // Integer division drops the digits that are not shown, so nothing rounds up into the next
    // unit: 999,999 gives "999K", and 12,345 becomes 123 tenths, "12.3K".
    if (num < 1000000) {
        if (num >= 100000) return std::to_string(num / 1000) + "K";
        if (num >= 10000) return Decimal(num / 100, 1) + "K";
        return Decimal(num / 10, 2) + "K";
    }
    // M is the largest unit, so beyond it only the digits grow: 1,500,000,000 gives "1500M".
    if (num >= 100000000) return std::to_string(num / 1000000) + "M";
    if (num >= 10000000) return Decimal(num / 100000, 1) + "M";
    return Decimal(num / 10000, 2) + "M";
}

}  // namespace vosk
