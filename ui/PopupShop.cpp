/*
 * Fills the shop popup from the game manager and turns clicks into questions whose yes runs the
 * purchase, the coin charge or the refresh. Open draws everything and starts the midnight
 * countdown; UpdatePopup keeps the manager's offers in members and passes them to the list views,
 * whose clicks come back to ClickBuyItem or ClickCharacter. The resize, midnight and advertisement
 * coroutines each have a handle, so that a restart first stops the run before it. Answers arrive
 * later, so callbacks that touch the popup hold a Ref and test it.
 */
#include "ui/PopupShop.h"

#include <algorithm>
#include <cctype>

#include "foundation/EnumName.h"
#include "foundation/GameClock.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "game/CharacterManager.h"
#include "game/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "services/AdvertiseManager.h"
#include "services/FBANManager.h"
#include "ui/PopupManager.h"
#include "ui/SalePackageList.h"
#include "ui/hud/Widgets.h"

namespace vosk {

namespace {

using ST = ShopItem::Type;
using RT = Resource::Type;

using hud::Game;

// An unset reference is skipped, so a template may leave out an object that the code switches.
void SetActive(const engine::Ref<engine::GameObject>& o, bool active) {
    if (engine::GameObject* g = o.get()) g->SetActive(active);
}

using hud::SetText;

void Bind(const engine::Ref<engine::Button>& b, std::function<void()> f) {
    if (engine::Button* button = b.get()) button->onClick.AddListener(std::move(f));
}

// The n0 format groups the digits and shows no decimals: 12500 becomes 12,500.
std::string Thousands(int64_t n) {
    return TextFormat::Format("{0:n0}", n);
}

}  // namespace

// --- Offer row ---------------------------------------------------------------------------------

void ShopItemListItem::Awake() {
    // buyButton refers to the game object, because ShowBought switches the whole object on and
    // off; the clickable component has to be looked up on it.
    if (engine::GameObject* buy = buyButton.get())
        if (auto* b = buy->GetComponent<engine::Button>())
            b->onClick.AddListener([this] { ClickItem(); });
    Bind(characterButton, [this] { ClickCharacter(); });
}

// Shows a still picture. The frame animation is paused first, as the row may have shown an
// animated offer before and would go on changing the picture.
void ShopItemListItem::ShowIcon(engine::SpritePtr sprite) {
    if (UI2DSpriteAnimation* ani = iconImageAni.get()) ani->Pause();
    if (engine::Image* icon = iconImage.get()) {
        icon->SetEnabled(sprite != nullptr);  // no picture rather than a blank square
        // The sprite is moved only here, after the null test above has used it.
        icon->SetSprite(std::move(sprite));
    }
}

// Without an animator the first frame serves as a still picture; without frames the icon is
// switched off through ShowIcon.
void ShopItemListItem::ShowIconFrames(const std::vector<engine::SpritePtr>& frames) {
    UI2DSpriteAnimation* ani = iconImageAni.get();
    if (!ani || frames.empty()) {
        ShowIcon(frames.empty() ? nullptr : frames.front());
        return;
    }
    // The image is enabled again because ShowIcon may have switched it off for an earlier offer
    // without a picture.
    if (engine::Image* icon = iconImage.get()) {
        icon->SetEnabled(true);
        icon->SetSprite(frames.front());
    }
    ani->frames = frames;
    ani->loop = true;
    ani->ResetToBeginning();
    ani->Play();
}

// Exactly one of the two objects is active, so a bought offer has no buy button left to click.
void ShopItemListItem::ShowBought(bool bought) {
    SetActive(buyButton, !bought);
    SetActive(soldoutButton, bought);
}

// Fills the row by the offer's type. Each case sets its own texts and picture and looks up whether
// the offer was bought; the price, the sold-out state and the sale label follow in shared steps
// after the switch.
void ShopItemListItem::SetData(const ShopItem::Data& d) {
    ListItem::SetData(d);
    GameManager* gm = Game();
    if (!gm) return;
    // RESOURCE and BOOST offers can appear on the resource tab or elsewhere, and the two places
    // have separate purchase records, so the tab decides which one is asked.
    const bool resourceTab = d.tab == ShopItem::Tab::RESOURCE;
    // Both blocks are switched each time, since the row may have shown the other kind before.
    auto layout = [this](bool item) {
        SetActive(characterItemObj, item);
        SetActive(skillObj, !item);
    };
    bool bought = false;
    switch (d.type) {
        case ST::CHARACTER_ITEM:
            layout(true);
            SetText(itemNameText,
                    TextManager::Get(TextFormat::Format("character_item_{0}_{1}",
                                                        {LowerEnumName(d.itemType), d.itemLevel})));
            ShowIcon(gm->GetCharacterItemSprite(d.itemType, d.itemLevel));
            if (engine::Image* stat = itemStatImage.get())
                stat->SetSprite(gm->GetCharacterStatSprite(d.itemType));
            SetText(itemLevelText, "+" + std::to_string(d.itemLevel));
            bought = gm->isBuyItem(d.id);
            break;
        case ST::SKILL:
            layout(false);
            SetText(skillNameText, TextManager::Get(LowerEnumName(d.skillType)));
            ShowIcon(gm->GetSkillSprite(d.skillType));
            SetText(skillNumText, "X" + std::to_string(d.amount));
            bought = gm->isBuyItem(d.id);
            break;
        case ST::REPAIR:
            layout(false);
            SetText(skillNameText, TextManager::Get(LowerEnumName(d.resourceType)));
            // The repair kit is drawn from several frames; the other repair goods have a single
            // sprite.
            if (d.resourceType == RT::REPAIR_KIT)
                ShowIconFrames(gm->GetResourceSprites(d.resourceType));
            else
                ShowIcon(gm->GetResourceSprite(d));
            SetText(skillNumText, "X" + std::to_string(d.amount));
            bought = gm->isBuyRepairItem(d.id);
            break;
        case ST::RESOURCE:
            layout(false);
            SetText(skillNameText, TextManager::Get(LowerEnumName(d.resourceType)));
            ShowIcon(gm->GetResourceSprite(d));
            // The number shown is the one the game manager works out for this resource, not the
            // offer's raw amount.
            SetText(skillNumText,
                    "X" + std::to_string(gm->GetProductResourceAmount(d.resourceType, d.amount)));
            bought = resourceTab ? gm->isBuyResourceItem(d.id) : gm->isBuyItem(d.id);
            break;
        case ST::BOOST:
            layout(false);
            SetText(skillNameText, TextFormat::Format(TextManager::Get("resource_booster"),
                                                      {gm->GetBoostingResourceRate()}));
            ShowIcon(gm->GetResourceSprite(d));
            // For a boost the amount is a length of time, so it is shown as time and not as a
            // count with an X.
            SetText(skillNumText, TimeText::GetTimeHourString(d.amount));
            bought = resourceTab ? gm->isBuyResourceItem(d.id) : gm->isBuyItem(d.id);
            break;
        case ST::BUILDING_BOOSTER:
            layout(false);
            SetText(skillNameText, d.GetName());
            ShowIcon(gm->GetResourceSprite(RT::BUILDING_BOOSTER));
            SetText(skillNumText, "X" + Thousands(d.amount));
            bought = gm->isBuyItem(d.id);
            break;
        // A character has its own animated image, two costs and only a sold-out mark, so it fills
        // these here and is left out of the shared price step below.
        case ST::CHARACTER: {
            SetText(skillNameText, d.GetName());
            if (UI2DSpriteAnimation* ani = characterImageAni.get()) {
                const auto* idle = CharacterManager::Instance()->GetAnimationSprites(d.id);
                ani->frames = idle ? *idle : std::vector<engine::SpritePtr>{};
                ani->loop = true;
                // Clears the action that ClickCharacter may have left behind; it would put back
                // the idle frames of the character shown before.
                ani->CompleteAction({});
                ani->ResetToBeginning();
                ani->Play();
            }
            SetActive(soldoutButton, gm->HasCharacter(d.id));
            SetText(costText, Thousands(d.GetCost()));
            SetText(costPlasmaText, Thousands(d.GetPlasmaCost()));
            break;
        }
        default:
            break;
    }
    // These types share a single price and the buy and sold-out pair. COIN and NONE have no case
    // above, so they get neither.
    if (d.type != ST::CHARACTER && d.type != ST::COIN && d.type != ST::NONE) {
        SetText(costText, Thousands(d.GetCost()));
        ShowBought(bought);
    }
    // Offers have pictures of different sizes, so the icon takes the size of the sprite just set;
    // an icon without a sprite keeps its size.
    if (engine::Image* icon = iconImage.get(); icon && icon->sprite()) icon->SetNativeSize();
    // The label is hidden for a sale of 0 or less; a sale of 20 reads "20%".
    SetActive(saleObject, d.sale >= 1);
    if (d.sale >= 1) SetText(saleText, std::to_string(d.sale) + "%");
}

// Plays the attack frames once and then returns to the idle loop through the completion action.
// Nothing happens for other offer types or for a character without attack frames.
void ShopItemListItem::ClickCharacter() {
    UI2DSpriteAnimation* ani = characterImageAni.get();
    if (!ani || data.type != ST::CHARACTER) return;
    const auto* attack = CharacterManager::Instance()->GetAttackAnimationSprites(data.id);
    if (!attack || attack->empty()) return;
    // The id is copied so that the action returns to the character that was clicked, even if the
    // row shows another offer by then.
    const int id = data.id;
    engine::Ref<UI2DSpriteAnimation> self(ani);
    ani->frames = *attack;
    // The attack must not loop, so that it comes to an end and the completion action can run.
    ani->loop = false;
    ani->CompleteAction([self, id] {
        UI2DSpriteAnimation* a = self.get();
        if (!a) return;
        // Back to idling, looped, from the first frame.
        const auto* idle = CharacterManager::Instance()->GetAnimationSprites(id);
        a->frames = idle ? *idle : std::vector<engine::SpritePtr>{};
        a->loop = true;
        a->ResetToBeginning();
        a->Play();
    });
    ani->ResetToBeginning();
    ani->Play();
}

// --- Coin pack row -----------------------------------------------------------------------------

void ShopCoinItem::Awake() {
    // When no button is assigned, the one on the row's own object is used.
    if (!button) button = GetComponent<engine::Button>();
    Bind(button, [this] { ClickItem(); });
}

void ShopCoinItem::SetData(const CoinPack& d) {
    ListItem::SetData(d);
    SetText(coinText, Thousands(d.coin));
    if (engine::Image* icon = coinIcon.get()) {
        icon->SetSprite(d.sprite);
        // Without a sprite there is no native size to take, so the icon keeps the one it has.
        if (d.sprite) icon->SetNativeSize();
    }
}

void ShopCoinItem::ClickItem() {
    ListItem::ClickItem();
    // The callback gets a copy of the number, so it needs neither this row nor its data when the
    // answer comes.
    const int coin = data.coin;
    PopupManager::Instance()->Message(
        TextFormat::Format(TextManager::Get("ask_buy_package"),
                           {TextManager::Get("coin_pack") + " " + Thousands(coin)}),
        true, [coin](bool yes) {
            if (!yes) return;
            if (GameManager* gm = Game()) gm->ChargeCoin(coin);
        });
}

// --- Popup: filling ----------------------------------------------------------------------------

void PopupShop::Awake() {
    for (TabData& t : tabs)
        if (engine::GameObject* b = t.tabButtonObj.get())
            if (auto* button = b->GetComponent<engine::Button>()) {
                // The button's object also identifies its tab: SetTab compares it with each tab's
                // tabButtonObj.
                engine::GameObject* obj = b;
                button->onClick.AddListener([this, obj] { SetTab(obj); });
            }
    // The refresh buttons are held as game objects because they can be hidden as a whole, so this
    // helper finds the button on each and binds the given method to it.
    auto bindObj = [this](const engine::Ref<engine::GameObject>& o, void (PopupShop::*f)()) {
        if (engine::GameObject* g = o.get())
            if (auto* b = g->GetComponent<engine::Button>())
                b->onClick.AddListener([this, f] { (this->*f)(); });
    };
    bindObj(refreshButton, &PopupShop::RefreshItemList);
    bindObj(refreshButton_repair, &PopupShop::RefreshRepairItemList);
    bindObj(refreshButton_resource, &PopupShop::RefreshResourceItemList);
    Bind(advertiseButton, [this] { ClickViewAdvertise(); });
    Bind(advertiseButtonCoin, [this] { ClickViewAdvertiseCoin(); });
    Bind(closeButton, [this] { Close(); });
}

// Draws the shop and then starts the countdown. The character list gets its own click handler
// before UpdatePopup fills it, because characters are bought through a different manager call than
// the other offers.
void PopupShop::Open(engine::Vector3 position) {
    Popup::Open(position);
    if (ShopItemList* l = characterList.get())
        l->SetEvent([this](const ShopItem::Data& d) { ClickCharacter(d); });
    UpdatePopup();
    // Opening again would otherwise leave two countdowns writing to the same labels.
    StopCoroutine(midnight_);
    midnight_ = StartCoroutine(MidnightCountdown());
}

void PopupShop::SetRefreshButton(const engine::Ref<engine::GameObject>& button,
                                 const engine::Ref<engine::Text>& label, bool show,
                                 const std::string& text) {
    SetActive(button, show);
    // A hidden button keeps its old label, which is set again when the button is next shown.
    if (show) SetText(label, text);
}

// Redraws all sections from the game manager's present state. It leaves the popup as it is while
// there is no game manager or no player data.
void PopupShop::UpdatePopup() {
    GameManager* gm = Game();
    if (!gm || !gm->GetPlayerData()) return;
    // The offers are moved into a member before the list gets them, so the vector passed to
    // UpdateList stays alive after this method returns.
    auto fill = [this](const engine::Ref<ShopItemList>& list, std::vector<ShopItem::Data>& keep,
                       std::vector<ShopItem::Data> datas) {
        keep = std::move(datas);
        if (ShopItemList* l = list.get()) {
            l->SetEvent([this](const ShopItem::Data& d) { ClickBuyItem(d); });
            l->UpdateList(keep);
        }
    };
    // The item list first: it redraws all three lists on a new day.
    fill(itemList, items_, gm->GetShopItemData());
    // A negative cost means that no refresh is on offer: the button is then shown in test mode
    // only. A cost of 0 takes the other branch and keeps the button.
    if (gm->GetShopItemRefreshCost() < 0)
        SetRefreshButton(refreshButton, refreshCostText, gm->TESTMODE, "test");
    else
        SetRefreshButton(refreshButton, refreshCostText, true, gm->GetShopItemRefreshText());
    fill(itemList_repair, repairs_, gm->GetShopRepairItemData());
    SetRefreshButton(refreshButton_repair, refreshCostText_repair, true,
                     gm->GetShopRepairItemRefreshText());
    fill(itemList_resource, resources_, gm->GetShopResourceItemData());
    SetRefreshButton(refreshButton_resource, refreshCostText_resource, true,
                     gm->GetShopResourceItemRefreshText());

    // Finished packages, the later-configured first.
    packages_ = gm->GetCurrentPackageData();
    // With no packages the section is hidden and the content goes back to its default size at
    // once, without waiting for the resize at the end of the frame.
    if (packages_.empty()) {
        SetActive(packageListObj, false);
        if (engine::RectTransform* c = contentTransform.get()) c->SetSizeDelta(defaultContentSize);
    } else {
        SetActive(packageListObj, true);
        std::reverse(packages_.begin(), packages_.end());
        if (SalePackageList* l = packageList.get()) l->UpdateList(packages_);
    }
    // A resize still pending from an earlier update is dropped, so several updates in one frame
    // lead to one measurement.
    StopCoroutine(resize_);
    resize_ = StartCoroutine(ResizeAtEndOfFrame());
    salePackages_ = gm->GetSalePackageDatas();
    if (SalePackageList* l = salePackageList.get()) l->UpdateList(salePackages_);
    if (ShopCoinList* l = coinList.get()) l->UpdateList(coinPacks);
    UpdateAdvertise();
    characters_ = gm->GetShopCharacters();
    if (ShopItemList* l = characterList.get()) l->UpdateList(characters_);
}

// The rows have just been changed, so measuring waits until the frame has ended.
engine::Routine PopupShop::ResizeAtEndOfFrame() {
    co_await engine::WaitForEndOfFrame();
    ResizeContent();
}

// Starts from the default size on each call, so repeated calls do not add up. With a default
// height of 1000, rows of 300 and a packageListDefaultHeight of 50, the content becomes 1350 high;
// with the section hidden it stays at 1000.
void PopupShop::ResizeContent() {
    engine::RectTransform* content = contentTransform.get();
    if (!content) return;
    engine::Vector2 size = defaultContentSize;
    if (engine::GameObject* obj = packageListObj.get(); obj && obj->activeSelf()) {
        float listHeight = 0;
        if (engine::RectTransform* list = packageListTransform.get()) {
            // The rows' own height, whether or not a layout pass has run since they changed.
            auto* group = list->gameObject()->GetComponent<engine::LayoutGroup>();
            // Without a layout group the list keeps the height it already has.
            listHeight = group ? group->preferredSize().y : list->sizeDelta().y;
            list->SetSizeDelta({list->sizeDelta().x, listHeight});
        }
        size.y += listHeight + packageListDefaultHeight;
    }
    content->SetSizeDelta(size);
}

// --- Tabs and sections -------------------------------------------------------------------------

void PopupShop::Show(TabData& t, bool show) {
    // The two objects are opposites: a tab that is not shown has its disable object on and its
    // scroll view off.
    SetActive(t.tabDisableObj, !show);
    SetActive(t.scrollObj, show);
}

// Shows each tab that lists the category, scrolled to the position given there, and hides the
// rest. A category listed by two tabs shows both; one listed by none hides them all.
void PopupShop::SetCategory(Category category) {
    for (TabData& t : tabs) {
        const CategoryPos* hit = nullptr;
        for (const CategoryPos& p : t.categoryPos)
            if (p.category == category) hit = &p;  // the last one wins
        Show(t, hit != nullptr);
        if (!hit) continue;
        const float pos = hit->pos;
        // The scrollbar and the scroll view are both set to the same position, so that neither
        // pulls the other back.
        if (engine::Scrollbar* bar = t.scrollbar.get()) bar->SetValue(pos);
        if (engine::GameObject* s = t.scrollObj.get())
            if (auto* scroll = s->GetComponent<engine::ScrollRect>()) {
                // Leftover scrolling speed would carry the view away from the position set next.
                scroll->StopMovement();
                scroll->SetVerticalNormalizedPosition(pos);
                // The sections are laid out in the coming frames: place the view again then.
                engine::Ref<engine::ScrollRect> ref(scroll);
                // The Ref and the position are passed as parameters because a coroutine copies
                // those into its own frame. Captures would belong to the lambda object, which is
                // gone after this statement while the coroutine is still waiting.
                StartCoroutine([](engine::Ref<engine::ScrollRect> r, float p) -> engine::Routine {
                    for (int i = 0; i < 2; ++i) {
                        co_await engine::NextFrame();
                        if (engine::ScrollRect* sr = r.get()) sr->SetVerticalNormalizedPosition(p);
                    }
                }(ref, pos));
            }
    }
}

// Shows the tab whose button object was clicked and hides the others. Unlike SetCategory it leaves
// the scroll position alone.
void PopupShop::SetTab(engine::GameObject* tabButton) {
    for (TabData& t : tabs) Show(t, t.tabButtonObj.get() == tabButton);
    // The package section adds to the content's height, so the height is measured again once this
    // tab has been shown.
    if (tabButton && tabButton->name() == "package") {
        StopCoroutine(resize_);
        resize_ = StartCoroutine(ResizeAtEndOfFrame());
    }
}

// The category is set after opening, when the lists have been filled. The result is null when the
// opened popup is not a PopupShop.
PopupShop* PopupShop::OpenAt(const std::string& name, Category category) {
    auto* shop = dynamic_cast<PopupShop*>(PopupManager::Instance()->Open(name));
    if (shop) shop->SetCategory(category);
    return shop;
}

// Counts to the end of the game clock's day. A time of 90000 is 3600 seconds into its day, which
// leaves 82800. At midnight itself the result is 86400, so it is never 0.
int PopupShop::SecondsToMidnight() {
    const int64_t now = GameClock::CurrentTime();
    // The second modulo keeps a negative time in the range 0 to 86399: -1 becomes 86399, one
    // second before midnight.
    const int64_t ofDay = ((now % 86400) + 86400) % 86400;
    return static_cast<int>(86400 - ofDay);
}

// --- Buying and refreshing ---------------------------------------------------------------------

void PopupShop::ClickBuyItem(const ShopItem::Data& d) {
    // The Ref guards only the redraw: a yes still buys the offer when the shop has gone in the
    // meantime.
    engine::Ref<PopupShop> self(this);
    PopupManager::Instance()->Message(
        TextFormat::Format(TextManager::Get("ask_buy_shop_item"), d.GetName(), d.GetCost()), true,
        [self, d](bool yes) {
            if (!yes) return;
            if (GameManager* gm = Game()) gm->BuyShopItem(d);
            // Every open popup: a building popup under the shop waits on the kit just bought.
            if (self) PopupManager::Instance()->UpdateAllPopup();
        });
}

// Asks the same question as for other goods but buys through BuyShopCharacter. The callback holds
// only a copy of the offer and so does not depend on the popup.
void PopupShop::ClickCharacter(const ShopItem::Data& d) {
    PopupManager::Instance()->Message(
        TextFormat::Format(TextManager::Get("ask_buy_shop_item"), d.GetName(), d.GetCost()), true,
        [d](bool yes) {
            if (yes)
                if (GameManager* gm = Game()) gm->BuyShopCharacter(d);
        });
}

void PopupShop::RefreshItemList() {
    GameManager* gm = Game();
    if (!gm) return;
    const int cost = gm->GetShopItemRefreshCost();
    // A cost above 0 is named in the question together with the remaining time. A cost of 0, or
    // the negative one behind the test mode button, gets the free question.
    AskRefresh(cost > 0 ? TextFormat::Format(TextManager::Get("ask_shop_list_refresh"), cost,
                                             gm->GetShopItemRefreshRemainTime())
                        : TextManager::Get("ask_shop_list_refresh_free"),
               &GameManager::RefreshShopItems);
}

void PopupShop::RefreshRepairItemList() {
    if (GameManager* gm = Game())
        AskRefresh(ResourceRefreshQuestion(gm->GetShopRepairItemRefreshCost()),
                   &GameManager::RefreshShopRepairItems);
}

void PopupShop::RefreshResourceItemList() {
    if (GameManager* gm = Game())
        AskRefresh(ResourceRefreshQuestion(gm->GetShopResourceItemRefreshCost()),
                   &GameManager::RefreshShopResourceItems);
}

// Shared by the repair and resource lists, whose question names the cost but no remaining time.
std::string PopupShop::ResourceRefreshQuestion(int cost) {
    return cost > 0 ? TextFormat::Format(TextManager::Get("ask_shop_resource_list_refresh"), cost)
                    : TextManager::Get("ask_shop_list_refresh_free");
}

// A refresh happens only after its question is answered yes; the popup redraws if still open.
void PopupShop::AskRefresh(const std::string& question, void (GameManager::*refresh)()) {
    // The refresh itself does not need the popup; only the redraw after it does.
    engine::Ref<PopupShop> self(this);
    PopupManager::Instance()->Message(question, true, [self, refresh](bool yes) {
        if (!yes) return;
        if (GameManager* g = Game()) (g->*refresh)();
        if (self) self->UpdatePopup();
    });
}

// --- Countdowns --------------------------------------------------------------------------------

engine::Routine PopupShop::MidnightCountdown() {
    // The clock is read once and the value is then counted down here; opening the popup again
    // starts from a new reading.
    int value = SecondsToMidnight();
    for (;;) {
        // The loop ends by itself once the popup is no longer active.
        if (!gameObject()->activeInHierarchy()) co_return;
        const std::string text = TextFormat::Format(TextManager::Get("shop_refresh_description"),
                                                    TimeText::GetTimeHourString(value));
        // All four sections show the same sentence, so the text is built once for each second.
        for (const auto* label : {&refreshDescriptionText, &refreshDescriptionText_repair,
                                  &refreshDescriptionText_boost, &refreshDescriptionText_resource})
            SetText(*label, text);
        // Real seconds are used so that the countdown goes on while the game's time scale is 0.
        co_await engine::WaitForSecondsRealtime(1.f);
        --value;
    }
}

// Reads the advertisement rewards anew, fills their texts, works out both waits and starts the
// countdown if one is needed. It runs on each redraw, after a rewarded video and when a wait has
// run out.
void PopupShop::UpdateAdvertise() {
    GameManager* gm = Game();
    if (!gm) return;
    // This update comes first, so that the counts, the coins and the wait below are read after it.
    gm->UpdateCoinRewardAdvertise();
    const int boostTotal = gm->GetBoostingRewardTotalCount();
    // A count above the total shows as 0 left: 6 views of 5 would otherwise give -1.
    const int boostLeft = std::max(0, boostTotal - gm->GetBoostingRewardCurrentCount());
    const int coinTotal = gm->GetCoinRewardTotalCount();
    const int coinLeft = std::max(0, coinTotal - gm->GetCoinRewardCurrentCount());
    SetText(advertiseDescText,
            TextFormat::Format(TextManager::Get("shop_advertise_desc"), boostTotal, boostLeft));
    SetText(coinAdvertiseDescText,
            TextFormat::Format(TextManager::Get("shop_advertise_desc"), coinTotal, coinLeft));
    // In this reward the level holds the boosting rate and the amount holds how long the boost
    // lasts.
    const RewardItem::Data& boost = gm->GetAdvertiseRewardData();
    SetText(advertiseRewardBoostingRateText,
            TextFormat::Format(TextManager::Get("boosting_rate"), boost.level));
    SetText(advertiseRewardBoosting, TimeText::GetTimeHourString(boost.amount));
    SetText(advertiseRewardCoin, Thousands(gm->GetCoinRewardCurrentCoin()));

    // Used up for today: the next views come at midnight.
    boostingRewardRemainTime =
        boostLeft <= 0 ? SecondsToMidnight() : gm->GetBoostingRewardRemainTime();
    coinRewardRemainTime = coinLeft <= 0 ? SecondsToMidnight() : gm->GetCoinRewardRemainTime();

    // The old countdown is stopped before a new one may start, as two of them would take two
    // seconds off the waits every second.
    StopCoroutine(advertise_);
    const bool waiting = boostingRewardRemainTime > 0 || coinRewardRemainTime > 0;
    // Test mode needs no countdown because its buttons are never covered, and an inactive popup
    // has nobody to show one to.
    if (waiting && !gm->TESTMODE && gameObject()->activeInHierarchy())
        advertise_ = StartCoroutine(AdvertiseCountdown());
    ShowAdvertiseButtons();
}

// The cover blocks the button during a wait, except in test mode, where the label still shows the
// time left.
void PopupShop::ShowAdvertiseButtons() {
    const bool testMode = Game() && Game()->TESTMODE;
    auto show = [testMode](int wait, const engine::Ref<engine::GameObject>& cover,
                           const engine::Ref<engine::Text>& label) {
        SetActive(cover, wait > 0 && !testMode);
        SetText(label,
                wait > 0 ? TimeText::GetTimeHourString(wait) : TextManager::Get("view_advertise"));
    };
    show(boostingRewardRemainTime, advertiseButtonDisable, advertiseButtonText);
    show(coinRewardRemainTime, advertiseButtonDisableCoin, advertiseButtonTextCoin);
}

// Takes a second off both waits at a time. Waits of 2 and 5 become 1 and 4, then 0 and 4; on the
// next second the first is found at 0, which hands over to UpdateAdvertise. Waits of 1 and 1 reach
// 0 together and hand over at once.
engine::Routine PopupShop::AdvertiseCountdown() {
    for (;;) {
        co_await engine::WaitForSecondsRealtime(1.f);
        bool ready = false;
        for (int* wait : {&boostingRewardRemainTime, &coinRewardRemainTime}) {
            if (*wait > 0)
                --*wait;
            else
                ready = true;
        }
        if (ready || (boostingRewardRemainTime <= 0 && coinRewardRemainTime <= 0)) {
            // Re-read the game manager; that restarts this countdown while a wait still runs.
            UpdateAdvertise();
            co_return;
        }
        // Reached only while the waits go on; in the other case UpdateAdvertise has already
        // redrawn the buttons.
        ShowAdvertiseButtons();
    }
}

void PopupShop::ClickViewAdvertise() {
    // An active cover means that the wait is still running, so the click is ignored.
    if (engine::GameObject* cover = advertiseButtonDisable.get(); cover && cover->activeSelf())
        return;
    engine::Ref<PopupShop> self(this);
    AdvertiseManager::Instance()->ShowRewardVideo([self](bool rewarded) {
        GameManager* gm = Game();
        if (!rewarded || !gm) return;
        // The time of the view is stored first, so that UpdateAdvertise and the count reported
        // below are read after it. This happens even if the shop has been closed during the video.
        gm->SetBoostingRewardAdTime(GameClock::CurrentTime());
        if (self) self->UpdateAdvertise();
        FBANManager::Instance()->BoostingRewardVideo(gm->GetBoostingRewardCurrentCount());
    });
}

// Works like ClickViewAdvertise, but with the coin reward's own cover, view time and count, so the
// two waits run independently.
void PopupShop::ClickViewAdvertiseCoin() {
    if (engine::GameObject* cover = advertiseButtonDisableCoin.get(); cover && cover->activeSelf())
        return;
    engine::Ref<PopupShop> self(this);
    AdvertiseManager::Instance()->ShowRewardVideo([self](bool rewarded) {
        GameManager* gm = Game();
        // A video that was not rewarded changes nothing, so no wait begins and the view is not
        // reported.
        if (!rewarded || !gm) return;
        gm->SetCoinRewardAdTime(GameClock::CurrentTime());
        if (self) self->UpdateAdvertise();
        FBANManager::Instance()->CoinRewardVideo(gm->GetCoinRewardCurrentCount());
    });
}

// --- Registration ------------------------------------------------------------------------------

[[maybe_unused]] static const bool kShopItemListRegistered =
    engine::RegisterComponent<ShopItemList>("ShopItemList", CustomList<ShopItem::Data>::Fields());
// The constant is there for its initialiser, which registers the row type while the program
// starts. The fields of the ListItem base are combined with the row's own, so a new field has to
// be added to this list as well.
[[maybe_unused]] static const bool kShopItemListItemRegistered =
    engine::RegisterComponent<ShopItemListItem>(
        "ShopItemListItem",
        ListItem<ShopItem::Data>::Fields(
            {ENGINE_FIELD(ShopItemListItem, skillObj),
             ENGINE_FIELD(ShopItemListItem, characterItemObj),
             ENGINE_FIELD(ShopItemListItem, iconImage),
             ENGINE_FIELD(ShopItemListItem, iconImageAni),
             ENGINE_FIELD(ShopItemListItem, characterImageAni),
             ENGINE_FIELD(ShopItemListItem, itemNameText),
             ENGINE_FIELD(ShopItemListItem, itemStatImage),
             ENGINE_FIELD(ShopItemListItem, itemLevelText),
             ENGINE_FIELD(ShopItemListItem, skillNameText),
             ENGINE_FIELD(ShopItemListItem, skillNumText), ENGINE_FIELD(ShopItemListItem, costText),
             ENGINE_FIELD(ShopItemListItem, costPlasmaText),
             ENGINE_FIELD(ShopItemListItem, buyButton),
             ENGINE_FIELD(ShopItemListItem, soldoutButton),
             ENGINE_FIELD(ShopItemListItem, saleObject), ENGINE_FIELD(ShopItemListItem, saleText),
             ENGINE_FIELD(ShopItemListItem, characterButton)}));
[[maybe_unused]] static const bool kShopCoinListRegistered =
    engine::RegisterComponent<ShopCoinList>("ShopCoinList", CustomList<CoinPack>::Fields());
// The button may stay unset here, since Awake then looks for one on the row's own object.
[[maybe_unused]] static const bool kShopCoinItemRegistered =
    engine::RegisterComponent<ShopCoinItem>(
        "ShopCoinItem", ListItem<CoinPack>::Fields({ENGINE_FIELD(ShopCoinItem, coinText),
                                                    ENGINE_FIELD(ShopCoinItem, coinIcon),
                                                    ENGINE_FIELD(ShopCoinItem, button)}));

// Lists the fields that are set up from data. Run-time state, such as the kept offers, the two
// waits and the coroutine handles, is left out because Open and UpdatePopup fill it.
ENGINE_COMPONENT_BASE(
    PopupShop, "PopupShop", "Popup", ENGINE_FIELD(PopupShop, tabs),
    ENGINE_FIELD(PopupShop, itemList), ENGINE_FIELD(PopupShop, itemList_repair),
    ENGINE_FIELD(PopupShop, itemList_resource), ENGINE_FIELD(PopupShop, refreshButton),
    ENGINE_FIELD(PopupShop, refreshButton_repair), ENGINE_FIELD(PopupShop, refreshButton_resource),
    ENGINE_FIELD(PopupShop, refreshCostText), ENGINE_FIELD(PopupShop, refreshCostText_repair),
    ENGINE_FIELD(PopupShop, refreshCostText_resource),
    ENGINE_FIELD(PopupShop, refreshDescriptionText),
    ENGINE_FIELD(PopupShop, refreshDescriptionText_repair),
    ENGINE_FIELD(PopupShop, refreshDescriptionText_resource),
    ENGINE_FIELD(PopupShop, refreshDescriptionText_boost), ENGINE_FIELD(PopupShop, packageList),
    ENGINE_FIELD(PopupShop, salePackageList), ENGINE_FIELD(PopupShop, packageListObj),
    ENGINE_FIELD(PopupShop, packageListTransform), ENGINE_FIELD(PopupShop, contentTransform),
    ENGINE_FIELD(PopupShop, defaultContentSize), ENGINE_FIELD(PopupShop, packageListDefaultHeight),
    ENGINE_FIELD(PopupShop, characterList), ENGINE_FIELD(PopupShop, coinList),
    ENGINE_FIELD(PopupShop, coinPacks), ENGINE_FIELD(PopupShop, advertiseDescText),
    ENGINE_FIELD(PopupShop, coinAdvertiseDescText),
    ENGINE_FIELD(PopupShop, advertiseRewardBoostingRateText),
    ENGINE_FIELD(PopupShop, advertiseRewardBoosting), ENGINE_FIELD(PopupShop, advertiseRewardCoin),
    ENGINE_FIELD(PopupShop, advertiseButtonText), ENGINE_FIELD(PopupShop, advertiseButtonTextCoin),
    ENGINE_FIELD(PopupShop, advertiseButtonDisable),
    ENGINE_FIELD(PopupShop, advertiseButtonDisableCoin), ENGINE_FIELD(PopupShop, advertiseButton),
    ENGINE_FIELD(PopupShop, advertiseButtonCoin), ENGINE_FIELD(PopupShop, closeButton));

}  // namespace vosk

