// The shop popup from its real template over the title scene's managers: the tabs and sections,
// buying and refreshing with their questions, the offer rows, the package section's size, the
// advert section's waits and a coin advert watched through the built-in network.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/GameClock.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "game/CharacterManager.h"
#include "platform/device/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Scrollbar.h"
#include "ui/HudScene.h"
#include "ui/PopupReward.h"
#include "ui/PopupShop.h"
#include "ui/SalePackageList.h"

namespace vosk::test {
namespace {

using ST = ShopItem::Type;
using Cat = PopupShop::Category;

// Starts each test with a new game, 100,000 coins and test mode off. Plenty of coins means that a
// purchase fails only where a test lowers the balance itself.
class PopupShopTest : public HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        player = &NewGame();
        player->coin = 100000;
        gm->TESTMODE = false;
    }
    // Some tests switch test mode on. It is put back before the scene is torn down, so that it
    // also ends after a test that stopped early.
    void TearDown() override {
        gm->TESTMODE = false;
        HudScene::TearDown();
    }
    // Opens the shop by its template name and lets the opening finish. Another spelling of the
    // name gives a separate shop object.
    PopupShop& Open(const std::string& name = "shop") {
        auto* shop = dynamic_cast<PopupShop*>(popups->Open(name));
        EXPECT_NE(shop, nullptr);
        Run(0.4f);
        return *shop;
    }
    /// The shown tabs, by their button's name.
    static std::string ShownTabs(PopupShop& s) {
        // Joins the names of all visible tabs with commas. If two tabs were shown at once, the
        // result would be "item,coin" and fail a comparison with a single name.
        std::string out;
        for (auto& t : s.tabs)
            if (t.scrollObj->activeSelf()) out += (out.empty() ? "" : ",") + t.tabButtonObj->name();
        return out;
    }
    static std::vector<ShopItemListItem*> Rows(const engine::Ref<ShopItemList>& list) {
        std::vector<ShopItemListItem*> rows;
        for (auto* r : list->GetList()) rows.push_back(dynamic_cast<ShopItemListItem*>(r));
        return rows;
    }
    /// Answers the top question box.
    void Answer(bool yes) {
        // A failed assertion leaves this helper but not the test that called it. The run
        // afterwards lets the box close, so that the next popup on top can be read.
        auto* box = dynamic_cast<PopupMessage*>(popups->GetCurrentPopup());
        ASSERT_NE(box, nullptr) << "a question is open";
        yes ? box->ClickYes() : box->ClickNo();
        Run(0.4f);
    }
    PlayerData* player = nullptr;
};

TEST_F(PopupShopTest, EachSectionShowsItsTabScrolledToIt) {
    PopupShop& s = Open();
    EXPECT_EQ(ShownTabs(s), "item") << "the first tab at first";
    // `pos` is the expected scrollbar value, where 1 is the top and 0 the bottom. The three
    // sections of the item tab therefore stand at 1, 0.5 and 0, the two of the package tab at 1
    // and 0, and a section alone on its tab at 1.
    struct Case {
        Cat category;
        const char* tab;
        float pos;
    } cases[] = {{Cat::ITEM, "item", 1.f},         {Cat::REPAIR, "item", 0.5f},
                 {Cat::RESOURCE, "item", 0.f},     {Cat::PACKAGE, "package", 1.f},
                 {Cat::ADVERTISE, "package", 0.f}, {Cat::CHARACTER, "character", 1.f},
                 {Cat::COIN, "coin", 1.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab + std::string(" ") + std::to_string(static_cast<int>(c.category)));
        s.SetCategory(c.category);
        Run(0.1f);
        EXPECT_EQ(ShownTabs(s), c.tab);
        for (auto& t : s.tabs) {
            const bool shown = t.tabButtonObj->name() == c.tab;
            EXPECT_EQ(t.tabDisableObj->activeSelf(), !shown) << "the cover of the others";
            // A tab whose sections all fit has nowhere to scroll.
            if (shown && t.scrollbar->size() < 1.f) {
                EXPECT_NEAR(t.scrollbar->value(), c.pos, 0.02f);
            }
        }
    }
    // The tab buttons.
    ASSERT_TRUE(input.TapObject(s.tabs[2].tabButtonObj.get()));
    EXPECT_EQ(ShownTabs(s), "character");

    // Opening directly at a section must choose its tab too: the resources lie on the item tab,
    // although the first shop is showing the survivors.
    PopupShop* second = PopupShop::OpenAt("Shop", Cat::RESOURCE);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, &s) << "its own pool entry";
    EXPECT_EQ(ShownTabs(*second), "item");
}

