/*
 * Checks how object trees are built from JSON and copied, and how scenes are loaded, using one
 * registered component as the probe. A template comes from the resource root or from inline JSON
 * and becomes a tree of objects; Instantiate then makes live copies, whose references are compared
 * with paths inside the same copy. Faulty input takes the same route, and there the bad part must
 * be named while the rest still loads. Messages reach the tests in two ways: the log caught by the
 * shared fixture, and the error list handed to BuildTemplate. The scene tests drive a Runtime,
 * whose Step carries out a postponed load.
 */
#include <gtest/gtest.h>

#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"

using namespace engine;

namespace {
// The probe component, with one field for each kind of value the tests read: number, text, single
// reference and list of references. The defaults matter, since a rejected value must leave speed
// at 1 and count at 0.
struct TestWidget : Component {
    float speed = 1;
    int count = 0;
    std::string label;
    Ref<GameObject> target;
    std::vector<Ref<GameObject>> others;
    // Left out of the field list registered below, so it counts Awake calls on this object alone
    // and is not something a template can name.
    int awakes = 0;
    void Awake() override { ++awakes; }
};
// The quoted name is what the "type" key in the JSON must hold, and only the fields listed here
// can be set from a template or an override.
ENGINE_COMPONENT(TestWidget, "TestWidget", ENGINE_FIELD(TestWidget, speed),
                 ENGINE_FIELD(TestWidget, count), ENGINE_FIELD(TestWidget, label),
                 ENGINE_FIELD(TestWidget, target), ENGINE_FIELD(TestWidget, others));

// Points the resource root at the test data for the length of one test and gathers what is logged
// meanwhile. The root and the layers are shared beyond the fixture, so TearDown has to put both
// back or later tests would read the wrong data.
struct ResourceFixture : ::testing::Test {
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        Resources::SetRoot(VOSK_SOURCE_DIR "/tests/platform/data");
        // Comes after SetRoot, here and in TearDown, so that the layers are read again under the
        // root now in force.
        LayerMask::Reload();
        listener =
            Debug::AddLogListener([this](const std::string& m, const std::string&, LogType t) {
                // Plain information lines are dropped, so an empty list means that nothing went
                // wrong.
                if (t == LogType::Error || t == LogType::Warning) logged.push_back(m);
            });
    }
    void TearDown() override {
        // The listener holds a pointer to this fixture, so it must be gone before the fixture is
        // destroyed.
        Debug::RemoveLogListener(listener);
        Resources::SetRoot(VOSK_RESOURCE_DIR);
        LayerMask::Reload();
    }
    // Matches any part of a message, so a test can pin the telling words without repeating the
    // whole line.
    bool Logged(const std::string& part) const {
        for (auto& l : logged)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    Runtime rt;
    int listener = 0;
    std::vector<std::string> logged;
};
using TemplateTest = ResourceFixture;
using SceneTest = ResourceFixture;
}  // namespace

