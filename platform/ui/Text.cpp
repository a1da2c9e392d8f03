/*
 * Turns a label's string into styled, positioned runs and hands them to the draw list. DoLayout
 * does the work: it parses the text into spans, measures and breaks words into lines, and aligns
 * the lines horizontally. Layout runs it for the current rect, adds the vertical alignment and
 * caches the runs, and Draw converts those to output pixels. The preferred-size methods call
 * DoLayout with a scratch vector, so asking for a size leaves the cached runs alone.
 */
#include "platform/ui/Text.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/DrawList.h"
#include "platform/render/FontBackend.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichTextInto.h"

namespace engine {

ENGINE_COMPONENT_BASE(Text, "Text", "Graphic", ENGINE_PROPERTY(Text, "text", text, SetText),
                      ENGINE_PROPERTY(Text, "font", font, SetFont),
                      ENGINE_PROPERTY(Text, "fontSize", fontSize, SetFontSize),
                      ENGINE_PROPERTY(Text, "alignment", alignment, SetAlignment),
                      ENGINE_PROPERTY(Text, "supportRichText", supportRichText, SetSupportRichText),
                      ENGINE_PROPERTY(Text, "horizontalOverflow", horizontalOverflow,
                                      SetHorizontalOverflow),
                      ENGINE_PROPERTY(Text, "verticalOverflow", verticalOverflow,
                                      SetVerticalOverflow),
                      ENGINE_PROPERTY(Text, "lineSpacing", lineSpacing, SetLineSpacing),
                      ENGINE_PROPERTY(Text, "bold", bold, SetBold));

namespace {
// Steps over one UTF-8 character: at least one byte, then the continuation bytes (10xxxxxx). For
// "é" (C3 A9) at 0 it returns 2. Cutting only at these indexes keeps a broken word valid UTF-8.
size_t NextCodePoint(const std::string& s, size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}
}  // namespace

// Setting an equal string returns early, so a caller that rewrites the same text each frame does
// not force a new layout.
void Text::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    dirty_ = true;
}

// Uses the label's own font size, not that of a span, so a size set inside the text does not
// change the line pitch.
float Text::lineHeight() const {
    return FontBackend::LineHeightOf(FontBackend::ResolveFile(font_), fontSize_) * lineSpacing_;
}

