/// The "check_point" screen marker a check point carries until it is taken; it goes back to the
/// display when closed or when the check point goes with its map.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace vosk {

class Indicator;

class ExploreCheckPointMarker : public engine::Component {
public:
    /// Takes a marker from the display, following this object, unless one is shown.
    void Show();
    void Close();
    void OnDestroy() override { Close(); }

    engine::Ref<Indicator> indicator;
};

}  // namespace vosk