TEST_F(PopupShopTest, ABuyAsksFirstAndAShortfallChangesNothing) {
    PopupShop& s = Open();
    std::vector<ShopItemListItem*> rows = Rows(s.itemList);
    ASSERT_FALSE(rows.empty());
    ShopItemListItem& row = *rows[0];
    // A copy is taken so that the offer can still be compared after the popup has closed and its
    // rows have been redrawn.
    const ShopItem::Data offer = row.GetData();
    const int cost = offer.GetCost();
    ASSERT_GT(cost, 0);
    EXPECT_TRUE(row.buyButton->activeSelf());
    EXPECT_FALSE(row.soldoutButton->activeSelf());

    ASSERT_TRUE(input.TapObject(row.buyButton.get()));
    EXPECT_EQ(TopMessage(),
              TextFormat::Format(TextManager::Get("ask_buy_shop_item"), offer.GetName(), cost));
    Answer(false);
    EXPECT_EQ(player->coin, 100000) << "no: nothing bought";
    EXPECT_FALSE(gm->isBuyItem(offer.id));

    // Short of coins: the notice, and nothing else changes.
    player->coin = cost - 1;
    // One coin short is the nearest failing case. The question is asked all the same, and the
    // balance is checked once it is answered with yes.
    s.ClickBuyItem(offer);
    Answer(true);
    EXPECT_EQ(player->coin, cost - 1);
    EXPECT_FALSE(gm->isBuyItem(offer.id));
    EXPECT_TRUE(row.buyButton->activeSelf());
    popups->CloseAll();
    Run(0.3f);

    s.gameObject()->SetActive(true);
    // Exactly the cost must be enough, which leaves a balance of 0.
    player->coin = cost;
    PopupShop& again = Open();
    again.ClickBuyItem(Rows(again.itemList)[0]->GetData());
    Answer(true);
    EXPECT_EQ(player->coin, 0);
    EXPECT_TRUE(gm->isBuyItem(offer.id));
    // The row is looked up again after the purchase, since the list has been redrawn in the
    // meantime.
    ShopItemListItem& bought = *Rows(again.itemList)[0];
    EXPECT_FALSE(bought.buyButton->activeSelf()) << "the row is redrawn as sold";
    EXPECT_TRUE(bought.soldoutButton->activeSelf());
}

TEST_F(PopupShopTest, RefreshesAskWithTheirPriceAndTheUsedUpItemRefreshDisappears) {
    auto& shop = gm->shopLists();
    // Allows two refreshes in all, one free and one paid at 30. The limits are set before the shop
    // opens, so that the button and its text are drawn from them.
    shop.itemRefreshFreeCount = 1;
    shop.itemRefreshCosts = {30};
    PopupShop& s = Open();
    EXPECT_TRUE(s.refreshButton->activeSelf());
    EXPECT_EQ(s.refreshCostText->text(), gm->GetShopItemRefreshText());

    // Free first: asked with the free text; no changes nothing.
    const std::vector<ShopItem::Data> before = player->currentShopItems;
    s.RefreshItemList();
    EXPECT_EQ(TopMessage(), TextManager::Get("ask_shop_list_refresh_free"));
    Answer(false);
    // The count goes up only when a refresh is carried out, so refusing one does not use up the
    // free refresh.
    EXPECT_EQ(player->shopRefreshCount, 0);
    s.RefreshItemList();
    Answer(true);
    EXPECT_EQ(player->shopRefreshCount, 1);

    // Then paid, with the price and the refreshes left.
    s.RefreshItemList();
    // The two figures are the price and the number of refreshes left. The free one is used, so the
    // one paid refresh costs 30 and 1 is left.
    EXPECT_EQ(TopMessage(), TextFormat::Format(TextManager::Get("ask_shop_list_refresh"), 30, 1));
    Answer(true);
    EXPECT_EQ(player->coin, 100000 - 30);
    EXPECT_FALSE(s.refreshButton->activeSelf()) << "the paid refreshes are used up";

    // Test mode lifts the limit: with both refreshes used, the button comes back with its own
    // label. `UpdatePopup` is needed for the popup to redraw with the changed flag.
    gm->TESTMODE = true;
    s.UpdatePopup();
    EXPECT_TRUE(s.refreshButton->activeSelf());
    EXPECT_EQ(s.refreshCostText->text(), "test");

    // The repair list asks with the resource list's text once its free refresh is gone.
    shop.repairItemRefreshFreeCount = 0;
    shop.repairItemRefreshCosts = {40};
    // One coin below the price of 40, so the yes must be refused. Neither the coins nor the repair
    // list's own refresh count may change.
    player->coin = 39;
    s.RefreshRepairItemList();
    EXPECT_EQ(TopMessage(),
              TextFormat::Format(TextManager::Get("ask_shop_resource_list_refresh"), 40));
    const std::vector<ShopItem::Data> repairs = player->currentShopRepairItems;
    Answer(true);
    EXPECT_EQ(player->coin, 39) << "short of coins: nothing changes";
    EXPECT_EQ(player->shopRefreshCountRepair, 0);
}