// Fills `out` with runs whose x includes the horizontal alignment and whose y counts downwards
// from the rect's top; Layout flips y later. A width of 0 or less turns wrapping off. Both result
// pointers may be null.
void Text::DoLayout(float width, std::vector<TextRun>& out, float* heightOut,
                    float* maxWidthOut) const {
    out.clear();
    const std::string& file = FontBackend::ResolveFile(font_);
    const float lh = lineHeight();
    bool wrap = hWrap_ == HorizontalWrapMode::Wrap && width > 0;
    // Kept between layouts (main thread; a layout starts no other): a text that changes every
    // second (a countdown) is laid out without allocating.
    static thread_local std::vector<TextSpan> spans;
    // The white passed here is only a placeholder for untagged text: Draw takes a run's colour
    // only when `colorSet` is true.
    RichText::ParseInto(text_, Color::white(), richText_, spans);
    struct Line {
        size_t firstRun;
        float width;
    };
    // A line owns the runs from its `firstRun` up to the next line's `firstRun`. "a\n\nb" gives 0,
    // 1, 1, so the middle line owns none.
    static thread_local std::vector<Line> lines;
    // Starts with one open line: `lines.back()` is valid from the first word, and an empty text
    // still measures one line high.
    lines.assign(1, Line{0, 0});
    float x = 0;
    // Measures in UI units with a whole-number font size; a span size of 0 means the label's size.
    auto measure = [&](const TextSpan& sp, const std::string& s) {
        int px = sp.size > 0 ? static_cast<int>(std::lround(sp.size)) : fontSize_;
        return FontBackend::MeasureText(file, px, s, bold_ || sp.bold);
    };
    auto newLine = [&] {
        lines.back().width = x;
        lines.push_back({out.size(), 0});
        x = 0;
    };
    auto place = [&](const TextSpan& sp, const std::string& piece, float w) {
        // Same style as the previous run on this line: extend it.
        if (out.size() > lines.back().firstRun) {
            // Extending a run adds the widths up instead of measuring the joined text again, so
            // `x` and the run's width stay in step.
            TextRun& last = out.back();
            if (last.color == sp.color && last.colorSet == sp.colorSet &&
                last.bold == (bold_ || sp.bold) && last.italic == sp.italic &&
                last.size == sp.size) {
                last.text += piece;
                last.width += w;
                x += w;
                return;
            }
        }
        TextRun r;
        r.text = piece;
        r.color = sp.color;
        r.bold = bold_ || sp.bold;
        r.italic = sp.italic;
        r.size = sp.size;
        r.colorSet = sp.colorSet;
        r.position = {x, static_cast<float>(lines.size() - 1)};
        r.width = w;
        out.push_back(std::move(r));
        x += w;
    };
    for (const TextSpan& sp : spans) {
        const std::string& s = sp.text;
        size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '\n') {
                newLine();
                ++i;
                continue;
            }
            // A word with its trailing spaces.
            size_t j = i;
            while (j < s.size() && s[j] != ' ' && s[j] != '\n') ++j;
            size_t k = j;
            while (k < s.size() && s[k] == ' ') ++k;
            // For "ab  cd" at i = 0, j is 2 and k is 4: the word is "ab" and the spaces are the
            // two after it. Only the word is tested against the width, so trailing spaces may hang
            // over the edge.
            std::string word = s.substr(i, j - i), spaces = s.substr(j, k - j);
            float ww = word.empty() ? 0 : measure(sp, word);
            // With width 100, x 70 and a 40 wide word, 110 exceeds 100.01 and a line starts. The
            // 0.01 absorbs float rounding, and `x > 0` prevents an empty line before a word that
            // is too wide anyway.
            if (wrap && x > 0 && x + ww > width + 0.01f) newLine();
            if (wrap && ww > width + 0.01f) {
                // Wider than a line (or a script without spaces): break between characters.
                size_t a = 0;
                while (a < word.size()) {
                    // The first character is taken without a width test, so the loop advances even
                    // when the rect is narrower than one character.
                    size_t b = NextCodePoint(word, a);
                    std::string piece = word.substr(a, b - a);
                    // Grow the piece while it fits.
                    while (b < word.size()) {
                        size_t c = NextCodePoint(word, b);
                        if (x + measure(sp, word.substr(a, c - a)) > width + 0.01f) break;
                        b = c;
                    }
                    piece = word.substr(a, b - a);
                    float pw = measure(sp, piece);
                    if (x > 0 && x + pw > width + 0.01f) newLine();
                    place(sp, piece, pw);
                    a = b;
                    // Breaks only between pieces. The word's last piece leaves its line open, and
                    // the following text continues after it.
                    if (a < word.size()) newLine();
                }
            } else if (!word.empty()) {
                place(sp, word, ww);
            }
            if (!spaces.empty()) place(sp, spaces, measure(sp, spaces));
            i = k;
        }
    }
    // newLine records a width only when another line follows, so the last line is closed here.
    lines.back().width = x;
    // Trailing spaces do not count for alignment.
    float maxW = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        size_t end = li + 1 < lines.size() ? lines[li + 1].firstRun : out.size();
        float w = lines[li].width;
        if (end > lines[li].firstRun) {
            TextRun& last = out[end - 1];
            size_t n = last.text.find_last_not_of(' ');
            // A run of nothing but spaces trims to empty and gives back its full width. The run's
            // text keeps its spaces; only the line width used for alignment shrinks.
            std::string trimmed = n == std::string::npos ? "" : last.text.substr(0, n + 1);
            if (trimmed.size() != last.text.size()) {
                TextSpan sp{trimmed, last.color, last.bold, last.italic, last.size, last.colorSet};
                float tw = trimmed.empty() ? 0 : measure(sp, trimmed);
                w -= last.width - tw;
            }
        }
        lines[li].width = w;
        maxW = std::max(maxW, w);
    }
    // Positions: x from the rect's left, y the line's top from the rect's top (downwards).
    for (size_t li = 0; li < lines.size(); ++li) {
        size_t end = li + 1 < lines.size() ? lines[li + 1].firstRun : out.size();
        for (size_t r = lines[li].firstRun; r < end; ++r) out[r].position.y = li * lh;
    }
    if (heightOut) *heightOut = lines.size() * lh;
    if (maxWidthOut) *maxWidthOut = maxW;
    // Horizontal alignment per line, stored as an offset into position.x.
    int col = static_cast<int>(alignment_) % 3;
    for (size_t li = 0; li < lines.size(); ++li) {
        size_t end = li + 1 < lines.size() ? lines[li + 1].firstRun : out.size();
        float avail = wrap ? width : std::max(width, 0.f);
        // The enum runs in rows of three, so MiddleRight (5) gives column 5 % 3 = 2, right. The
        // offset may be negative: a centred line of 120 in a width of 100 starts at -10 and
        // overhangs both sides equally.
        float off = col == 0   ? 0
                    : col == 1 ? (avail - lines[li].width) / 2
                               : avail - lines[li].width;
        for (size_t r = lines[li].firstRun; r < end; ++r) out[r].position.x += off;
    }
}

