/// One row of the design table "dialogue", as PopupDialogue plays it (PopupDialogue::Data);
/// apart from the popup so the design data can hold rows without the popup's header.
#pragma once
#include <string>

#include "foundation/JsonRecord.h"

namespace vosk {

/// Who speaks (PopupDialogue::Focus).
enum class DialogueFocus { LEFT = 0, RIGHT = 1, NONE = 2, ALL = 3 };
template <>
struct EnumMembers<DialogueFocus> {
    static constexpr DialogueFocus values[] = {DialogueFocus::LEFT, DialogueFocus::RIGHT,
                                               DialogueFocus::NONE, DialogueFocus::ALL};
};

/// Rows with one id form one dialogue, played in table order.
struct DialogueData {
    int id = 0;
    int index = 0;
    int leftCharacter = 0;  // portrait index; negative: none
    int rightCharacter = 0;
    DialogueFocus focus = DialogueFocus::LEFT;
    std::string name;     // text key
    std::string message;  // text key
};

VOSK_JSON_RECORD(DialogueData, id, index, leftCharacter, rightCharacter, focus, name, message)

}  // namespace vosk
