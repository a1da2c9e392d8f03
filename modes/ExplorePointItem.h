/// Explore point rows and their drop rows (joined to their points at load, in table order),
/// and the rolls that turn a point's drops into check-point contents, possible loot and the loot
/// of an automatic explore. The rolls draw from `RandomInt` (0 to n - 1; 0 when n is 0), the
/// game's uniform source unless a caller gives another.
///
/// The component is a point's button on the explore popup's map: its lock, picture, name, stars
/// and the current-point mark, refreshed whenever it is shown.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/JsonRecord.h"
#include "game/RewardItem.h"
#include "modes/ExploreCheckPoint.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace vosk {

template <>
struct EnumMembers<ExploreCheckPoint::Type> {
    using T = ExploreCheckPoint::Type;
    static constexpr T values[] = {T::NONE, T::CHARACTER, T::CHARACTER_ITEM,
                                   T::COIN, T::TRAP,      T::RESOURCE};
};

struct ExplorePointItem : engine::Component {
    struct DropItem {
        int exploreId = 0;
        ExploreCheckPoint::Type type = ExploreCheckPoint::Type::NONE;
        std::string itemId;  // "kind_level" for items, a resource or zombie id by type
        int amount = 0;
        int rate = 0;
    };

    struct ExplorePointData {
        int exploreId = 0;
        std::string name;
        std::string prefabPath;
        int unlockId = 0;
        int unlockStar = 0;
        int characterId = 0;
        std::vector<DropItem> dropItems;  // filled at load from "exploreDrop"
        float food = 0;
        int maxCoin = 0;
        int zombieLevel = 1;
        std::vector<int> exploreTime;  // the three star windows in seconds
        engine::Vector3 trapSpawnRange;
        int minDrop = 0;
        int firstMinDrop = 0;

        using Types = std::vector<ExploreCheckPoint::Type>;
        /// 0 to n - 1, both ends possible; 0 when n <= 0.
        using RandomInt = std::function<int(int n)>;

        /// A pick weighted by `rate` among the rows of `types` (CHARACTER_ITEM and COIN when not
        /// given); kind NONE when no row is of those kinds.
        ExploreCheckPoint::Data GetDropItemData(const RandomInt& random = {}) const;
        ExploreCheckPoint::Data GetDropItemData(const Types& types,
                                                const RandomInt& random = {}) const;
        /// A pick of 0 to 99 over every row's `rate` as a percent; kind NONE past the rates'
        /// total, and for a picked row of a kind outside `types` when they are given.
        ExploreCheckPoint::Data GetDropItemRandomData(const RandomInt& random = {}) const;
        ExploreCheckPoint::Data GetDropItemRandomData(const Types& types,
                                                      const RandomInt& random = {}) const;
        /// The point's survivor to rescue.
        ExploreCheckPoint::Data GetCharacterData() const;
        static RewardItem::Data GetRewardItemData(const DropItem& drop);
        static RewardItem::Data GetRewardItemData(const ExploreCheckPoint::Data& content);
        /// Each reward the rows of `types` with a rate above 0 can give, once by type and id.
        std::vector<RewardItem::Data> GetRewardAvailableItems(const Types& types) const;
        /// The loot of one automatic explore: `firstMinDrop` picks of coins and resources, the
        /// first `minDrop` weighted (with at most one survivor item), the rest percent picks.
        std::vector<RewardItem::Data> GetAutoReward(const RandomInt& random = {}) const;
    };

    // --- The point's button -------------------------------------------------------------------
    void Awake() override;
    void OnEnable() override { UpdateData(); }
    /// Looks the point up again and shows its lock, picture, name, stars and current mark.
    void UpdateData();
    /// Makes the point the current one, unless it is locked or lacks the stars it needs.
    void ClickItem();
    /// The point's row; nullptr when the design data has none.
    const ExplorePointData* GetData() const { return hasData ? &data : nullptr; }

    // Settings.
    int id = 0;
    engine::Ref<engine::GameObject> lockObj, activeObj;
    engine::Ref<engine::Image> pointImage;
    engine::Ref<engine::Text> nameText;
    std::vector<engine::Ref<engine::GameObject>> starObjs;

    ExplorePointData data;
    bool hasData = false;
};

VOSK_JSON_RECORD(ExplorePointItem::DropItem, exploreId, type, itemId, amount, rate)
VOSK_JSON_RECORD(ExplorePointItem::ExplorePointData, exploreId, name, prefabPath, unlockId,
                 unlockStar, characterId, dropItems, food, maxCoin, zombieLevel, exploreTime,
                 trapSpawnRange, minDrop, firstMinDrop)

}  // namespace vosk
