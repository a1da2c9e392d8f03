/*
 * Turns linear progress into eased progress and reads eases from templates. Evaluate picks a
 * formula by enum value, and the three bounce curves share one helper. kNames ties each enum value
 * to its name by position, which EaseName, ParseEase and the template reader rely on.
 */
#include "platform/motion/Ease.h"

#include <array>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/JsonNumber.h"

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBack = 1.70158f;

// Ordered as the enum, with the index as the value: entry 7 is InOutQuad, as is Ease 7. A new ease
// goes into both at the same place, and numbers stored in templates change meaning if entries
// move.
constexpr std::array<std::string_view, 32> kNames = {
    "Unset",        "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",
    "InOutQuad",    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart",
    "InQuint",      "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",
    "OutCirc",      "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic",
    "InOutElastic", "InBounce",  "OutBounce",  "InOutBounce"};

// Four parabolas that meet at height 1. As n is d squared, the first reaches 1 at u = 1 / 2.75,
// about 0.364. The next is centred on 1.5 / d and dips to 0.75; at its edges, 0.5 / d away, the
// square adds 0.25 and it is back at 1.
float OutBounce(float u) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (u < 1 / d) return n * u * u;
    if (u < 2 / d) {
        u -= 1.5f / d;
        return n * u * u + 0.75f;
    }
    if (u < 2.5f / d) {
        u -= 2.25f / d;
        return n * u * u + 0.9375f;
    }
    u -= 2.625f / d;
    return n * u * u + 0.984375f;
}
}  // namespace