TEST_F(PopupShopTest, OfferRowsDrawTheirKind) {
    PopupShop& s = Open();
    ShopItemListItem& row = *Rows(s.itemList).at(0);
    // Draws a made-up offer in an existing row and joins name, amount and cost with bars, so one
    // comparison covers all three. The same row is used for each kind, so whatever the previous
    // kind switched on has to be switched off again.
    auto draw = [&row](ShopItem::Data d) {
        row.SetData(d);
        return row.skillNameText->text() + "|" + row.skillNumText->text() + "|" +
               row.costText->text();
    };
    ShopItem::Data skill;
    skill.type = ST::SKILL;
    skill.skillType = SkillType::AIR_DROP;
    skill.itemLevel = 1;
    skill.amount = 3;
    skill.sale = 10;
    skill.id = 5;
    // The skill's own name from the text table, not its key.
    EXPECT_EQ(draw(skill), "Air drop|X3|" + TextFormat::Format("{0:n0}", skill.GetCost()));
    EXPECT_TRUE(row.skillObj->activeSelf());
    EXPECT_FALSE(row.characterItemObj->activeSelf());
    EXPECT_TRUE(row.saleObject->activeSelf());
    EXPECT_EQ(row.saleText->text(), "10%");

    ShopItem::Data kits;
    kits.type = ST::REPAIR;
    kits.resourceType = Resource::Type::REPAIR_KIT;
    kits.amount = 4;
    EXPECT_EQ(draw(kits), TextManager::Get("repair_kit") + "|X4|" +
                              TextFormat::Format("{0:n0}", kits.GetCost()));
    EXPECT_TRUE(row.iconImageAni->isPlaying()) << "repair kits animate";
    EXPECT_FALSE(row.saleObject->activeSelf()) << "no sale, no badge";

    ShopItem::Data boost;
    boost.type = ST::BOOST;
    boost.resourceType = Resource::Type::BOOSTER;
    boost.itemLevel = 2;
    boost.amount = 3600;
    draw(boost);
    // For a booster `amount` is a length of time in seconds, so it is written as a time and not as
    // "X3600".
    EXPECT_EQ(row.skillNumText->text(), TimeText::GetTimeHourString(3600));
    EXPECT_FALSE(row.iconImageAni->isPlaying()) << "a still picture";

    // A survivor already owned shows sold out; its price still shows. The first row not owned
    // yet is bought here.
    std::vector<ShopItemListItem*> survivors = Rows(s.characterList);
    auto notOwned = std::find_if(survivors.begin(), survivors.end(), [](ShopItemListItem* r) {
        return !r->soldoutButton->activeSelf();
    });
    // The search result may be the end of the list when all survivors are owned, so it is checked
    // before it is dereferenced.
    ASSERT_NE(notOwned, survivors.end());
    ShopItemListItem& survivor = **notOwned;
    const ShopItem::Data offer = survivor.GetData();
    EXPECT_EQ(survivor.costText->text(), TextFormat::Format("{0:n0}", offer.GetCost()));
    EXPECT_EQ(survivor.costPlasmaText->text(), TextFormat::Format("{0:n0}", offer.GetPlasmaCost()));
    EXPECT_FALSE(survivor.soldoutButton->activeSelf());
    // Ownership is written straight into the player's data, without a purchase. The shop learns of
    // it only through `UpdatePopup`, which must redraw the same row as sold out.
    player->characterDatas[offer.id].id = offer.id;
    player->characterDatas[offer.id].level = 1;
    s.UpdatePopup();
    EXPECT_TRUE(survivor.soldoutButton->activeSelf());
    EXPECT_EQ(survivor.costText->text(), TextFormat::Format("{0:n0}", offer.GetCost()));
}

