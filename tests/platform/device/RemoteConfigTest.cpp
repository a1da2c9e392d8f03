/*
 * Checks the remote config store by pointing it, through an environment variable, at a temporary
 * JSON file that each fixture test rewrites. Fetch loads the values at once, while listeners hear
 * about it on the next Runtime step, so the tests count notices before and after stepping. The
 * store is global, which is why it is reset around each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/device/RemoteConfig.h"

namespace {

namespace fs = std::filesystem;
namespace rc = engine::RemoteConfig;

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetEchoToStderr(false);
        rc::ResetForTests();
        // The process id keeps test processes running side by side from sharing one file.
        file_ = fs::temp_directory_path() / ("vosk_rc_" + std::to_string(::getpid()) + ".json");
        setenv("VOSK_REMOTE_CONFIG", file_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("VOSK_REMOTE_CONFIG");
        fs::remove(file_);
        rc::ResetForTests();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before Fetch
    // reads it.
    void Write(const std::string& text) { std::ofstream(file_) << text; }
    fs::path file_;
};

TEST_F(RemoteConfigTest, FetchReadsValuesInFileOrderAndNotifiesNextFrame) {
    engine::Runtime rt;
    Write(R"({"b": "2.0.1", "a": 7, "c": null})");
    int notices = 0;
    rc::AddUpdatedListener([&] { ++notices; });
    ASSERT_TRUE(rc::Fetch());
    EXPECT_EQ(notices, 0);
    rt.Step(1.f / 60);
    EXPECT_EQ(notices, 1);
    rt.Step(1.f / 60);
    EXPECT_EQ(notices, 1);
    ASSERT_EQ(rc::GetCount(), 3);
    EXPECT_EQ(rc::GetKey(0), "b");
    EXPECT_EQ(rc::GetString("b"), "2.0.1");
    EXPECT_EQ(rc::GetString("a"), "7");
    // A null value counts as present and reads as empty, so the fallback "x" is not used.
    EXPECT_EQ(rc::GetString("c", "x"), "");
    EXPECT_EQ(rc::GetString("missing", "dflt"), "dflt");
    EXPECT_EQ(rc::GetKey(5), "");
}

TEST_F(RemoteConfigTest, BadFileKeepsPreviousValuesAndSendsNoNotice) {
    engine::Runtime rt;
    Write(R"({"v": "1"})");
    ASSERT_TRUE(rc::Fetch());
    int notices = 0;
    rc::AddUpdatedListener([&] { ++notices; });
    // Delivers the notice of the good fetch above, the single one counted at the end.
    rt.Step(1.f / 60);
    // The second text is valid JSON but not an object, and is refused as well.
    for (const char* bad : {"{not json", "[1, 2]"}) {
        Write(bad);
        EXPECT_FALSE(rc::Fetch()) << bad;
    }
    fs::remove(file_);
    EXPECT_FALSE(rc::Fetch());
    rt.Step(1.f / 60);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(rc::GetString("v"), "1");
}

TEST_F(RemoteConfigTest, RemovedListenerHearsNothing) {
    int notices = 0;
    int id = rc::AddUpdatedListener([&] { ++notices; });
    rc::RemoveUpdatedListener(id);
    EXPECT_TRUE(rc::SetForTests(R"({"k": "v"})"));
    EXPECT_EQ(notices, 0);
}

TEST(RemoteConfigDefault, ShippedFileIsReadable) {
    unsetenv("VOSK_REMOTE_CONFIG");
    engine::Runtime rt;
    EXPECT_TRUE(rc::Fetch());
    EXPECT_TRUE(rc::HasKey("PlayStoreLatestVersion"));
    rc::ResetForTests();
}

}  // namespace
