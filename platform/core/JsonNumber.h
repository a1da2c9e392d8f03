/// Whole JSON numbers into integers and enums: the one way every loader reads them (templates,
/// scenes, the design tables, the text table, the player record). A float without a fraction
/// counts as whole; a value outside the target's range is refused, since casting it would be
/// undefined, so `{"layer": -1e10}` is a named error and never a wild value.
#pragma once
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

template <class I>
concept JsonInteger = std::integral<I> && !std::same_as<I, bool>;

/// Reads `j` into `out`; nullptr when it did, else why not ("out of range", "not a whole
/// number", "not a number"), with `out` unchanged.
template <JsonInteger I, class J>
const char* TryJsonToInt(const J& j, I& out) {
    if (j.is_number_unsigned()) {
        auto u = j.template get<std::uint64_t>();
        if (!std::in_range<I>(u)) return "out of range";
        out = static_cast<I>(u);
        return nullptr;
    }
    if (j.is_number_integer()) {
        auto v = j.template get<std::int64_t>();
        if (!std::in_range<I>(v)) return "out of range";
        out = static_cast<I>(v);
        return nullptr;
    }
    if (j.is_number_float()) {
        double d = j.template get<double>();
        if (!std::isfinite(d) || d != std::floor(d)) return "not a whole number";
        // I's range as doubles, both ends exact: [-2^digits or 0, 2^digits).
        double top = std::ldexp(1.0, std::numeric_limits<I>::digits);
        double bottom = std::numeric_limits<I>::is_signed ? -top : 0.0;
        if (d < bottom || d >= top) return "out of range";
        out = static_cast<I>(d);
        return nullptr;
    }
    return "not a number";
}

/// The value of `j` as an I; throws std::out_of_range or std::invalid_argument naming the value.
template <JsonInteger I, class J>
I JsonToInt(const J& j) {
    I out{};
    if (const char* why = TryJsonToInt(j, out)) {
        // Only plain values are written out: a deep list would be a deep recursion.
        std::string text = j.is_primitive() ? j.dump() : std::string("a ") + j.type_name();
        if (text.size() > 40) text = text.substr(0, 40) + "...";
        std::string msg = text + " is " + why;
        if (std::string_view(why) == "out of range")
            throw std::out_of_range(msg + " (" + std::to_string(std::numeric_limits<I>::min()) +
                                    " to " + std::to_string(std::numeric_limits<I>::max()) + ")");
        throw std::invalid_argument(msg);
    }
    return out;
}

/// An enum read as its number; whether the number names a member is the caller's check.
template <class E, class J>
requires std::is_enum_v<E> E JsonToEnumNumber(const J& j) {
    return static_cast<E>(JsonToInt<std::underlying_type_t<E>>(j));
}

}  // namespace engine
