/*
 * Fills a popup with text built from the local game services, either the best score per board or
 * the progress per achievement. When the popup is enabled, UpdatePopup asks Lines for the rows
 * that kind calls for and joins them into one text. Without local services there are no rows and
 * the text is emptied.
 */
#include "services/PopupGameServices.h"

#include <cmath>

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "platform/core/ComponentType.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/GPManager.h"
#include "services/LocalGameServices.h"

namespace vosk {

void PopupGameServices::Awake() {
    if (engine::Button* b = closeButton.get()) b->onClick.AddListener([this] { Close(); });
}

void PopupGameServices::OnEnable() {
    Popup::OnEnable();
    UpdatePopup();
}

std::vector<std::string> PopupGameServices::Lines() const {
    std::vector<std::string> lines;
    LocalGameServices* local = GPManager::localServices();
    if (!local) return lines;
    if (kind == Kind::LEADERBOARDS) {
        GPManager* gp = GPManager::HasInstance() ? GPManager::Instance() : nullptr;
        // A board with no entry shows the no-score text, so a missing score is not taken for a
        // zero.
        auto line = [&](const char* key, const std::string& board) {
            auto it = local->bestScores().find(board);
            std::string score = it == local->bestScores().end()
                                    ? TextManager::Get("leaderboard_no_score")
                                    : TextFormat::Thousands(it->second) + "   " + local->nickname();
            lines.push_back(TextManager::Get(key) + ":   " + score);
        };
        line("leaderboard_kills", gp ? gp->killLeaderboardId : std::string());
        line("leaderboard_waves", gp ? gp->stageLeaderboardId : std::string());
        return lines;
    }
    if (!GPManager::HasInstance()) return lines;
    std::vector<PlatformAchievement> reported = local->Achievements();
    for (const GPManager::AchievementsData& row : GPManager::Instance()->achievementsDatas) {
        // An achievement that was not reported stays at 0 percent and still gets its line.
        double percent = 0;
        for (const PlatformAchievement& a : reported)
            if (a.id == row.id) percent = a.percentCompleted;
        const char* key = "achievement_kill_zombie";
        if (row.type == GPManager::AchievementsData::Type::STAGE_CLEAR)
            key = "achievement_stage_clear";
        if (row.type == GPManager::AchievementsData::Type::COLLECT_CHARACTER)
            key = "achievement_collect_character";
        // The small addend keeps rounding in percent from losing a step: 33.3333333333 percent of
        // 3 gives 0.999999999999, which floor alone would turn into 0 instead of 1.
        auto reached = static_cast<int64_t>(std::floor(percent * row.totalStep / 100.0 + 1e-9));
        // The percentage is rounded down too, so 99.9 shows as 99% and 100% needs the full value.
        lines.push_back(TextFormat::Format(TextManager::Get(key), reached, row.totalStep) + "   " +
                        std::to_string(static_cast<int>(std::floor(percent))) + "%");
    }
    return lines;
}

void PopupGameServices::UpdatePopup() {
    std::string body;
    for (const std::string& l : Lines()) body += (body.empty() ? "" : "\n") + l;
    if (engine::Text* t = bodyText.get()) t->SetText(body);
}

ENGINE_COMPONENT_BASE(PopupGameServices, "PopupGameServices", "Popup",
                      ENGINE_FIELD(PopupGameServices, kind),
                      ENGINE_FIELD(PopupGameServices, bodyText),
                      ENGINE_FIELD(PopupGameServices, closeButton));

}  // namespace vosk
