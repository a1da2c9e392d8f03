/*
 * Reads one unit animation from its template object, key by key, and turns failures into errors of
 * the read context.
 */
#include "units/CharacterSprite.h"

namespace engine {

void FieldTraits<vosk::CharacterSprite>::Read(vosk::CharacterSprite& v, const nlohmann::json& j,
                                              ReadContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("a unit animation is an object");
        return;
    }
    try {
        if (auto p = j.find("path"); p != j.end()) {
            // The series replaces the earlier frames even when none is found; a "frames" key is
            // read after it.
            v.frames = Sprite::LoadFrames(p->get<std::string>());
            if (v.frames.empty())
                ctx.Error("unit animation: no frames at '" + p->get<std::string>() + "'");
        }
        if (auto f = j.find("frames"); f != j.end())
            FieldTraits<std::vector<SpritePtr>>::Read(v.frames, *f, ctx);
        if (auto f = j.find("frame"); f != j.end()) v.frame = f->get<int>();
        if (auto f = j.find("flipX"); f != j.end()) v.flipX = f->get<bool>();
        if (auto f = j.find("loop"); f != j.end()) v.loop = f->get<bool>();
    } catch (const std::exception& e) {
        // Keys read before the failing one stay applied; the later ones are skipped.
        ctx.Error(std::string("unit animation: ") + e.what());
    }
}

}  // namespace engine
