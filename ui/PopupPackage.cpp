/*
 * Shows sale packages in two forms, a shop row (ShopPackageItem) and a popup with a countdown
 * (PopupPackage), and starts their purchase. Each SetData turns a SalePackageData into texts,
 * reward tiles and prices; OfferPrice supplies the configured price and works out the higher price
 * from before the sale. Both buy buttons go through AskBuyPackage, and GameManager::BuyPackage is
 * called only after a yes. Row and popup differ in how they choose tiles, look up the offer and
 * calculate the earlier price, so a change to one does not carry over.
 */
#include "ui/PopupPackage.h"

#include <cmath>
#include <cstdio>

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/PopupManager.h"
#include "ui/RewardItemList.h"
#include "ui/hud/Widgets.h"

namespace vosk {

namespace {

using hud::Game;

using hud::SetText;

void BindRef(const engine::Ref<engine::Button>& b, std::function<void()> f) {
    if (engine::Button* button = b.get()) button->onClick.AddListener(std::move(f));
}

// Takes the last reward as the coin reward, so the order of rewardDatas matters. The plain branch
// of ShopPackageItem::Tiles leaves out that same last entry.
std::string CoinText(const SalePackageData& d) {
    if (d.rewardDatas.empty()) return "";
    return "X" + TextFormat::Format("{0:n0}", d.rewardDatas.back().amount);
}

}  // namespace

// --- Prices ----------------------------------------------------------------------------------

std::optional<OfferPrice> OfferPrice::Find(const std::string& id) {
    // The configured money prices; read once, the table does not change during a run.
    static const std::vector<OfferPrice> prices = [] {
        std::vector<OfferPrice> out;
        const nlohmann::json* j = engine::Resources::LoadJson("Data/OfferPrices");
        // Returning here leaves the static table empty for the rest of the run, so each later Find
        // gives nullopt.
        if (!j || !j->contains("offers") || !(*j)["offers"].is_array()) {
            engine::Debug::LogError("Data/OfferPrices: no \"offers\" list; packages show no price");
            return out;
        }
        for (const nlohmann::json& row : (*j)["offers"]) {
            // The null default makes a missing key fail the type test like a wrong type would. One
            // bad row is skipped and the rest still load.
            if (!row.is_object() || !row.value("id", nlohmann::json()).is_string() ||
                !row.value("price", nlohmann::json()).is_number()) {
                engine::Debug::LogError("Data/OfferPrices: skipped a row without id and price");
                continue;
            }
            out.push_back({row["id"].get<std::string>(), row["price"].get<double>(),
                           row.value("text", std::string())});
        }
        return out;
    }();
    // If an id occurs twice, the first row wins.
    for (const OfferPrice& p : prices)
        if (p.id == id) return p;
    return std::nullopt;
}

// Keeps what is left of a price text without digits, commas and points: "$4.99" gives "$". It
// works byte by byte, and multi-byte UTF-8 symbols survive because none of their bytes fall in the
// removed range.
std::string OfferPrice::Currency(const std::string& text) {
    std::string out;
    for (char c : text)
        if (!(c >= '0' && c <= '9') && c != ',' && c != '.') out += c;
    return out;
}

// Rounds to whole cents first and then works in integers: 1234.5 becomes 123450 cents and prints
// "1,234.5", 7.05 prints "7.05" and 5 prints "5". A tiny negative that rounds to zero prints "0"
// without a minus.
std::string OfferPrice::FormatPrice(double value) {
    const bool negative = value < 0;
    const long long cents = std::llround(std::fabs(value) * 100.0);
    std::string whole = std::to_string(cents / 100);
    // Inserts from the right, so positions still to come are not shifted: "1234567" becomes
    // "1234,567" and then "1,234,567".
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(i, ",");
    std::string out = (negative && cents != 0 ? "-" : "") + whole;
    if (const long long frac = cents % 100; frac != 0) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%02lld", frac);
        std::string f = buf;
        // At most one zero can be dropped, since the fraction is not 0 here: "50" becomes "5",
        // while "05" stays.
        if (f.back() == '0') f.pop_back();
        out += "." + f;
    }
    return out;
}

// Works back from the sale price and cuts the result to two leading digits. A price of 5900 at 30
// percent gives 5900 / 70 * 100, about 8428.6, rounded to 8429 and cut to 8400. A price of 4.99 at
// 50 percent gives 9.98, rounded to 10, which has only two digits and stays.
std::optional<double> OfferPrice::RowOriginalPrice(double price, int sale) {
    // At 100 the division below would be by zero, and above it the result would turn negative.
    if (sale >= 100) return std::nullopt;
    // Single precision and halves to the even neighbour, as the price table was worked out.
    float q = std::nearbyint(static_cast<float>(price) / static_cast<float>(100 - sale) * 100.f);
    int digits = 0;
    for (float v = std::fabs(q); v >= 1.f; v /= 10.f) ++digits;
    if (digits > 2) {
        const float unit = std::pow(10.f, static_cast<float>(digits - 2));
        q = unit * std::floor(q / unit);
    }
    return q;
}

