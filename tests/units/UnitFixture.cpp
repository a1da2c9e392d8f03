/*
 * Builds the world a unit test runs in and clears it away again. The first test to ask for the
 * resource folder has it linked together on disk, and later tests of the process reuse it. Each
 * test's set-up points the resource loader there and starts collecting logged errors, so it has to
 * run before a template is loaded. The tear-down turns leftover errors into a failure. In between,
 * the helpers make battle managers, unit copies and unit records.
 */
#include "units/UnitFixture.h"

#include <unistd.h>

#include <filesystem>

#include "platform/core/ComponentType.h"
#include "platform/render/Sprite.h"

namespace vosk::test {

ENGINE_COMPONENT_BASE(RecordingEffect, "RecordingEffect", "HitEffect");
ENGINE_COMPONENT_BASE(RecordingPatrol, "RecordingPatrol", "CharacterPatrol");
ENGINE_COMPONENT_BASE(RecordingWeapon, "RecordingWeapon", "Weapon");
ENGINE_COMPONENT_BASE(RecordingItem, "RecordingItem", "FieldItem");

namespace {

namespace fs = std::filesystem;

/// Hard-links every file of `from` into `to`, keeping the folders (a copy where a link cannot
/// be made); a file already there is replaced. Not symbolic links: the resource index resolves
/// those back to their targets.
void LinkTree(const fs::path& from, const fs::path& to) {
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        if (!entry.is_regular_file()) continue;
        fs::path target = to / entry.path().lexically_relative(from);
        fs::create_directories(target.parent_path());
        std::error_code ec;
        // A test template of the same name replaces the game's.
        fs::remove(target, ec);
        // Has to follow the removal: a link cannot be made over an existing name, and writing into
        // an existing hard link would change the source file that shares its contents.
        fs::create_hard_link(entry.path(), target, ec);
        if (ec) fs::copy_file(entry.path(), target);
    }
}

// The process number in the folder name keeps test processes running side by side apart. The test
// data is linked second so that it wins over a game file of the same relative path.
struct LinkedRoot {
    fs::path dir;
    std::string text;
    LinkedRoot() {
        dir = fs::path(VOSK_BINARY_DIR) / ("units-resources-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        LinkTree(VOSK_RESOURCE_DIR, dir);
        LinkTree(VOSK_SOURCE_DIR "/tests/units/data", dir);
        text = dir.string();
    }
    ~LinkedRoot() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

}  // namespace

// The folder is made on the first call and deleted when the process ends, so the returned
// reference stays good for the whole run.
const std::string& UnitResourceRoot() {
    static LinkedRoot root;
    return root.text;
}

void UnitTest::SetUp() {
    engine::Debug::SetEchoToStderr(false);
    engine::Resources::SetRoot(UnitResourceRoot());
    listener_ = engine::Debug::AddLogListener(
        [this](const std::string& m, const std::string&, engine::LogType t) {
            if (t == engine::LogType::Error || t == engine::LogType::Exception) errors.push_back(m);
        });
    Events().clear();
    model_.id = 201;
    model_.path = "zombie_normal";
    model_.hp = 100;
    model_.damage = 10;
    model_.speed = 2;
    model_.nightRange = 4;
    model_.attackRange = 1;
}

// The message is only built on failure, so front() is not reached with an empty list. The listener
// holds this test's address and must be removed before the test object dies.
void UnitTest::TearDown() {
    EXPECT_TRUE(errors.empty()) << errors.front();
    engine::Debug::RemoveLogListener(listener_);
    engine::Resources::SetRoot(VOSK_RESOURCE_DIR);
    Events().clear();
}

BattleManager* UnitTest::MakeBattle() {
    engine::GameObject* go = engine::GameObject::Create("BattleManager");
    auto* bm = go->AddComponent<BattleManager>();
    bm->battleTransform = engine::GameObject::Create("Battlefield");
    bm->zombieManager = go->AddComponent<RecordingZombies>();
    return bm;
}

Character* UnitTest::Copy(const std::string& path) {
    const engine::GameObject* tpl = engine::Resources::LoadTemplate(path);
    EXPECT_NE(tpl, nullptr) << path << (errors.empty() ? "" : ": " + errors.front());
    if (!tpl) return nullptr;
    engine::GameObject* go = engine::Instantiate(tpl);
    return go->GetComponent<Character>();
}

// Writes into the shared model_, so the figures stay there after the call. Without a saved entry
// the record is made at level 1.
Character::Data UnitTest::Record(int hp, int damage, Character::CurrentData* saved) {
    model_.hp = hp;
    model_.damage = damage;
    if (!saved) return Character::Data(model_, 1);
    return Character::Data(model_, saved);
}

}  // namespace vosk::test
