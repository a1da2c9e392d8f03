/// The display's part for the player's state: the stage texts, the coin counter, the resource
/// bar (owned/cap per kind), the worker entries, the skill and kit counts, the boosting badge and
/// the "new" marks. It never reads the model on its own: whoever changes the record calls the
/// matching update. Main thread only.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "town/Resource.h"

namespace engine {
class Component;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace vosk {

struct PlayerData;
class ResourceListItem;
class SkillButton;

class PlayerBar {
public:
    /// `host` runs the boosting countdown.
    explicit PlayerBar(engine::Component& host) : host_(host) {}
    PlayerBar(const PlayerBar&) = delete;

    /// Quest button, stage texts, resource bar, skill counts and coins; in the town view also
    /// the boosting badge.
    void UpdateState(PlayerData* playerData, bool townView);
    void UpdateStage(PlayerData* playerData);
    void UpdateCoin(int coin);
    /// Every bar entry (owned/cap) and the repair ticket text. The bar's entries are taken
    /// once, on the first call, from the children of `resourceParent`.
    void UpdateResourceUI(PlayerData* playerData);
    /// "(owned/cap)" of the repair kits.
    void UpdateRepairTicket(const PlayerData& playerData);
    /// The idle default and extended worker entries.
    void UpdateWorkers();
    void UpdateSkillButton(PlayerData* playerData);
    /// The boosting badge and its countdown (at most one runs).
    void CheckResourceBoosting();
    /// The blinking copy of the bar entry of `type`; a kind not on the bar is ignored.
    void ResourceActiveBling(Resource::Type type, bool on);
    /// With true the mark is switched off and on again, so its animation starts over.
    void QuestNew(bool isNew);
    void DailyCheckNew(bool isNew);
    /// The quest button shows outside the tutorial.
    void ShowQuestButton();
    /// The explore skill is hidden while its feature is off.
    void ApplyFeatureFlags();
    /// Shows or hides the resource bar; while it is hidden the rows under it in the top panel
    /// move up into its place and the panel shortens, so no empty strip is left.
    void ShowResourceFrame(bool show);
    /// The bar entry of `type`, when the bar has one that still exists.
    engine::Transform* ResourceEntry(Resource::Type type) const;
    /// An amount in at most three significant digits and a unit, always rounded down so it
    /// never shows more than there is: 1,130 -> "1.13K", 12,345,678 -> "12.3M"; below 1,000
    /// (negative too) the plain number.
    static std::string GetResourceNum(int64_t num);

    // --- Settings -----------------------------------------------------------------------------
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::GameObject> resourceFrameObj;
    /// Its children are the bar's entries, of the kinds in `topResources` in child order.
    engine::Ref<engine::GameObject> resourceParent;
    std::vector<Resource::Type> topResources;
    engine::Ref<ResourceListItem> workerResourceItem;
    engine::Ref<ResourceListItem> extendWorkerResourceItem;
    engine::Ref<engine::Text> battleText;
    engine::Ref<engine::Text> exploreText;
    engine::Ref<engine::Text> repairTicketText;
    engine::Ref<SkillButton> skillButtonAirDrop, skillButtonPig, skillButtonGround, skillButtonHP,
        skillButtonMechanic, skillButtonExploreHP;
    engine::Ref<engine::GameObject> questButtonObj, questNewObj, dailyCheckNewObj;
    engine::Ref<engine::GameObject> resourceBoostingObj;
    engine::Ref<engine::Image> resourceBoostingImage;
    engine::Ref<engine::Text> resourceBoostingRemain;
    engine::Ref<engine::GameObject> exploreSkillObj, exploreSkillButton;

    // --- State --------------------------------------------------------------------------------
    /// The bar's entries by kind, taken on the first UpdateResourceUI.
    std::map<Resource::Type, engine::Ref<ResourceListItem>> resources;

private:
    engine::Routine BoostingCountdown();

    engine::Component& host_;
    engine::Coroutine checkBoostCoroutine_;
    /// How far the rows under the hidden resource bar moved up; 0 while it shows.
    float resourceRowsRaised_ = 0;
};

}  // namespace vosk
