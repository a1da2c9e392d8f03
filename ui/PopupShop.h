/// The shop popup (templates "shop" and "Shop"): four tabs of scrolling sections: the item,
/// repair and resource lists (drawn daily, refreshable for coins), the sale packages and two
/// advert offers, the survivors for sale and the coin packs. The popup keeps no offer state:
/// every fill re-reads the game manager, which owns the lists, prices, purchases and advert
/// timers. No money is taken: a coin pack or package is granted after a confirmation box.
/// Main thread only.
///
///   rows        ShopItemListItem (one offer), ShopCoinItem (one coin pack)
///   popup       filling, tabs and sections, buying and refreshing, the midnight countdown,
///               the advert section and its countdown
#pragma once
#include <string>
#include <vector>

#include "foundation/CustomList.h"
#include "foundation/ListItem.h"
#include "game/SalePackageData.h"
#include "game/ShopItem.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"
#include "ui/Popup.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scrollbar;
class Text;
}  // namespace engine

namespace vosk {

class GameManager;
class SalePackageList;
class UI2DSpriteAnimation;

class ShopItemList : public CustomList<ShopItem::Data> {};

/// One offer of the item, repair, resource or survivor lists.
class ShopItemListItem : public ListItem<ShopItem::Data> {
public:
    void Awake() override;
    void SetData(const ShopItem::Data& d) override;
    /// The survivor preview plays its attack once, then idles again.
    void ClickCharacter();

    engine::Ref<engine::GameObject> skillObj, characterItemObj;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<UI2DSpriteAnimation> iconImageAni;
    engine::Ref<UI2DSpriteAnimation> characterImageAni;
    engine::Ref<engine::Text> itemNameText;
    engine::Ref<engine::Image> itemStatImage;
    engine::Ref<engine::Text> itemLevelText;
    engine::Ref<engine::Text> skillNameText, skillNumText;
    engine::Ref<engine::Text> costText, costPlasmaText;
    engine::Ref<engine::GameObject> buyButton, soldoutButton;
    engine::Ref<engine::GameObject> saleObject;
    engine::Ref<engine::Text> saleText;
    /// The survivor preview's tap target.
    engine::Ref<engine::Button> characterButton;

private:
    void ShowIcon(engine::SpritePtr sprite);
    void ShowIconFrames(const std::vector<engine::SpritePtr>& frames);
    void ShowBought(bool bought);
};

/// One coin pack of the coin tab.
struct CoinPack {
    int coin = 0;
    engine::SpritePtr sprite;
    bool operator==(const CoinPack& o) const { return coin == o.coin && sprite == o.sprite; }
};

class ShopCoinList : public CustomList<CoinPack> {};

class ShopCoinItem : public ListItem<CoinPack> {
public:
    void Awake() override;
    void SetData(const CoinPack& d) override;
    /// Asks, then grants the pack's coins.
    void ClickItem() override;

    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Image> coinIcon;
    engine::Ref<engine::Button> button;
};

class PopupShop : public Popup {
public:
    enum class Tab { ITEM = 0, PACKAGE = 1, CHARACTER = 2, COIN = 3 };
    /// A section inside a tab.
    enum class Category {
        ITEM = 0,
        REPAIR = 1,
        RESOURCE = 2,
        PACKAGE = 3,
        ADVERTISE = 4,
        CHARACTER = 5,
        COIN = 6
    };
    /// The scroll position (0..1) at which a section shows.
    struct CategoryPos {
        Category category = Category::ITEM;
        float pos = 0;
    };
    struct TabData {
        Tab tab = Tab::ITEM;
        engine::Ref<engine::GameObject> tabButtonObj;
        /// The cover shown while the tab is not selected.
        engine::Ref<engine::GameObject> tabDisableObj;
        engine::Ref<engine::GameObject> scrollObj;
        engine::Ref<engine::Scrollbar> scrollbar;
        std::vector<CategoryPos> categoryPos;
    };