TEST_F(TemplateTest, NestedTemplateWithOverridesAndCrossReferencesCopiedTwice) {
    const GameObject* proto = Resources::LoadTemplate("Prefabs/popup");
    ASSERT_NE(proto, nullptr);
    // The message after << is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(logged.empty()) << logged.front();
    EXPECT_EQ(Resources::LoadTemplate("prefabs/POPUP"), proto);  // cached, case folded

    GameObject* parent = GameObject::Create("Root");
    GameObject* a = Instantiate(proto, &parent->transform());
    GameObject* b = Instantiate(proto, &parent->transform());
    // Both copies exist before either is checked, so a reference that leaked from one into the
    // other would show up.
    for (GameObject* copy : {a, b}) {
        auto* w = copy->GetComponent<TestWidget>();
        ASSERT_NE(w, nullptr);
        // The copy hangs under an active parent, so its own component wakes during Instantiate,
        // and just once.
        EXPECT_EQ(w->awakes, 1);
        EXPECT_EQ(copy->layer(), 5);
        EXPECT_EQ(copy->transform().localPosition(), (Vector3{1, 2, 0}));
        // References point into this copy, not the template or the other copy.
        EXPECT_EQ(w->target.get(), copy->Find("Panel/Yes/Label"));
        // Stops the test on a wrong size, because the next line indexes the list.
        ASSERT_EQ(w->others.size(), 2u);
        EXPECT_EQ(w->others[1].get(), copy->Find("Panel/No"));
        GameObject* yes = copy->Find("Panel/Yes");
        GameObject* no = copy->Find("Panel/No");
        ASSERT_TRUE(yes && no);
        EXPECT_EQ(yes->GetComponent<TestWidget>()->target.get(), copy->Find("Panel/Yes/Label"));
        EXPECT_EQ(copy->Find("Panel/Yes/Label")->GetComponent<TestWidget>()->label, "yes");
        EXPECT_EQ(copy->Find("Panel/No/Label")->GetComponent<TestWidget>()->label, "label");
        // The two buttons hold different speeds, 5 and 2, so values set for one nested placement
        // must not spill over to the other.
        EXPECT_EQ(no->GetComponent<TestWidget>()->speed, 5);
        EXPECT_EQ(yes->GetComponent<TestWidget>()->speed, 2);
        EXPECT_FALSE(copy->Find("Panel/No/Label")->activeSelf());
        EXPECT_EQ(no->transform().localPosition().x, 50);
        // The panel is inactive: its components have not awoken yet.
        EXPECT_EQ(yes->GetComponent<TestWidget>()->awakes, 0);
    }
    EXPECT_NE(a->Find("Panel"), b->Find("Panel"));
    // Waking is put off rather than skipped: switching the panel on brings the count of the
    // components below it from 0 to 1.
    a->Find("Panel")->SetActive(true);
    EXPECT_EQ(a->Find("Panel/Yes")->GetComponent<TestWidget>()->awakes, 1);
    // Copying a live copy also remaps, and carries changed field values.
    a->GetComponent<TestWidget>()->label = "changed";
    // The source is now a live object and not a template, yet the target must still move from the
    // label in a to the one in c.
    GameObject* c = Instantiate(a, &parent->transform());
    EXPECT_EQ(c->GetComponent<TestWidget>()->label, "changed");
    EXPECT_EQ(c->GetComponent<TestWidget>()->target.get(), c->Find("Panel/Yes/Label"));
}

TEST_F(TemplateTest, BadTemplateReportsTemplateAndFieldAndLoadsTheRest) {
    const GameObject* proto = Resources::LoadTemplate("Prefabs/broken");
    // Errors in a template do not make the load fail; the pointer is null only when there is
    // nothing to build from, as with the missing template tested further down.
    ASSERT_NE(proto, nullptr);
    EXPECT_TRUE(Logged("'Prefabs/broken'"));
    EXPECT_TRUE(Logged("unknown component type 'NoSuchType'"));
    EXPECT_TRUE(Logged("no field 'sped'"));
    EXPECT_TRUE(Logged("bad value for field 'speed'"));
    EXPECT_TRUE(Logged("'Nowhere'"));
    GameObject* copy = Instantiate(proto);
    EXPECT_EQ(copy->Find("Ok")->GetComponent<TestWidget>()->label, "still here");
    // The path that could not be found leaves the reference empty instead of pointing at some
    // other object.
    EXPECT_FALSE(copy->GetComponent<TestWidget>()->target);
}

