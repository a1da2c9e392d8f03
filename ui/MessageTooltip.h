/// The two-line tooltip of the quest alerts and the tutorial popup: one message in two text
/// fields (a face and its shadow), shown by its tweener's steps; when the closing step has ended
/// (CloseComplete) it hides and runs its completion action, through which callers chain the next
/// tooltip or tutorial page. A fixed object of its screen, not a pooled marker. Main thread only.
///
/// STAND-IN: the tweener (`ObjectListTweener`) is not built yet, so the tooltip shows without
/// its opening animation and nothing calls CloseComplete by itself; its owner does.
#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Text;
}  // namespace engine

namespace vosk {

class MessageTooltip : public engine::Component {
public:
    /// Shows `message`; a tooltip still up takes the new text and action.
    void SetData(const std::string& message, std::function<void()> completeAction);
    /// Hides the tooltip and runs the completion action, once.
    void CloseComplete();

    // --- Settings -------------------------------------------------------------------------------
    engine::Ref<engine::Text> messageText1, messageText2;

    std::function<void()> completeAction;
};

}  // namespace vosk
