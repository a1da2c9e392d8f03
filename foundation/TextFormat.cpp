/*
 * Turns values into text by patterns such as "{0:n2}". Format walks the pattern once, copies plain
 * text and hands each placeholder's spec to FormatArg::Text, which picks the integer or the
 * floating-point formatter by the held type. Both try the spec as a letter with a precision, then
 * as a custom digit pattern, and return nullopt when neither fits; Format then prints the
 * placeholder as written. The sign stays apart from the digits, so grouping and padding see digits
 * only.
 */
#include "foundation/TextFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace vosk {
namespace {

// Decimal digits a double holds: more would only print noise, and 10^20 no longer fits the
// 64-bit scaling below.
constexpr int kMaxDecimals = std::numeric_limits<double>::digits10;

uint64_t Magnitude(int64_t v) {
    // Negated as unsigned, because the lowest int64_t has no positive counterpart and negating it
    // as signed would overflow.
    return v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
}

std::string Group(std::string digits) {
    // Works from the right so that the positions still to come stay valid: "1234567" gets commas
    // at 4 and then at 1, giving "1,234,567". A leading minus would be counted as a digit, so
    // callers add it afterwards.
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(size_t(at), ",");
    return digits;
}

std::string PadLeft(std::string digits, int width) {
    // A width at or below the length, including the -1 of an absent precision, leaves the digits
    // unchanged.
    if (int(digits.size()) < width) digits.insert(0, size_t(width - int(digits.size())), '0');
    return digits;
}

// "n2" -> letter 'n', precision 2; precision -1 when absent; false for anything else.
bool StandardSpec(std::string_view spec, char& letter, int& precision) {
    if (spec.empty() || !std::isalpha(static_cast<unsigned char>(spec[0]))) return false;
    letter = char(std::tolower(static_cast<unsigned char>(spec[0])));
    precision = -1;
    if (spec.size() == 1) return true;
    if (spec.size() > 3) return false;  // more than 99 digits is never meant
    int p = 0;
    auto [end, ec] = std::from_chars(spec.data() + 1, spec.data() + spec.size(), p);
    // The number must reach the end of the spec, so "n2x" is refused rather than read as "n2".
    if (ec != std::errc() || end != spec.data() + spec.size()) return false;
    precision = p;
    return true;
}

struct Custom {
    int minInt = 0;    // '0's before the point
    int decimals = 0;  // '0's and '#'s after it
    int optional = 0;  // of those, trailing '#'s that drop trailing zeros
    bool grouping = false;
};

// A pattern of '0', '#', ',' and one '.': "0000", "#,##0", "0.0#".
bool CustomSpec(std::string_view spec, Custom& c) {
    if (spec.empty()) return false;
    bool point = false;
    for (char ch : spec) {
        if (ch == '.') {
            if (point) return false;
            point = true;
        } else if (ch == '0') {
            if (point) {
                if (c.optional) return false;  // "0.#0" is not a pattern we support
                ++c.decimals;
            } else {
                ++c.minInt;
            }
        } else if (ch == '#') {
            // A '#' before the point demands no digit and is not counted: "#,##0" gives minInt 1
            // with grouping.
            if (point) ++c.decimals, ++c.optional;
        } else if (ch == ',') {
            if (point) return false;
            c.grouping = true;
        } else {
            return false;
        }
    }
    return true;
}

// Keeps the required decimals first, then the optional ones, up to kMaxDecimals in all.
void CapDecimals(Custom& c) {
    // Ten required and ten optional decimals become ten and five.
    int required = std::min(c.decimals - c.optional, kMaxDecimals);
    c.optional = std::min(c.optional, kMaxDecimals - required);
    c.decimals = required + c.optional;
}

// |v| rounded half away from zero to `decimals` places, as integer digits and fraction digits.
bool SplitDecimal(double v, int decimals, std::string& intPart, std::string& fracPart) {
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    double a = std::fabs(v);
    double scale = std::pow(10.0, decimals);
    // Below this bound, just under 2^53, a double still tells neighbouring integers apart. For
    // 3.05 with two decimals the scaled value is 305, which splits into "3" and "5", the latter
    // padded to "05"; without the padding it would read 3.5.
    if (a * scale < 9e15) {
        auto scaled = static_cast<uint64_t>(std::llround(a * scale));
        uint64_t div = static_cast<uint64_t>(scale);
        intPart = std::to_string(scaled / div);
        fracPart = decimals ? PadLeft(std::to_string(scaled % div), decimals) : "";
        return true;
    }
    // Too large for exact integer scaling: the C library's rounding is close enough here.
    std::vector<char> buf(400);
    // The largest double has 309 digits before the point, so with the point and 15 decimals it
    // fits the buffer.
    int n = std::snprintf(buf.data(), buf.size(), "%.*f", decimals, a);
    if (n <= 0 || n >= int(buf.size())) return false;
    std::string s(buf.data(), size_t(n));
    auto dot = s.find('.');
    intPart = s.substr(0, dot);
    fracPart = dot == std::string::npos ? "" : s.substr(dot + 1);
    return true;
}

std::string Shortest(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
    char buf[64];
    // Gives the fewest digits that read back as the same double, so 0.1 stays "0.1".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::optional<std::string> FormatDouble(double v, std::string_view spec) {
    if (spec.empty()) return Shortest(v);
    // NaN and the infinities have no digits to split, so they ignore the spec.
    if (!std::isfinite(v)) return Shortest(v);
    char letter = 0;
    int precision = -1;
    std::string intPart, fracPart;
    bool negative = std::signbit(v);
    // The two forms cannot be confused: a standard spec starts with a letter, and a custom pattern
    // holds none.
    if (StandardSpec(spec, letter, precision)) {
        if (letter != 'n' && letter != 'f') return std::nullopt;
        int decimals = precision < 0 ? 2 : std::min(precision, kMaxDecimals);
        if (!SplitDecimal(v, decimals, intPart, fracPart)) return std::nullopt;
        if (letter == 'n') intPart = Group(intPart);
    } else {
        Custom c;
        if (!CustomSpec(spec, c)) return std::nullopt;
        CapDecimals(c);
        if (!SplitDecimal(v, c.decimals, intPart, fracPart)) return std::nullopt;
        // Drops zeros only as far as the '#'s reach: with "0.0#", 2.5 goes from "50" to "5", while
        // 2 keeps one zero and prints "2.0".
        for (int k = 0; k < c.optional && !fracPart.empty() && fracPart.back() == '0'; ++k)
            fracPart.pop_back();
        // Without a '0' before the point a zero integer part vanishes, so "#.##" prints 0.5 as
        // ".5". If no decimals remain either, the "0" below stands in.
        if (intPart == "0" && c.minInt == 0) intPart.clear();
        intPart = PadLeft(intPart, c.minInt);
        if (c.grouping) intPart = Group(intPart);
    }
    std::string out = intPart.empty() && fracPart.empty() ? "0" : intPart;
    if (!fracPart.empty()) out += "." + fracPart;
    // Decided on the rounded text, so -0.001 with "n2" prints "0.00" and not "-0.00".
    bool zero = out.find_first_not_of("0.,") == std::string::npos;
    return (negative && !zero ? "-" : "") + out;
}

std::optional<std::string> FormatInt(int64_t v, std::string_view spec) {
    std::string sign = v < 0 ? "-" : "";
    std::string digits = std::to_string(Magnitude(v));
    if (spec.empty()) return sign + digits;
    char letter = 0;
    int precision = -1;
    if (StandardSpec(spec, letter, precision)) {
        switch (letter) {
            case 'd':
                // The sign goes on after padding: -5 with "d3" gives "-005".
                return sign + PadLeft(digits, precision);
            case 'n': {
                std::string out = sign + Group(digits);
                int decimals = precision < 0 ? 2 : std::min(precision, kMaxDecimals);
                // An integer's decimals are all zeros, so they are appended as text and the value
                // never passes through a double, which keeps large numbers exact.
                if (decimals > 0) out += "." + std::string(size_t(decimals), '0');
                return out;
            }
            case 'f':
                return FormatDouble(double(v), spec);
            default:
                return std::nullopt;
        }
    }
    Custom c;
    if (!CustomSpec(spec, c)) return std::nullopt;
    CapDecimals(c);
    if (digits == "0" && c.minInt == 0) digits.clear();
    digits = PadLeft(digits, c.minInt);
    if (c.grouping) digits = Group(digits);
    // Optional decimals would be zeros and are left out: 5 with "0.0#" gives "5.0".
    if (c.decimals > c.optional) digits += "." + std::string(size_t(c.decimals - c.optional), '0');
    return (digits.empty() ? "0" : sign + digits);
}

}  // namespace

