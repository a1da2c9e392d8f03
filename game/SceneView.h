// What the scene flow shows while it changes scenes: the fades, the edge panels, the title, the
// markers it clears, the option key it opens and the state it redraws on arrival.
#pragma once
#include <functional>

#include "game/ViewSource.h"

namespace vosk {

struct PlayerData;

/// The display's four edge panels.
enum class UIPosition { NONE = 0, TOP = 1, BOTTOM = 2, RIGHT = 3, LEFT = 4 };

class SceneView {
public:
    virtual void ResetCurrentIndicators() = 0;
    virtual void HideUI() = 0;
    virtual void ShowUI(UIPosition position, bool show) = 0;
    virtual void FadeOut(std::function<void()> completeAction) = 0;
    virtual void FadeIn(std::function<void()> completeAction) = 0;
    virtual void CloseTitle() = 0;
    virtual void ClickOption() = 0;
    virtual void UpdatePackagePopup() = 0;
    virtual void UpdateState(PlayerData* playerData) = 0;

protected:
    ~SceneView() = default;
};

}  // namespace vosk
