/// The small widget that shows one resource: its icon, an amount or a text, an optional check
/// mark (whether the player owns the amount shown) and an optional second copy of the text that
/// blinks. The heads-up display's resource bar is made of these, and popups use them for costs
/// and requirements. Main thread only.
///
/// The icon of REPAIR_KIT, WORKER and WORKER_EXTEND is a frame animation, played by
/// `resourceAni` on the icon; a widget without one shows those kinds' still picture.
#pragma once
#include <string>
#include <vector>

#include "foundation/JsonRecord.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Object.h"
#include "platform/motion/Tween.h"
#include "town/Building.h"
#include "town/Resource.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace vosk {

class UI2DSpriteAnimation;

class ResourceListItem : public engine::Component {
public:
    /// Per-kind icon scale and horizontal mirroring.
    struct ResourceImageSize {
        Resource::Type type = Resource::Type::NONE;
        float scale = 1;
        bool flip = false;
    };

    /// A cost: the amount with thousands separators; the check mark shows whether it is owned.
    void SetData(Resource::Type type, int num);
    /// A building requirement: its name and level, checked against the town (NONE: none needed).
    void SetData(Building::Type buildingType, int level);
    /// A text composed by the caller (the bar's "owned/cap"); no check mark.
    void SetData(Resource::Type type, const std::string& num);
    void SetResourceImage(Resource::Type type);
    /// Starts (restarting from transparent) or stops the blinking copy of the text.
    void Bling(bool on);
    bool isBling() const { return isBling_; }

    // Settings.
    engine::Ref<engine::Image> resourceImage;
    /// Optional frame animation on the icon, for the animated kinds.
    engine::Ref<UI2DSpriteAnimation> resourceAni;
    engine::Ref<engine::Text> numText;
    engine::Ref<engine::Text> blingText;
    engine::Ref<engine::GameObject> checkObject;
    std::vector<ResourceImageSize> resourceSizes;
    /// Seconds of each half of a blink.
    float blingDuration = 0.25f;

    static bool IsAnimated(Resource::Type type) {
        return type == Resource::Type::REPAIR_KIT || type == Resource::Type::WORKER ||
               type == Resource::Type::WORKER_EXTEND;
    }

private:
    void SetTexts(const std::string& text);
    void ShowCheck(bool show);
    void BlingCycle(bool rise);

    bool isBling_ = false;
    engine::Tween blingTween_;
};

VOSK_JSON_RECORD(ResourceListItem::ResourceImageSize, type, scale, flip)

}  // namespace vosk

template <>
struct engine::FieldTraits<vosk::ResourceListItem::ResourceImageSize> {
    static void Read(vosk::ResourceListItem::ResourceImageSize& v, const nlohmann::json& j,
                     ReadContext& ctx) {
        try {
            vosk::FromJson(j, v);
        } catch (const std::exception& e) {
            if (ctx.errors) ctx.errors->push_back(std::string("resource image size: ") + e.what());
        }
    }
    static void Copy(vosk::ResourceListItem::ResourceImageSize& dst,
                     const vosk::ResourceListItem::ResourceImageSize& src, CopyContext&) {
        dst = src;
    }
};
