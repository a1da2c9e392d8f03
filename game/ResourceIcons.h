/// The icons of resources, by kind and, for boosters, by level: "Graphics/TownResource/KIND"
/// and "Graphics/TownResource/KIND_LEVEL".
#pragma once
#include <string>
#include <vector>

#include "game/RewardItem.h"
#include "game/ShopItem.h"
#include "platform/render/Sprite.h"
#include "town/Resource.h"

namespace vosk {

class ResourceIcons {
public:
    static std::string GetResourceSpritePath(Resource::Type type);
    static std::string GetResourceSpritePath(Resource::Type type, int level);
    static engine::SpritePtr GetResourceSprite(Resource::Type type);
    static engine::SpritePtr GetResourceSprite(Resource::Type type, int level);
    /// A booster row's icon follows its level.
    static engine::SpritePtr GetResourceSprite(const ShopItem::Data& row);
    static engine::SpritePtr GetResourceSprite(const RewardItem::Data& row);
    /// Frames "_00" to "_09", up to the first missing one.
    static std::vector<engine::SpritePtr> GetResourceSprites(Resource::Type type);
};

}  // namespace vosk
