// Sections: opening and refresh / the focused point / choosing the crew / the two buttons /
// registration.
#include "modes/PopupExplore.h"

#include <algorithm>

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/CharacterManager.h"
#include "game/GameManager.h"
#include "modes/ExploreCost.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/motion/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "town/ResourceListItem.h"
#include "ui/CharacterSelectList.h"
#include "ui/CrewSlots.h"
#include "ui/GameUIManager.h"
#include "ui/PopupDialogue.h"
#include "ui/PopupManager.h"
#include "ui/PopupReward.h"
#include "ui/PopupShop.h"
#include "ui/RewardItemList.h"
#include "ui/hud/Widgets.h"

namespace vosk {
namespace {

using hud::SetText;
using hud::Show;
using hud::Shown;
using RT = Resource::Type;
using Type = ExploreCheckPoint::Type;

}  // namespace

// --- Opening and refresh ---------------------------------------------------------------------

void PopupExplore::Awake() {
    if (engine::Button* b = exploreButton.get()) b->onClick.AddListener([this] { ClickExplore(); });
    if (engine::Button* b = autoExploreButton.get())
        b->onClick.AddListener([this] { ClickAutoExplore(); });
    if (engine::Button* b = closeButton.get()) b->onClick.AddListener([this] { Close(); });
}

// Starts every opening from scratch: the points are collected and the map sized, the crew emptied,
// the lists bound, and only then is the current point focused, since focusing relies on the
// pointItems map built here.
void PopupExplore::Open(engine::Vector3 position) {
    Popup::Open(position);
    GameManager* gm = GameManager::Instance();
    const int max = gm->ExploreMax();
    // Entries of an earlier opening are dropped first; children without an ExplorePointItem are
    // skipped and never enter the map.
    pointItems.clear();
    float x = 0;
    if (engine::GameObject* parent = exploreParent.get()) {
        for (engine::Transform* child : parent->transform().children()) {
            auto* item = child->gameObject()->GetComponent<ExplorePointItem>();
            if (!item) continue;
            pointItems[item->id] = item;
            child->gameObject()->SetActive(item->id <= max);
            // Only the last visible point sets the map's extent. At x 1200 with startPointX 200 it
            // gives 1000, and a contentDefaultWith of 800 then makes the content 1800 wide. If no
            // child has the id `max`, x stays 0 and the default widths apply.
            if (item->id == max) x = child->localPosition().x - startPointX;
        }
    }
    // The map is as wide as the points it shows.
    if (engine::RectTransform* content = contentTransform.get())
        content->SetSizeDelta({x + contentDefaultWith, content->sizeDelta().y});
    if (engine::GameObject* parent = exploreParent.get())
        if (auto* rect = parent->GetComponent<engine::RectTransform>())
            rect->SetSizeDelta({x + exploreParentDefaultWith, rect->sizeDelta().y});
    for (size_t i = 0; i < lineObjects.size(); ++i)
        Show(lineObjects[i], static_cast<int>(i) < max - 1);

    characterDatas = CharacterManager::Instance()->GetBuildAvailableCharacters();
    // The crew starts as four default entries; a slot counts as taken only when its id is above 0.
    selectedCharacterDatas.assign(SelectCharacterMaxNum, Character::Data{});
    // The lists hold on to these handlers, so they capture a Ref and test it before use rather
    // than a bare this.
    engine::Ref<PopupExplore> self(this);
    if (CharacterSelectList* list = characterSelectList.get())
        list->SetEvent([self](const Character::Data& d) {
            if (self) self->SelectCharacter(d);
        });
    if (CharacterSelectList* list = characterSelectedList.get())
        list->SetEvent([self](const Character::Data& d) {
            if (self) self->UnSelectCharacter(d);
        });
    Rebind();

    auto current = pointItems.find(gm->GetcurrentExplore());
    if (current != pointItems.end() && current->second) {
        // The item is updated before GoPoint because GoPoint copies the item's data.
        current->second->UpdateData();
        GoPoint(*current->second);
    }
    UpdatePopup();
}

// Refreshes the points, costs and star total but leaves the crew, the focused point and its loot
// list alone, so it can run after a purchase or an automatic explore without losing the player's
// choice.
void PopupExplore::UpdatePopup() {
    Popup::UpdatePopup();
    for (auto& [id, item] : pointItems)
        if (item) item->UpdateData();
    CheckExploreResource();
    SetText(getStarText, "X" + std::to_string(GameManager::Instance()->GetTotalExploreStar()));
}

// --- The focused point -----------------------------------------------------------------------

void PopupExplore::GoPoint(ExplorePointItem& item) {
    // This is a copy, so later changes inside the item reach the cost and loot only when the point
    // is focused again. An item without data leaves the former copy in place.
    if (const ExplorePointItem::ExplorePointData* d = item.GetData()) currentData = *d;
    engine::RectTransform* frame = pointItemParent.get();
    engine::Scrollbar* bar = scrollbar.get();
    // The width test keeps the division below from dividing by zero; without a usable frame only
    // the scrolling is left out, and cost and loot are still drawn.
    if (bar && frame && frame->rect().width > 0) {
        // The scrollbar runs from 0 to 1: a point at x 600 in a frame 2400 wide scrolls to 0.25,
        // and one at x 3000 is clamped to 1.
        float to = std::clamp(item.transform().localPosition().x / frame->rect().width, 0.f, 1.f);
        // A scroll still running is stopped first, otherwise two tweens would write to the same
        // scrollbar.
        tweener.Kill();
        // The map image takes no touches while the tween moves it; the completion handler turns
        // them on again.
        if (engine::Image* image = contentImage.get()) image->SetRaycastTarget(false);
        engine::Ref<engine::Scrollbar> barRef(bar);
        // The tween outlives this call, so its handlers test both Refs in case the popup or
        // scrollbar is gone by then.
        engine::Ref<PopupExplore> self(this);
        tweener = engine::Tweens::To([barRef] { return barRef ? barRef->value() : 0.f; },
                                     [barRef](float v) {
                                         if (barRef) barRef->SetValue(v);
                                     },
                                     to, 1)
                      .OnComplete([self] {
                          if (!self) return;
                          self->tweener = {};
                          if (engine::Image* image = self->contentImage.get())
                              image->SetRaycastTarget(true);
                      });
        tweener.SetTarget(this);
    }
    if (ResourceListItem* food = resourceItem.get()) food->SetData(RT::FOOD, currentNeedFood());
    UpdateRewardItems();
    CheckExploreResource();
}

// Worked out anew from currentData on each call, so the amount shown, checked and handed over for
// payment follows the same rule.
int PopupExplore::currentNeedFood() const {
    return ExploreCost::NeedFood(currentData);
}

// The cheat waives both the crew and the food. Otherwise one survivor is enough, and food equal to
// the cost passes: at a cost of 30, 30 will do and 29 will not.
bool PopupExplore::isExploreAvailable() const {
    GameManager* gm = GameManager::Instance();
    if (gm->IsCheat(Cheat::Type::EXPLORE)) return true;
    return Chosen() > 0 && gm->GetResource(RT::FOOD) >= currentNeedFood();
}

void PopupExplore::CheckExploreResource() {
    GameManager* gm = GameManager::Instance();
    if (ResourceListItem* food = resourceItem.get()) food->SetData(RT::FOOD, currentNeedFood());
    const int tickets = gm->GetResource(RT::AUTO_TICKET);
    SetText(autoTicketAmountText, " : " + std::to_string(tickets));
    // Automatic explore is greyed out below three stars or without a ticket. Missing food does not
    // grey it out; ClickAutoExplore reports that when pressed.
    Show(autoDisableObj, gm->GetExploreStar(currentData.exploreId) < 3 || tickets < 1);
    // This overlay is more than decoration: ClickExplore reads it back, so it has to be redrawn
    // whenever the crew or the food changes.
    Show(exploreDisable, !isExploreAvailable());
}

void PopupExplore::UpdateRewardItems() {
    std::vector<RewardItem::Data> list =
        currentData.GetRewardAvailableItems({Type::CHARACTER_ITEM});
    GameManager* gm = GameManager::Instance();
    // The point's survivor is listed only while the player does not have them; a characterId of 0
    // means the point offers none.
    if (currentData.characterId > 0 && !gm->HasCharacter(currentData.characterId)) {
        RewardItem::Data survivor;
        survivor.type = RewardItem::Type::CHARACTER;
        survivor.id = currentData.characterId;
        survivor.level = 0;
        survivor.amount = 1;
        list.push_back(survivor);
    }
    if (RewardItemList* rows = rewardItemList.get()) rows->UpdateList(list);
    if (engine::RectTransform* frame = rewardFrameTransform.get();
        frame && !rewardFrameWidths.empty()) {
        // The number of rewards picks the width, and the last entry serves all larger counts: with
        // four widths, 2 rewards take entry 2 and 6 rewards take entry 3. The check for an empty
        // list above keeps size() - 1 from wrapping around.
        size_t at = std::min(list.size(), rewardFrameWidths.size() - 1);
        frame->SetSizeDelta({rewardFrameWidths[at], frame->sizeDelta().y});
    }
}

// --- Choosing the crew -----------------------------------------------------------------------

int PopupExplore::Chosen() const {
    return static_cast<int>(std::count_if(selectedCharacterDatas.begin(),
                                          selectedCharacterDatas.end(),
                                          [](const Character::Data& d) { return d.id > 0; }));
}

// A survivor moves between the two vectors, so both lists are always redrawn together.
void PopupExplore::Rebind() {
    if (CharacterSelectList* list = characterSelectList.get()) list->UpdateList(characterDatas);
    if (CharacterSelectList* list = characterSelectedList.get())
        list->UpdateList(selectedCharacterDatas);
}

void PopupExplore::SelectCharacter(const Character::Data& row) {
    // Rows without a survivor are ignored, and so is any choice made before Open has created the
    // slots.
    if (row.id <= 0 || selectedCharacterDatas.empty()) return;
    CrewSlots::Place(selectedCharacterDatas, characterDatas, row);
    Rebind();
    Show(exploreDisable, !isExploreAvailable());
}

void PopupExplore::UnSelectCharacter(const Character::Data& row) {
    // When nothing was taken out, both vectors are treated as unchanged and no redraw is needed.
    if (!CrewSlots::Take(selectedCharacterDatas, characterDatas, row)) return;
    Rebind();
    Show(exploreDisable, !isExploreAvailable());
}

// --- The two buttons -------------------------------------------------------------------------

void PopupExplore::ClickExplore() {
    GameManager* gm = GameManager::Instance();
    PopupManager* popups = PopupManager::Instance();
    // The overlay tells what was last drawn, the second test what holds now; a run starts only
    // when both agree.
    if (!Shown(exploreDisable) && isExploreAvailable()) {
        // Empty slots are left out but the slot order is kept, so the leader stays first. With the
        // cheat on, this list may be empty.
        std::vector<int> ids;
        for (const Character::Data& d : selectedCharacterDatas)
            if (d.id > 0) ids.push_back(d.id);
        // A refused start returns before Close, so the popup stays open with the crew still
        // chosen.
        if (!gm->GoExplore(currentData, currentNeedFood(), ids)) return;
        Close();
        if (GameUIManager* hud = gm->gameUIManager.get()) hud->GoExplore();
        return;
    }
    // The crew is checked before the food, so a player lacking both is told only about the crew.
    if (Chosen() == 0) {
        popups->MessageDialogue(TextManager::Get("select_character"));
        return;
    }
    if (gm->GetResource(RT::FOOD) < currentNeedFood()) {
        auto* notice = dynamic_cast<PopupDialogue*>(popups->Open("dialogue_bottom"));
        // The cast yields null both when no popup opened and when it is of another kind.
        if (!notice) return;
        notice->SetData(
            TextFormat::Format(TextManager::Get("not_enough_resource"), TextManager::Get("food")),
            [] { PopupShop::OpenAt("shop", PopupShop::Category::RESOURCE); });
    }
}

// Needs no crew: stars, ticket and food decide. Each refusal shows its own message and returns
// with nothing spent.
void PopupExplore::ClickAutoExplore() {
    GameManager* gm = GameManager::Instance();
    PopupManager* popups = PopupManager::Instance();
    // Food and ticket are both checked before either is spent.
    switch (ExploreCost::CheckAutoExplore(currentData, currentNeedFood())) {
        case ExploreCost::AutoRefusal::STARS:
            popups->MessageDialogue(TextManager::Get("not_enough_explore_star"));
            return;
        case ExploreCost::AutoRefusal::TICKET:
            popups->MessageDialogue(TextManager::Get("not_enough_auto_ticket"));
            return;
        case ExploreCost::AutoRefusal::FOOD: {
            auto* notice = dynamic_cast<PopupDialogue*>(popups->Open("dialogue_bottom"));
            if (notice)
                notice->SetData(TextFormat::Format(TextManager::Get("not_enough_resource"),
                                                   TextManager::Get("food")),
                                [] { PopupShop::OpenAt("shop", PopupShop::Category::RESOURCE); });
            return;
        }
        case ExploreCost::AutoRefusal::NONE:
            break;
    }
    auto loot = ExploreCost::AutoExplore(currentData, currentNeedFood());
    // An empty result ends here, before anything is saved or shown.
    if (!loot) return;
    // Saved before the reward popup opens, so the result is already stored if the game is closed
    // while the loot is on screen.
    gm->SaveGame();
    if (auto* shown = dynamic_cast<PopupReward*>(popups->Open("reward")))
        shown->SetData({TextManager::Get("reward_message"), *loot});
    // Redraws the points, the food, the ticket count and the overlays, which the explore just made
    // may have changed.
    UpdatePopup();
}

// --- Registration ----------------------------------------------------------------------------

ENGINE_COMPONENT_BASE(
    PopupExplore, "PopupExplore", "Popup", ENGINE_FIELD(PopupExplore, exploreParent),
    ENGINE_FIELD(PopupExplore, contentTransform), ENGINE_FIELD(PopupExplore, contentImage),
    ENGINE_FIELD(PopupExplore, contentDefaultWith),
    ENGINE_FIELD(PopupExplore, exploreParentDefaultWith), ENGINE_FIELD(PopupExplore, startPointX),
    ENGINE_FIELD(PopupExplore, scrollbar), ENGINE_FIELD(PopupExplore, pointItemParent),
    ENGINE_FIELD(PopupExplore, lineObjects), ENGINE_FIELD(PopupExplore, characterSelectList),
    ENGINE_FIELD(PopupExplore, characterSelectedList), ENGINE_FIELD(PopupExplore, resourceItem),
    ENGINE_FIELD(PopupExplore, exploreDisable), ENGINE_FIELD(PopupExplore, autoDisableObj),
    ENGINE_FIELD(PopupExplore, autoTicketAmountText), ENGINE_FIELD(PopupExplore, getStarText),
    ENGINE_FIELD(PopupExplore, rewardItemList), ENGINE_FIELD(PopupExplore, rewardFrameTransform),
    ENGINE_FIELD(PopupExplore, rewardFrameWidths), ENGINE_FIELD(PopupExplore, exploreButton),
    ENGINE_FIELD(PopupExplore, autoExploreButton), ENGINE_FIELD(PopupExplore, closeButton));

}  // namespace vosk
