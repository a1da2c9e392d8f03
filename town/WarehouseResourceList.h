/// The warehouse popup's top rows: the listed resources against their caps, then the owned
/// building boosters (WarehouseResourceItem rows).
#pragma once
#include <vector>

#include "foundation/CustomList.h"
#include "foundation/ListItem.h"
#include "town/Resource.h"
#include "town/ResourceListItem.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace vosk {

class UI2DSpriteAnimation;

struct WarehouseResourceListData {
    enum class Type { NONE = 0, RESOURCE = 1, BUILDING_BOOSTER = 2 };
    Type type = Type::NONE;
    Resource::Type resourceType = Resource::Type::NONE;
    int amount = 0;
    /// The cap (RESOURCE rows).
    int maxAmount = 0;
    /// The booster's seconds; 0 for RESOURCE rows.
    int time = 0;
    bool operator==(const WarehouseResourceListData&) const = default;
};

class WarehouseResourceList : public CustomList<WarehouseResourceListData> {
public:
    using Data = WarehouseResourceListData;
    using Type = WarehouseResourceListData::Type;
};

class WarehouseResourceItem : public ListItem<WarehouseResourceListData> {
public:
    void SetData(const WarehouseResourceListData& d) override;
    void SetResourceImage(Resource::Type type);

    std::vector<ResourceListItem::ResourceImageSize> resourceSizes;
    engine::Ref<engine::Image> resourceImage;
    engine::Ref<UI2DSpriteAnimation> resourceAni;
    engine::Ref<engine::Text> timeText, numText;
    engine::Ref<engine::GameObject> checkObject;
};

}  // namespace vosk