TEST_F(TemplateTest, KeysOfTheWrongKindAreNamedErrorsAndTheRestLoads) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each entry has exactly one fault beside a sound widget labelled "kept". The limits are
    // chosen closely: -2147483649 is one below the smallest 32-bit int, 3e38 still fits a float
    // but no int, and 1e39 is past the largest float, about 3.4e38.
    const Case cases[] = {
        {R"({"name": 5, "components": [{"type": "TestWidget", "label": "kept"}]})",
         "bad value for 'name'"},
        {R"({"name": "A", "components": [{"type": 27}, {"type": "TestWidget", "label": "kept"}]})",
         "a component needs its \"type\" as a text"},
        {R"({"components": [{"type": {"x": 1}}, {"type": "TestWidget", "label": "kept"}]})",
         "a component needs its \"type\" as a text"},
        {R"({"components": [[1], {"type": "TestWidget", "label": "kept"}]})",
         "a component needs its \"type\" as a text"},
        {R"({"layer": -1e10, "components": [{"type": "TestWidget", "label": "kept"}]})",
         "bad value for 'layer'"},
        {R"({"layer": 3e38, "components": [{"type": "TestWidget", "label": "kept"}]})",
         "bad value for 'layer'"},
        {R"({"components": [{"type": "TestWidget", "count": 1e10, "label": "kept"}]})",
         "bad value for field 'count'"},
        {R"({"components": [{"type": "TestWidget", "count": -2147483649, "label": "kept"}]})",
         "bad value for field 'count'"},
        // A float past the largest finite float: casting it would be undefined.
        {R"({"rotation": 1e300, "components": [{"type": "TestWidget", "label": "kept"}]})",
         "bad value for 'rotation'"},
        {R"({"position": [0, -1e300], "components": [{"type": "TestWidget", "label": "kept"}]})",
         "bad value for 'position'"},
        {R"({"scale": {"x": 1e39}, "components": [{"type": "TestWidget", "label": "kept"}]})",
         "bad value for 'scale'"},
        {R"({"components": [{"type": "TestWidget", "speed": 1e300, "label": "kept"}]})",
         "bad value for field 'speed'"},
        {R"({"children": [{"name": ["x"], "components": [{"type": "TestWidget", "label": "kept"}]}]})",
         "bad value for 'name'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        GameObject* root = BuildTemplate(nlohmann::json::parse(c.json), "inline", &errors);
        ASSERT_NE(root, nullptr) << c.json;
        // Exactly one error, so a fault is neither reported twice nor followed by further
        // complaints about the sound parts.
        ASSERT_EQ(errors.size(), 1u) << c.json;
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << c.json << " -> " << errors[0];
        EXPECT_NE(errors[0].find("template 'inline'"), std::string::npos) << errors[0];
        std::vector<TestWidget*> widgets;
        // The last case puts its widget on a child, so the whole tree is searched and not just the
        // root.
        root->GetComponentsInChildren<TestWidget>(widgets, true);
        ASSERT_EQ(widgets.size(), 1u) << c.json;
        EXPECT_EQ(widgets[0]->label, "kept") << c.json;
        // From here on, a refused value must leave the default untouched. For the position [0,
        // -1e300], y stays 0 and is not clamped or turned into infinity.
        EXPECT_EQ(widgets[0]->count, 0) << c.json;
        EXPECT_EQ(widgets[0]->speed, 1) << c.json;
        EXPECT_EQ(root->layer(), 0) << c.json;
        EXPECT_EQ(root->transform().localPosition().y, 0) << c.json;
        DestroyImmediate(root);
    }
}

TEST_F(TemplateTest, AnObjectOverriddenUnderTwoPathsTakesOnlyTheFirst) {
    // "" and "." both name the placed copy: a second read of its reference list would move the
    // list the first read's pending references point into.
    auto node = nlohmann::json::parse(R"({"name": "Root", "children": [
        {"template": "Prefabs/UI/button", "name": "B", "overrides": {
            "": {"TestWidget": {"others": ["B/Label"]}},
            ".": {"TestWidget": {"others": ["B", "B", "B", "B", "B", "B", "B", "B"]}},
            "Label/..": {"TestWidget": {"label": "late"}}}}]})");
    std::vector<std::string> errors;
    GameObject* root = BuildTemplate(node, "aliases", &errors);
    ASSERT_NE(root, nullptr);
    // Two of the three keys are refused: "." and "Label/..", which climbs from the label back to
    // B. The JSON library keeps object keys sorted, so "" is read first here because it sorts
    // first, not because it is written first.
    ASSERT_EQ(errors.size(), 2u);
    for (const auto& e : errors) EXPECT_NE(e.find("already overridden"), std::string::npos) << e;
    auto* w = root->Find("B")->GetComponent<TestWidget>();
    ASSERT_EQ(w->others.size(), 1u);
    // The override wrote "B/Label", so its paths are read from the root of the outer template and
    // not from the placed button.
    EXPECT_EQ(w->others[0].get(), root->Find("B/Label"));
    EXPECT_NE(w->label, "late");
    DestroyImmediate(root);
}

TEST_F(TemplateTest, ChildrenNestedTooDeepAreCutWithANamedError) {
    // Built inside out, so the test itself does not recurse 10,000 levels.
    nlohmann::json node = {{"name", "leaf"}};
    // Each level is moved into the next. Copying instead would duplicate the whole chain built so
    // far on every pass.
    for (int i = 0; i < 10000; ++i) {
        nlohmann::json parent = {{"name", "n"}, {"children", nlohmann::json::array()}};
        parent["children"].push_back(std::move(node));
        node = std::move(parent);
    }
    std::vector<std::string> errors;
    GameObject* root = BuildTemplate(node, "deep", &errors);
    ASSERT_NE(root, nullptr);
    // One error for the cut, although some 9,900 levels are dropped below it.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nested deeper than 100 levels"), std::string::npos) << errors[0];
    int depth = 0;
    // Counts links and not objects: the root is depth 0, so a depth of 100 means 101 objects in
    // the chain.
    for (Transform* t = &root->transform(); !t->children().empty(); t = t->children()[0]) ++depth;
    EXPECT_EQ(depth, 100);
    DestroyImmediate(root);
}

