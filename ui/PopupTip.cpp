/*
 * Keeps a row of dots and a scrollbar in step over a set of pages. Both lists are filled from the
 * same data, and the page index and scroll value are converted into each other by PageAt and
 * ValueOf. Scrolling moves the dot focus; a dot click only moves the scrollbar, whose change
 * listener then moves the focus.
 */
#include "ui/PopupTip.h"

#include <cmath>

#include "foundation/RandomPick.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"

namespace vosk {

int PopupTip::PageAt(float val, int count) {
    if (count <= 1) return 0;
    // With 3 pages, 0.7 gives 1.4 and so page 1, while 0.75 gives 1.5 and so page 2.
    return static_cast<int>(std::nearbyint(val * static_cast<float>(count - 1)));
}

float PopupTip::ValueOf(int index, int count) {
    // One page has nowhere to scroll; the division by count - 1 would be by zero.
    if (count <= 1) return 0;
    return static_cast<float>(index) / static_cast<float>(count - 1);
}

void PopupTip::Awake() {
    if (engine::Scrollbar* bar = scrollBar.get())
        bar->onValueChanged.AddListener([this](float v) { ScrollValueChanged(v); });
}

void PopupTip::Open(engine::Vector3 position) {
    Popup::Open(position);
    int n = static_cast<int>(datas.size());
    if (TipList* pages = list.get()) pages->UpdateList(datas);
    if (TipList* dots = dotList.get()) {
        dots->UpdateList(datas);
        dots->SetEvent([this](const Data& d) { ClickDotItem(d); });
    }
    // The lists are already updated by now, so empty data still reaches them; only the random pick
    // is skipped.
    if (n == 0) return;
    int k = RandomPick::RandomRange(0, n);
    if (engine::Scrollbar* bar = scrollBar.get()) {
        bar->SetNumberOfSteps(n);
        // Set silently, so the listener does not run and the dot is focused by hand below.
        bar->SetValueWithoutNotify(ValueOf(k, n));
    }
    if (TipList* dots = dotList.get()) dots->Focus(k);
}

void PopupTip::ScrollValueChanged(float val) {
    if (TipList* dots = dotList.get()) dots->Focus(PageAt(val, static_cast<int>(datas.size())));
}

void PopupTip::ClickDotItem(const Data& data) {
    // The id serves as the page index, so ids must match positions in datas.
    if (engine::Scrollbar* bar = scrollBar.get())
        bar->SetValue(ValueOf(data.id, static_cast<int>(datas.size())));
}

ENGINE_COMPONENT_BASE(PopupTip, "PopupTip", "Popup", ENGINE_FIELD(PopupTip, datas),
                      ENGINE_FIELD(PopupTip, list), ENGINE_FIELD(PopupTip, scroll),
                      ENGINE_FIELD(PopupTip, scrollBar), ENGINE_FIELD(PopupTip, dotList));

}  // namespace vosk
