/// The cut scene popup: plays one strip of pictures and texts.
#pragma once
#include "ui/Popup.h"

namespace vosk {

// Stand-in until the cut scene rules are built: remembers the strip, plays nothing.
class PopupCutScene : public Popup {
public:
    virtual void SetData(int strip);
    int strip = -1;
};

}  // namespace vosk
