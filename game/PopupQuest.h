/// The "quest" popup: the daily and the story quests in two tabs, one row per quest with its
/// icon, title, progress and rewards, and a button that goes to the quest or claims it. Opening
/// it marks the shown completed quests as seen. Main thread only.
#pragma once
#include <vector>

#include "foundation/CustomList.h"
#include "foundation/ListItem.h"
#include "game/Quest.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "ui/Popup.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Scrollbar;
class Text;
}  // namespace engine

namespace vosk {

class RewardItemList;

/// The rows of the quest popup.
class QuestList : public CustomList<Quest::Data*> {};

/// One quest row.
class QuestListItem : public ListItem<Quest::Data*> {
public:
    /// Binds both row buttons to the row's click.
    void Awake() override;
    void SetData(Quest::Data* const& quest) override;

    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Image> progressImage;
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Text> descText;
    engine::Ref<engine::GameObject> doQuestButtonObj, doRewardButtonObj, rewardedObj, newObj;
    engine::Ref<RewardItemList> rewardList;
};

class PopupQuest : public Popup {
public:
    /// Binds the tab buttons.
    void Awake() override;
    void Open(engine::Vector3 position) override;
    void UpdatePopup() override;
    void ClickDailyTab();
    void ClickQuestTab();
    void ClickItem(Quest::Data* quest);
    /// Refills at the end of the frame.
    engine::Routine DelayUpdate();

    /// Claimable first, then by progress, claimed last.
    static void Sort(std::vector<Quest::Data*>& quests);

    engine::Ref<QuestList> list;
    engine::Ref<engine::GameObject> dailyDisable, questDisable, dailyNew, questNew;
    engine::Ref<engine::Scrollbar> scrollBar;
    engine::Ref<engine::Button> dailyTabButton, questTabButton, closeButton;
    /// The first opening shows the daily quests; the choice is kept between openings.
    bool isDailyTab = true;

private:
    /// The quests now shown (the rows hold pointers into the quest books).
    std::vector<Quest::Data*> shown_;
};

}  // namespace vosk