    /// Binds the buttons.
    void Awake() override;
    /// Fills the popup and starts the countdown to midnight.
    void Open(engine::Vector3 position) override;
    void UpdatePopup() override;
    /// Shows the tab holding that section, scrolled to it.
    void SetCategory(Category category);
    /// The tab of that button is shown, the others hidden.
    void SetTab(engine::GameObject* tabButton);
    void ClickBuyItem(const ShopItem::Data& d);
    void ClickCharacter(const ShopItem::Data& d);
    void RefreshItemList();
    void RefreshRepairItemList();
    void RefreshResourceItemList();
    /// The advert for a production boost.
    void ClickViewAdvertise();
    /// The advert for coins.
    void ClickViewAdvertiseCoin();
    void UpdateAdvertise();

    /// Opens the shop under that template name ("shop" or "Shop") at a section.
    static PopupShop* OpenAt(const std::string& name, Category category);
    /// Whole seconds of the game clock to the next local midnight.
    static int SecondsToMidnight();

    // --- Settings -----------------------------------------------------------------------------
    std::vector<TabData> tabs;
    engine::Ref<ShopItemList> itemList, itemList_repair, itemList_resource;
    engine::Ref<engine::GameObject> refreshButton, refreshButton_repair, refreshButton_resource;
    engine::Ref<engine::Text> refreshCostText, refreshCostText_repair, refreshCostText_resource;
    engine::Ref<engine::Text> refreshDescriptionText, refreshDescriptionText_repair,
        refreshDescriptionText_resource, refreshDescriptionText_boost;
    engine::Ref<SalePackageList> packageList, salePackageList;
    engine::Ref<engine::GameObject> packageListObj;
    engine::Ref<engine::RectTransform> packageListTransform, contentTransform;
    engine::Vector2 defaultContentSize;
    float packageListDefaultHeight = 0;
    engine::Ref<ShopItemList> characterList;
    engine::Ref<ShopCoinList> coinList;
    /// The coin packs on offer, in this order.
    std::vector<CoinPack> coinPacks;
    engine::Ref<engine::Text> advertiseDescText, coinAdvertiseDescText,
        advertiseRewardBoostingRateText, advertiseRewardBoosting, advertiseRewardCoin,
        advertiseButtonText, advertiseButtonTextCoin;
    engine::Ref<engine::GameObject> advertiseButtonDisable, advertiseButtonDisableCoin;
    engine::Ref<engine::Button> advertiseButton, advertiseButtonCoin, closeButton;

    // --- State --------------------------------------------------------------------------------
    int boostingRewardRemainTime = 0;
    int coinRewardRemainTime = 0;

private:
    static std::string ResourceRefreshQuestion(int cost);
    void AskRefresh(const std::string& question, void (GameManager::*refresh)());
    engine::Routine MidnightCountdown();
    engine::Routine AdvertiseCountdown();
    engine::Routine ResizeAtEndOfFrame();
    void ResizeContent();
    void ShowAdvertiseButtons();
    static void SetRefreshButton(const engine::Ref<engine::GameObject>& button,
                                 const engine::Ref<engine::Text>& label, bool show,
                                 const std::string& text);
    void Show(TabData& t, bool show);

    engine::Coroutine midnight_, advertise_, resize_;
    // The lists the rows are bound to, kept while they are shown.
    std::vector<ShopItem::Data> items_, repairs_, resources_, characters_;
    std::vector<SalePackageData> packages_, salePackages_;
};

}  // namespace vosk

namespace engine {
/// {"category": number, "pos": 0..1}.
template <>
struct FieldTraits<vosk::PopupShop::CategoryPos> {
    static void Read(vosk::PopupShop::CategoryPos& v, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(vosk::PopupShop::CategoryPos& dst, const vosk::PopupShop::CategoryPos& src,
                     CopyContext&) {
        dst = src;
    }
};
/// {"tab", "tabButtonObj", "tabDisableObj", "scrollObj", "scrollbar", "categoryPos"}; the
/// objects are child paths of the popup.
template <>
struct FieldTraits<vosk::PopupShop::TabData> {
    static void Read(vosk::PopupShop::TabData& v, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(vosk::PopupShop::TabData& dst, const vosk::PopupShop::TabData& src,
                     CopyContext& ctx);
};
/// {"coin": n, "sprite": path}.
template <>
struct FieldTraits<vosk::CoinPack> {
    static void Read(vosk::CoinPack& v, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(vosk::CoinPack& dst, const vosk::CoinPack& src, CopyContext&) { dst = src; }
};
}  // namespace engine
