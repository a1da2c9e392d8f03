/*
 * Turns a point's drop rows into check-point contents or rewards by running sums over their rates,
 * and drives the map button that selects the point. A roll picks a row and copies it into content;
 * for rewards, the item id in it is then parsed into numbers. The rolls keep no state, so the rows
 * and the random source alone fix the result. The button works on its own copy of the row, which
 * UpdateData must refresh before ClickItem can judge the lock and the stars.
 */
#include "modes/ExplorePointItem.h"

#include <algorithm>
#include <charconv>

#include "foundation/RandomPick.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/GameManager.h"
#include "modes/PopupExplore.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/PopupManager.h"
#include "ui/hud/Widgets.h"

namespace vosk {

namespace {

using Type = ExploreCheckPoint::Type;
using Point = ExplorePointItem::ExplorePointData;

// An n of 0 or less never reaches the generator. In a weighted pick without matching rows the 0
// returned selects nothing, since the running total stays 0 and 0 > 0 fails.
int Draw(const Point::RandomInt& random, int n) {
    if (n <= 0) return 0;
    return random ? random(n) : RandomPick::RandomRange(0, n);
}

bool Among(const Point::Types& types, Type t) {
    return std::find(types.begin(), types.end(), t) != types.end();
}

ExploreCheckPoint::Data Content(const ExplorePointItem::DropItem* row) {
    ExploreCheckPoint::Data d;
    if (!row) return d;
    d.type = row->type;
    d.targetItemId = row->itemId;
    d.amount = row->amount;
    return d;
}

// Reads the leading digits only. Text that does not start with a number, or whose number is too
// large for int, gives 0, because from_chars leaves n unwritten on failure.
int NumberOf(std::string_view text) {
    int n = 0;
    std::from_chars(text.data(), text.data() + text.size(), n);
    return n;
}

RewardItem::Data Reward(Type type, const std::string& itemId, int amount) {
    RewardItem::Data r;
    switch (type) {
        case Type::CHARACTER:
            r.type = RewardItem::Type::CHARACTER;
            r.id = NumberOf(itemId);
            r.amount = 1;
            break;
        case Type::CHARACTER_ITEM: {
            r.type = RewardItem::Type::CHARACTER_ITEM;
            auto sep = itemId.find('_');
            std::string_view text(itemId);
            r.id = NumberOf(text.substr(0, sep));
            // "12_3" gives id 12 and level 3; "12" alone gives level 0. The npos test is needed
            // because npos + 1 wraps to 0, which would read the whole id again as the level.
            r.level = sep == std::string::npos ? 0 : NumberOf(text.substr(sep + 1));
            r.amount = 1;
            break;
        }
        case Type::COIN:
            r.type = RewardItem::Type::COIN;
            r.amount = amount;
            break;
        case Type::RESOURCE:
            r.type = RewardItem::Type::RESOURCE;
            r.id = NumberOf(itemId);
            r.amount = amount;
            break;
        default:
            break;  // traps and empty points reward nothing
    }
    return r;
}

}  // namespace

ExploreCheckPoint::Data Point::GetDropItemData(const RandomInt& random) const {
    return GetDropItemData({Type::CHARACTER_ITEM, Type::COIN}, random);
}

// Rates are relative here: with COIN at 30 and CHARACTER_ITEM at 10, sum is 40, draws 0 to 29 take
// the first and 30 to 39 the second. Both loops must skip the same rows, or the draw would not
// match the running total.
ExploreCheckPoint::Data Point::GetDropItemData(const Types& types, const RandomInt& random) const {
    int sum = 0;
    for (const DropItem& row : dropItems)
        if (Among(types, row.type)) sum += row.rate;
    const int r = Draw(random, sum);
    int total = 0;
    for (const DropItem& row : dropItems) {
        if (!Among(types, row.type)) continue;
        total += row.rate;
        if (total > r) return Content(&row);
    }
    return Content(nullptr);
}

// Rates are absolute here: with rows of 20 and 30, draws 0 to 19 take the first, 20 to 49 the
// second and 50 to 99 nothing. Rows after a running total of 100 cannot be drawn.
ExploreCheckPoint::Data Point::GetDropItemRandomData(const RandomInt& random) const {
    const int r = Draw(random, 100);
    int total = 0;
    for (const DropItem& row : dropItems) {
        total += row.rate;
        if (total > r) return Content(&row);
    }
    return Content(nullptr);
}

ExploreCheckPoint::Data Point::GetDropItemRandomData(const Types& types,
                                                     const RandomInt& random) const {
    ExploreCheckPoint::Data d = GetDropItemRandomData(random);
    // The kind is tested after the draw, so an excluded row's share turns into nothing instead of
    // passing to the other rows.
    if (d.type != Type::NONE && !Among(types, d.type)) d = Content(nullptr);
    return d;
}

ExploreCheckPoint::Data Point::GetCharacterData() const {
    ExploreCheckPoint::Data d;
    d.type = Type::CHARACTER;
    d.targetCharacterId = characterId;
    d.getDuration = 8;
    return d;
}

RewardItem::Data Point::GetRewardItemData(const DropItem& drop) {
    return Reward(drop.type, drop.itemId, drop.amount);
}

RewardItem::Data Point::GetRewardItemData(const ExploreCheckPoint::Data& content) {
    return Reward(content.type, content.targetItemId, content.amount);
}

std::vector<RewardItem::Data> Point::GetRewardAvailableItems(const Types& types) const {
    std::vector<RewardItem::Data> list;
    for (const DropItem& row : dropItems) {
        if (row.rate <= 0 || !Among(types, row.type)) continue;
        RewardItem::Data r = GetRewardItemData(row);
        // Level and amount are not compared: "12_1" and "12_2" share id 12, so the first row's
        // entry stands for both.
        bool listed = std::any_of(list.begin(), list.end(), [&](const RewardItem::Data& l) {
            return l.type == r.type && l.id == r.id;
        });
        if (!listed) list.push_back(r);
    }
    return list;
}

std::vector<RewardItem::Data> Point::GetAutoReward(const RandomInt& random) const {
    std::vector<RewardItem::Data> loot;
    bool gotItem = false;
    // With firstMinDrop 5 and minDrop 2, picks 0 and 1 are weighted and picks 2 to 4 may give
    // nothing. A minDrop above firstMinDrop adds no picks.
    for (int i = 0; i < firstMinDrop; ++i) {
        Types kinds{Type::COIN, Type::RESOURCE};
        if (i < minDrop) {
            // Once an item has come, its kind leaves the weighting and its share passes to coins
            // and resources.
            if (!gotItem) kinds.push_back(Type::CHARACTER_ITEM);
            ExploreCheckPoint::Data pick = GetDropItemData(kinds, random);
            loot.push_back(GetRewardItemData(pick));
            gotItem = gotItem || pick.type == Type::CHARACTER_ITEM;
        } else {
            ExploreCheckPoint::Data pick = GetDropItemRandomData(kinds, random);
            if (pick.type != Type::NONE) loot.push_back(GetRewardItemData(pick));
        }
    }
    return loot;
}

// --- The point's button ---------------------------------------------------------------------

namespace {

using hud::Show;

bool Cheating(const GameManager& gm) {
    return gm.IsCheat(Cheat::Type::EXPLORE);
}

}  // namespace

void ExplorePointItem::Awake() {
    if (auto* button = GetComponent<engine::Button>()) {
        // The listener tests this Ref, so a click after the component is gone does nothing.
        engine::Ref<ExplorePointItem> self(this);
        button->onClick.AddListener([self] {
            if (self) self->ClickItem();
        });
    }
}

void ExplorePointItem::UpdateData() {
    if (!GameManager::HasInstance()) return;
    GameManager* gm = GameManager::Instance();
    const ExplorePointData* row = gm->GetExplorePointData(id);
    // data keeps its last row when the lookup fails, so hasData must be tested before data is
    // used.
    hasData = row != nullptr;
    if (row) data = *row;
    if (engine::Text* t = nameText.get())
        t->SetText(TextFormat::Format(TextManager::Get("area"), id));
    // The cheat lifts the lock even from a point without a row; ClickItem still refuses that one.
    if (Cheating(*gm))
        Show(lockObj, false);
    else
        Show(lockObj, !hasData || !gm->isClearExplore(data.unlockId));
    if (engine::Image* image = pointImage.get())
        image->SetColor(gm->isClearExplore(id) ? engine::Color{0.5f, 0.5f, 0.5f, 1}
                                               : engine::Color{1, 1, 1, 1});
    Show(activeObj, hasData && gm->GetcurrentExplore() == id);
    const int stars = gm->GetExploreStar(id);
    for (size_t i = 0; i < starObjs.size(); ++i) Show(starObjs[i], static_cast<int>(i) < stars);
}

void ExplorePointItem::ClickItem() {
    // The lock is read from the object that UpdateData shows or hides; with no lockObj set, the
    // point counts as unlocked.
    if (!hasData || (lockObj && lockObj->activeSelf())) return;
    GameManager* gm = GameManager::Instance();
    if (!Cheating(*gm) && gm->GetTotalExploreStar() < data.unlockStar) {
        PopupManager::Instance()->MessageDialogue(
            TextFormat::Format(TextManager::Get("need_get_star"), data.unlockStar, data.exploreId));
        return;
    }
    // Set before the popup is looked for, so the choice holds even when the current popup is not a
    // PopupExplore.
    gm->SetCurrentExplore(id);
    auto* popup = dynamic_cast<PopupExplore*>(PopupManager::Instance()->GetCurrentPopup());
    if (!popup) return;
    popup->GoPoint(*this);
    popup->UpdatePopup();
}

ENGINE_COMPONENT(ExplorePointItem, "ExplorePointItem", ENGINE_FIELD(ExplorePointItem, id),
                 ENGINE_FIELD(ExplorePointItem, lockObj), ENGINE_FIELD(ExplorePointItem, activeObj),
                 ENGINE_FIELD(ExplorePointItem, pointImage),
                 ENGINE_FIELD(ExplorePointItem, nameText),
                 ENGINE_FIELD(ExplorePointItem, starObjs));

}  // namespace vosk
