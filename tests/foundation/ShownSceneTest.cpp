/*
 * Checks which scene ShownScene::Get reports: the one its source names, or else the one that the
 * active scene's build index stands for.
 */
#include <gtest/gtest.h>

#include <optional>

#include "foundation/ShownScene.h"
#include "platform/core/Runtime.h"

namespace vosk {
namespace {

// The game installs its own source; each case puts it back.
class ShownSceneTest : public ::testing::Test {
protected:
    void TearDown() override { ShownScene::SetSource(std::move(saved_)); }
    // For one call per test: a second would overwrite saved_ with the test's own source.
    void Use(ShownScene::Source source) { saved_ = ShownScene::SetSource(std::move(source)); }
    engine::Runtime rt;
    ShownScene::Source saved_;
};

TEST_F(ShownSceneTest, TheSourceNamesTheSceneAndTheLoadedIndexStandsInWhenItCannot) {
    engine::SceneManager::GetActiveScene().buildIndex = 1;
    Use({});
    EXPECT_EQ(ShownScene::Get(), SceneId::TOWN) << "no source";
    ShownScene::SetSource([] { return std::optional<SceneId>(); });
    EXPECT_EQ(ShownScene::Get(), SceneId::TOWN) << "a source that names none";
    // An optional that holds NONE is an answer, unlike the empty one above, so build index 1 is
    // not consulted.
    ShownScene::SetSource([] { return std::optional<SceneId>(SceneId::NONE); });
    EXPECT_EQ(ShownScene::Get(), SceneId::NONE) << "a change under way is not the loaded scene";
    ShownScene::SetSource([] { return std::optional<SceneId>(SceneId::ARENA); });
    EXPECT_EQ(ShownScene::Get(), SceneId::ARENA);
}

}  // namespace
}  // namespace vosk
