/*
 * Fits the reference size to the device's aspect by keeping one side and stretching the other,
 * then derives the half size and the units per pixel from the result.
 */
#include "game/LogicalScreen.h"

#include <sstream>
#include <string>

#include "foundation/DevLog.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"

namespace vosk {
namespace {

std::string Format(const engine::Vector2& v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ")";
    return s.str();
}

}  // namespace

void LogicalScreen::UpdateScreenSize() {
    UpdateScreenSize(engine::Screen::width(), engine::Screen::height());
}

void LogicalScreen::UpdateScreenSize(int w, int h) {
    if (w <= 0 || h <= 0) {
        engine::Debug::LogError("UpdateScreenSize: screen has no size; using the reference");
        w = static_cast<int>(defaultScreen.x);
        h = static_cast<int>(defaultScreen.y);
    }
    float W = defaultScreen.x, H = defaultScreen.y;
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // A wider aspect keeps the height, otherwise the width is kept: with the 640 x 1136 reference,
    // 1536 x 2048 pixels give 852 x 1136, about 0.555 units per pixel on both axes.
    if (fw / fh > W / H)
        currentScreen = {H * fw / fh, H};
    else
        currentScreen = {W, W * fh / fw};
    halfScreen = currentScreen * 0.5f;
    currentScreenRate = {currentScreen.x / fw, currentScreen.y / fh};
    DevLog::Log("UpdateScreenSize    " + Format(currentScreen) + "//" + Format(currentScreenRate));
}

}  // namespace vosk
