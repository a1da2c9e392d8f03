/// A UI label: UTF-8 text in a font and size, colour, alignment, wrapping or overflow, line
/// spacing and rich-text colour spans, drawn with SDL2_ttf. Font paths are resources
/// ("Font/CartoonShout"): a "Font/NAME.ttf" file when present, else DejaVu Sans.
#pragma once
#include <string>
#include <vector>

#include "platform/core/EnumNames.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
ENGINE_ENUM_NAMES(TextAnchor, {{TextAnchor::UpperLeft, "UpperLeft"},
                               {TextAnchor::UpperCenter, "UpperCenter"},
                               {TextAnchor::UpperRight, "UpperRight"},
                               {TextAnchor::MiddleLeft, "MiddleLeft"},
                               {TextAnchor::MiddleCenter, "MiddleCenter"},
                               {TextAnchor::MiddleRight, "MiddleRight"},
                               {TextAnchor::LowerLeft, "LowerLeft"},
                               {TextAnchor::LowerCenter, "LowerCenter"},
                               {TextAnchor::LowerRight, "LowerRight"}})
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
ENGINE_ENUM_NAMES(HorizontalWrapMode,
                  {{HorizontalWrapMode::Wrap, "Wrap"}, {HorizontalWrapMode::Overflow, "Overflow"}})
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };
ENGINE_ENUM_NAMES(VerticalWrapMode, {{VerticalWrapMode::Truncate, "Truncate"},
                                     {VerticalWrapMode::Overflow, "Overflow"}})

/// One laid-out piece of a line: a span's text at a position in the rect's local space.
struct TextRun {
    std::string text;
    Color color;
    bool bold = false, italic = false;
    float size = 0;
    bool colorSet = false;  // a colour tag's colour, used instead of the text's
    Vector2 position;       // left of the run at its line's top, local UI units
    float width = 0;
};

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string t);
    const std::string& font() const { return font_; }
    void SetFont(std::string f) {
        font_ = std::move(f);
        dirty_ = true;
    }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int s) {
        fontSize_ = s > 0 ? s : 1;
        dirty_ = true;
    }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) {
        alignment_ = a;
        dirty_ = true;
    }
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool v) {
        richText_ = v;
        dirty_ = true;
    }
    HorizontalWrapMode horizontalOverflow() const { return hWrap_; }
    void SetHorizontalOverflow(HorizontalWrapMode m) {
        hWrap_ = m;
        dirty_ = true;
    }
    VerticalWrapMode verticalOverflow() const { return vWrap_; }
    void SetVerticalOverflow(VerticalWrapMode m) {
        vWrap_ = m;
        dirty_ = true;
    }
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float s) {
        lineSpacing_ = s;
        dirty_ = true;
    }
    bool bold() const { return bold_; }
    void SetBold(bool b) {
        bold_ = b;
        dirty_ = true;
    }

    /// Size the text needs: unwrapped width, height of its lines at the rect's width.
    Vector2 preferredSize() const override;
    float preferredWidth() const;
    float preferredHeight() const;
    /// The laid-out runs for the current rect (cached until text, style or width change).
    const std::vector<TextRun>& Layout() const;
    /// Height of one line in UI units.
    float lineHeight() const;
    void Draw(DrawContext& ctx) const override;

private:
    void DoLayout(float width, std::vector<TextRun>& out, float* height, float* maxWidth) const;
    std::string text_;
    std::string font_ = "Font/CartoonShout";
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    HorizontalWrapMode hWrap_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode vWrap_ = VerticalWrapMode::Truncate;
    float lineSpacing_ = 1;
    bool bold_ = false;
    mutable bool dirty_ = true;
    mutable std::vector<TextRun> runs_;
    mutable Vector2 layoutFor_{-1, -1};
    mutable float layoutHeight_ = 0, layoutWidth_ = 0;
};

}  // namespace engine