std::optional<std::string> FormatArg::Text(std::string_view spec) const {
    if (auto* i = std::get_if<int64_t>(&value_)) return FormatInt(*i, spec);
    if (auto* d = std::get_if<double>(&value_)) return FormatDouble(*d, spec);
    return std::get<std::string>(value_);  // texts ignore number forms
}

std::string TextFormat::Thousands(int64_t n) {
    return (n < 0 ? "-" : "") + Group(std::to_string(Magnitude(n)));
}

std::string TextFormat::Format(std::string_view f, std::initializer_list<FormatArg> args) {
    // As long as the pattern: a short one ("{0:D2}", a clock's digits) stays in the string's
    // own buffer, so a countdown redrawn every second allocates nothing.
    std::string out;
    out.reserve(f.size());
    size_t i = 0;
    while (i < f.size()) {
        char c = f[i];
        if (c == '}') {
            // A doubled brace prints one; a lone closing brace is printed as it stands.
            out += '}';
            i += (i + 1 < f.size() && f[i + 1] == '}') ? 2 : 1;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < f.size() && f[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        size_t close = f.find('}', i + 1);
        if (close == std::string_view::npos) {
            // An opening brace that is never closed makes the rest of the pattern plain text.
            out.append(f.substr(i));
            break;
        }
        std::string_view whole = f.substr(i, close - i + 1);
        std::string_view inner = f.substr(i + 1, close - i - 1);
        std::string_view spec;
        // "{0:n2}" splits into index "0" and spec "n2"; without a colon the spec stays empty and
        // the value takes its default form.
        if (auto colon = inner.find(':'); colon != std::string_view::npos) {
            spec = inner.substr(colon + 1);
            inner = inner.substr(0, colon);
        }
        size_t index = 0;
        auto [end, ec] = std::from_chars(inner.data(), inner.data() + inner.size(), index);
        std::optional<std::string> text;
        // The index must be a whole number within the arguments, so "{}", "{name}" and "{0,5}"
        // fail here.
        if (!inner.empty() && ec == std::errc() && end == inner.data() + inner.size() &&
            index < args.size())
            text = args.begin()[index].Text(spec);
        // A failed placeholder keeps its braces in the output, and the text after it is still
        // formatted.
        out.append(text ? *text : std::string(whole));
        i = close + 1;
    }
    return out;
}

}  // namespace vosk
