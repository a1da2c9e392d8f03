/// One page of the tutorial popup (PopupTutorial::Data): the scene path of the screen element
/// to frame and the text key of the page's text. Apart from the popup so the game manager's
/// settings can hold pages without the popup's header.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/ComponentType.h"

namespace vosk {

struct TutorialPageData {
    std::string targetTransform;
    std::string message;
};

}  // namespace vosk

template <>
struct engine::FieldTraits<vosk::TutorialPageData> {
    static void Read(vosk::TutorialPageData& v, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_object()) {
            if (ctx.errors) ctx.errors->push_back("tutorial page: expected an object");
            return;
        }
        auto text = [&](const char* key, std::string& out) {
            auto it = j.find(key);
            if (it == j.end()) return;
            if (it->is_string())
                out = it->get<std::string>();
            else if (ctx.errors)
                ctx.errors->push_back(std::string("tutorial page ") + key + ": expected a text");
        };
        text("targetTransform", v.targetTransform);
        text("message", v.message);
    }
    static void Copy(vosk::TutorialPageData& dst, const vosk::TutorialPageData& src, CopyContext&) {
        dst = src;
    }
};
