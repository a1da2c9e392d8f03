/*
 * Fills the quest popup from QuestManager and reacts to its tabs and rows. Opening, switching tabs
 * and clicking a row all end in UpdatePopup, which fetches the active tab's quests, sorts them,
 * hands them to the list and then marks the claimable ones as seen. What a row shows follows from
 * three saved flags: complete, rewarded and check.
 */
#include "game/PopupQuest.h"

#include <algorithm>
#include <string>

#include "game/QuestManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "ui/RewardItemList.h"

namespace vosk {

namespace {
// An unset reference is skipped, so a layout may leave out any of these objects.
void Show(const engine::Ref<engine::GameObject>& obj, bool on) {
    if (engine::GameObject* o = obj.get()) o->SetActive(on);
}
}  // namespace

// --- Rows ---------------------------------------------------------------------------------------

void QuestListItem::Awake() {
    // Both buttons lead to the same click, as the quest's own state decides what the click does.
    // The listeners capture this row, so the buttons must not be clicked after it is gone.
    for (const auto* obj : {&doQuestButtonObj, &doRewardButtonObj})
        if (engine::GameObject* o = obj->get())
            if (auto* b = o->GetComponent<engine::Button>())
                b->onClick.AddListener([this] { ClickItem(); });
}

// The base takes the quest first, even a null one. Without a quest or its saved progress the views
// keep their earlier contents.
void QuestListItem::SetData(Quest::Data* const& quest) {
    ListItem::SetData(quest);
    if (!quest || !quest->currentData) return;
    const Quest::CurrentData& c = *quest->currentData;
    QuestManager* quests = QuestManager::Instance();
    if (engine::Text* t = titleText.get()) t->SetText(quests->GetQuestTitle(*quest));
    if (engine::Image* i = iconImage.get()) {
        engine::SpritePtr icon = quests->GetIconSprite(quest->modelData.type);
        i->SetSprite(icon);
        // A quest type without an icon hides the whole image object, and a later quest that has
        // one shows it again.
        i->gameObject()->SetActive(icon != nullptr);
    }
    int total = quest->modelData.totalStep;
    // A total of 0 would divide by zero, so such a quest gets a full bar. Step 3 of 5 fills 0.6
    // and reads "3/5".
    if (engine::Image* bar = progressImage.get())
        bar->SetFillAmount(total > 0 ? static_cast<float>(c.step) / static_cast<float>(total)
                                     : 1.f);
    if (engine::Text* t = progressText.get())
        t->SetText(std::to_string(c.step) + "/" + std::to_string(total));

    // Unfinished quests show the "do" button, finished unclaimed ones the reward button, and
    // claimed ones just the rewarded mark. The new mark needs a claimable quest whose check flag
    // is still unset, so it disappears at the refill after the one that first showed it.
    bool claimable = c.complete && !c.rewarded;
    Show(newObj, claimable && !c.check);
    Show(doQuestButtonObj, !c.complete && !c.rewarded);
    Show(doRewardButtonObj, claimable);
    Show(rewardedObj, c.rewarded);
    if (RewardItemList* rewards = rewardList.get()) rewards->UpdateList(quest->rewardData);
}

// --- The popup ----------------------------------------------------------------------------------

void PopupQuest::Awake() {
    if (engine::Button* b = dailyTabButton.get())
        b->onClick.AddListener([this] { ClickDailyTab(); });
    if (engine::Button* b = questTabButton.get())
        b->onClick.AddListener([this] { ClickQuestTab(); });
    if (engine::Button* b = closeButton.get()) b->onClick.AddListener([this] { Close(); });
}

// Refills at each opening, since progress can change while the popup is closed.
void PopupQuest::Open(engine::Vector3 position) {
    Popup::Open(position);
    UpdatePopup();
}

// Every quest must have currentData, which is read here without a test. The sort is stable, so
// ties keep the order QuestManager gave. Example: a claimed quest, one at 1/5, one at 4/5 and a
// claimable one come out as claimable, 4/5, 1/5, claimed.
void PopupQuest::Sort(std::vector<Quest::Data*>& quests) {
    std::stable_sort(quests.begin(), quests.end(), [](const Quest::Data* a, const Quest::Data* b) {
        const Quest::CurrentData& ca = *a->currentData;
        const Quest::CurrentData& cb = *b->currentData;
        if (ca.rewarded != cb.rewarded) return !ca.rewarded;
        bool claimA = ca.complete && !ca.rewarded, claimB = cb.complete && !cb.rewarded;
        if (claimA != claimB) return claimA;
        return a->Ratio() > b->Ratio();
    });
}

void PopupQuest::UpdatePopup() {
    QuestManager* quests = QuestManager::Instance();
    shown_ = isDailyTab ? quests->GetDailyQuestList() : quests->GetQuestList();
    Sort(shown_);
    // The "disable" object belongs to the tab that is not active, so exactly one of the two is on.
    Show(dailyDisable, !isDailyTab);
    Show(questDisable, isDailyTab);
    Show(dailyNew, quests->isDailyNew());
    Show(questNew, quests->isQuestNew());
    if (QuestList* l = list.get()) {
        l->UpdateList(shown_);
        l->SetEvent([this](Quest::Data* const& q) { ClickItem(q); });
    }
    // Seen now: the badges of this refill still show them, the next ones no longer do.
    for (Quest::Data* q : shown_)
        if (q->currentData->complete && !q->currentData->rewarded) q->currentData->check = true;
    // Each refill, also the one after a row click, puts the scrollbar back to 1.
    if (engine::Scrollbar* s = scrollBar.get()) s->SetValue(1);
}

// A click on the tab already open returns early, so it neither refills the list nor moves the
// scrollbar.
void PopupQuest::ClickDailyTab() {
    if (isDailyTab) return;
    isDailyTab = true;
    UpdatePopup();
}

void PopupQuest::ClickQuestTab() {
    if (!isDailyTab) return;
    isDailyTab = false;
    UpdatePopup();
}

// DoQuest runs first, so the refill sorts and draws the quest in its new state.
void PopupQuest::ClickItem(Quest::Data* quest) {
    QuestManager::Instance()->DoQuest(quest);
    UpdatePopup();
}

// The popup must still exist when the routine resumes, because it then calls UpdatePopup on it.
engine::Routine PopupQuest::DelayUpdate() {
    co_await engine::WaitForEndOfFrame();
    UpdatePopup();
}

// These constants exist for the side effect of their initialisers, which register the components
// during static initialisation. QuestList adds no fields to those of its base.
[[maybe_unused]] static const bool kQuestListRegistered =
    engine::RegisterComponent<QuestList>("QuestList", CustomList<Quest::Data*>::Fields());
[[maybe_unused]] static const bool kQuestListItemRegistered =
    engine::RegisterComponent<QuestListItem>(
        "QuestListItem",
        ListItem<Quest::Data*>::Fields(
            {engine::MakeField("iconImage", &QuestListItem::iconImage),
             engine::MakeField("titleText", &QuestListItem::titleText),
             engine::MakeField("progressImage", &QuestListItem::progressImage),
             engine::MakeField("progressText", &QuestListItem::progressText),
             engine::MakeField("descText", &QuestListItem::descText),
             engine::MakeField("doQuestButtonObj", &QuestListItem::doQuestButtonObj),
             engine::MakeField("doRewardButtonObj", &QuestListItem::doRewardButtonObj),
             engine::MakeField("rewardedObj", &QuestListItem::rewardedObj),
             engine::MakeField("newObj", &QuestListItem::newObj),
             engine::MakeField("rewardList", &QuestListItem::rewardList)}));

// isDailyTab is not among the registered fields, so the opening tab comes from its initialiser in
// the class.
ENGINE_COMPONENT_BASE(PopupQuest, "PopupQuest", "Popup", ENGINE_FIELD(PopupQuest, list),
                      ENGINE_FIELD(PopupQuest, dailyDisable),
                      ENGINE_FIELD(PopupQuest, questDisable), ENGINE_FIELD(PopupQuest, dailyNew),
                      ENGINE_FIELD(PopupQuest, questNew), ENGINE_FIELD(PopupQuest, scrollBar),
                      ENGINE_FIELD(PopupQuest, dailyTabButton),
                      ENGINE_FIELD(PopupQuest, questTabButton),
                      ENGINE_FIELD(PopupQuest, closeButton));

}  // namespace vosk
