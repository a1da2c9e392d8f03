/*
 * Splits marked-up text into spans of one style each. ParseInto scans left to right, gathering
 * plain bytes under the current style; an accepted tag ends the span in progress and then changes
 * the style. Each opening tag saves the style before it on a stack, and its end tag brings that
 * style back. Parse and Strip are both built on ParseInto.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <cstdlib>

#include "platform/ui/RichTextInto.h"

namespace engine {
namespace {
struct Style {
    Color color;
    bool bold = false, italic = false;
    float size = 0;
    bool colorSet = false;
};
enum class TagKind { Color, Bold, Italic, Size };

// Gives -1 for a character that is not a hex digit, which ParseColor takes as failure.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Accepts a value with or without double quotes, either as # and 3, 4, 6 or 8 hex digits or as a
// listed name in lower case. Alpha is 1 when the digits leave it out.
bool ParseColor(std::string_view v, Color& out) {
    if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2)
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8 && v.size() != 3 && v.size() != 4) return false;
        int vals[8] = {};
        for (size_t i = 0; i < v.size(); ++i)
            if ((vals[i] = Hex(v[i])) < 0) return false;
        if (v.size() <= 4) {
            // Multiplying by 17 doubles a digit: 8 becomes 136, the same as hex 88, and f becomes
            // 255.
            out = {vals[0] * 17 / 255.f, vals[1] * 17 / 255.f, vals[2] * 17 / 255.f,
                   v.size() == 4 ? vals[3] * 17 / 255.f : 1.f};
        } else {
            auto b = [&](int i) { return (vals[i] * 16 + vals[i + 1]) / 255.f; };
            out = {b(0), b(2), b(4), v.size() == 8 ? b(6) : 1.f};
        }
        return true;
    }
    static const std::pair<const char*, Color> names[] = {
        {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}},          {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}},    {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},       {"lime", {0, 1, 0, 1}},
    };
    for (auto& [n, c] : names)
        if (v == n) {
            out = c;
            return true;
        }
    return false;
}
}  // namespace

std::vector<TextSpan> RichText::Parse(std::string_view s, Color base, bool rich) {
    std::vector<TextSpan> spans;
    ParseInto(s, base, rich, spans);
    return spans;
}

void RichText::ParseInto(std::string_view s, Color base, bool rich, std::vector<TextSpan>& spans) {
    spans.clear();
    std::vector<std::pair<TagKind, Style>> stack;
    Style cur{base};
    std::string text;
    // Must run before `cur` changes, since the gathered text belongs to the old style. Empty text
    // makes no span, so adjacent tags leave none behind. The clear puts the moved-from string back
    // into a known state.
    auto flush = [&] {
        if (text.empty()) return;
        spans.push_back({std::move(text), cur.color, cur.bold, cur.italic, cur.size, cur.colorSet});
        text.clear();
    };
    size_t i = 0;
    while (i < s.size()) {
        if (rich && s[i] == '<') {
            size_t end = s.find('>', i);
            if (end != std::string_view::npos) {
                // Takes everything up to the first '>'. In "a<b<i>" the first try reads "b<i",
                // which is no tag, so that '<' stays text and the scan finds <i> later.
                std::string_view tag = s.substr(i + 1, end - i - 1);
                bool closing = !tag.empty() && tag[0] == '/';
                if (closing) tag.remove_prefix(1);
                std::string_view name = tag.substr(0, tag.find('='));
                std::string_view value =
                    tag.find('=') == std::string_view::npos ? "" : tag.substr(tag.find('=') + 1);
                bool ok = false;
                TagKind kind{};
                Style next = cur;
                if (name == "color") {
                    kind = TagKind::Color;
                    ok = closing ? value.empty() : ParseColor(value, next.color);
                    next.colorSet = true;
                } else if (name == "b" && value.empty()) {
                    kind = TagKind::Bold;
                    next.bold = true;
                    ok = true;
                } else if (name == "i" && value.empty()) {
                    kind = TagKind::Italic;
                    next.italic = true;
                    ok = true;
                } else if (name == "size") {
                    kind = TagKind::Size;
                    if (closing) {
                        ok = value.empty();
                    } else {
                        std::string v(value);
                        char* e = nullptr;
                        double n = std::strtod(v.c_str(), &e);
                        // The whole value must be a number above zero: "20" passes, while "20px"
                        // leaves the parse end on 'p' and the tag stays text.
                        ok = !v.empty() && e && *e == 0 && n > 0;
                        next.size = static_cast<float>(n);
                    }
                }
                if (ok && closing) {
                    // Closes the innermost open tag of its kind; a stray end tag stays text.
                    ok = false;
                    // Searches from the top of the stack down. Restoring the saved style also
                    // drops tags opened inside this one: after <b><i>x</b> the text is neither
                    // bold nor italic, and a later </i> finds no match and stays text.
                    for (size_t k = stack.size(); k-- > 0;)
                        if (stack[k].first == kind) {
                            flush();
                            cur = stack[k].second;
                            stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(k),
                                        stack.end());
                            ok = true;
                            break;
                        }
                } else if (ok) {
                    flush();
                    stack.push_back({kind, cur});
                    cur = next;
                }
                if (ok) {
                    i = end + 1;
                    continue;
                }
            }
        }
        // Copies one byte at a time, which keeps UTF-8 whole because no byte of a multi-byte
        // character equals '<'.
        text.push_back(s[i]);
        ++i;
    }
    flush();
}

std::string RichText::Strip(std::string_view markup) {
    std::string out;
    // The base colour has no effect here, as only the text of the spans is used.
    for (auto& sp : Parse(markup, Color::white(), true)) out += sp.text;
    return out;
}

}  // namespace engine
