/*
 * Turns a resource kind, and where given a level, into a picture path and loads the sprite or
 * frames from it. Every loader gets its path from the two path functions, so the naming scheme is
 * kept there alone.
 */
#include "game/ResourceIcons.h"

#include "foundation/JsonRecord.h"

namespace vosk {

using RT = Resource::Type;

std::string ResourceIcons::GetResourceSpritePath(Resource::Type type) {
    return "Graphics/TownResource/" + json::KeyToText(type);
}

std::string ResourceIcons::GetResourceSpritePath(Resource::Type type, int level) {
    return GetResourceSpritePath(type) + "_" + std::to_string(level);
}

engine::SpritePtr ResourceIcons::GetResourceSprite(Resource::Type type) {
    return engine::Sprite::Load(GetResourceSpritePath(type));
}

engine::SpritePtr ResourceIcons::GetResourceSprite(Resource::Type type, int level) {
    return engine::Sprite::Load(GetResourceSpritePath(type, level));
}

engine::SpritePtr ResourceIcons::GetResourceSprite(const ShopItem::Data& row) {
    // Only boosters have a picture per level; for other kinds the row's level is ignored.
    if (row.resourceType == RT::BOOSTER) return GetResourceSprite(row.resourceType, row.itemLevel);
    return GetResourceSprite(row.resourceType);
}

engine::SpritePtr ResourceIcons::GetResourceSprite(const RewardItem::Data& row) {
    // The row's own type is not checked: the caller must pass a row whose id is a resource type.
    auto type = static_cast<RT>(row.id);
    if (type == RT::BOOSTER) return GetResourceSprite(type, row.level);
    return GetResourceSprite(type);
}

std::vector<engine::SpritePtr> ResourceIcons::GetResourceSprites(Resource::Type type) {
    return engine::Sprite::LoadFrames(GetResourceSpritePath(type));
}

}  // namespace vosk
