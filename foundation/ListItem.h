/// A row of a data-bound list (CustomList<T>): holds one T, hands clicks to the list's handler
/// and shows its focus marker. Row classes override SetData to draw their data (base first)
/// and set the visibility of every picture and label they own, since rows are reused.
///
/// T is the row's data: a handle (pointer, shared_ptr, Ref) whose identity Focus(T) compares,
/// or a plain value, compared by equality.
#pragma once
#include <concepts>
#include <functional>
#include <type_traits>
#include <vector>

#include "foundation/fwd.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace vosk {

/// The handler of a list: receives the clicked row's data.
template <class T>
using ListClickEvent = std::function<void(const T&)>;

namespace detail {
template <class T>
bool SameListData(const T& a, const T& b) {
    if constexpr (std::is_pointer_v<T>)
        return a == b;
    else if constexpr (requires { a.get(); })
        return a.get() == b.get();
    else if constexpr (std::equality_comparable<T>)
        return a == b;
    else
        return &a == &b;
}
}  // namespace detail

template <class T>
class ListItem : public engine::Component {
public:
    using ClickEvent = ListClickEvent<T>;

    T data{};
    ClickEvent clickEvent;
    bool isActive = false;
    /// The owning list, found on the first SetData.
    engine::Ref<CustomList<T>> scroll;
    /// The focus marker; may be unset.
    engine::Ref<engine::GameObject> focusObj;

    virtual void SetData(const T& d) {
        if (!scroll)
            if (engine::Transform* parent = transform().parent())
                scroll = parent->gameObject()->template GetComponentInParent<CustomList<T>>();
        data = d;
    }
    virtual void SetEvent(ClickEvent handler) { clickEvent = std::move(handler); }
    virtual void Active(bool active) { isActive = active; }
    /// Row buttons call it: the handler first, then the list moves its focus here.
    virtual void ClickItem() {
        if (clickEvent) clickEvent(data);
        SendScrollFocus();
    }
    /// Shows the marker exactly when `row` is this row.
    virtual void Focus(ListItem* row) {
        if (focusObj) focusObj->SetActive(row == this);
    }
    /// Rows of numbers have no datum form of Focus (Focus(bool) keeps its meaning); a virtual
    /// function may not carry a requires clause, so theirs takes a type nobody passes.
    struct NoDatum {};
    using Datum = std::conditional_t<std::is_arithmetic_v<T>, NoDatum, T>;
    /// Shows the marker exactly when `d` is the datum this row holds.
    virtual void Focus(const Datum& d) {
        if constexpr (!std::is_arithmetic_v<T>) {
            if (focusObj) focusObj->SetActive(detail::SameListData(d, data));
        } else {
            (void)d;
        }
    }
    virtual void Focus(bool show) {
        if (focusObj) focusObj->SetActive(show);
    }

    const T& GetData() const { return data; }
    void SendScrollFocus();

    /// The template fields of every row class; a row class registers them with its own:
    /// engine::RegisterComponent<QuestListItem>("QuestListItem", ListItem<Quest*>::Fields(...)).
    static std::vector<engine::FieldInfo> Fields(std::vector<engine::FieldInfo> more = {}) {
        more.insert(more.begin(), engine::MakeField("focusObj", &ListItem::focusObj));
        return more;
    }
};

}  // namespace vosk

#include "foundation/CustomList.h"

namespace vosk {

template <class T>
void ListItem<T>::SendScrollFocus() {
    if (scroll) scroll->Focus(this);
}

}  // namespace vosk
