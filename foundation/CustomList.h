/// The data-bound list view behind every scrolling list of the game. The owner sets a click
/// handler and hands the list its data; the list adopts rows placed under its container
/// beforehand, copies further rows from `itemObj` (named "<template>_<index>"), fills them in
/// order and switches surplus rows off; rows are never destroyed by the list. With
/// `isFocusing` on it keeps one row's focus marker shown. Main thread only.
///
/// List classes derive from CustomList<T> and register with Fields():
/// engine::RegisterComponent<QuestList>("QuestList", CustomList<Quest*>::Fields()).
/// A list that replaces UpdateList overrides the pointer form and adds
/// `using CustomList::UpdateList;` to keep the reference form.
#pragma once
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "foundation/ListItem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"

namespace vosk {

template <class T>
class CustomList : public engine::Component {
public:
    using ClickEvent = ListClickEvent<T>;
    using Item = ListItem<T>;

    /// The rows known to the list, in row order.
    std::vector<engine::Ref<Item>> listItems;
    /// The rows' container when set; else `listParent`; else the list's own object.
    engine::Ref<engine::GridLayoutGroup> grid;
    engine::Ref<engine::GameObject> listParent;
    /// The row template (a scene object or a loaded template).
    engine::Ref<engine::GameObject> itemObj;
    engine::Ref<engine::ScrollRect> scroll;
    ClickEvent clickEvent;
    int currentCount = 0;
    bool isDebug = false;
    bool isFocusing = false;

    /// Stores the handler and hands it to every row known now (rows adopted later get it
    /// only through a later call).
    void SetEvent(ClickEvent handler) {
        clickEvent = std::move(handler);
        for (auto& row : listItems)
            if (row) row->SetEvent(clickEvent);
    }

    /// Binds the data; none does nothing.
    virtual void UpdateList(const std::vector<T>* datas) {
        if (!datas) return;
        engine::GameObject* container = Container();
        if (isDebug)
            engine::Debug::Log(
                "UpdateList  " + typeName() + "//" + std::to_string(listItems.size()) + "//" +
                std::to_string(datas->size()) + "//" + (grid ? grid->name() : std::string("null")));
        Adopt(container);
        if (isDebug) engine::Debug::Log("aa");
        currentCount = static_cast<int>(datas->size());
        if (isDebug) engine::Debug::Log("bb");

        for (size_t i = 0; i < datas->size(); ++i) {
            if (i >= listItems.size() && !MakeRow(container, i)) {
                currentCount = static_cast<int>(listItems.size());
                break;
            }
            Item* row = listItems[i].get();
            if (!row) continue;  // destroyed by its screen meanwhile
            row->gameObject()->SetActive(true);
            row->SetData((*datas)[i]);
        }
        for (size_t i = static_cast<size_t>(currentCount); i < listItems.size(); ++i)
            if (listItems[i]) listItems[i]->gameObject()->SetActive(false);
    }
    void UpdateList(const std::vector<T>& datas) { UpdateList(&datas); }

    /// The rows of the last binding.
    std::vector<Item*> GetList() const {
        std::vector<Item*> out;
        for (int i = 0; i < currentCount && i < static_cast<int>(listItems.size()); ++i)
            out.push_back(listItems[i].get());
        return out;
    }
    /// The row's object; none outside the known rows.
    engine::GameObject* GetItem(int index) const {
        if (index < 0 || index >= static_cast<int>(listItems.size()) || !listItems[index])
            return nullptr;
        return listItems[index]->gameObject();
    }
    /// Every known row, used or not.
    void Active(bool active) {
        for (auto& row : listItems)
            if (row) row->Active(active);
    }

    void Focus(int index) {
        if (!isFocusing || index < 0 || index >= static_cast<int>(listItems.size())) return;
        Item* target = listItems[index].get();
        for (auto& row : listItems)
            if (row) row->Focus(target);
    }
    void Focus(Item* target) {
        if (!isFocusing) return;
        for (auto& row : listItems)
            if (row) row->Focus(target);
    }
    void Focus(const T& d) requires(!std::is_arithmetic_v<T>) {
        if (!isFocusing) return;
        for (auto& row : listItems)
            if (row) row->Focus(d);
    }
    void Focus(bool show) {
        if (!isFocusing) return;
        for (auto& row : listItems)
            if (row) row->Focus(show);
    }

    /// Sets the vertical scrollbar (0..1) of the list's scroll view, found on first use on the
    /// list's object or among its children.
    void SetScroll(float value) {
        if (!scroll) {
            scroll = GetComponent<engine::ScrollRect>();
            if (!scroll) scroll = GetComponentInChildren<engine::ScrollRect>(true);
        }
        if (scroll && scroll->verticalScrollbar) scroll->verticalScrollbar->SetValue(value);
    }

    static std::vector<engine::FieldInfo> Fields(std::vector<engine::FieldInfo> more = {}) {
        std::vector<engine::FieldInfo> f{engine::MakeField("grid", &CustomList::grid),
                                         engine::MakeField("listParent", &CustomList::listParent),
                                         engine::MakeField("itemObj", &CustomList::itemObj),
                                         engine::MakeField("isDebug", &CustomList::isDebug),
                                         engine::MakeField("isFocusing", &CustomList::isFocusing)};
        f.insert(f.end(), more.begin(), more.end());
        return f;
    }

protected:
    engine::GameObject* Container() const {
        if (grid) return grid->gameObject();
        if (listParent) return listParent.get();
        return gameObject();
    }

private:
    // Rows placed under the container beforehand come first, in child order.
    void Adopt(engine::GameObject* container) {
        engine::Transform& t = container->transform();
        if (static_cast<int>(listItems.size()) >= t.childCount()) return;
        std::unordered_set<const Item*> known;
        for (auto& r : listItems) known.insert(r.get());
        for (int c = 0; c < t.childCount(); ++c) {
            Item* row = t.GetChild(c)->gameObject()->template GetComponent<Item>();
            if (row && known.insert(row).second) listItems.emplace_back(row);
        }
    }

    bool MakeRow(engine::GameObject* container, size_t index) {
        if (!itemObj) {
            engine::Debug::LogError("List " + name() +
                                    " has more data than rows and no row template");
            return false;
        }
        engine::GameObject* copy = engine::Instantiate(itemObj.get(), &container->transform());
        Item* row = copy ? copy->template GetComponent<Item>() : nullptr;
        if (!row) {
            engine::Debug::LogError("The row template of list " + name() +
                                    " has no row of the list's data type");
            if (copy) engine::Destroy(copy);
            return false;
        }
        copy->SetName(itemObj->name() + "_" + std::to_string(index));
        listItems.emplace_back(row);
        if (clickEvent) row->SetEvent(clickEvent);
        return true;
    }
};

}  // namespace vosk