TEST_F(PopupShopTest, ASurvivorPreviewAttacksOnceThenIdlesAgain) {
    PopupShop& s = Open();
    s.SetCategory(Cat::CHARACTER);
    Run(0.2f);
    ShopItemListItem& row = *Rows(s.characterList).at(0);
    const int id = row.GetData().id;
    const auto* idle = CharacterManager::Instance()->GetAnimationSprites(id);
    const auto* attack = CharacterManager::Instance()->GetAttackAnimationSprites(id);
    // Both sprite lists come as pointers and may be null. The attack list must also have frames,
    // since its length gives the running time below.
    ASSERT_TRUE(idle && attack && !attack->empty());
    UI2DSpriteAnimation& preview = *row.characterImageAni;
    EXPECT_EQ(preview.frames, *idle);
    ASSERT_TRUE(input.TapObject(row.characterButton->gameObject()));
    EXPECT_EQ(preview.frames, *attack);
    EXPECT_FALSE(preview.loop) << "once";
    // One pass lasts the number of frames divided by the frame rate: 8 frames at 10 a second would
    // take 0.8 seconds. The half second on top leaves room for the change back to idling.
    Run(static_cast<float>(attack->size()) / preview.framerate + 0.5f);
    EXPECT_EQ(preview.frames, *idle) << "back to idling";
    EXPECT_TRUE(preview.loop);
    EXPECT_TRUE(preview.isPlaying());
    EXPECT_EQ(popups->GetCurrentPopup(), &s) << "a tap on the preview buys nothing";
}

TEST_F(PopupShopTest, ThePackageSectionShowsFinishedPackagesNewestFirst) {
    auto& packages = gm->promotions().packageDatas;
    PopupShop& s = Open();
    ASSERT_TRUE(gm->GetCurrentPackageData().empty());
    EXPECT_FALSE(s.packageListObj->activeSelf()) << "none finished";
    // With no finished package the section takes up no space, so the content keeps the size it had
    // by default.
    EXPECT_EQ(s.contentTransform->sizeDelta(), s.defaultContentSize);

    for (const char* id : {"first", "second"}) {
        // Copies a configured package if there is one, so that the new one has ordinary contents.
        // It is a copy and not a reference, because `push_back` may move the vector's elements.
        SalePackageData d = packages.empty() ? SalePackageData{} : packages.front();
        d.id = id;
        d.originId = "";
        d.duration = 60;
        packages.push_back(d);
        // The sale lasts 60 seconds and started 120 seconds ago, so it ended 60 seconds ago. The
        // package opened last, "second", is expected at the top.
        gm->PackageOpen(id, GameClock::CurrentTime() - 120);  // ran out a minute ago
    }
    s.UpdatePopup();
    Run(0.1f);
    EXPECT_TRUE(s.packageListObj->activeSelf());
    std::vector<std::string> ids;
    for (auto* row : s.packageList->GetList()) ids.push_back(row->GetData().id);
    EXPECT_EQ(ids, (std::vector<std::string>{"second", "first"}));
    // The content must grow by more than the section's base height, because the rows add their own
    // height to it.
    EXPECT_GT(s.contentTransform->sizeDelta().y,
              s.defaultContentSize.y + s.packageListDefaultHeight)
        << "the content grows by the two rows";
    // This fixture's teardown does not clear the stored preferences, so the test does it itself
    // after opening made-up packages.
    engine::Prefs::DeleteAll();
}

