/// The sale package views: the "sale_package" popup that offers one package with its countdown
/// and skip-today toggle, and the shop's package row. No money is taken: buying asks once and
/// then grants the package through the game manager. Each view shows its offer's configured
/// price (resource "Data/OfferPrices") and derives the price before the discount by its own rule.
/// Main thread only.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/CustomList.h"
#include "foundation/ListItem.h"
#include "game/SalePackageData.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "ui/Popup.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace vosk {

class RewardItemList;

/// The price of one offer: a number and the text shown for it ("$4.99").
struct OfferPrice {
    std::string id;
    double price = 0;
    std::string text;

    /// The configured price of that offer id; none when it has no entry.
    static std::optional<OfferPrice> Find(const std::string& id);
    /// The text without its digits, commas and dots: the currency sign.
    static std::string Currency(const std::string& text);
    /// "#,0.##": thousands separators and at most two decimals, trailing zeros dropped.
    static std::string FormatPrice(double value);
    /// The shop row's price before the discount: P / (100 - sale) x 100 to the nearest whole
    /// number, cut to two leading digits when longer. None for a sale of 100 or more.
    static std::optional<double> RowOriginalPrice(double price, int sale);
    /// The popup's: P times 1 / (sale / 100) to the nearest whole number. None for no sale.
    static std::optional<double> PopupOriginalPrice(double price, int sale);
};

/// The shop's row of one package: its rewards (or, for a summary package, four summary tiles),
/// the coin reward, the price, and a buy button.
class ShopPackageItem : public ListItem<SalePackageData> {
public:
    void Awake() override;
    void SetData(const SalePackageData& d) override;
    /// Asks, then grants the package.
    void ClickBuy();
    /// The tiles a row shows for a package.
    static std::vector<RewardItem::Data> Tiles(const SalePackageData& d);

    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> descText;
    engine::Ref<RewardItemList> list;
    engine::Ref<engine::Text> coinRewardText;
    engine::Ref<engine::Text> coinRewardSaleText;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> originalPriceText;
    engine::Ref<engine::Image> bgImage;
    engine::Ref<engine::Button> buyButton;

private:
    std::vector<RewardItem::Data> tiles_;
};

class PopupPackage : public Popup {
public:
    void Awake() override;
    void SetData(const SalePackageData& d);
    void ClickSkip();
    /// Asks, then closes and grants the package.
    void Buy();
    const SalePackageData& GetData() const { return data; }
    /// Every reward but survivors and coins, which the popup shows elsewhere.
    static std::vector<RewardItem::Data> Tiles(const SalePackageData& d);

    engine::Ref<engine::Image> bgImage;
    engine::Ref<engine::Text> remainTimeText;
    engine::Ref<engine::Text> descText;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> coinAmountText;
    engine::Ref<RewardItemList> rewardItemList;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Text> priceSaleText;
    engine::Ref<engine::GameObject> skipObj;
    engine::Ref<engine::Button> buyButton, skipButton, closeButton;

    SalePackageData data;

private:
    engine::Routine Countdown(int remain);
    engine::Coroutine countdown_;
    std::vector<RewardItem::Data> tiles_;
};

/// The question asked before a package is granted; the grant runs on yes.
void AskBuyPackage(const SalePackageData& d, std::function<void()> buy);

}  // namespace vosk