TEST_F(TemplateTest, MissingResourcesAreEmptyResultsWithOneLogLine) {
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/nothing"), nullptr);
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/nothing"), nullptr);
    EXPECT_EQ(Resources::LoadJson("Data/none"), nullptr);
    EXPECT_FALSE(Resources::LoadText("Data/none").has_value());
    EXPECT_FALSE(Resources::Exists("Prefabs/nothing"));
    // The template was asked for twice and then tested with Exists, yet only the first miss may
    // log; a repeated request each frame would otherwise flood the log.
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](auto& l) { return l.find("Prefabs/nothing") != std::string::npos; }),
              1);
    EXPECT_EQ(Instantiate(nullptr), nullptr);
}

TEST_F(SceneTest, ObjectsWithKeysOfTheWrongKindAreNamedErrorsAndTheSceneLoads) {
    ASSERT_TRUE(rt.LoadScene(2));
    const auto& roots = rt.activeScene().roots;
    ASSERT_EQ(roots.size(), 3u) << "the number 7 is no object; the other three load";
    // The name had the wrong kind, so the object keeps the default name, and the error text below
    // refers to it by that name.
    EXPECT_EQ(roots[0]->name(), "GameObject");
    EXPECT_EQ(roots[0]->GetComponent<TestWidget>()->label, "numbered");
    EXPECT_EQ(FindObjectByPath("Popup")->GetComponent<TestWidget>()->label, "kept");
    EXPECT_EQ(FindObjectByPath("Layered")->layer(), 0);
    EXPECT_EQ(FindObjectByPath("Layered")->GetComponent<TestWidget>()->count, 0);
    for (const char* part :
         {"'Scenes/Odd': object 'GameObject': bad value for 'name'",
          "a scene object must be an object node",
          "object 'Popup': a component needs its \"type\" as a text",
          "object 'Layered': bad value for 'layer'", "bad value for field 'count'"})
        EXPECT_TRUE(Logged(part)) << part;
}

TEST_F(SceneTest, LoadAsyncCompletesOnALaterFrameAndKeepsKeepAliveObjects) {
    ASSERT_TRUE(rt.LoadScene(0));
    GameObject* manager = FindObjectByPath("Manager");
    ASSERT_NE(manager, nullptr);
    // The reference runs from one root object to a child of another, so it can be resolved only
    // across the whole scene.
    EXPECT_EQ(manager->GetComponent<TestWidget>()->target.get(), FindObjectByPath("World/Thing"));
    DontDestroyOnLoad(manager);
    // These references go empty when their object is destroyed, which lets the test ask about
    // World afterwards without touching a dead pointer.
    Ref<GameObject> world(FindObjectByPath("World"));
    Ref<GameObject> kept(manager);

    auto op = SceneManager::LoadSceneAsync(1);
    EXPECT_FALSE(op->isDone());
    // Until the next Step the old scene stays whole, so code later in the same frame can still use
    // its objects.
    EXPECT_TRUE(world);
    rt.Step(0.016f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(world);
    EXPECT_TRUE(kept);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
    EXPECT_NE(FindObjectByPath("Other"), nullptr);
    EXPECT_EQ(FindObjectByPath("Manager"), manager);  // kept objects are still found
    // An index without a scene is refused by the return value.
    EXPECT_FALSE(rt.LoadScene(7));
}

TEST_F(SceneTest, LoadingFromOnDestroyOfASceneObjectWaitsForTheNextFrame) {
    // Freeing the scene there would free the tree whose destruction is still running.
    struct LoadOnDestroy : Component {
        // Points to a variable outside the component, because the component is gone by the time
        // the result is read.
        bool* loaded = nullptr;
        void OnDestroy() override { *loaded = Runtime::Current()->LoadScene(1); }
    };
    ASSERT_TRUE(rt.LoadScene(0));
    // Starts as true, so the check for false also proves that OnDestroy ran.
    bool loaded = true;
    GameObject* loader = GameObject::Create("Loader");
    loader->AddComponent<LoadOnDestroy>()->loaded = &loaded;
    DestroyImmediate(loader);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(
        Logged("LoadScene(1) during the destruction of 'Loader': loaded at the next frame"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "First");
    // The postponed load needs no second request; the next Step carries it out.
    rt.Step(0.016f);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Second");
    EXPECT_NE(FindObjectByPath("Other"), nullptr);
}
