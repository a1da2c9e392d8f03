/// An owned mechanic row of the deploy panel: its animation, name, level and health.
#pragma once
#include "battle/Obstacle.h"
#include "foundation/CustomList.h"
#include "foundation/ListItem.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace vosk {

class UI2DSpriteAnimation;

class DeployObstalceListItem : public ListItem<Obstacle::CurrentData*> {
public:
    /// A tap on the row (its button) is the row's tap.
    void Awake() override;
    void SetData(Obstacle::CurrentData* const& d) override;

    engine::Ref<UI2DSpriteAnimation> obstacleAnimation;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> hpImage;
};

/// The list view of owned mechanic rows.
class DeployObstacleList : public CustomList<Obstacle::CurrentData*> {};

}  // namespace vosk
