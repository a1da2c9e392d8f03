/// The two-line tooltip of the quest alerts and the tutorial popup: one message in two text
/// fields (a face and its shadow), shown by its tweener's steps (opening, standing, closing);
/// when the last step has ended (CloseComplete, bound to the tweener's completion) it hides and
/// runs its completion action, through which callers chain the next tooltip or tutorial page. A
/// fixed object of its screen, not a pooled marker. Main thread only.
#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class Text;
}  // namespace engine

namespace vosk {

class ObjectListTweener;

class MessageTooltip : public engine::Component {
public:
    /// Binds the end of the tweener's steps to CloseComplete.
    void Awake() override;
    /// Shows `message` and plays the tweener's steps from the first; a tooltip still up takes
    /// the new text and action and replays them.
    void SetData(const std::string& message, std::function<void()> completeAction);
    /// Hides the tooltip and runs the completion action, once.
    void CloseComplete();

    // --- Settings -------------------------------------------------------------------------------
    engine::Ref<engine::Text> messageText1, messageText2;
    engine::Ref<ObjectListTweener> tweener;

    std::function<void()> completeAction;
};

}  // namespace vosk
