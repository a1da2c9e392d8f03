/// JSON numbers into integers, enums and floats: the one way every loader reads them (templates,
/// scenes, the design tables, the text table, the player record). A float without a fraction
/// counts as whole; a value outside the target's range is refused, since casting it would be
/// undefined, so `{"layer": -1e10}` or `{"rotation": 1e300}` is a named error and never a wild
/// value.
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

/// Reads the number `j` into the float `out`; nullptr when it did, else why not ("out of range"
/// past the type's largest finite value, which would also be written back as null, or "not a
/// number"), with `out` unchanged.
template <std::floating_point F, class J>
const char* TryJsonToFloat(const J& j, F& out) {
    if (!j.is_number()) return "not a number";
    double d = j.template get<double>();
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<F>::max())))
        return "out of range";
    out = static_cast<F>(d);
    return nullptr;
}

namespace detail {
template <class T, class J>
[[noreturn]] void ThrowJsonNumber(const J& j, const char* why) {
    // Only plain values are written out: a deep list would be a deep recursion.
    std::string text = j.is_primitive() ? j.dump() : std::string("a ") + j.type_name();
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    std::string msg = text + " is " + why;
    if (std::string_view(why) != "out of range") throw std::invalid_argument(msg);
    if constexpr (std::is_floating_point_v<T>)
        throw std::out_of_range(msg);
    else
        throw std::out_of_range(msg + " (" + std::to_string(std::numeric_limits<T>::lowest()) +
                                " to " + std::to_string(std::numeric_limits<T>::max()) + ")");
}
}  // namespace detail

/// The value of `j` as an F; throws as JsonToInt does.
template <std::floating_point F = float, class J>
F JsonToFloat(const J& j) {
    F out{};
    if (const char* why = TryJsonToFloat(j, out)) detail::ThrowJsonNumber<F>(j, why);
    return out;
}

/// The float under `key` of the object `j`, or `fallback` where it has none.
template <class J>
float JsonFloatOr(const J& j, const char* key, float fallback) {
    if (!j.is_object())
        throw std::invalid_argument(std::string("a ") + j.type_name() + " is not an object");
    auto it = j.find(key);
    return it == j.end() ? fallback : JsonToFloat(*it);
}

/// The value of `j` as an I; throws std::out_of_range or std::invalid_argument naming the value.
template <JsonInteger I, class J>
I JsonToInt(const J& j) {
    I out{};
    if (const char* why = TryJsonToInt(j, out)) detail::ThrowJsonNumber<I>(j, why);
    return out;
}

/// An enum read as its number; whether the number names a member is the caller's check.
template <class E, class J>
requires std::is_enum_v<E> E JsonToEnumNumber(const J& j) {
    return static_cast<E>(JsonToInt<std::underlying_type_t<E>>(j));
}

}  // namespace engine
