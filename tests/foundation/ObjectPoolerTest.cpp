/*
 * Checks how ObjectPooler creates, hands out, takes back and destroys objects, using small
 * templates written to a temporary resource folder. Get takes the oldest idle object of a name, or
 * makes a copy of the template when none is idle. Put files an object under the name it has at
 * that moment. Idle queues and loaded templates are kept apart, so clearing the first does not
 * lose the second.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/ObjectPooler.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"

namespace vosk {
namespace {

class PooledThing : public engine::Component {
public:
    int hp = 0;
};
// Registers the type under the name used in the template's JSON and lets hp be filled from there.
ENGINE_COMPONENT(PooledThing, "PooledThing", ENGINE_FIELD(PooledThing, hp));

namespace fs = std::filesystem;

class ObjectPoolerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEchoToStderr(false);
        // The process id keeps test runs going on at the same time out of each other's folder.
        root_ = fs::temp_directory_path() / ("vosk_pool_" + std::to_string(::getpid()));
        fs::create_directories(root_ / "Prefabs/Fx");
        Write("Prefabs/Fx/Spark.json",
              R"({"name":"Spark","components":[{"type":"PooledThing","hp":5}]})");
        Write("Prefabs/Fx/Plain.json", R"({"name":"Plain"})");
        oldRoot_ = engine::Resources::Root();
        // Resources is global, so the old root is kept and put back in TearDown.
        engine::Resources::SetRoot(root_.string());
        parent_ = engine::GameObject::Create("Battle");
    }
    void TearDown() override {
        engine::Resources::SetRoot(oldRoot_);
        fs::remove_all(root_);
    }
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root_ / rel) << text;
    }

    engine::Runtime rt_;
    fs::path root_;
    std::string oldRoot_;
    engine::GameObject* parent_ = nullptr;
    // The prefix is joined with the name passed to Get, so Spark is read from
    // Prefabs/Fx/Spark.json.
    ObjectPooler<PooledThing> pool_{"Prefabs/Fx/"};
};

TEST_F(ObjectPoolerTest, GetMakesNamedCopyPlacedUnderParent) {
    // The scale comes before the position in the argument list; the two vectors differ so that a
    // swap would show.
    PooledThing* a = pool_.Get("Spark", &parent_->transform(), {2, 2, 1}, {3, 4, 0}, true);
    ASSERT_NE(a, nullptr);
    // The class default is 0, so 5 proves that the template's fields were applied.
    EXPECT_EQ(a->hp, 5);
    // The copy bears the plain template name, which matters because Put uses the name to choose
    // the queue.
    EXPECT_EQ(a->name(), "Spark");
    EXPECT_EQ(a->transform().parent(), &parent_->transform());
    EXPECT_EQ(a->transform().localScale(), engine::Vector3(2, 2, 1));
    EXPECT_EQ(a->transform().localPosition(), engine::Vector3(3, 4, 0));
}

TEST_F(ObjectPoolerTest, PutThenGetReusesOldestFirst) {
    PooledThing* a = pool_.Get("Spark", &parent_->transform());
    PooledThing* b = pool_.Get("Spark", &parent_->transform());
    pool_.Put(a);
    pool_.Put(b);
    EXPECT_EQ(pool_.Get("Spark", &parent_->transform()), a);
    EXPECT_EQ(pool_.Get("Spark", &parent_->transform()), b);
}

TEST_F(ObjectPoolerTest, PutQueuesUnderChangedName) {
    PooledThing* a = pool_.Get("Spark", &parent_->transform());
    // Renaming an object while it is out moves it to another queue on return, so a later Get of
    // Spark would not find it.
    a->gameObject()->SetName("Renamed");
    pool_.Put(a);
    EXPECT_TRUE(pool_.Has("Renamed"));
    EXPECT_FALSE(pool_.Has("Spark"));
    EXPECT_EQ(pool_.GetRemove("Renamed"), a);
}

TEST_F(ObjectPoolerTest, EmptiedQueueIsReusedAndTemplateIsNotLoadedAgain) {
    PooledThing* a = pool_.Get("Spark", &parent_->transform());
    pool_.Put(a);
    EXPECT_EQ(pool_.Get("Spark", &parent_->transform()), a);
    EXPECT_TRUE(pool_.Has("Spark"));  // empty but still registered
    // The file is gone; a second copy can only come from the cached template.
    fs::remove(root_ / "Prefabs/Fx/Spark.json");
    PooledThing* b = pool_.Get("Spark", &parent_->transform());
    ASSERT_NE(b, nullptr);
    // The first object is still out, so it must not be handed out twice.
    EXPECT_NE(b, a);
}

TEST_F(ObjectPoolerTest, CountIsNamesNotObjects) {
    PooledThing* got[3];
    // All three are taken before any is returned; otherwise one object would be reused and the
    // queue would hold just that one.
    for (auto*& g : got) g = pool_.Get("Spark", &parent_->transform());
    for (auto* g : got) pool_.Put(g);
    EXPECT_EQ(pool_.Count(), 1);
}

TEST_F(ObjectPoolerTest, GetRemoveTakesLastIdleAndForgetsQueue) {
    PooledThing* a = pool_.Get("Spark", &parent_->transform());
    pool_.Put(a);
    EXPECT_EQ(pool_.GetRemove("Spark"), a);
    // GetRemove drops the emptied queue, whereas Get leaves it registered.
    EXPECT_FALSE(pool_.Has("Spark"));
    EXPECT_EQ(pool_.GetRemove("Never"), nullptr);
}

TEST_F(ObjectPoolerTest, IdleObjectDestroyedMeanwhileIsSkipped) {
    PooledThing* a = pool_.Get("Spark", &parent_->transform());
    pool_.Put(a);
    // The object is destroyed while its pointer is still queued, and the step lets the destruction
    // take place.
    engine::Destroy(a->gameObject());
    rt_.Step(1.f / 60);
    PooledThing* b = pool_.Get("Spark", &parent_->transform());
    ASSERT_NE(b, nullptr);
    // Get must pass over the dead entry and make a new copy instead of returning it.
    EXPECT_TRUE(engine::IsAlive(b));
}

TEST_F(ObjectPoolerTest, ClearDestroysOnlyIdleObjects) {
    PooledThing* idle = pool_.Get("Spark", &parent_->transform());
    PooledThing* out = pool_.Get("Spark", &parent_->transform());
    // A Ref turns false once its object is destroyed, so it can be tested where a raw pointer
    // could not.
    engine::Ref<PooledThing> idleRef(idle), outRef(out);
    pool_.Put(idle);
    pool_.Clear();
    rt_.Step(1.f / 60);
    EXPECT_FALSE(idleRef);
    ASSERT_TRUE(outRef);
    EXPECT_EQ(pool_.Count(), 0);
    // An object that was out during the clear can still come back, and its queue is created anew.
    pool_.Put(out);
    EXPECT_TRUE(pool_.Has("Spark"));
    // Templates survive a clear.
    EXPECT_NE(pool_.Get("Spark", &parent_->transform()), nullptr);
}

TEST_F(ObjectPoolerTest, MissingTemplateIsReportedAndPoolStaysUsable) {
    std::vector<std::string> errors;
    // The listener writes to a local vector, so it has to be removed before the test ends.
    int id = engine::Debug::AddLogListener(
        [&](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error) errors.push_back(m);
        });
    EXPECT_EQ(pool_.Get("Ghost", &parent_->transform()), nullptr);
    // The template loads but lacks the pooled component, which gives null just like a missing
    // file.
    EXPECT_EQ(pool_.Get("Plain", &parent_->transform()), nullptr);  // no PooledThing on it
    engine::Debug::RemoveLogListener(id);
    EXPECT_FALSE(errors.empty());
    // A failed Get must not spoil the pool for other names.
    EXPECT_NE(pool_.Get("Spark", &parent_->transform()), nullptr);
}

}  // namespace
}  // namespace vosk
