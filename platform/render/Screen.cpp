/*
 * Stores the window's pixel size and derives the logical screen and the conversions from it on
 * each call, so a resize takes effect at once.
 */
#include "platform/render/Screen.h"

namespace engine {
namespace {
int g_width = 450, g_height = 800;
}

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}
void Screen::SetSize(int w, int h) {
    // Kept at 1 or more because the conversions divide by both sides.
    g_width = w > 0 ? w : 1;
    g_height = h > 0 ? h : 1;
}

Vector2 Screen::logicalSize() {
    Vector2 ref = referenceSize();
    float w = static_cast<float>(g_width), h = static_cast<float>(g_height);
    // A 1600 x 800 screen is wider than the reference and gives 2272 x 1136; 450 x 800 is slightly
    // narrower and gives 640 x 1137.8.
    if (w / h > ref.x / ref.y) return {ref.y * w / h, ref.y};
    return {ref.x, ref.x * h / w};
}

Vector2 Screen::logicalPerPixel() {
    Vector2 l = logicalSize();
    return {l.x / static_cast<float>(g_width), l.y / static_cast<float>(g_height)};
}

Vector2 Screen::ScreenToLogical(Vector2 s) {
    Vector2 r = logicalPerPixel();
    return {s.x * r.x, s.y * r.y};
}

Vector2 Screen::LogicalToScreen(Vector2 l) {
    Vector2 r = logicalPerPixel();
    return {l.x / r.x, l.y / r.y};
}

}  // namespace engine
