/// One frame animation of a unit (a state seen from one side), set on the unit templates.
///
/// In a template: {"path": "Graphics/Unit/zombie_fat/walk"} takes the frame series path_00,
/// path_01, ... (or "frames": [sprite paths]); "frame" is the frame rate, "flipX" draws it
/// mirrored, "loop" repeats it. Keys left out keep the value already there, so a nested
/// template overrides only what differs.
#pragma once
#include <vector>

#include "platform/render/Sprite.h"

namespace vosk {

struct CharacterSprite {
    std::vector<engine::SpritePtr> frames;
    /// Frames per second.
    int frame = 10;
    bool flipX = false;
    bool loop = true;
};

}  // namespace vosk

namespace engine {

template <>
struct FieldTraits<vosk::CharacterSprite> {
    static void Read(vosk::CharacterSprite& v, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(vosk::CharacterSprite& dst, const vosk::CharacterSprite& src,
                     CopyContext& ctx) {
        dst = src;
        // The frames' own copy: a unit made in a scene has its pictures decoded then.
        FieldTraits<std::vector<SpritePtr>>::Copy(dst.frames, src.frames, ctx);
    }
};

}  // namespace engine
