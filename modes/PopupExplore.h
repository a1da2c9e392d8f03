/// The explore popup (template "explore"): the map of explore points with their locks, stars
/// and the current point, the possible loot and the food cost of the focused point, the free
/// survivors and four crew slots (the first is the leader), the explore button that starts a run
/// and the automatic explore that spends a ticket on a point cleared with three stars. The
/// choices are not kept between openings. Main thread only.
#pragma once
#include <map>
#include <vector>

#include "modes/ExplorePointItem.h"
#include "platform/core/Object.h"
#include "platform/motion/Tween.h"
#include "ui/Popup.h"
#include "units/Character.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scrollbar;
class Text;
}  // namespace engine

namespace vosk {

class CharacterSelectList;
class ResourceListItem;
class RewardItemList;

class PopupExplore : public Popup {
public:
    static constexpr int SelectCharacterMaxNum = 4;
    static constexpr float farmLevelTreshold = 0.95f;

    void Awake() override;
    void Open(engine::Vector3 position) override;
    void UpdatePopup() override;

    /// Focuses a point: the map scrolls to it, its cost and loot are shown.
    void GoPoint(ExplorePointItem& item);
    /// The food the focused point costs with the player's farm.
    int currentNeedFood() const;
    bool isExploreAvailable() const;
    void CheckExploreResource();
    void UpdateRewardItems();
    /// The first empty slot takes the survivor; with all four full the last one gives way.
    void SelectCharacter(const Character::Data& data);
    /// The slots after it move up; the survivor goes back to the end of the free list.
    void UnSelectCharacter(const Character::Data& data);
    void ClickExplore();
    void ClickAutoExplore();

    // --- Settings -------------------------------------------------------------------------------
    engine::Ref<engine::GameObject> exploreParent;
    engine::Ref<engine::RectTransform> contentTransform;
    engine::Ref<engine::Image> contentImage;
    float contentDefaultWith = 0, exploreParentDefaultWith = 0, startPointX = 0;
    engine::Ref<engine::Scrollbar> scrollbar;
    engine::Ref<engine::RectTransform> pointItemParent;
    std::vector<engine::Ref<engine::GameObject>> lineObjects;
    engine::Ref<CharacterSelectList> characterSelectList, characterSelectedList;
    engine::Ref<ResourceListItem> resourceItem;
    engine::Ref<engine::GameObject> exploreDisable, autoDisableObj;
    engine::Ref<engine::Text> autoTicketAmountText, getStarText;
    engine::Ref<RewardItemList> rewardItemList;
    engine::Ref<engine::RectTransform> rewardFrameTransform;
    std::vector<float> rewardFrameWidths;
    engine::Ref<engine::Button> exploreButton, autoExploreButton, closeButton;

    // --- State ----------------------------------------------------------------------------------
    std::map<int, engine::Ref<ExplorePointItem>> pointItems;
    std::vector<Character::Data> characterDatas;
    std::vector<Character::Data> selectedCharacterDatas;
    ExplorePointItem::ExplorePointData currentData;
    engine::Tween tweener;

private:
    int Chosen() const;
    void Rebind();
};

}  // namespace vosk
