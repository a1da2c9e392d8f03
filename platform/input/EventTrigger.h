/// Per-element pointer callbacks (press feedback, hold areas, drags) added by code. Disabling
/// the component silences it.
#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"

namespace engine {

// The numbers are set explicitly and leave a gap (Drag is 5, BeginDrag 13), so they do not suit
// indexing a compact array.
enum class EventTriggerType {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    Drag = 5,
    BeginDrag = 13,
    EndDrag = 14
};

class EventTrigger : public Component {
public:
    using Callback = std::function<void(PointerEventData&)>;
    /// Returns an id for RemoveListener.
    int AddListener(EventTriggerType type, Callback fn);
    // Only marks the entry; its callback object lives on until a later Fire completes its walk. An
    // unknown id changes nothing.
    void RemoveListener(int id);
    void RemoveAllListeners();

    void OnPointerDown(PointerEventData& e) override { Fire(EventTriggerType::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(EventTriggerType::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(EventTriggerType::PointerClick, e); }
    void OnPointerEnter(PointerEventData& e) override { Fire(EventTriggerType::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Fire(EventTriggerType::PointerExit, e); }
    void OnBeginDrag(PointerEventData& e) override { Fire(EventTriggerType::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(EventTriggerType::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(EventTriggerType::EndDrag, e); }

private:
    // Skips the clean-up of removed entries when it returns early, that is, when the component is
    // inactive or a callback destroyed it.
    void Fire(EventTriggerType type, PointerEventData& e);
    struct Entry {
        // 0 marks a removed entry; live ids start at 1.
        int id;
        EventTriggerType type;
        Callback fn;
    };
    std::vector<Entry> entries_;
    // Incremented before use and not reset by RemoveAllListeners, so an old id does not match a
    // newer entry.
    int lastId_ = 0;
};

}  // namespace engine
