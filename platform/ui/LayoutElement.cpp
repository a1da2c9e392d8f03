/*
 * Registers the per-child settings, including ignoreLayout and the preferred sizes that
 * LayoutGroup reads while collecting and measuring children.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/core/ComponentType.h"

namespace engine {

ENGINE_COMPONENT(LayoutElement, "LayoutElement", ENGINE_FIELD(LayoutElement, ignoreLayout),
                 ENGINE_FIELD(LayoutElement, preferredWidth),
                 ENGINE_FIELD(LayoutElement, preferredHeight),
                 ENGINE_FIELD(LayoutElement, minWidth), ENGINE_FIELD(LayoutElement, minHeight));

}  // namespace engine
