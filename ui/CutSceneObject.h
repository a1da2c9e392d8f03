/// One strip of the cut scene popup: its music when it first runs, its sounds at chosen scroll
/// values and its subtitles between chosen distances from its top. Reads the scroll value of
/// the cut scene popup on top of the popup stack. Main thread only.
#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace vosk {

class PopupCutScene;

class CutSceneObject : public engine::Component {
public:
    /// A sound played once when the strip has scrolled down to `scroll` (a scroll value, 1 at
    /// the top): it is due once the value is at or below it. Listed top first.
    struct ScrollEffect {
        float scroll = 0;
        engine::AudioClipRef clip;
    };
    /// A subtitle shown while the view's top lies between `scrollStart` and `scrollEnd`,
    /// distances from the strip's top in the units of `contentHeight`.
    struct SubtitleData {
        float scrollStart = 0;
        float scrollEnd = 0;
        std::string textKey;
    };

    // --- Settings -------------------------------------------------------------------------------
    /// Resource path of the strip's music, or empty.
    std::string bgmPath;
    engine::AudioClipRef bgmClip;
    std::vector<ScrollEffect> scrollEffects;
    /// The strip's height in the view's units.
    int contentHeight = 0;
    std::vector<SubtitleData> subtitleDatas;
    engine::Ref<engine::GameObject> subtitleObj;
    engine::Ref<engine::Text> subtitleText;

    // --- State ----------------------------------------------------------------------------------
    /// The next sound of `scrollEffects`.
    int currentEffectIdx = 0;
    /// The popup showing the strip, found on first use.
    engine::Ref<PopupCutScene> popup;

    /// Takes the top popup when it is a cut scene popup.
    void InitPopup();

    void Start() override;
    void Update() override;

private:
    void UpdateSubtitle(float value);
    /// The row whose text the box shows now; -1 while hidden.
    int shownSubtitle_ = -2;
};

}  // namespace vosk
