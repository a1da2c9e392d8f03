/// The ears of the scene: one per scene, usually on the camera or the sound manager. Its volume
/// scales everything that plays.
#pragma once
#include "platform/core/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    static float volume();
    /// 0..1, applied to every voice at once.
    static void SetVolume(float v);
};

}  // namespace engine
