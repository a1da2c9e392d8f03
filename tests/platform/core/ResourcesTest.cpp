#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

struct ResourcesTest : ::testing::Test {
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        std::string tmpl = (fs::temp_directory_path() / "vosk-resources-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        fs::create_directories(dir / "root" / "Data");
        fs::create_directories(dir / "elsewhere");
    }
    void TearDown() override {
        Resources::SetRoot(VOSK_RESOURCE_DIR);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

// A resource folder assembled from links (a packaged build, a modder's overrides) finds the
// linked files under the names they have in the folder, not where they point.
TEST_F(ResourcesTest, FilesReachedThroughSymbolicLinksAreFound) {
    std::ofstream(dir / "elsewhere" / "real.json") << R"({"from": "the link"})";
    std::ofstream(dir / "root" / "Data" / "plain.json") << R"({"from": "a file"})";
    fs::create_symlink(dir / "elsewhere" / "real.json", dir / "root" / "Data" / "Linked.json");
    // A root that is itself a link resolves the same way.
    fs::create_directory_symlink(dir / "root", dir / "root-link");

    for (const fs::path& root : {dir / "root", dir / "root-link"}) {
        Resources::SetRoot(root.string());
        auto linked = Resources::LoadText("Data/Linked");
        ASSERT_TRUE(linked) << root;
        EXPECT_EQ(*linked, R"({"from": "the link"})") << root;
        EXPECT_TRUE(Resources::LoadText("data/linked")) << root << ": case-blind like the rest";
        auto plain = Resources::LoadText("Data/plain");
        ASSERT_TRUE(plain) << root;
        EXPECT_EQ(*plain, R"({"from": "a file"})") << root;
    }
}

}  // namespace

namespace {

// A runtime kept in a static (as the fuzz targets keep theirs) is destroyed at exit after
// anything made later, the handle table included unless the table is made first: the objects it
// destroys then must still find their handles. Played in a fresh child so the order is the
// child's own.
TEST(RuntimeInAStatic, DestroysWhatItLeftAliveAtExit) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        static engine::Runtime* made = nullptr;
        static engine::Runtime kept;  // made before any object, like the fuzz setup's
        made = &kept;
        engine::GameObject::Create("left alive");
        std::exit(made ? 0 : 1);  // static destructors run here
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died at exit";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
