/*
 * Steps through events by index: Play starts a step, and StepComplete starts the next one or,
 * after the last, raises completeEvent and begins another pass if looping.
 */
#include "foundation/ObjectListTweener.h"

#include "platform/core/GameObject.h"

namespace vosk {

void ObjectListTweener::Play() {
    currentLoopCount = 0;
    currentIdx = 0;
    if (!events.empty()) Play(events[0]);
}

void ObjectListTweener::Play(const Data& step) {
    StartStep(step, FadeKind::List);
}

void ObjectListTweener::StepComplete() {
    ++currentIdx;
    const int count = static_cast<int>(events.size());
    if (currentIdx >= 0 && currentIdx < count) {
        Play(events[static_cast<size_t>(currentIdx)]);
        return;
    }
    // Taken before the event, so if a listener causes a new generation, the old run ends here
    // instead of looping over it.
    const uint32_t gen = generation();
    completeEvent.Invoke();
    if (gen != generation() || !loop || !gameObject()->activeSelf() || count == 0) return;
    currentIdx = 0;
    ++currentLoopCount;
    Play(events[0]);
}

ENGINE_COMPONENT_BASE(ObjectListTweener, "ObjectListTweener", "ObjectTweener",
                      ENGINE_FIELD(ObjectListTweener, events));

}  // namespace vosk
