/*
 * Holds two replaceable callbacks and asks them anew on each call, storing no filter or material
 * itself.
 */
#include "foundation/ScreenTint.h"

#include <utility>

namespace vosk {
namespace {

// Function-local so a source installed from a static initialiser finds them made.
ScreenTint::FilterSource& TheFilter() {
    static ScreenTint::FilterSource source;
    return source;
}
ScreenTint::MaterialSource& TheMaterial() {
    static ScreenTint::MaterialSource source;
    return source;
}

}  // namespace

ScreenTint::Filter ScreenTint::Get() {
    // Calling an empty std::function throws, so it is tested first. A source that answers nothing
    // also falls through to the default filter.
    if (const FilterSource& source = TheFilter())
        if (std::optional<Filter> f = source()) return *f;
    return Filter{};
}

engine::MaterialPtr ScreenTint::GrayscaleMaterial() {
    const MaterialSource& source = TheMaterial();
    return source ? source() : nullptr;
}

ScreenTint::FilterSource ScreenTint::SetSource(FilterSource source) {
    // Handing back the old source lets a caller restore it later.
    return std::exchange(TheFilter(), std::move(source));
}

ScreenTint::MaterialSource ScreenTint::SetMaterialSource(MaterialSource source) {
    return std::exchange(TheMaterial(), std::move(source));
}

}  // namespace vosk
