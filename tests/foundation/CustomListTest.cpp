/*
 * Checks a list component that binds data to row objects under a container. Rows already placed
 * there are adopted first, further ones are copied from an inactive template, and surplus rows are
 * switched off for reuse. Clicks on a row reach the list's handler and, if the list keeps focus,
 * move a marker to that row. The fixture builds the list, container and template by hand and
 * supplies four shared records.
 */
#include <gtest/gtest.h>

#include <memory>

#include "foundation/CustomList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace vosk {
namespace {

struct Rec {
    int id = 0;
};
using RecPtr = std::shared_ptr<Rec>;

struct RecRow : ListItem<RecPtr> {};
struct RecList : CustomList<RecPtr> {};
// Registration runs during static initialisation, before any test adds these components; the flag
// exists only to hold the result.
[[maybe_unused]] const bool registered =
    engine::RegisterComponent<RecRow>("TestRecRow", ListItem<RecPtr>::Fields()) &&
    engine::RegisterComponent<RecList>("TestRecList", CustomList<RecPtr>::Fields());

class CustomListTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEchoToStderr(false);
        list = engine::GameObject::Create("List")->AddComponent<RecList>();
        container = engine::GameObject::Create("Content", &list->transform());
        list->listParent = container;
        // The row template, with its focus marker as a child.
        auto* item = engine::GameObject::Create("Item");
        auto* row = item->AddComponent<RecRow>();
        row->focusObj = engine::GameObject::Create("Focus", &item->transform());
        item->SetActive(false);
        list->itemObj = item;
        for (int i = 0; i < 4; ++i) datas.push_back(std::make_shared<Rec>(Rec{i}));
    }
    // Puts a row straight into the container, as if laid out by hand; call it before UpdateList so
    // that the list can adopt it.
    RecRow* PlaceRow(const char* name) {
        auto* go = engine::GameObject::Create(name, &container->transform());
        auto* row = go->AddComponent<RecRow>();
        row->focusObj = engine::GameObject::Create("Focus", &go->transform());
        return row;
    }
    // n must not exceed the four records made in SetUp.
    std::vector<RecPtr> First(size_t n) const { return {datas.begin(), datas.begin() + n}; }
    // Reads the marker's own switch, so it also answers for a row that is itself switched off.
    bool Marked(int i) const { return list->listItems[i]->focusObj->activeSelf(); }

    engine::Runtime rt;
    RecList* list = nullptr;
    engine::GameObject* container = nullptr;
    std::vector<RecPtr> datas;
};

TEST_F(CustomListTest, MakesNamedRowsInOrderAndSwitchesSurplusOff) {
    list->UpdateList(First(3));
    ASSERT_EQ(container->transform().childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* go = container->transform().GetChild(i)->gameObject();
        EXPECT_EQ(go->name(), "Item_" + std::to_string(i));
        EXPECT_TRUE(go->activeSelf());
        EXPECT_EQ(go->GetComponent<RecRow>()->GetData(), datas[i]);
        EXPECT_EQ(go->GetComponent<RecRow>()->scroll.get(), list);
    }

    list->UpdateList(First(1));
    EXPECT_EQ(container->transform().childCount(), 3);  // rows are reused, never destroyed
    EXPECT_TRUE(list->GetItem(0)->activeSelf());
    EXPECT_FALSE(list->GetItem(1)->activeSelf());
    EXPECT_FALSE(list->GetItem(2)->activeSelf());
    // GetList leaves out the switched-off rows, while GetItem still reaches them by index.
    ASSERT_EQ(list->GetList().size(), 1u);
    EXPECT_EQ(list->GetList()[0]->GetData(), datas[0]);
    EXPECT_EQ(list->GetItem(3), nullptr);
    EXPECT_EQ(list->GetItem(-1), nullptr);

    // A null list is ignored: the one bound row stays, unlike an empty list of data.
    list->UpdateList(nullptr);
    EXPECT_EQ(list->GetList().size(), 1u);
}

TEST_F(CustomListTest, PlacedRowsComeFirstAndHandlersReachOnlyKnownRows) {
    std::vector<int> clicked;
    // Set before any row exists: the row later copied from the template receives this handler, the
    // two adopted rows do not.
    list->SetEvent([&](const RecPtr& d) { clicked.push_back(d->id); });
    RecRow* a = PlaceRow("A");
    RecRow* b = PlaceRow("B");
    list->UpdateList(First(3));
    ASSERT_EQ(list->listItems.size(), 3u);
    EXPECT_EQ(list->listItems[0].get(), a);
    EXPECT_EQ(list->listItems[1].get(), b);
    // Numbering counts the placed rows, so the first copied row is Item_2, not Item_0.
    EXPECT_EQ(list->GetItem(2)->name(), "Item_2");

    a->ClickItem();  // adopted after the handler was set: no handler
    list->listItems[2]->ClickItem();
    EXPECT_EQ(clicked, std::vector<int>{2});

    // Setting the handler again reaches all rows the list now knows, so row A, bound to id 0, adds
    // 10.
    list->SetEvent([&](const RecPtr& d) { clicked.push_back(10 + d->id); });
    a->ClickItem();
    EXPECT_EQ(clicked, (std::vector<int>{2, 10}));
}

TEST_F(CustomListTest, FocusMarkerFollowsClicksOnlyWhenTheListKeepsFocus) {
    int clicks = 0;
    list->SetEvent([&](const RecPtr&) { ++clicks; });
    list->UpdateList(First(3));
    list->Focus(false);  // ignored: the list keeps no focus
    list->listItems[1]->ClickItem();
    EXPECT_EQ(clicks, 1);
    // Markers start switched on, and without focus keeping neither Focus nor a click touches them.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Marked(i));

    list->isFocusing = true;
    list->listItems[1]->ClickItem();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(Marked(0));
    EXPECT_TRUE(Marked(1));
    EXPECT_FALSE(Marked(2));

    // Indexes outside the rows leave the current marker alone.
    list->Focus(7);
    list->Focus(-1);
    EXPECT_TRUE(Marked(1));

    list->UpdateList(First(2));  // row 2 is off but still takes part
    list->Focus(datas[2]);
    EXPECT_FALSE(Marked(1));
    EXPECT_TRUE(Marked(2));

    // Records are matched by pointer. The copy has id 0 too but matches no row, so every marker
    // goes off, whereas a bad index changes nothing.
    list->Focus(std::make_shared<Rec>(*datas[0]));  // equal, not the same object
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Marked(i));
    list->Focus(0);
    EXPECT_TRUE(Marked(0));
}

TEST_F(CustomListTest, MoreDataThanRowsWithoutATemplateBindsWhatThereIs) {
    // Without a template no row can be added, so three records meet one placed row and only the
    // first is bound.
    list->itemObj.reset();
    PlaceRow("Only");
    list->UpdateList(First(3));
    ASSERT_EQ(list->listItems.size(), 1u);
    EXPECT_EQ(list->listItems[0]->GetData(), datas[0]);
    EXPECT_EQ(list->GetList().size(), 1u);
}

}  // namespace
}  // namespace vosk
