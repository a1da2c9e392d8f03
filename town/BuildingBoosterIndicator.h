/// The booster overlay over a running construction or factory job (template
/// "building_booster"): one row per owned booster duration, shortest first. A tap on a row
/// spends one booster of it; after that the row offers a max button that spends as many more
/// as fit into the remaining time. It counts its own seconds from each refresh and closes when
/// the count reaches the finish time; it completes nothing itself (the building then shows
/// itself as due). Nothing here saves. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "town/Building.h"
#include "town/BuildingBoosterList.h"
#include "ui/Indicator.h"

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

namespace vosk {

class BuildingBoosterIndicator : public Indicator {
public:
    void Awake() override;
    void SetData(const Building::Data& data);
    void UpdateData();
    void UpdateList();
    void ClickBoostingItem(const BuildingBoosterListData& data);
    void ClickBoostingItemMax(const BuildingBoosterListData& data);
    void Close() override;

    /// The rows for `remain` seconds left: one per owned stack, shortest first; the row of
    /// `clickTime` (when above 0) offers min(remain / time, owned) on its max button.
    static std::vector<BuildingBoosterListData> Rows(std::vector<BuildingBoosterListData> rows,
                                                     int clickTime, int remain);

    // --- Settings -------------------------------------------------------------------------------
    engine::Ref<engine::Text> remainTimeText;
    engine::Ref<BuildingBoosterList> list;
    engine::Ref<engine::RectTransform> listRT, borderRT;
    float listDefaultHeight = 0, borderDefaultHeight = 0;
    engine::Ref<engine::Button> closeButton;

    // --- State ----------------------------------------------------------------------------------
    Building::Type buildingType = Building::Type::NONE;
    int64_t checkCurrentTime = 0;
    int currentClickTime = 0;

private:
    Building::Data* Data() const;
    int Remain() const;
    engine::Routine Countdown();
    engine::Routine Resize();
    engine::Coroutine countdown_, resize_;
};

}  // namespace vosk
