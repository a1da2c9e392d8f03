// The local player's identity at the shared arena service and the setting that chooses it: made
// once per data folder, kept enciphered and owner-only, never replaced when unreadable.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "foundation/TestDataDir.h"
#include "platform/core/GameObject.h"
#include "services/ArenaIdentity.h"
#include "services/CloudManager.h"
#include "services/EmbeddedArenaStore.h"
#include "services/SharedArenaStore.h"

using namespace vosk;

namespace {

using ArenaIdentityTest = TestDataDir;

// Reads the file byte for byte. A file that cannot be opened gives an empty string, not an error.
std::string FileText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(ArenaIdentityTest, IsMadeOnceKeptEncipheredForItsOwnerAndNeverReplacedWhenUnreadable) {
    std::string error;
    auto made = ArenaIdentity::LoadOrCreate(dir_.string(), error);
    ASSERT_TRUE(made) << error;
    // rfind with position 0 can match only at the very start, so a result of 0 means the id begins
    // with "local-".
    EXPECT_EQ(made->playerId.rfind("local-", 0), 0u);
    EXPECT_GE(made->secret.size(), 32u);
    auto again = ArenaIdentity::LoadOrCreate(dir_.string(), error);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->playerId, made->playerId);
    EXPECT_EQ(again->secret, made->secret);

    const auto file = dir_ / "arena_identity";
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits that stat also reports. What is left must be read and
    // write for the owner and nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "readable by others";
    const std::string stored = FileText(file);
    EXPECT_EQ(stored.find(made->secret), std::string::npos) << "the secret is stored in the clear";
    EXPECT_EQ(stored.find(made->playerId), std::string::npos);

    // A second data folder stands for a second player, so neither the id nor the secret may be
    // shared with the first.
    auto other = ArenaIdentity::LoadOrCreate((dir_ / "elsewhere").string(), error);
    ASSERT_TRUE(other);
    EXPECT_NE(other->playerId, made->playerId);
    EXPECT_NE(other->secret, made->secret);

    // A damaged file is not replaced: a new identity would be a new player, and the record
    // bound to the old one would be lost to it.
    for (const std::string& damage : {std::string("not base64 at all"), stored.substr(0, 12)}) {
        // Two kinds of damage: text of the wrong form, and the first 12 characters of a genuine
        // file, as a write cut short would leave. The temporary stream closes at the end of this
        // statement, so the bytes are on disk before the load.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damage;
        // Emptied so that the message checked below must come from this call.
        error.clear();
        EXPECT_FALSE(ArenaIdentity::LoadOrCreate(dir_.string(), error)) << damage;
        EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
        EXPECT_EQ(FileText(file), damage);
    }
}

TEST_F(ArenaIdentityTest, TheServerSettingChoosesTheSharedStoreAndWithoutItTheEmbeddedOneStays) {
    struct Case {
        const char* server;
        bool shared;
    };
    for (Case c : {Case{nullptr, false}, Case{"http://127.0.0.1:1", true}}) {
        if (c.server)
            setenv("VOSK_ARENA_SERVER", c.server, 1);
        else
            unsetenv("VOSK_ARENA_SERVER");
        // The setting has to be in place before the manager is created, since that is when the
        // backend is chosen. Destroying the manager at the end of each pass lets the next one
        // choose again.
        CloudManager* cloud = CloudManager::Instance();
        CloudBackend* b = cloud->backend();
        EXPECT_EQ(dynamic_cast<SharedArenaStore*>(b) != nullptr, c.shared) << c.server;
        EXPECT_EQ(dynamic_cast<EmbeddedArenaStore*>(b) != nullptr, !c.shared) << c.server;
        engine::DestroyImmediate(cloud->gameObject());
    }
    // The environment belongs to the whole process, so a value left behind would reach the tests
    // that run after this one.
    unsetenv("VOSK_ARENA_SERVER");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "arena_identity"))
        << "the shared store's identity lives in the data folder";
}

TEST_F(ArenaIdentityTest, AnUnreadableIdentityLeavesTheSharedStoreAnsweringFailedWithTheReason) {
    std::ofstream(dir_ / "arena_identity") << "garbage";
    // A store is returned even though the identity cannot be read. The trouble shows in its
    // answers, and the text checked below proves the failure comes from the identity and not from
    // the connection.
    auto store = CloudManager::MakeSharedStore("http://127.0.0.1:1", dir_.string());
    EXPECT_FALSE(store->SignIn(""));
    auto read = store->Read("anyone");
    EXPECT_EQ(read.status, CloudStatus::Failed);
    EXPECT_NE(read.error.find("cannot be read"), std::string::npos) << read.error;
}

}  // namespace
