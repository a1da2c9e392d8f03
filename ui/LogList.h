/// The on-screen debug log's list of lines; its delete button empties the display's log.
#pragma once
#include <string>

#include "foundation/CustomList.h"

namespace engine {
class Button;
}

namespace vosk {

class LogList : public CustomList<std::string> {
public:
    void Awake() override;
    /// Empties the heads-up display's log.
    void ClickDelete();

    engine::Ref<engine::Button> deleteButton;
};

}  // namespace vosk
