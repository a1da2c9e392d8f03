/// The popup through which a building is built for the first time or upgraded by one level
/// (template "building"): its picture, name and description, the level step, every cost of the
/// next level (wood, iron, food, repair kits, workers, a required building with its level) and
/// the construction time. The build button starts the construction when everything is there;
/// otherwise a notice names what is missing, and closing it leads to the shop (resources short)
/// or to the required building. Main thread only.
///
/// Builders are counted, not chosen: the survivor lists stay empty.
#pragma once
#include <string>

#include "platform/core/Object.h"
#include "town/Building.h"
#include "ui/Popup.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace vosk {

class ResourceListItem;

class PopupBuilding : public Popup {
public:
    /// Binds the build and close buttons.
    void Awake() override;

    /// Fills the popup from the building's view; a building at the top of its table closes the
    /// popup at once with the "need_update" notice.
    void SetData(const Building::Data& data);
    /// Every cost of the next level is there, in this order: iron, wood, food, repair kits,
    /// free workers, the required building's level.
    bool CheckBuildAvailable();
    void UpdatePopup() override;
    void ClickBuild();
    /// The lines of the shortfall notice, one per missing item, joined by line breaks; `resource`
    /// tells whether a resource is short.
    std::string ShortfallMessage(bool& resource);

    // Settings.
    engine::Ref<engine::Image> buildingImage;
    engine::Ref<engine::Text> titleText, descText, buildingTimeText;
    engine::Ref<ResourceListItem> woodResource, ironResource, foodResource, plasmaResource,
        workerResource, buildingResource;
    /// The cover that marks the build button as not available.
    engine::Ref<engine::GameObject> buildDisable;
    engine::Ref<engine::Button> buildButton;
    engine::Ref<engine::Button> closeButton;

    /// The building shown (its view is fetched again at every use).
    Building::Type buildingType = Building::Type::NONE;

private:
    Building::Data* Data() const;
    void AfterShortfall(bool resource, Building::Type required, int requiredLevel);
};

}  // namespace vosk
