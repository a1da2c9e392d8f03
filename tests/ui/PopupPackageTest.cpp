// The sale package views from their real templates: the price rules of the shop row and the
// popup, the tiles each shows, the sale label of their reward rows, the popup's countdown and
// skip toggle, and a package bought from the popup granted once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/GameClock.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "platform/device/Prefs.h"
#include "platform/ui/Button.h"
#include "ui/HudScene.h"
#include "ui/PopupPackage.h"
#include "ui/PopupReward.h"
#include "ui/PopupShop.h"
#include "ui/RewardItemList.h"
#include "ui/SalePackageItem.h"
#include "ui/SalePackageList.h"

namespace vosk::test {
namespace {

using T = RewardItem::Type;
using RT = Resource::Type;

// Builds one reward entry from its kind, id and amount. Fields not passed here, such as the level,
// keep the defaults of `RewardItem::Data`.
RewardItem::Data Row(T type, int id, int amount) {
    RewardItem::Data r;
    r.type = type;
    r.id = id;
    r.amount = amount;
    return r;
}

// The two views start from the same price and sale but calculate differently. The row divides by
// what is left after the sale, then rounds and cuts to two leading digits. The popup multiplies
// the price by 1 / sale, with that factor rounded to a whole number first. At 900 and 30% this
// gives 900 / 70 x 100, cut to 1,200, against 900 x 3 = 2,700. Each rule has one sale it can't
// divide by: 100% for the row, 0% for the popup, and there the result is empty.
TEST(OfferPriceTest, EachViewDerivesThePriceBeforeTheDiscountByItsOwnRule) {
    struct Case {
        double price;
        int sale;
        std::optional<double> row, popup;
    } cases[] = {
        {9000, 40, 15000, 18000},   // 9000 / 60 x 100; k = 1 / 0.4 = 2.5 -> 2 (even)
        {1234, 10, 1300, 12340},    // 1,371 cut to two leading digits; k = 10
        {4.99, 50, 10, 9.98},       // 9.98 -> 10
        {900, 30, 1200, 2700},      // 1,285.7 -> 1,286 -> 1,200; k = 3.33 -> 3
        {50, 0, 50, std::nullopt},  // no sale: the popup has nothing to show
        {50, 100, std::nullopt, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.price) + " at " + std::to_string(c.sale) + "%");
        // Both sides are optionals, so an empty result matches only an expected `nullopt`, never a
        // price of 0. The popup price is checked in two steps, because its value may be read only
        // once it is known to exist.
        EXPECT_EQ(OfferPrice::RowOriginalPrice(c.price, c.sale), c.row);
        const auto popup = OfferPrice::PopupOriginalPrice(c.price, c.sale);
        ASSERT_EQ(popup.has_value(), c.popup.has_value());
        if (popup) {
            EXPECT_NEAR(*popup, *c.popup, 1e-3);
        }
    }
    // Thousands are grouped, and decimals appear just where the price has them: 15000 has none,
    // 1234567.5 keeps its one.
    EXPECT_EQ(OfferPrice::FormatPrice(15000), "15,000");
    EXPECT_EQ(OfferPrice::FormatPrice(1234567.5), "1,234,567.5");
    EXPECT_EQ(OfferPrice::FormatPrice(9.98), "9.98");
    EXPECT_EQ(OfferPrice::FormatPrice(0), "0");
    // The currency is what remains once digits, commas and points are removed, whether it stands
    // before or after the number. The space in " EUR" remains too, so joining it to a formatted
    // price keeps the spacing.
    EXPECT_EQ(OfferPrice::Currency("$4,999.00"), "$");
    EXPECT_EQ(OfferPrice::Currency("4.99 EUR"), " EUR");
}

TEST(PackageTilesTest, TheShopRowSumsUpASaleItemPackageAndThePopupLeavesOutCoinsAndSurvivors) {
    SalePackageData d;
    // The order of these rows matters. The coins come last because an ordinary shop row drops its
    // last entry, and two item rows of different amounts, 2 and 5, show which of them the sale
    // item summary picks.
    d.rewardDatas = {
        Row(T::CHARACTER, 107, 1),    Row(T::RESOURCE, static_cast<int>(RT::HP_KIT), 7),
        Row(T::CHARACTER_ITEM, 1, 2), Row(T::RESOURCE, static_cast<int>(RT::FOOD), 900),
        Row(T::CHARACTER_ITEM, 2, 5), Row(T::COIN, 0, 3000)};
    // Writes the tiles as "type:amount " in order, so one string comparison checks kind, amount,
    // order and count together. The numbers are the enum's values, so renumbering
    // `RewardItem::Type` changes the expected strings. Ids are not compared.
    auto kinds = [](const std::vector<RewardItem::Data>& tiles) {
        std::string out;
        for (const auto& t : tiles)
            out += std::to_string(static_cast<int>(t.type)) + ":" + std::to_string(t.amount) + " ";
        return out;
    };
    d.saleItem = false;
    EXPECT_EQ(kinds(ShopPackageItem::Tiles(d)), "2:1 6:7 3:2 6:900 3:5 ")
        << "every row but the last, the coins in large type";
    d.saleItem = true;
    // The summary has three fixed tiles, in an order of its own rather than that of the rows. The
    // items tile takes the amount of the first item row, 2, and does not add the second to make 7.
    EXPECT_EQ(kinds(ShopPackageItem::Tiles(d)), "9:2 10:900 11:7 ")
        << "the first item's count, the food, the hp kits; no repair kits, no fourth tile";
    // The repair kits go in front, which moves the first item row from index 2 to index 3, where
    // the next statement erases it. The item row of 5 then counts as the first, and the repair
    // kits still come out as the last tile.
    d.rewardDatas.insert(d.rewardDatas.begin(),
                         Row(T::RESOURCE, static_cast<int>(RT::REPAIR_KIT), 4));
    d.rewardDatas.erase(d.rewardDatas.begin() + 3);  // the first item row
    EXPECT_EQ(kinds(ShopPackageItem::Tiles(d)), "9:5 10:900 11:7 6:4 ");
    d.rewardDatas = {Row(T::COIN, 0, 10)};
    EXPECT_EQ(kinds(ShopPackageItem::Tiles(d)), "9:0 10:0 11:0 ") << "none of them: tiles of 0";

    // The popup filters by kind, not by position: the coins in the middle are left out as well as
    // those at the end, and so is the survivor. `saleItem` is still true here and does not bring
    // in the summary tiles.
    d.rewardDatas = {Row(T::CHARACTER, 107, 1), Row(T::RESOURCE, 8, 5), Row(T::COIN, 0, 10),
                     Row(T::BOX, 0, 2), Row(T::COIN, 0, 2000)};
    EXPECT_EQ(kinds(PopupPackage::Tiles(d)), "6:5 7:2 ");
}

// Gives each test a new game in which one package is configured and on sale for an hour at 50%,
// with wood and 3,000 coins in it. `package` is the test's own copy of that configuration.
class PackageViewTest : public HudScene {
protected:
    void SetUp() override {
        HudScene::SetUp();
        player = &NewGame();
        package.id = "vosk.beginner";
        package.originId = "vosk.beginner.full";
        package.name = "vosk_beginner";
        package.desc = "vosk_beginner_desc";
        package.duration = 3600;
        package.sale = 50;
        package.rewardDatas = {Row(T::RESOURCE, static_cast<int>(RT::WOOD), 100),
                               Row(T::COIN, 0, 3000)};
        // Replaces the whole configured list, so the tests can expect exactly one sale button and
        // one shop row. This has to come before the package is opened by its id.
        gm->promotions().packageDatas = {package};
        // Without a start time the sale begins now, so the full 3600 seconds are left.
        gm->PackageOpen(package.id);
    }
    // Stored preferences outlive a scene, so they are cleared here to keep one test's stored state
    // out of the next.
    void TearDown() override {
        engine::Prefs::DeleteAll();
        HudScene::TearDown();
    }
    // Uses `EXPECT_NE` because Google Test's fatal `ASSERT` macros work only in functions that
    // return void. The short run lets the popup finish opening before a test reads or taps it.
    PopupPackage& OpenPopup() {
        hud->OpenPackagePopup(package);
        auto* p = dynamic_cast<PopupPackage*>(popups->GetCurrentPopup());
        EXPECT_NE(p, nullptr) << "the package popup";
        Run(0.3f);
        return *p;
    }
    // Answers the question on top, which must already be open. A failed `ASSERT` leaves this
    // helper but not the calling test. The run afterwards gives the box time to close and the
    // answer time to take effect.
    void Answer(bool yes) {
        auto* box = dynamic_cast<PopupMessage*>(popups->GetCurrentPopup());
        ASSERT_NE(box, nullptr) << "a question is open";
        yes ? box->ClickYes() : box->ClickNo();
        Run(0.4f);
    }
    SalePackageData package;
    PlayerData* player = nullptr;
};

TEST_F(PackageViewTest, ThePopupShowsThePackageItsTimeAndPricesAndItsRowsTheSale) {
    PopupPackage& p = OpenPopup();
    EXPECT_EQ(p.nameText->text(), TextManager::Get("vosk_beginner"));
    EXPECT_EQ(p.coinAmountText->text(), "X3,000");
    const std::string start = p.remainTimeText->text();
    EXPECT_EQ(start, TimeText::GetTimeDayString(3600));
    // The extra 0.05 seconds put the clock clearly past the second tick, so 3600 has become 3598
    // whatever the frame steps add up to.
    Run(2.05f);
    EXPECT_EQ(p.remainTimeText->text(), TimeText::GetTimeDayString(3598)) << "once a second";
    const auto price = OfferPrice::Find("vosk.beginner");
    ASSERT_TRUE(price) << "the configured price of the offer";
    EXPECT_EQ(p.priceSaleText->text(), price->text);
    // By the popup's rule a sale of 50% gives the factor 1 / 0.5 = 2, so the price before the
    // discount is twice the configured one, with the same currency sign.
    EXPECT_EQ(p.priceText->text(),
              OfferPrice::Currency(price->text) + OfferPrice::FormatPrice(price->price * 2));
    auto rows = p.rewardItemList->GetList();
    ASSERT_EQ(rows.size(), 1u) << "the wood; the coins show in the large label";
    auto* row = dynamic_cast<RewardItemListItem*>(rows[0]);
    ASSERT_NE(row->saleText.get(), nullptr);
    EXPECT_EQ(row->saleText->text(), "50%") << "the package's sale on its rows";
}

TEST_F(PackageViewTest, SkipTodayTogglesAndBuyingTwiceGrantsOnce) {
    PopupPackage& p = OpenPopup();
    EXPECT_FALSE(p.skipObj->activeSelf());
    ASSERT_TRUE(input.TapObject(p.skipButton->gameObject()));
    EXPECT_TRUE(p.skipObj->activeSelf());
    EXPECT_TRUE(package.IsSkip());
    // The second toggle calls the handler directly. The tap above has already shown that the
    // button reaches it.
    p.ClickSkip();
    EXPECT_FALSE(p.skipObj->activeSelf());
    EXPECT_FALSE(package.IsSkip());

    const int coins = player->coin;
    p.Buy();
    Answer(false);
    EXPECT_EQ(player->coin, coins) << "no: nothing granted, the popup stays";
    EXPECT_EQ(popups->GetCurrentPopup(), &p);
    p.Buy();
    Answer(true);
    EXPECT_EQ(player->coin, coins + 3000);
    EXPECT_TRUE(gm->promotions().IsBoughtPackage(package.id));
    auto* reward = dynamic_cast<PopupReward*>(popups->GetCurrentPopup());
    ASSERT_NE(reward, nullptr) << "what was granted";
    EXPECT_EQ(reward->messageText->text(), TextFormat::Format(TextManager::Get("success_purchase"),
                                                              TextManager::Get("vosk_beginner")));
    // The package was bought under its sale id. Buying it under its origin id must find it already
    // owned, so the two ids count as one purchase.
    gm->BuyPackage(package.originId);
    EXPECT_EQ(player->coin, coins + 3000) << "a package bought again is not granted again";
    EXPECT_TRUE(gm->GetCurrentSalePackageData().empty()) << "no longer offered";
}

TEST_F(PackageViewTest, TheButtonCountsDownAndDropsOutWhenTheSaleEnds) {
    // Opens the package again with a start 3598 seconds ago, which leaves 3600 - 3598 = 2 seconds.
    // It must happen before the town UI is shown, so that the buttons are built with this short
    // time.
    gm->PackageOpen(package.id, GameClock::CurrentTime() - 3598);  // two seconds left
    hud->CloseTitle();
    hud->ShowTownUI(TownManager::Camera::TOWN);
    Run(0.2f);
    auto rows = hud->packages().salePackageList->GetList();
    ASSERT_EQ(rows.size(), 1u);
    auto* button = dynamic_cast<SalePackageItem*>(rows[0]);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->remainTimeText->text(), TimeText::GetTimeDayString(2));
    Run(1.05f);
    EXPECT_EQ(button->remainTimeText->text(), TimeText::GetTimeDayString(1));
    // Runs well past the remaining second, which leaves time for the list to be rebuilt after the
    // end.
    Run(3.f);
    EXPECT_TRUE(hud->packages().salePackageList->GetList().empty())
        << "the sale is over: the buttons are rebuilt without it";

