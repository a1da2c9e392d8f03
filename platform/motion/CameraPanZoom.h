/// Touch pan and pinch zoom for a follow camera (on the FollowCamera's object). One finger drags
/// the world along with it; two fingers pinch the size between minSize and maxSize and drag by
/// their midpoint. Pan moves the view only while the camera follows nothing. Either gesture can
/// be switched off and on; a gesture under way when it is switched on starts from there, so the
/// view does not jump. Reads Input each frame unless a test feeds samples.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class FollowCamera;

class CameraPanZoom : public Component {
public:
    struct Sample {
        int count = 0;   // fingers down (0, 1, 2+)
        Vector2 p0, p1;  // screen pixels
    };

    float minSize = 2, maxSize = 12;

    bool panEnabled() const { return pan_; }
    void SetPanEnabled(bool on);
    bool zoomEnabled() const { return zoom_; }
    void SetZoomEnabled(bool on);

    /// Uses `s` instead of Input for this frame (tests, replays).
    void Feed(const Sample& s) {
        fed_ = s;
        hasFed_ = true;
    }

private:
    friend class FollowCamera;
    /// Called by the follow camera: applies this frame's gesture to `pos` and `size`.
    void Step(FollowCamera& cam, bool hasTargets, Vector2& pos, float& size);
    static Sample ReadInput();

    bool pan_ = true, zoom_ = true;
    Sample last_, fed_;
    bool hasFed_ = false;
};

}  // namespace engine