// The height is part of the cache key because the vertical alignment depends on it. The returned
// reference is to `runs_`, which the next new layout overwrites.
const std::vector<TextRun>& Text::Layout() const {
    auto* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    if (dirty_ || layoutFor_.x != r.width || layoutFor_.y != r.height) {
        DoLayout(r.width, runs_, &layoutHeight_, &layoutWidth_);
        // Vertical alignment and conversion to the rect's local space (y up, line tops).
        int row = static_cast<int>(alignment_) / 3;
        // MiddleRight gives row 5 / 3 = 1. A 20 high text in a rect of 60 is then moved down by
        // (60 - 20) / 2 = 20.
        float off = row == 0   ? 0
                    : row == 1 ? (r.height - layoutHeight_) / 2
                               : r.height - layoutHeight_;
        for (TextRun& run : runs_)
            run.position = {r.x + run.position.x, r.yMax() - off - run.position.y};
        layoutFor_ = {r.width, r.height};
        dirty_ = false;
    }
    return runs_;
}

// Width 0 disables wrapping, so this is the widest line between explicit line breaks.
float Text::preferredWidth() const {
    std::vector<TextRun> tmp;
    float w = 0, h = 0;
    DoLayout(0, tmp, &h, &w);
    return w;
}

float Text::preferredHeight() const {
    auto* rt = rectTransform();
    std::vector<TextRun> tmp;
    float w = 0, h = 0;
    DoLayout(rt ? rt->rect().width : 0, tmp, &h, &w);
    return h;
}

Vector2 Text::preferredSize() const {
    return {preferredWidth(), preferredHeight()};
}

void Text::Draw(DrawContext& ctx) const {
    if (text_.empty()) return;
    auto* rt = rectTransform();
    if (!rt) return;
    const auto& runs = Layout();
    Rect r = rt->rect();
    float lh = lineHeight();
    const std::string& file = FontBackend::ResolveFile(font_);
    // Output pixels per UI unit along y (texts are drawn upright).
    float scale = std::sqrt(ctx.toPixels.c * ctx.toPixels.c + ctx.toPixels.d * ctx.toPixels.d);
    MaterialEffect fx;
    fx.Apply(material().get());
    for (const TextRun& run : runs) {
        if (vWrap_ == VerticalWrapMode::Truncate && run.position.y - lh < r.yMin() - 0.5f) continue;
        Color c = (run.colorSet ? run.color : color()) * ctx.tint * fx.tint;
        c.a *= ctx.alpha;
        float size = run.size > 0 ? run.size : static_cast<float>(fontSize_);
        // The size is scaled before rounding, so glyphs are requested at output resolution, at
        // least 1 pixel high.
        int px = std::max(1, static_cast<int>(std::lround(size * scale)));
        // Runs of a line share its top; a smaller run sits on the same baseline roughly.
        float dy = (static_cast<float>(fontSize_) - size) * 0.8f;
        // Local y points up, so subtracting `dy` lowers a small run: size 10 in a label of 20
        // moves down (20 - 10) * 0.8 = 8 units.
        Vector2 p = ctx.toPixels.Apply({run.position.x, run.position.y - dy});
        ctx.list->AddText(run.text, file, px, c, p.x, p.y, run.bold, run.italic, ctx.clip);
    }
}

}  // namespace engine
