// How a game part reaches the display it draws on without knowing the display: through the
// narrow view of what that part shows, asked for at each use, since the display comes after the
// game manager and may go with its scene.
#pragma once
#include <functional>
#include <type_traits>
#include <utility>

namespace vosk {

template <class View>
class ViewSource {
public:
    /// No display: every view is null.
    ViewSource() = default;
    template <class Get>
    requires std::is_invocable_r_v<View*, Get> ViewSource(Get get) : get_(std::move(get)) {}

    /// The view, or null while there is no display.
    View* operator()() const { return get_ ? get_() : nullptr; }

private:
    std::function<View*()> get_;
};

}  // namespace vosk