TEST_F(PopupShopTest, AdvertButtonsWaitTheirTermAndCountDownToMidnightWhenUsedUp) {
    auto& promo = gm->promotions();
    // Two amounts mean two views a day. The last view is set to today, so the count of 1 is
    // today's, and to 10 seconds ago, so 300 - 10 = 290 seconds of the wait are left.
    promo.coinRewardAdvertise = {100, 200};
    promo.coinRewardAdvertiseTerm = 300;
    player->coinRewardAdLastDay = GameClock::GetToday();
    player->coinRewardAdTime = GameClock::CurrentTime() - 10;
    player->coinRewardAdCount = 1;
    PopupShop& s = Open();
    s.SetCategory(Cat::ADVERTISE);
    EXPECT_EQ(s.coinRewardRemainTime, 290);
    EXPECT_TRUE(s.advertiseButtonDisableCoin->activeSelf());
    EXPECT_EQ(s.advertiseButtonTextCoin->text(), TimeText::GetTimeHourString(290));
    EXPECT_EQ(s.coinAdvertiseDescText->text(),
              TextFormat::Format(TextManager::Get("shop_advertise_desc"), 2, 1));
    Run(2.05f);
    EXPECT_EQ(s.coinRewardRemainTime, 288) << "one a second";

    // A covered button does nothing.
    s.ClickViewAdvertiseCoin();
    Run(0.2f);
    // The handler is called directly, past the cover that would stop a tap. The shop still being
    // on top shows that the handler itself refuses while the wait runs.
    EXPECT_EQ(popups->GetCurrentPopup(), &s);

    // Used up today: both offers count to midnight.
    player->coinRewardAdCount = 2;
    player->adRewardViewCount = promo.boostingRewardTotalCount;
    s.UpdateAdvertise();
    // The count of 2 has reached the number of configured amounts, so no wait can bring another
    // view today and the time left until midnight is shown instead. The boosting offer does the
    // same at its own total.
    EXPECT_EQ(s.coinRewardRemainTime, PopupShop::SecondsToMidnight());
    EXPECT_EQ(s.boostingRewardRemainTime, PopupShop::SecondsToMidnight());

    // Test mode: no cover, no countdown.
    gm->TESTMODE = true;
    s.UpdateAdvertise();
    EXPECT_FALSE(s.advertiseButtonDisableCoin->activeSelf());
    EXPECT_FALSE(s.advertiseButtonDisable->activeSelf());
    // The value itself doesn't matter here. What counts is that it is the same two seconds later,
    // so the countdown stands still in test mode.
    const int wait = s.coinRewardRemainTime;
    Run(2.05f);
    EXPECT_EQ(s.coinRewardRemainTime, wait);
}

TEST_F(PopupShopTest, ACoinAdvertWatchedToItsEndPaysOnce) {
    // The amounts are paid in order, 150 for the first view of the day and 300 for the second, so
    // the label shows which view comes next.
    gm->promotions().coinRewardAdvertise = {150, 300};
    PopupShop& s = Open();
    s.SetCategory(Cat::ADVERTISE);
    Run(0.2f);
    EXPECT_FALSE(s.advertiseButtonDisableCoin->activeSelf());
    EXPECT_EQ(s.advertiseButtonTextCoin->text(), TextManager::Get("view_advertise"));
    EXPECT_EQ(s.advertiseRewardCoin->text(), "150");
    const int coins = player->coin;
    ASSERT_TRUE(input.TapObject(s.advertiseButtonCoin->gameObject()));
    Run(0.5f);
    ASSERT_NE(popups->GetCurrentPopup(), &s) << "the advert plays over the shop";
    Run(6.f);  // the built-in network's five-second video
    auto* reward = dynamic_cast<PopupReward*>(popups->GetCurrentPopup());
    ASSERT_NE(reward, nullptr) << "the reward popup";
    EXPECT_EQ(player->coin, coins + 150);
    EXPECT_EQ(player->coinRewardAdCount, 1);
    EXPECT_TRUE(s.advertiseButtonDisableCoin->activeSelf()) << "the wait starts";
    EXPECT_EQ(s.advertiseRewardCoin->text(), "300") << "the next view pays the next amount";
    // Runs on after the payment, so that a second payout arriving late would show in the balance.
    Run(2.f);
    EXPECT_EQ(player->coin, coins + 150) << "paid once";
}

TEST_F(PopupShopTest, ACoinPackAsksThenGrantsItsCoins) {
    PopupShop& s = Open();
    ASSERT_FALSE(s.coinPacks.empty());
    s.SetCategory(Cat::COIN);
    Run(0.1f);
    auto rows = s.coinList->GetList();
    // The sizes must agree because row 0 is taken to sell pack 0 below, where the coins granted
    // are compared with that pack's amount.
    ASSERT_EQ(rows.size(), s.coinPacks.size()) << "every configured pack, in order";
    const int coins = player->coin, pack = s.coinPacks[0].coin;
    ASSERT_TRUE(input.TapObject(rows[0]->gameObject()));
    ASSERT_FALSE(TopMessage().empty()) << "asked first";
    Answer(false);
    EXPECT_EQ(player->coin, coins);
    // The same row is tapped again after a no, which shows that a refusal leaves the pack on sale
    // and the question is asked anew.
    ASSERT_TRUE(input.TapObject(rows[0]->gameObject()));
    Answer(true);
    EXPECT_EQ(player->coin, coins + pack);
}

}  // namespace
}  // namespace vosk::test
