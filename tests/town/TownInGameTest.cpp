#include <gtest/gtest.h>

#include "town/BuildingObject.h"
#include "town/TownManager.h"
#include "ui/HudScene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/core/Log.h"

namespace vosk {
namespace {

class TownInGameTest : public test::HudScene {};

TEST_F(TownInGameTest, Debug) {
    engine::Debug::SetEchoToStderr(true);
    hud->ClickTitle();
    Run(3);
    ASSERT_TRUE(TownManager::HasInstance());
    TownManager* town = TownManager::Instance();
    std::cerr << "objects " << town->buildingObjects.size() << "\n";
    BuildingObject* farm = town->GetBuildingObject(Building::Type::FARM);
    ASSERT_NE(farm, nullptr);
    Building::Data* d = BuildingManager::Instance()->GetData(Building::Type::FARM);
    ASSERT_NE(d, nullptr);
    std::cerr << "obj " << d->obj.get() << " state " << int(d->currentData->state) << " level " << d->currentData->level << "\n";
    std::cerr << "renderer " << farm->sprite.get() << " sprite " << (farm->sprite ? farm->sprite->sprite().get() : nullptr) << "\n";
    std::cerr << "bm sprite2 " << BuildingManager::Instance()->buildingSprite[2].get() << " pre " << int(farm->preState) << "\n";
    farm->UpdateState();
    std::cerr << "after " << (farm->sprite ? farm->sprite->sprite().get() : nullptr) << "\n";
    std::cerr << "type " << int(farm->type) << " battle " << town->isBattle << "\n";
    std::cerr << "bm sprites " << BuildingManager::Instance()->buildingSprite.size() << "\n";
}

}  // namespace
}  // namespace vosk
