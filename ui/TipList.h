/// The tip popup's two lists: its hint pages and its row of dots, one per page.
#pragma once
#include <string>

#include "foundation/CustomList.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Object.h"
#include "platform/render/Sprite.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace vosk {

/// One hint page.
struct TipData {
    /// The page's index in the list, from 0.
    int id = 0;
    engine::SpritePtr sprite1, sprite2;
    /// Text key of the page's text.
    std::string key;
    bool operator==(const TipData& o) const { return id == o.id; }
};

class TipList : public CustomList<TipData> {};

/// A page or a dot: each picture and the text only when the page sets it.
class TipItem : public ListItem<TipData> {
public:
    void Awake() override;
    void SetData(const TipData& d) override;

    engine::Ref<engine::Image> tipImage1, tipImage2;
    engine::Ref<engine::Text> tipText;
};

}  // namespace vosk

namespace engine {
/// A page in a template: {"id": 0, "sprite1": path, "sprite2": path, "key": text key}.
template <>
struct FieldTraits<vosk::TipData> {
    static void Read(vosk::TipData& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_object()) throw std::runtime_error("expected a tip page object");
        if (j.contains("id")) FieldTraits<int>::Read(v.id, j["id"], ctx);
        if (j.contains("sprite1")) FieldTraits<SpritePtr>::Read(v.sprite1, j["sprite1"], ctx);
        if (j.contains("sprite2")) FieldTraits<SpritePtr>::Read(v.sprite2, j["sprite2"], ctx);
        if (j.contains("key")) v.key = j["key"].get<std::string>();
    }
    static void Copy(vosk::TipData& dst, const vosk::TipData& src, CopyContext&) { dst = src; }
};
}  // namespace engine
