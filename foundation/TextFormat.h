/// The one formatter for the text table's format texts: positional "{0}", "{1}", ... with the
/// number forms the game uses: "{0:n0}" (thousands separators, N decimals with "nN"), "{0:D2}"
/// (at least two digits, minus sign in front), "{0:0000}" (zero-padded), "{0:F1}" (fixed
/// decimals); "{{" and "}}" are literal braces. Decimals stop at 15, what a double holds. Texts
/// come from translators, so a malformed placeholder (no index, an index without an argument, an
/// unclosed brace) is shown as it stands and never throws. Pure functions; any thread.
#pragma once
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace vosk {

class FormatArg {
public:
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>) FormatArg(I v)
        : value_(static_cast<int64_t>(v)) {}
    template <std::floating_point F>
    FormatArg(F v) : value_(static_cast<double>(v)) {}
    FormatArg(bool v) : value_(std::string(v ? "True" : "False")) {}
    FormatArg(std::string_view v) : value_(std::string(v)) {}
    FormatArg(const std::string& v) : value_(v) {}
    FormatArg(const char* v) : value_(std::string(v ? v : "")) {}

    /// The argument's text for a format spec ("" for the plain form); nothing when the spec
    /// does not fit the value (a "D2" on a fraction, an unknown letter).
    std::optional<std::string> Text(std::string_view spec) const;

private:
    std::variant<int64_t, double, std::string> value_;
};

struct TextFormat {
    static std::string Format(std::string_view format, std::initializer_list<FormatArg> args);
    template <class... A>
    static std::string Format(std::string_view format, const A&... args) {
        return Format(format, {FormatArg(args)...});
    }
    /// 1234567 -> "1,234,567"; the "{0:n0}" form.
    static std::string Thousands(int64_t n);
};

}  // namespace vosk
