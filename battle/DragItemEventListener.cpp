#include "battle/DragItemEventListener.h"

#include "platform/core/ComponentType.h"

namespace vosk {

void DragItemEventListener::Focus(bool focus) {
    focused = focus;
}

ENGINE_COMPONENT(DragItemEventListener, "DragItemEventListener");

}  // namespace vosk
