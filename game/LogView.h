// What the screen log shows: lines on the display's debug panel.
#pragma once
#include <string>

#include "game/ViewSource.h"
#include "platform/core/Math.h"

namespace vosk {

class LogView {
public:
    virtual void Log(const std::string& text) = 0;
    virtual void Log(const std::string& text, engine::Color color) = 0;

protected:
    ~LogView() = default;
};

}  // namespace vosk
