/*
 * Turns finger movement between two frames into a new camera position and size. FollowCamera calls
 * Step, which compares this frame's sample, fed or read from Input, with last_ and then stores it
 * as the next reference.
 */
#include "platform/motion/CameraPanZoom.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/motion/FollowCamera.h"

namespace engine {

ENGINE_COMPONENT(CameraPanZoom, "CameraPanZoom", ENGINE_FIELD(CameraPanZoom, minSize),
                 ENGINE_FIELD(CameraPanZoom, maxSize),
                 ENGINE_PROPERTY(CameraPanZoom, "panEnabled", panEnabled, SetPanEnabled),
                 ENGINE_PROPERTY(CameraPanZoom, "zoomEnabled", zoomEnabled, SetZoomEnabled));

void CameraPanZoom::SetPanEnabled(bool on) {
    if (on && !pan_) last_.count = -1;  // the next sample is the new reference
    pan_ = on;
}

void CameraPanZoom::SetZoomEnabled(bool on) {
    // No real sample has a count of -1, so the next Step only records a reference.
    if (on && !zoom_) last_.count = -1;
    zoom_ = on;
}

CameraPanZoom::Sample CameraPanZoom::ReadInput() {
    Sample s;
    s.count = Input::touchCount();
    if (s.count > 0) s.p0 = Input::GetTouch(0).position;
    if (s.count > 1) s.p1 = Input::GetTouch(1).position;
    return s;
}

void CameraPanZoom::Step(FollowCamera& cam, bool hasTargets, Vector2& pos, float& size) {
    Sample s = hasFed_ ? fed_ : ReadInput();
    hasFed_ = false;
    // Only a gesture seen in the last frame too moves anything: a finger added or lifted
    // starts a new reference instead of a jump.
    if (s.count > 0 && s.count == last_.count) {
        // size acts as half the view height: size 5 on 1000 pixels gives 0.01 units per pixel, so
        // a 100 pixel drag moves the view by 1 unit.
        float perPixel = 2 * size / cam.pixelHeight();
        bool canPan = pan_ && !hasTargets;
        if (s.count == 1) {
            if (canPan) pos -= (s.p0 - last_.p0) * perPixel;
        } else {
            float before = Vector2::Distance(last_.p0, last_.p1);
            float now = Vector2::Distance(s.p0, s.p1);
            if (zoom_ && before > 1 && now > 1) {
                // Sorted because std::clamp needs its lower bound first, even if the two fields
                // were set the wrong way round.
                float lo = std::min(minSize, maxSize), hi = std::max(minSize, maxSize);
                // Spreading the fingers from 100 to 200 pixels halves the size, for example from 6
                // to 3.
                size = std::clamp(size * before / now, lo, hi);
            }
            if (canPan) pos -= ((s.p0 + s.p1) / 2 - (last_.p0 + last_.p1) / 2) * perPixel;
        }
    }
    last_ = s;
}

}  // namespace engine