// Multiplies by a rounded whole factor instead of dividing by the remaining share: 50 percent
// gives 2, and 30 percent gives 3.33, rounded to 3. Without a sale there is no earlier price, and
// the check also prevents a division by zero.
std::optional<double> OfferPrice::PopupOriginalPrice(double price, int sale) {
    if (sale <= 0) return std::nullopt;
    const float k = std::nearbyint(1.f / (static_cast<float>(sale) / 100.f));
    return price * k;
}

// The answer may come after this function has returned, so buy is moved into the callback.
// Answering no drops it unused.
void AskBuyPackage(const SalePackageData& d, std::function<void()> buy) {
    PopupManager::Instance()->Message(
        TextFormat::Format(TextManager::Get("ask_buy_package"), TextManager::Get(d.name)), true,
        [buy = std::move(buy)](bool yes) {
            if (yes && buy) buy();
        });
}

// --- Shop row ----------------------------------------------------------------------------------

void ShopPackageItem::Awake() {
    BindRef(buyButton, [this] { ClickBuy(); });
}

// An ordinary package shows all rewards but the last. A sale item gets three summary tiles in
// fixed order, and the repair kit as a fourth if it is among the rewards.
std::vector<RewardItem::Data> ShopPackageItem::Tiles(const SalePackageData& d) {
    using T = RewardItem::Type;
    std::vector<RewardItem::Data> tiles;
    if (!d.saleItem) {
        if (!d.rewardDatas.empty()) tiles.assign(d.rewardDatas.begin(), d.rewardDatas.end() - 1);
        return tiles;
    }
    // A negative id matches any id of the type; otherwise the first reward with both type and id
    // is returned.
    auto first = [&d](T type, int id) -> const RewardItem::Data* {
        for (const RewardItem::Data& r : d.rewardDatas)
            if (r.type == type && (id < 0 || r.id == id)) return &r;
        return nullptr;
    };
    auto summary = [&](T kind, const RewardItem::Data* from) {
        RewardItem::Data tile;
        tile.type = kind;
        // A summary tile is added even when its reward is missing, then with amount 0.
        tile.amount = from ? from->amount : 0;
        tiles.push_back(tile);
    };
    const int food = static_cast<int>(Resource::Type::FOOD);
    const int hpKit = static_cast<int>(Resource::Type::HP_KIT);
    const int repairKit = static_cast<int>(Resource::Type::REPAIR_KIT);
    summary(T::PACKAGE_CHARACTER_ITEM, first(T::CHARACTER_ITEM, -1));
    summary(T::PACKAGE_RESOURCE, first(T::RESOURCE, food));
    summary(T::PACKAGE_REPAIR, first(T::RESOURCE, hpKit));
    if (const RewardItem::Data* kit = first(T::RESOURCE, repairKit)) tiles.push_back(*kit);
    return tiles;
}

void ShopPackageItem::SetData(const SalePackageData& d) {
    ListItem::SetData(d);
    if (engine::Image* bg = bgImage.get(); bg && d.shopBgTexture) bg->SetSprite(d.shopBgTexture);
    SetText(nameText, TextManager::Get(d.name));
    if (descText) SetText(descText, TextManager::Get(d.desc));
    tiles_ = Tiles(d);
    if (RewardItemList* l = list.get()) l->UpdateList(tiles_);
    SetText(coinRewardText, CoinText(d));
    if (coinRewardSaleText) SetText(coinRewardSaleText, std::to_string(d.sale) + "%");
    // A package sold only at its one price names no full-price offer: its own id is the offer.
    const std::optional<OfferPrice> price =
        OfferPrice::Find(d.originId.empty() ? d.id : d.originId);
    SetText(priceText, price ? price->text : "");
    if (originalPriceText) {
        const std::optional<double> before =
            price ? OfferPrice::RowOriginalPrice(price->price, d.sale) : std::nullopt;
        SetText(originalPriceText,
                before ? OfferPrice::Currency(price->text) + OfferPrice::FormatPrice(*before) : "");
    }
}

void ShopPackageItem::ClickBuy() {
    // The id is copied so that the answer does not depend on this row still existing or still
    // showing the same package.
    const std::string id = data.id;
    AskBuyPackage(data, [id] {
        if (GameManager* gm = Game()) gm->BuyPackage(id);
    });
}

// --- Popup -------------------------------------------------------------------------------------

void PopupPackage::Awake() {
    BindRef(buyButton, [this] { Buy(); });
    BindRef(skipButton, [this] { ClickSkip(); });
    BindRef(closeButton, [this] { Close(); });
}