float Evaluate(Ease ease, float u) {
    // These two tests make the ends exact, which the formulas alone would not: InExpo at 0 would
    // give 2^-10, about 0.001.
    if (!(u > 0)) return 0;  // also NaN
    if (u >= 1) return 1;
    switch (ease) {
        case Ease::InSine:
            return 1 - std::cos(u * kPi / 2);
        case Ease::OutSine:
            return std::sin(u * kPi / 2);
        case Ease::InOutSine:
            return -(std::cos(kPi * u) - 1) / 2;
        // Must stay the same curve as kDefaultEase.
        case Ease::Unset:
        case Ease::OutQuad:
            return 1 - (1 - u) * (1 - u);
        case Ease::InQuad:
            return u * u;
        case Ease::InOutQuad:
            // The first half is the In curve at double speed and half height, the second its
            // mirror image: u = 0.25 gives 0.125 and 0.75 gives 0.875. The cubic, quart and quint
            // versions work alike.
            return u < 0.5f ? 2 * u * u : 1 - std::pow(-2 * u + 2, 2.f) / 2;
        case Ease::InCubic:
            return u * u * u;
        case Ease::OutCubic:
            return 1 - std::pow(1 - u, 3.f);
        case Ease::InOutCubic:
            return u < 0.5f ? 4 * u * u * u : 1 - std::pow(-2 * u + 2, 3.f) / 2;
        case Ease::InQuart:
            return std::pow(u, 4.f);
        case Ease::OutQuart:
            return 1 - std::pow(1 - u, 4.f);
        case Ease::InOutQuart:
            return u < 0.5f ? 8 * std::pow(u, 4.f) : 1 - std::pow(-2 * u + 2, 4.f) / 2;
        case Ease::InQuint:
            return std::pow(u, 5.f);
        case Ease::OutQuint:
            return 1 - std::pow(1 - u, 5.f);
        case Ease::InOutQuint:
            return u < 0.5f ? 16 * std::pow(u, 5.f) : 1 - std::pow(-2 * u + 2, 5.f) / 2;
        case Ease::InExpo:
            return std::pow(2.f, 10 * u - 10);
        case Ease::OutExpo:
            return 1 - std::pow(2.f, -10 * u);
        case Ease::InOutExpo:
            return u < 0.5f ? std::pow(2.f, 20 * u - 10) / 2
                            : (2 - std::pow(2.f, -20 * u + 10)) / 2;
        case Ease::InCirc:
            return 1 - std::sqrt(1 - u * u);
        case Ease::OutCirc:
            return std::sqrt(1 - (u - 1) * (u - 1));
        case Ease::InOutCirc:
            return u < 0.5f ? (1 - std::sqrt(1 - 4 * u * u)) / 2
                            : (std::sqrt(1 - std::pow(-2 * u + 2, 2.f)) + 1) / 2;
        case Ease::InBack:
            // Dips to about -0.1 near u = 0.42 before rising, so callers must accept values
            // outside 0 to 1.
            return (kBack + 1) * u * u * u - kBack * u * u;
        case Ease::OutBack: {
            float v = u - 1;
            return 1 + (kBack + 1) * v * v * v + kBack * v * v;
        }
        case Ease::InOutBack: {
            // The larger constant makes up for the halving below, so the dip is again about 0.1.
            constexpr float c = kBack * 1.525f;
            return u < 0.5f ? (std::pow(2 * u, 2.f) * ((c + 1) * 2 * u - c)) / 2
                            : (std::pow(2 * u - 2, 2.f) * ((c + 1) * (u * 2 - 2) + c) + 2) / 2;
        }
        case Ease::InElastic:
            return -std::pow(2.f, 10 * u - 10) * std::sin((u * 10 - 10.75f) * (2 * kPi / 3));
        case Ease::OutElastic:
            return std::pow(2.f, -10 * u) * std::sin((u * 10 - 0.75f) * (2 * kPi / 3)) + 1;
        case Ease::InOutElastic: {
            constexpr float c = 2 * kPi / 4.5f;
            // Both halves give 0.5 at u = 0.5: the sine is taken at (10 - 11.125) * c, a quarter
            // turn back, which is -1.
            return u < 0.5f
                       ? -(std::pow(2.f, 20 * u - 10) * std::sin((20 * u - 11.125f) * c)) / 2
                       : (std::pow(2.f, -20 * u + 10) * std::sin((20 * u - 11.125f) * c)) / 2 + 1;
        }
        case Ease::InBounce:
            return 1 - OutBounce(1 - u);
        case Ease::OutBounce:
            return OutBounce(u);
        case Ease::InOutBounce:
            return u < 0.5f ? (1 - OutBounce(1 - 2 * u)) / 2 : (1 + OutBounce(2 * u - 1)) / 2;
        case Ease::Linear:
        default:
            return u;
    }
}

std::string_view EaseName(Ease ease) {
    auto i = static_cast<size_t>(ease);
    // A negative value becomes a huge size_t, so this one test covers both ends.
    return i < kNames.size() ? kNames[i] : kNames[0];
}

bool ParseEase(std::string_view name, Ease& out) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        std::string_view n = kNames[i];
        if (n.size() != name.size()) continue;
        bool same = true;
        // The casts matter because std::tolower is undefined for negative char values.
        for (size_t k = 0; k < n.size() && same; ++k)
            same = std::tolower(static_cast<unsigned char>(n[k])) ==
                   std::tolower(static_cast<unsigned char>(name[k]));
        if (same) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

void FieldTraits<Ease>::Read(Ease& v, const nlohmann::json& j, ReadContext& ctx) {
    if (j.is_number()) {
        int n = -1;
        // A false result counts as success here. v is written only for a number from 0 to 31, so a
        // refused one leaves the earlier ease.
        if (!TryJsonToInt(j, n) && n >= 0 && n < static_cast<int>(kNames.size())) {
            v = static_cast<Ease>(n);
            return;
        }
        ctx.Error("ease number " + j.dump() + " is out of range");
        return;
    }
    if (j.is_string() && ParseEase(j.get<std::string>(), v)) return;
    ctx.Error("unknown ease " +
              (j.is_primitive() ? j.dump() : std::string("(a ") + j.type_name() + ")"));
}

}  // namespace engine
