/// Base of every popup: opened and closed by the popup manager.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace vosk {

// Stand-in until the popup rules are built: opening and closing only switch the object.
class Popup : public engine::Component {
public:
    virtual void Open(engine::Vector3 position);
    virtual void UpdatePopup();
    virtual void Close();
    virtual void CloseComplete();
};

}  // namespace vosk
