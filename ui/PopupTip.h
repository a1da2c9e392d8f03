/// The tip popup: a paged carousel of hint pages with a row of dots, opened on a random page.
/// The game's hook for showing it (GameManager::ShowPopupTip) opens nothing.
#pragma once
#include <vector>

#include "platform/core/Object.h"
#include "ui/Popup.h"
#include "ui/TipList.h"

namespace engine {
class ScrollRect;
class Scrollbar;
}  // namespace engine

namespace vosk {

class PopupTip : public Popup {
public:
    using Data = TipData;

    std::vector<Data> datas;
    engine::Ref<TipList> list;
    engine::Ref<engine::ScrollRect> scroll;
    /// The pages' position, 0 to 1.
    engine::Ref<engine::Scrollbar> scrollBar;
    engine::Ref<TipList> dotList;

    void Awake() override;
    /// Fills both lists and shows a random page.
    void Open(engine::Vector3 position) override;
    /// The dot of the page at `val` takes the focus.
    void ScrollValueChanged(float val);
    /// Scrolls to the dot's page.
    void ClickDotItem(const Data& data);

    /// The page a scroll value shows among `count`: val x (count - 1), halves to even.
    static int PageAt(float val, int count);
    /// The scroll value of page `index` among `count`; a single page is at 0.
    static float ValueOf(int index, int count);
};

}  // namespace vosk
