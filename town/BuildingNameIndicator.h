/// The name and level label of an idle or unbuilt building (template "building_name").
#pragma once
#include <string>

#include "platform/core/Object.h"
#include "ui/Indicator.h"

namespace engine {
class Text;
}

namespace vosk {

class BuildingNameIndicator : public Indicator {
public:
    /// The name, then " Lv." and the level.
    void SetData(const std::string& name, int level);

    engine::Ref<engine::Text> nameText;
};

}  // namespace vosk
