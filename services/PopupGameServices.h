/// The local game services' own screens (templates "achievements" and "leaderboards"): the
/// achievements with the progress last reported, or the best scores of both boards with the
/// player's nickname. Shown once the reports are in; they read nothing of the game itself.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "ui/Popup.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace vosk {

class PopupGameServices : public Popup {
public:
    enum class Kind { ACHIEVEMENTS = 0, LEADERBOARDS = 1 };

    void Awake() override;
    void OnEnable() override;
    void UpdatePopup() override;
    /// The lines the screen shows.
    std::vector<std::string> Lines() const;

    Kind kind = Kind::ACHIEVEMENTS;
    engine::Ref<engine::Text> bodyText;
    engine::Ref<engine::Button> closeButton;
};

}  // namespace vosk
