/// Rich-text markup of UI texts: <color=#RRGGBB> / <color=#RRGGBBAA> (and a few colour
/// names), <b>, <i>, <size=N>, each closed by its end tag; spans nest. A tag that does not
/// parse stays as text, as does every tag when rich text is off.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct TextSpan {
    std::string text;  // UTF-8, tags removed
    Color color;
    bool bold = false, italic = false;
    float size = 0;         // 0: the text's own size
    bool colorSet = false;  // inside a colour tag (else the base colour)
};

namespace RichText {
/// Splits `markup` into spans, each starting from `base` colour.
std::vector<TextSpan> Parse(std::string_view markup, Color base, bool richText = true);
/// The text without tags.
std::string Strip(std::string_view markup);
}  // namespace RichText

}  // namespace engine
