/// The tutorial popup ("popupTutorial"): a paused overlay that frames one screen element after
/// another, each with a text tooltip; a page moves on when its tooltip has closed, and the
/// popup closes after the last. The game stands at time scale 0 from SetData until it closes
/// and then runs on at its speed from before; the option and back keys open nothing meanwhile.
/// Main thread only.
#pragma once
#include <vector>

#include "game/TutorialPageData.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "ui/Popup.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace vosk {

class MessageTooltip;

class PopupTutorial : public Popup {
public:
    using Data = TutorialPageData;

    // --- Settings -------------------------------------------------------------------------------
    /// The frame placed over the page's element.
    engine::Ref<engine::RectTransform> focusImage;
    /// The screen-size cover around the frame.
    engine::Ref<engine::RectTransform> coverImage;
    engine::Ref<MessageTooltip> message;
    /// The tooltip's place relative to the frame.
    engine::Vector3 messageOffset;

    // --- State ----------------------------------------------------------------------------------
    std::vector<Data> datas;
    int currentIdx = 0;

    void Open(engine::Vector3 position) override;
    /// Stops the game and shows the first page; no pages close the popup at once.
    void SetData(const std::vector<Data>& pages);
    /// The next page; after the last the popup closes.
    void Next();
    void Close() override;

private:
    void ShowPage();
    /// The tweening default switched to real time by SetData, and what it was before.
    bool holdsRealTime_ = false;
    bool ignoredBefore_ = false;
    /// The time scale the game ran at when the pages came.
    float scaleBefore_ = 1;
};

}  // namespace vosk