namespace engine {

// A missing key leaves the member as it was; anything but an object is refused with an exception.
void FieldTraits<vosk::PopupShop::CategoryPos>::Read(vosk::PopupShop::CategoryPos& v,
                                                     const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_object()) throw std::runtime_error("expected {\"category\", \"pos\"}");
    if (j.contains("category"))
        FieldTraits<vosk::PopupShop::Category>::Read(v.category, j["category"], ctx);
    if (j.contains("pos")) FieldTraits<float>::Read(v.pos, j["pos"], ctx);
}

// Each key is optional, so a tab may do without a scrollbar or without categories; SetCategory
// then skips the bar or hides the tab.
void FieldTraits<vosk::PopupShop::TabData>::Read(vosk::PopupShop::TabData& v,
                                                 const nlohmann::json& j, ReadContext& ctx) {
    if (!j.is_object()) throw std::runtime_error("expected a tab object");
    if (j.contains("tab")) FieldTraits<vosk::PopupShop::Tab>::Read(v.tab, j["tab"], ctx);
    if (j.contains("tabButtonObj"))
        FieldTraits<Ref<GameObject>>::Read(v.tabButtonObj, j["tabButtonObj"], ctx);
    if (j.contains("tabDisableObj"))
        FieldTraits<Ref<GameObject>>::Read(v.tabDisableObj, j["tabDisableObj"], ctx);
    if (j.contains("scrollObj"))
        FieldTraits<Ref<GameObject>>::Read(v.scrollObj, j["scrollObj"], ctx);
    if (j.contains("scrollbar"))
        FieldTraits<Ref<Scrollbar>>::Read(v.scrollbar, j["scrollbar"], ctx);
    if (j.contains("categoryPos"))
        FieldTraits<std::vector<vosk::PopupShop::CategoryPos>>::Read(v.categoryPos,
                                                                     j["categoryPos"], ctx);
}

