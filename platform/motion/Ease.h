/// Easing curves of the tweening facility: each maps progress u in [0, 1] to an eased value that
/// starts at 0 and ends at 1 (back and elastic overshoot in between). Pure functions, any thread.
#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "platform/core/ComponentType.h"

namespace engine {

/// Stored as its number in templates; a template may also name it ("InOutQuad").
enum class Ease : int {
    Unset = 0,  // the facility's default (OutQuad)
    Linear = 1,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// The eased value of `u` (clamped to [0, 1]); an unknown ease is linear.
float Evaluate(Ease ease, float u);
/// Name of an ease ("InOutQuad"); "Unset" for values out of range.
std::string_view EaseName(Ease ease);
/// The ease of a name (case-insensitive); false when unknown.
bool ParseEase(std::string_view name, Ease& out);

/// Ease fields in templates: a number or a name.
template <>
struct FieldTraits<Ease> {
    static void Read(Ease& v, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(Ease& dst, const Ease& src, CopyContext&) { dst = src; }
};

}  // namespace engine
