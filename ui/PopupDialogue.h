/// Dialogue rows. Data only for now; the dialogue popup is built on them.
#pragma once
#include <string>

#include "foundation/JsonRecord.h"

namespace vosk {

struct PopupDialogue {
    enum class Focus { LEFT = 0, RIGHT = 1, NONE = 2, ALL = 3 };

    /// One row of "dialogue"; rows with one id form one dialogue, played in table order.
    struct Data {
        int id = 0;
        int index = 0;
        int leftCharacter = 0;  // portrait index; negative: none
        int rightCharacter = 0;
        Focus focus = Focus::LEFT;
        std::string name;
        std::string message;
    };
};

VOSK_JSON_RECORD(PopupDialogue::Data, id, index, leftCharacter, rightCharacter, focus, name, message)

}  // namespace vosk
