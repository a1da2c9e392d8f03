/// The cut scene popup: plays one strip of pictures and texts.
/// STAND-IN: remembers the strip, plays nothing (until the cut scene rules are built).
#pragma once
#include "ui/Popup.h"

namespace vosk {

class PopupCutScene : public Popup {
public:
    virtual void SetData(int strip);
    int strip = -1;
};

}  // namespace vosk
