/// The quest service: the story and daily quest books built from the design rows and the saved
/// progress, the progress reports of the game, the completion tooltips and the quest mark, the
/// lists of the quest popup and a quest row's action (claim, or go to where the quest is done).
/// A manager singleton living from the title scene on. Main thread only.
///
/// Sections: books (SetData); reports (CheckQuest, CheckDailyQuest, UpdateQuest); lists and
/// titles; the row action (DoQuest); alerts (Alert).
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "foundation/Singleton.h"
#include "game/Quest.h"
#include "game/fwd.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"

namespace vosk {

class Indicator;
class MessageTooltip;

class QuestManager : public Singleton<QuestManager> {
public:
    /// The quests of one chain (one kind, one category), in the order they are taken.
    struct Chain {
        int category = 0;
        std::vector<Quest::Data*> quests;
    };
    /// The chains of one kind, in the order of their first design row.
    struct Kind {
        Quest::Type type = Quest::Type::NONE;
        std::vector<Chain> chains;
    };
    /// A book: its kinds in the order of their first design row.
    using Book = std::vector<Kind>;

    // --- Books --------------------------------------------------------------------------------
    /// Rebuilds both books from the design rows and the saved progress; the resource rewards are
    /// worked out from the producing buildings' levels now.
    virtual void SetData(GameData& gameData, PlayerData& playerData);
    /// Drops both books (the record they point into is going away).
    void Clear();

    // --- Reports ------------------------------------------------------------------------------
    /// Story quests: `step` is the absolute progress.
    virtual void CheckQuest(Quest::Type type, int targetId, int step);
    /// Daily quests: `step` is added (after the day roll-over check).
    virtual void CheckDailyQuest(Quest::Type type, int targetId, int step);
    /// Recomputes the story quests from the player record.
    virtual void UpdateQuest();
    /// Puts `quest`'s progress into the story quest of the same id in its chain.
    void UpdateQuest(const Quest::Data& quest);
    /// Marks every story quest of `quest`'s id as seen.
    void CheckCompleteQuest(const Quest::Data& quest);
    void AllCheckQuest() {}

    // --- Lists and titles ---------------------------------------------------------------------
    /// The first unclaimed quest of every story chain.
    std::vector<Quest::Data*> GetQuestList() const;
    /// Every daily quest.
    std::vector<Quest::Data*> GetDailyQuestList() const;
    bool isQuestNew() const;
    bool isDailyNew() const;
    std::string GetQuestTitle(const Quest::Data& quest) const;
    /// Null when `iconSprites` is shorter than the kind's value.
    engine::SpritePtr GetIconSprite(Quest::Type type) const;

    // --- The row action -----------------------------------------------------------------------
    /// A complete quest is claimed; any other takes the player to where it is done.
    virtual void DoQuest(Quest::Data* quest);

    // --- Alerts -------------------------------------------------------------------------------
    /// Shows the next waiting completion tooltip (not while the tutorial runs).
    virtual void Alert();

    // --- Settings -----------------------------------------------------------------------------
    std::vector<engine::SpritePtr> iconSprites;
    engine::Ref<MessageTooltip> alert;
    /// Seconds of game time the arrow of a building quest stays.
    float indicatorDuration = 3;

    // --- State --------------------------------------------------------------------------------
    Book questDatas, dailyQuestDatas;
    std::vector<Quest::Data*> alertQuests;

private:
    void Reset();
    void RedrawPopups();
    void Build(Book& book, const std::vector<Quest::ModelData>& rows,
               std::map<int, Quest::CurrentData>& saved);
    std::vector<RewardItem::Data> MakeRewards(const Quest::ModelData& row) const;
    static Kind* FindKind(Book& book, Quest::Type type);
    /// Sets an absolute story step; true when the quest completed now.
    static bool SetStep(Quest::Data& quest, int step);
    void CheckAlert();
    void ShowBuilding(int buildingType, bool arrow);
    engine::Routine CloseArrow(engine::Ref<Indicator> arrow,
                               engine::Ref<engine::GameObject> target);

    /// The quests themselves; the books point into it (a deque keeps them in place).
    std::deque<Quest::Data> quests_;
    /// The record the books point into.
    PlayerData* player_ = nullptr;
};

}  // namespace vosk
