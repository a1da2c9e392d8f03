/// The heads-up display, reached through GameManager::gameUIManager: edge panels, fades, the
/// title screen, the resource bar and the on-screen debug log.
/// STAND-IN: fades finish at once, panels and markers do nothing; the title tap goes to the
/// town as the real one does (until the heads-up display's rules are built).
#pragma once
#include <functional>
#include <string>

#include "game/fwd.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "town/Resource.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace vosk {

class GameUIManager : public engine::Component {
public:
    enum class UIPosition { NONE = 0, TOP = 1, BOTTOM = 2, RIGHT = 3, LEFT = 4 };

    virtual void ShowTitle();
    virtual void CloseTitle();
    /// The title tap: sign-in online, else the stored record at once; then on to the town.
    virtual void ClickTitle();
    virtual void GoTitleToTown();

    virtual void FadeOut(std::function<void()> completeAction);
    virtual void FadeIn(std::function<void()> completeAction);
    virtual void HideUI();
    virtual void ShowUI(UIPosition position, bool show);
    virtual void ResetCurrentIndicators();

    virtual void UpdateState(PlayerData* playerData);
    virtual void UpdatePackagePopup();
    virtual void ClickOption();
    virtual void Log(const std::string& text, engine::Color color);

    // Stand-ins of the resource bar and flying icons until the display is built: the displays
    // show nothing; a charge that would fly into the bar is added at once, so nothing is lost.
    virtual void UpdateCoin(int coin);
    virtual void UpdateSkillButton(PlayerData* playerData);
    virtual void UpdateResourceUI(PlayerData* playerData);
    virtual void CheckResourceBoosting();
    virtual void UpdateWorkers();
    /// Icons of a spent amount fly from the bar to `target`.
    virtual void UseResource(Resource::Type type, int amount, engine::Transform* target,
                             engine::Camera* camera);
    /// Icons fly from `from` to the bar; the amount is charged on arrival.
    virtual void ChargeResource(Resource::Type type, int amount, engine::Transform* from,
                                engine::Camera* camera);

    bool isPauseReady = true;
    bool titleShown = true;
    /// The title screen (setting).
    engine::Ref<engine::GameObject> titleObj;
};

}  // namespace vosk
