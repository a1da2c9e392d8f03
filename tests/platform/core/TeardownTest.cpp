// Removing whole trees: every destruction notice still reaches its component however the
// component came to its object, and references read right while the handle table grows and its
// slots are taken again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Recorder.h"
#include "platform/core/Log.h"

using namespace engine;
using enginetest::AddRecorder;
using enginetest::Events;
using enginetest::Take;

namespace {
using TeardownEv = std::vector<std::string>;

struct TeardownTest : ::testing::Test {
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        Take();
    }
    Runtime rt;
};

// Hears its destruction through an override it keeps protected.
class HiddenHook : public Component {
public:
    std::string label = "hidden";

protected:
    void OnDestroy() override { Events().push_back(label + ".OnDestroy"); }
};

// Hears nothing of its destruction.
class Quiet : public Component {
public:
    int value = 0;
};

// A type record made by hand, as a type without TypeOf would have: its components are
// Recorders, and the record says nothing of their hooks.
ComponentType& HandMadeRecorderType() {
    static ComponentType t = [] {
        ComponentType ct;
        ct.name = "HandMadeRecorder";
        ct.create = [] {
            enginetest::Recorder::nextLabel = "hand";
            return static_cast<Component*>(new enginetest::Recorder());
        };
        return ct;
    }();
    return t;
}
}  // namespace

TEST_F(TeardownTest, EveryDestroyHookHearsItWhateverWayItCame) {
    struct Case {
        const char* name;
        bool immediate;
    };
    for (const Case& k : {Case{"at the end of the frame", false}, Case{"at once", true}}) {
        SCOPED_TRACE(k.name);
        // A lane of quiet units with a few that listen: first, after quiet ones, hidden, made
        // by a hand-made type record, and a copy of a listening unit.
        GameObject* lane = GameObject::Create("Lane");
        AddRecorder(lane, "lane");
        std::vector<GameObject*> units;
        for (int i = 0; i < 6; ++i) {
            GameObject* u = GameObject::Create("u" + std::to_string(i), &lane->transform());
            u->AddComponent<Quiet>();
            units.push_back(u);
        }
        AddRecorder(units[1], "late");  // after a quiet component
        units[2]->AddComponent<HiddenHook>();
        units[3]->AddComponentOfType(HandMadeRecorderType());
        GameObject* deep = GameObject::Create("deep", &units[4]->transform());
        AddRecorder(deep, "deep");
        GameObject* original = GameObject::Create("original");
        AddRecorder(original, "copy");
        Instantiate(original, &units[5]->transform());
        DestroyImmediate(original);
        Take();

        if (k.immediate) {
            DestroyImmediate(lane);
        } else {
            Destroy(lane);
            rt.Step(1 / 60.f);
        }
        TeardownEv events;
        for (const std::string& e : Take())
            if (e.find(".OnDisable") != std::string::npos ||
                e.find(".OnDestroy") != std::string::npos)
                events.push_back(e);
        // Every switch-off first, then the destruction notices parent before children.
        EXPECT_EQ(events, (TeardownEv{"lane.OnDisable", "late.OnDisable", "hand.OnDisable",
                                      "deep.OnDisable", "copy.OnDisable", "lane.OnDestroy",
                                      "late.OnDestroy", "hidden.OnDestroy", "hand.OnDestroy",
                                      "deep.OnDestroy", "copy.OnDestroy"}));
    }
}

// A tree with no destruction hooks whose switch-off handler brings a listening object into it:
// that object goes with the tree and still hears its destruction.
TEST_F(TeardownTest, AnObjectMovedIntoAHookFreeTreeAsItGoesHearsItsDestruction) {
    struct Mover : Component {
        GameObject* bring = nullptr;
        GameObject* into = nullptr;
        void OnDisable() override { bring->transform().SetParent(&into->transform(), false); }
    };
    GameObject* lane = GameObject::Create("Lane");
    GameObject* unit = GameObject::Create("u", &lane->transform());
    GameObject* listener = GameObject::Create("listener");
    AddRecorder(listener, "moved");
    Ref<GameObject> gone(listener);
    auto* m = unit->AddComponent<Mover>();
    m->bring = listener;
    m->into = unit;
    Take();
    DestroyImmediate(lane);
    EXPECT_EQ(Take(), (TeardownEv{"moved.OnDisable", "moved.OnDestroy"}));
    EXPECT_FALSE(gone);
}

TEST_F(TeardownTest, ReferencesStayRightWhileTheHandleTableGrowsAndRefills) {
    // Enough objects at once that the table must grow past its present room.
    const size_t before = detail::g_handles.capacity;
    const size_t room = before - detail::g_handles.size + detail::g_handles.freeCount;
    const size_t count = room / 2 + 600;  // each unit takes two slots
    GameObject* lane = GameObject::Create("Lane");
    std::vector<Ref<GameObject>> units;
    std::vector<Ref<Quiet>> parts;
    for (size_t i = 0; i < count; ++i) {
        GameObject* u = GameObject::Create("u", &lane->transform());
        auto* q = u->AddComponent<Quiet>();
        q->value = static_cast<int>(i);
        units.emplace_back(u);
        parts.emplace_back(q);
    }
    GameObject* keep = GameObject::Create("keep");
    Ref<GameObject> kept(keep);
    ASSERT_GT(detail::g_handles.capacity, before);
    for (size_t i = 0; i < count; i += 97) ASSERT_EQ(parts[i]->value, static_cast<int>(i));

    DestroyImmediate(lane);
    for (size_t i = 0; i < count; ++i) {
        ASSERT_FALSE(units[i]) << i;
        ASSERT_FALSE(parts[i]) << i;
    }
    EXPECT_TRUE(kept);

    // The freed slots are taken again: the new objects are live, the old references stay empty.
    std::vector<Ref<GameObject>> fresh;
    for (size_t i = 0; i < count; ++i) fresh.emplace_back(GameObject::Create("again"));
    for (size_t i = 0; i < count; ++i) {
        ASSERT_TRUE(fresh[i]) << i;
        ASSERT_FALSE(units[i]) << i;
    }
    for (auto& f : fresh) DestroyImmediate(f.get());
    EXPECT_TRUE(kept);
    EXPECT_FALSE(Ref<GameObject>(nullptr));
    EXPECT_FALSE(detail::HandleAlive(ObjectHandle{}));
}
