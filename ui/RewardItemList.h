/// The list of reward rows and its row, which draws one reward record by its kind: the quest,
/// check-in, package, shop and result views all show rewards through it. Rows are reused, so
/// each kind sets the pictures and labels it owns.
#pragma once
#include <stdexcept>
#include <vector>

#include "foundation/CustomList.h"
#include "foundation/ListItem.h"
#include "game/RewardItem.h"
#include "platform/render/Sprite.h"
#include "town/Resource.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace vosk {

class UI2DSpriteAnimation;

class RewardItemList : public CustomList<RewardItem::Data> {};

class RewardItemListItem : public ListItem<RewardItem::Data> {
public:
    /// The picture scale for one resource kind.
    struct ResourceImageSize {
        Resource::Type type = Resource::Type::NONE;
        float scale = 1.f;
    };
    /// The frame for one resource kind.
    struct ResourceFrameSprite {
        Resource::Type type = Resource::Type::NONE;
        engine::SpritePtr sprite;
    };

    void SetData(const RewardItem::Data& d) override;

    engine::Ref<engine::Image> frameImage;
    engine::Ref<engine::Image> rewardImage;
    /// Plays on `rewardImage` while enabled; its object is the picture shown or hidden by kind.
    engine::Ref<UI2DSpriteAnimation> rewardAni;
    std::vector<engine::SpritePtr> coinFrames;
    engine::Ref<engine::Text> amountText;
    engine::Ref<engine::GameObject> boxObj;
    /// The package's sale percent when the row sits in a package view.
    engine::Ref<engine::Text> saleText;
    float characterItemScale = 1.f;
    float characterScale = 1.f;
    engine::SpritePtr characterItemBgSprite;
    engine::SpritePtr characterBgSprite;
    std::vector<ResourceImageSize> resourceSizes;
    std::vector<ResourceFrameSprite> resourceFrameSprites;

private:
    void DrawResource(const RewardItem::Data& d);
    void ShowAnimation(const std::vector<engine::SpritePtr>& frames);
    void ShowPicture(engine::SpritePtr sprite);
    void SetScale(float s);
    void SetFrame(const engine::SpritePtr& sprite);
    void SetAmount(const std::string& text);
    void ShowAniObject(bool show);
    void ShowBox(bool show);
    void ShowSale();
};

}  // namespace vosk

namespace engine {
/// {"type": resource kind number, "scale": s}.
template <>
struct FieldTraits<vosk::RewardItemListItem::ResourceImageSize> {
    static void Read(vosk::RewardItemListItem::ResourceImageSize& v, const nlohmann::json& j,
                     ReadContext& ctx) {
        if (!j.is_object()) throw std::runtime_error("expected {\"type\", \"scale\"}");
        if (j.contains("type")) FieldTraits<vosk::Resource::Type>::Read(v.type, j["type"], ctx);
        if (j.contains("scale")) FieldTraits<float>::Read(v.scale, j["scale"], ctx);
    }
    static void Copy(vosk::RewardItemListItem::ResourceImageSize& dst,
                     const vosk::RewardItemListItem::ResourceImageSize& src, CopyContext&) {
        dst = src;
    }
};
/// {"type": resource kind number, "sprite": path}.
template <>
struct FieldTraits<vosk::RewardItemListItem::ResourceFrameSprite> {
    static void Read(vosk::RewardItemListItem::ResourceFrameSprite& v, const nlohmann::json& j,
                     ReadContext& ctx) {
        if (!j.is_object()) throw std::runtime_error("expected {\"type\", \"sprite\"}");
        if (j.contains("type")) FieldTraits<vosk::Resource::Type>::Read(v.type, j["type"], ctx);
        if (j.contains("sprite")) FieldTraits<SpritePtr>::Read(v.sprite, j["sprite"], ctx);
    }
    static void Copy(vosk::RewardItemListItem::ResourceFrameSprite& dst,
                     const vosk::RewardItemListItem::ResourceFrameSprite& src, CopyContext&) {
        dst = src;
    }
};
}  // namespace engine