// Filters by type, not by position as the shop row does; coins appear in coinAmountText instead.
std::vector<RewardItem::Data> PopupPackage::Tiles(const SalePackageData& d) {
    std::vector<RewardItem::Data> tiles;
    for (const RewardItem::Data& r : d.rewardDatas)
        if (r.type != RewardItem::Type::CHARACTER && r.type != RewardItem::Type::COIN)
            tiles.push_back(r);
    return tiles;
}

void PopupPackage::SetData(const SalePackageData& d) {
    data = d;
    if (engine::Image* bg = bgImage.get(); bg && d.bgTexture) bg->SetSprite(d.bgTexture);
    // The earlier countdown is stopped first, or two of them would write to remainTimeText in
    // turn.
    StopCoroutine(countdown_);
    countdown_ = StartCoroutine(Countdown(d.GetRemainTime()));
    SetText(descText, TextManager::Get(d.desc));
    SetText(nameText, TextManager::Get(d.name));
    tiles_ = Tiles(d);
    if (RewardItemList* l = rewardItemList.get()) l->UpdateList(tiles_);
    SetText(coinAmountText, CoinText(d));
    // Looks up the package's own id, whereas the shop row prefers originId.
    const std::optional<OfferPrice> price = OfferPrice::Find(d.id);
    SetText(priceSaleText, price ? price->text : "");
    const std::optional<double> before =
        price ? OfferPrice::PopupOriginalPrice(price->price, d.sale) : std::nullopt;
    // priceText shows the calculated earlier price, or the plain price text when there is no sale.
    // Without a configured price both texts are empty.
    SetText(priceText, before ? OfferPrice::Currency(price->text) + OfferPrice::FormatPrice(*before)
                              : (price ? price->text : ""));
    if (engine::GameObject* skip = skipObj.get()) skip->SetActive(d.IsSkip());
}

// Counts in real seconds, so a changed time scale does not affect it. Starting at 2 it shows 2, 1
// and 0 for a second each, then ends.
engine::Routine PopupPackage::Countdown(int remain) {
    for (;;) {
        SetText(remainTimeText, TimeText::GetTimeDayString(remain));
        co_await engine::WaitForSecondsRealtime(1.f);
        if (--remain < 0) co_return;  // the popup stays open on the last shown time
    }
}

void PopupPackage::ClickSkip() {
    data.SkipToggle();
    if (engine::GameObject* skip = skipObj.get()) skip->SetActive(data.IsSkip());
}

void PopupPackage::Buy() {
    // The popup may be gone when the answer arrives. The Ref guards only the Close; the purchase
    // goes ahead with the copied id either way.
    engine::Ref<PopupPackage> self(this);
    const std::string id = data.id;
    AskBuyPackage(data, [self, id] {
        if (self) self->Close();
        if (GameManager* gm = Game()) gm->BuyPackage(id);
    });
}

// Registration happens as a side effect of initialising this constant, whose value is not read.
// Fields receives the row's own fields through the ListItem base.
[[maybe_unused]] static const bool kShopPackageItemRegistered =
    engine::RegisterComponent<ShopPackageItem>(
        "ShopPackageItem",
        ListItem<SalePackageData>::Fields(
            {ENGINE_FIELD(ShopPackageItem, nameText), ENGINE_FIELD(ShopPackageItem, descText),
             ENGINE_FIELD(ShopPackageItem, list), ENGINE_FIELD(ShopPackageItem, coinRewardText),
             ENGINE_FIELD(ShopPackageItem, coinRewardSaleText),
             ENGINE_FIELD(ShopPackageItem, priceText),
             ENGINE_FIELD(ShopPackageItem, originalPriceText),
             ENGINE_FIELD(ShopPackageItem, bgImage), ENGINE_FIELD(ShopPackageItem, buyButton)}));

ENGINE_COMPONENT_BASE(PopupPackage, "PopupPackage", "Popup", ENGINE_FIELD(PopupPackage, bgImage),
                      ENGINE_FIELD(PopupPackage, remainTimeText),
                      ENGINE_FIELD(PopupPackage, descText), ENGINE_FIELD(PopupPackage, nameText),
                      ENGINE_FIELD(PopupPackage, coinAmountText),
                      ENGINE_FIELD(PopupPackage, rewardItemList),
                      ENGINE_FIELD(PopupPackage, priceText),
                      ENGINE_FIELD(PopupPackage, priceSaleText),
                      ENGINE_FIELD(PopupPackage, skipObj), ENGINE_FIELD(PopupPackage, buyButton),
                      ENGINE_FIELD(PopupPackage, skipButton),
                      ENGINE_FIELD(PopupPackage, closeButton));

}  // namespace vosk
