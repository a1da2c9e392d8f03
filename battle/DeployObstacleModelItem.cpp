/*
 * Fills one row with a mechanic model and turns a press of the row's button into the row's tap.
 * Awake connects the button; SetData then writes the model into whichever widgets the scene has
 * bound and skips the rest. The frames and the cost rate come from ObstacleManager, while the
 * other values come from the model record itself. The registration at the end makes the row and
 * its list known to the engine by name.
 */
#include "battle/DeployObstacleModelItem.h"

#include <cmath>

#include "battle/ObstacleManager.h"
#include "foundation/TextManager.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "town/ResourceListItem.h"

namespace vosk {

void DeployObstacleModelItem::Awake() {
    if (auto* button = GetComponent<engine::Button>()) {
        engine::Ref<DeployObstacleModelItem> self(this);
        // The listener holds a Ref, not a bare pointer, so a press that arrives after the row is
        // destroyed finds it empty and does nothing.
        button->onClick.AddListener([self] {
            if (self) self->ClickItem();
        });
    }
}

void DeployObstacleModelItem::SetData(const Obstacle::ModelData& d) {
    ListItem::SetData(d);
    ObstacleManager* store = ObstacleManager::Instance();
    if (UI2DSpriteAnimation* a = ani.get()) {
        // A scene without the model's animation shows its first frame, as the factory's row
        // does; otherwise the row's picture stays blank.
        const auto* f = store->GetAnimationSprites(d.path);
        // Without stored frames a single picture stands in: the path "saw" loads
        // "Graphics/Mechanic/saw_00".
        a->frames = f ? *f
                      : std::vector<engine::SpritePtr>{
                            engine::Sprite::Load("Graphics/Mechanic/" + d.path + "_00")};
        // A failed load leaves one null sprite in the list; clearing it keeps the animation from
        // showing a null frame. front() needs an element, so stored frames must not be an empty
        // list.
        if (!a->frames.front()) a->frames.clear();
        a->Play();  // a row made before its frames stopped itself
    }
    if (engine::Text* t = levelText.get()) t->SetText("Lv." + std::to_string(d.level));
    if (engine::Text* t = nameText.get()) t->SetText(TextManager::Get(d.name));
    const float rate = store->obstacleResourceCost;
    // Costs round up after the rate is applied: a rate of 0.5 on 25 wood gives 12.5 and shows 13.
    // The warehouse space below is shown as it stands, without the rate.
    if (ResourceListItem* r = woodResourceItem.get())
        r->SetData(Resource::Type::WOOD, static_cast<int>(std::ceil(rate * d.resourceWood)));
    if (ResourceListItem* r = ironResourceItem.get())
        r->SetData(Resource::Type::IRON, static_cast<int>(std::ceil(rate * d.resourceIron)));
    if (ResourceListItem* r = mechanicResourceItem.get())
        r->SetData(Resource::Type::MECHANIC, d.storage_amount);
}

// Runs during static initialisation. The && registers the list only after the row's own
// registration has returned true.
[[maybe_unused]] static const bool kDeployObstacleModelItemRegistered =
    engine::RegisterComponent<DeployObstacleModelItem>(
        "DeployObstacleModelItem",
        ListItem<Obstacle::ModelData>::Fields(
            {engine::MakeField("ani", &DeployObstacleModelItem::ani),
             engine::MakeField("levelText", &DeployObstacleModelItem::levelText),
             engine::MakeField("nameText", &DeployObstacleModelItem::nameText),
             engine::MakeField("woodResourceItem", &DeployObstacleModelItem::woodResourceItem),
             engine::MakeField("ironResourceItem", &DeployObstacleModelItem::ironResourceItem),
             engine::MakeField("mechanicResourceItem",
                               &DeployObstacleModelItem::mechanicResourceItem)})) &&
    engine::RegisterComponent<MechanicObjectList>("MechanicObjectList",
                                                  CustomList<Obstacle::ModelData>::Fields());

}  // namespace vosk