    // In the shop it is now a package of its own row, with the row's price rule.
    auto* shop = dynamic_cast<PopupShop*>(popups->Open("shop"));
    ASSERT_NE(shop, nullptr);
    Run(0.2f);
    auto shopRows = shop->packageList->GetList();
    ASSERT_EQ(shopRows.size(), 1u);
    auto* row = dynamic_cast<ShopPackageItem*>(shopRows[0]);
    ASSERT_NE(row, nullptr);
    // After the sale the shop sells the package under its origin id, so the price text has to
    // match that offer and not the discounted one.
    const auto full = OfferPrice::Find(package.originId);
    ASSERT_TRUE(full);
    EXPECT_EQ(row->priceText->text(), full->text);
    EXPECT_EQ(row->coinRewardSaleText->text(), "50%");
    // The package has two rewards and an ordinary shop row leaves the last one, the coins, to its
    // large label. The wood is the one tile left.
    auto tiles = row->list->GetList();
    ASSERT_EQ(tiles.size(), 1u);
    EXPECT_EQ(dynamic_cast<RewardItemListItem*>(tiles[0])->saleText->text(), "50%");
    const int coins = player->coin;
    row->ClickBuy();
    Answer(true);
    EXPECT_EQ(player->coin, coins + 3000);
    Run(0.3f);
    // Either outcome counts as gone: the list may be emptied, or the whole section may be switched
    // off with its old rows still inside.
    EXPECT_TRUE(shop->packageList->GetList().empty() || !shop->packageListObj->activeSelf())
        << "a bought package leaves the shop";
}

TEST_F(PackageViewTest, TheDeveloperSwitchThatEndsASaleTellsTheButtons) {
    hud->CloseTitle();
    hud->ShowTownUI(TownManager::Camera::TOWN);
    Run(0.2f);
    auto* button = dynamic_cast<SalePackageItem*>(
        hud->packages().salePackageList->GetItem(0)->GetComponent<SalePackageItem>());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->remainTimeText->text(), TimeText::GetTimeDayString(3600));
    gm->TestExpirePackage(package.id);
    // No time runs between the switch and this check, so the new figure must come from the call
    // itself and not from the button's next tick. The switch leaves ten seconds on the sale.
    EXPECT_EQ(button->remainTimeText->text(), TimeText::GetTimeDayString(10))
        << "the button counts from the new end, not its old figure";
    Run(11.5f);
    EXPECT_TRUE(hud->packages().salePackageList->GetList().empty());
}

}  // namespace
}  // namespace vosk::test