// The references are copied through their own traits, which take the copy context; the tab and the
// category positions hold no references and are simply assigned.
void FieldTraits<vosk::PopupShop::TabData>::Copy(vosk::PopupShop::TabData& dst,
                                                 const vosk::PopupShop::TabData& src,
                                                 CopyContext& ctx) {
    dst.tab = src.tab;
    FieldTraits<Ref<GameObject>>::Copy(dst.tabButtonObj, src.tabButtonObj, ctx);
    FieldTraits<Ref<GameObject>>::Copy(dst.tabDisableObj, src.tabDisableObj, ctx);
    FieldTraits<Ref<GameObject>>::Copy(dst.scrollObj, src.scrollObj, ctx);
    FieldTraits<Ref<Scrollbar>>::Copy(dst.scrollbar, src.scrollbar, ctx);
    dst.categoryPos = src.categoryPos;
}

// Both keys are optional. A pack without a sprite is still listed, and ShopCoinItem then leaves
// the icon's size unchanged.
void FieldTraits<vosk::CoinPack>::Read(vosk::CoinPack& v, const nlohmann::json& j,
                                       ReadContext& ctx) {
    if (!j.is_object()) throw std::runtime_error("expected {\"coin\", \"sprite\"}");
    if (j.contains("coin")) FieldTraits<int>::Read(v.coin, j["coin"], ctx);
    if (j.contains("sprite")) FieldTraits<SpritePtr>::Read(v.sprite, j["sprite"], ctx);
}

}  // namespace engine
