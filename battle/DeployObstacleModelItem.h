/// A mechanic model row of the deploy panel: its animation, level, name and what building it
/// straight onto a cell costs (wood, iron and warehouse space).
#pragma once
#include "battle/Obstacle.h"
#include "foundation/CustomList.h"
#include "foundation/ListItem.h"

namespace engine {
class Text;
}

namespace vosk {

class ResourceListItem;
class UI2DSpriteAnimation;

class DeployObstacleModelItem : public ListItem<Obstacle::ModelData> {
public:
    /// A tap on the row (its button) is the row's tap.
    void Awake() override;
    void SetData(const Obstacle::ModelData& d) override;

    engine::Ref<UI2DSpriteAnimation> ani;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Text> nameText;
    engine::Ref<ResourceListItem> woodResourceItem;
    engine::Ref<ResourceListItem> ironResourceItem;
    engine::Ref<ResourceListItem> mechanicResourceItem;
};

/// The list view of model rows.
class MechanicObjectList : public CustomList<Obstacle::ModelData> {};

}  // namespace vosk
