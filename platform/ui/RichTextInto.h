/// RichText::Parse into storage the caller keeps: a text laid out again (a countdown each
/// second) reuses its spans instead of making a new list each time.
#pragma once
#include <string_view>
#include <vector>

#include "platform/ui/RichText.h"

namespace engine::RichText {
/// As Parse; `out` is cleared first.
void ParseInto(std::string_view markup, Color base, bool richText, std::vector<TextSpan>& out);
}  // namespace engine::RichText
