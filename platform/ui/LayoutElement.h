/// Overrides what layout groups read of an element: its preferred size (negative: unset), or
/// leaving it out of layout altogether.
#pragma once
#include "platform/core/Component.h"

namespace engine {

class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float minWidth = -1;
    float minHeight = -1;
};

}  // namespace engine
