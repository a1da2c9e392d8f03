/*
 * Pins the sprite path of a resource: the type's name under one folder, plus an underscore and the
 * number when one is passed.
 */
#include <gtest/gtest.h>

#include "game/ResourceIcons.h"

using namespace vosk;
using RT = Resource::Type;

namespace {

TEST(ResourceIconsTest, SpritePaths) {
    EXPECT_EQ(ResourceIcons::GetResourceSpritePath(RT::FOOD), "Graphics/TownResource/FOOD");
    EXPECT_EQ(ResourceIcons::GetResourceSpritePath(RT::BOOSTER, 2),
              "Graphics/TownResource/BOOSTER_2");
    EXPECT_EQ(ResourceIcons::GetResourceSpritePath(RT::WORKER_EXTEND),
              "Graphics/TownResource/WORKER_EXTEND");
}

}  // namespace
