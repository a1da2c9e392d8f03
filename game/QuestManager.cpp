#include "game/QuestManager.h"

#include <algorithm>
#include <cctype>

#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/PlayerData.h"
#include "game/TutorialManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "town/Building.h"
#include "town/BuildingManager.h"
#include "town/BuildingObject.h"
#include "town/Resource.h"
#include "town/TownManager.h"
#include "ui/GameUIManager.h"
#include "ui/Indicator.h"
#include "ui/MessageTooltip.h"
#include "ui/PopupDialogue.h"
#include "ui/PopupManager.h"
#include "ui/hud/TownButtons.h"

namespace vosk {

using QT = Quest::Type;

// --- Quest::Data --------------------------------------------------------------------------------

float Quest::Data::Ratio() const {
    int step = currentData ? currentData->step : 0;
    if (modelData.totalStep <= 0) return 1;
    return static_cast<float>(step) / static_cast<float>(modelData.totalStep);
}

int Quest::Data::CompareTo(const Data& other) const {
    auto claimable = [](const Data& d) {
        return d.currentData && d.currentData->complete && !d.currentData->rewarded;
    };
    if (claimable(*this) != claimable(other)) return claimable(*this) ? -1 : 1;
    float a = Ratio(), b = other.Ratio();
    if (a == b) return 0;
    return a > b ? -1 : 1;
}

// --- Books --------------------------------------------------------------------------------------

void QuestManager::Reset() {
    questDatas.clear();
    dailyQuestDatas.clear();
    alertQuests.clear();
    quests_.clear();
    player_ = nullptr;
}

void QuestManager::Clear() {
    bool had = !quests_.empty();
    Reset();
    if (had) RedrawPopups();
}

void QuestManager::RedrawPopups() {
    // An open quest popup shows quests of the old books (the day roll-over, a new record):
    // it is drawn again from the new ones.
    if (PopupManager::HasInstance()) PopupManager::Instance()->UpdateAllPopup();
}

void QuestManager::SetData(GameData& gameData, PlayerData& playerData) {
    Reset();
    player_ = &playerData;
    Build(questDatas, gameData.quest, playerData.questDatas);
    Build(dailyQuestDatas, gameData.daily_quest, playerData.dailyQuestDatas);
    // Wave quests are taken by the number of waves; the design order may be any.
    if (Kind* waves = FindKind(questDatas, QT::BATTLE_CLEAR))
        for (Chain& chain : waves->chains)
            std::stable_sort(chain.quests.begin(), chain.quests.end(),
                             [](const Quest::Data* a, const Quest::Data* b) {
                                 return a->modelData.totalStep < b->modelData.totalStep;
                             });
    RedrawPopups();
}

void QuestManager::Build(Book& book, const std::vector<Quest::ModelData>& rows,
                         std::map<int, Quest::CurrentData>& saved) {
    for (const Quest::ModelData& row : rows) {
        Quest::Data& quest = quests_.emplace_back();
        quest.id = row.id;
        quest.modelData = row;
        quest.rewardData = MakeRewards(row);
        auto it = saved.find(row.id);
        if (it == saved.end()) {
            Quest::CurrentData fresh;
            fresh.id = row.id;
            it = saved.emplace(row.id, fresh).first;
        }
        quest.currentData = &it->second;

        Kind* kind = FindKind(book, row.type);
        if (!kind) kind = &book.emplace_back(Kind{row.type, {}});
        auto chain = std::find_if(kind->chains.begin(), kind->chains.end(),
                                  [&](const Chain& c) { return c.category == row.category; });
        if (chain == kind->chains.end()) {
            kind->chains.push_back(Chain{row.category, {}});
            chain = kind->chains.end() - 1;
        }
        chain->quests.push_back(&quest);
    }
}

std::vector<RewardItem::Data> QuestManager::MakeRewards(const Quest::ModelData& row) const {
    static constexpr std::pair<const char*, RewardItem::Type> kinds[] = {
        {"COIN", RewardItem::Type::COIN},
        {"CHARACTER", RewardItem::Type::CHARACTER},
        {"CHARACTER_ITEM", RewardItem::Type::CHARACTER_ITEM},
        {"MECHANIC", RewardItem::Type::MECHANIC},
        {"SKILL", RewardItem::Type::SKILL},
        {"RESOURCE", RewardItem::Type::RESOURCE},
        {"BOX", RewardItem::Type::BOX},
        {"BUILDING_BOOSTER", RewardItem::Type::BUILDING_BOOSTER}};
    auto at = [](const std::vector<int>& values, size_t i) {
        return i < values.size() ? values[i] : 0;
    };
    std::vector<RewardItem::Data> rewards;
    rewards.reserve(row.rewardType.size());
    for (size_t i = 0; i < row.rewardType.size(); ++i) {
        RewardItem::Data r;
        for (const auto& [name, type] : kinds)
            if (row.rewardType[i] == name) r.type = type;
        if (r.type == RewardItem::Type::NONE)
            engine::Debug::LogWarning("Quest " + std::to_string(row.id) +
                                      ": unknown reward kind '" + row.rewardType[i] + "'");
        r.id = at(row.rewardId, i);
        r.amount = at(row.rewardAmount, i);
        r.level = at(row.rewardLevel, i);
        // Food, wood and iron rewards are a share of what the producing building makes now.
        auto res = static_cast<Resource::Type>(r.id);
        if (r.type == RewardItem::Type::RESOURCE &&
            (res == Resource::Type::FOOD || res == Resource::Type::WOOD ||
             res == Resource::Type::IRON))
            if (GameManager::HasInstance())
                r.amount = GameManager::Instance()->GetProductResourceAmount(res, r.amount);
        rewards.push_back(r);
    }
    return rewards;
}

QuestManager::Kind* QuestManager::FindKind(Book& book, Quest::Type type) {
    for (Kind& k : book)
        if (k.type == type) return &k;
    return nullptr;
}

// --- Reports ------------------------------------------------------------------------------------

bool QuestManager::SetStep(Quest::Data& quest, int step) {
    Quest::CurrentData& c = *quest.currentData;
    c.step = step;
    if (c.step >= quest.modelData.totalStep) {
        c.step = quest.modelData.totalStep;
        bool now = !c.complete;
        c.complete = true;
        return now;
    }
    return false;
}

void QuestManager::CheckQuest(Quest::Type type, int targetId, int step) {
    if (Kind* kind = FindKind(questDatas, type)) {
        for (Chain& chain : kind->chains)
            for (Quest::Data* q : chain.quests) {
                Quest::CurrentData& c = *q->currentData;
                if (q->modelData.targetId != targetId || c.complete || c.rewarded) continue;
                SetStep(*q, step);
                if (GameManager::HasInstance()) GameManager::Instance()->SetPlayerQuestData(c);
            }
    }
    CheckAlert();
}

void QuestManager::CheckDailyQuest(Quest::Type type, int targetId, int step) {
    // The day's first report counts toward the new day's quests (the roll-over rebuilds us).
    if (GameManager::HasInstance()) GameManager::Instance()->CheckDailyQuest();
    if (Kind* kind = FindKind(dailyQuestDatas, type)) {
        for (Chain& chain : kind->chains)
            for (Quest::Data* q : chain.quests) {
                Quest::CurrentData& c = *q->currentData;
                if (q->modelData.targetId != targetId || c.complete || c.rewarded) continue;
                bool completed = SetStep(*q, c.step + step);
                // The all-clear quests count the others, never themselves.
                if (completed && type != QT::DAILY_ALL_CLEAR)
                    CheckDailyQuest(QT::DAILY_ALL_CLEAR, 1, 1);
                if (GameManager::HasInstance()) GameManager::Instance()->SetPlayerDailyQuestData(c);
            }
    }
    CheckAlert();
}

void QuestManager::UpdateQuest() {
    const PlayerData* p = player_;
    if (!p) return;
    for (Kind& kind : questDatas) {
        for (Chain& chain : kind.chains)
            for (Quest::Data* q : chain.quests) {
                if (q->currentData->rewarded) continue;
                int target = q->modelData.targetId;
                switch (kind.type) {
                    case QT::BUILDING: {
                        auto it = p->buildingDatas.find(target);
                        if (it == p->buildingDatas.end()) break;
                        // An upgrade under way does not count yet.
                        int level = it->second.level;
                        if (it->second.state == Building::State::BUILDING) --level;
                        SetStep(*q, level);
                        break;
                    }
                    case QT::PRODUCE: {
                        auto it = p->comulativeResources.find(static_cast<Resource::Type>(target));
                        if (it != p->comulativeResources.end()) SetStep(*q, it->second);
                        break;
                    }
                    case QT::BATTLE_CLEAR:
                        SetStep(*q, p->clearWaves);
                        break;
                    case QT::KILL_ENEMY:
                        SetStep(*q, p->comulativeKills);
                        break;
                    case QT::COLLECT_CHARACTER:
                        if (GameManager::HasInstance())
                            SetStep(*q, GameManager::Instance()->GetHasCharacterCount());
                        break;
                    default:
                        break;
                }
            }
        CheckAlert();
    }
}

void QuestManager::UpdateQuest(const Quest::Data& quest) {
    if (!quest.currentData) return;
    for (Kind& kind : questDatas)
        for (Chain& chain : kind.chains)
            for (Quest::Data* q : chain.quests)
                if (q->id == quest.id && q->modelData.category == quest.modelData.category &&
                    q->currentData != quest.currentData)
                    *q->currentData = *quest.currentData;
}

void QuestManager::CheckCompleteQuest(const Quest::Data& quest) {
    for (Kind& kind : questDatas)
        for (Chain& chain : kind.chains)
            for (Quest::Data* q : chain.quests)
                if (q->id == quest.id) q->currentData->check = true;
}

// --- Lists and titles ---------------------------------------------------------------------------

std::vector<Quest::Data*> QuestManager::GetQuestList() const {
    std::vector<Quest::Data*> list;
    for (const Kind& kind : questDatas)
        for (const Chain& chain : kind.chains)
            for (Quest::Data* q : chain.quests)
                if (!q->currentData->rewarded) {
                    list.push_back(q);
                    break;
                }
    return list;
}

std::vector<Quest::Data*> QuestManager::GetDailyQuestList() const {
    std::vector<Quest::Data*> list;
    for (const Kind& kind : dailyQuestDatas)
        for (const Chain& chain : kind.chains)
            list.insert(list.end(), chain.quests.begin(), chain.quests.end());
    return list;
}

namespace {
bool Unseen(const std::vector<Quest::Data*>& list) {
    return std::any_of(list.begin(), list.end(), [](const Quest::Data* q) {
        return q->currentData->complete && !q->currentData->check;
    });
}
}  // namespace

bool QuestManager::isQuestNew() const {
    return Unseen(GetQuestList());
}

bool QuestManager::isDailyNew() const {
    return Unseen(GetDailyQuestList());
}

std::string QuestManager::GetQuestTitle(const Quest::Data& quest) const {
    const Quest::ModelData& m = quest.modelData;
    std::string total = TextFormat::Thousands(m.totalStep);
    auto with = [&](const char* key) { return TextFormat::Format(TextManager::Get(key), total); };
    switch (m.type) {
        case QT::BUILDING: {
            std::string name;
            if (BuildingManager::HasInstance())
                name =
                    BuildingManager::Instance()->GetName(static_cast<Building::Type>(m.targetId));
            return TextFormat::Format(TextManager::Get("quest_building_text"), total, name);
        }
        case QT::PRODUCE: {
            std::string resource;
            for (const auto& [type, name] : EnumNames<Resource::Type>::values)
                if (static_cast<int>(type) == m.targetId) {
                    resource = name;
                    std::transform(resource.begin(), resource.end(), resource.begin(),
                                   [](unsigned char ch) { return std::tolower(ch); });
                }
            return TextFormat::Format(TextManager::Get("quest_produce_text"),
                                      TextManager::Get(resource), total);
        }
        case QT::BATTLE_CLEAR:
            return with("quest_battle_text");
        case QT::KILL_ENEMY:
            return with("quest_kill_enemy");
        case QT::COLLECT_CHARACTER:
            return with("quest_collect_character");
        case QT::EXPLORE_UNLOCK:
            return with("quest_explore_unlock");
        case QT::BATTLE_COMPLETE:
            return with("quest_battle_complete");
        case QT::EXPLORE_CLEAR:
            return with("quest_explore_clear");
        case QT::BUY_SHOP_ITEM:
            return with("quest_buy_shop_item");
        case QT::PRODUCE_MECHANIC:
            return with("quest_produce_mechanic");
        case QT::CRAFT_ITEM:
            return with("quest_craft_item");
        // These two titles need no count, but a text that asks for one gets it rather than a
        // bare "{0}".
        case QT::DAILY_ALL_CLEAR:
            return with("quest_daily_all_clear");
        case QT::CHARACTER_LEVELUP:
            return with("quest_character_levelup");
        case QT::MECHANIC_DEPLOY:
            return with("quest_mechanic_deploy");
        case QT::MECHANIC_SELL:
            return with("quest_mechanic_sell");
        default:
            return {};
    }
}

engine::SpritePtr QuestManager::GetIconSprite(Quest::Type type) const {
    auto i = static_cast<size_t>(type);
    return i < iconSprites.size() ? iconSprites[i] : engine::SpritePtr{};
}

// --- The row action -----------------------------------------------------------------------------

void QuestManager::DoQuest(Quest::Data* quest) {
    if (!quest || !quest->currentData) return;
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    if (quest->currentData->complete) {
        if (gm) gm->RewardQuest(quest);
        return;
    }
    using BT = Building::Type;
    QT type = quest->modelData.type;
    if (type != QT::NONE && type != QT::PRODUCE_RESOURCE_RATE)
        PopupManager::Instance()->ClosePopup();
    switch (type) {
        case QT::BUILDING:
            ShowBuilding(quest->modelData.targetId, true);
            break;
        case QT::PRODUCE:
            switch (static_cast<Resource::Type>(quest->modelData.targetId)) {
                case Resource::Type::FOOD:
                    ShowBuilding(static_cast<int>(BT::FARM), false);
                    break;
                case Resource::Type::WOOD:
                    ShowBuilding(static_cast<int>(BT::SAWMILL), false);
                    break;
                case Resource::Type::IRON:
                    ShowBuilding(static_cast<int>(BT::MINE), false);
                    break;
                default:
                    break;
            }
            break;
        case QT::BATTLE_CLEAR:
        case QT::KILL_ENEMY:
        case QT::BATTLE_COMPLETE:
            if (gm && gm->gameUIManager) gm->gameUIManager->ClickBattle();
            break;
        case QT::COLLECT_CHARACTER:
            ShowBuilding(static_cast<int>(BT::HQ), false);
            break;
        case QT::EXPLORE_CLEAR:
            TownButtons::OpenPopup("explore");
            break;
        case QT::BUY_SHOP_ITEM:
            TownButtons::OpenPopup("shop");
            break;
        case QT::PRODUCE_MECHANIC:
            ShowBuilding(static_cast<int>(BT::FACTORY), false);
            break;
        case QT::CRAFT_ITEM:
            ShowBuilding(static_cast<int>(BT::WAREHOUSE), false);
            break;
        default:
            break;
    }
    if (gm)
        if (const auto* rows = gm->GetDialogueData(quest->modelData.dialogue);
            rows && !rows->empty())
            if (auto* dialogue =
                    dynamic_cast<PopupDialogue*>(PopupManager::Instance()->Open("dialogue_bottom")))
                dialogue->SetData(*rows);
}

void QuestManager::ShowBuilding(int buildingType, bool arrow) {
    if (!BuildingManager::HasInstance()) return;
    Building::Data* b =
        BuildingManager::Instance()->GetData(static_cast<Building::Type>(buildingType));
    BuildingObject* obj = b ? b->obj.get() : nullptr;
    if (!obj) {
        engine::Debug::LogWarning("Quest: no building " + std::to_string(buildingType) +
                                  " in the town to go to");
        return;
    }
    obj->ClickEvent();
    TownManager* town = TownManager::HasInstance() ? TownManager::Instance() : nullptr;
    if (town) town->SetTargetCamera(obj->gameObject());
    if (!arrow) return;
    GameManager* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
    Indicator* marker =
        gm && gm->gameUIManager ? gm->gameUIManager->GetIndicator("arrow") : nullptr;
    if (!marker && !town) return;
    StartCoroutine(CloseArrow(engine::Ref<Indicator>(marker),
                              engine::Ref<engine::GameObject>(obj->gameObject())));
}

engine::Routine QuestManager::CloseArrow(engine::Ref<Indicator> arrow,
                                         engine::Ref<engine::GameObject> target) {
    // Game time: the wait stands still while the game is paused.
    float elapsed = 0;
    while (elapsed < indicatorDuration) {
        co_await engine::WaitForEndOfFrame();
        elapsed += engine::Time::deltaTime();
    }
    if (Indicator* a = arrow.get()) a->Close();
    if (TownManager::HasInstance()) TownManager::Instance()->RemoveTargetCamera(target.get());
}

// --- Alerts -------------------------------------------------------------------------------------

void QuestManager::CheckAlert() {
    std::vector<Quest::Data*> all = GetQuestList();
    std::vector<Quest::Data*> daily = GetDailyQuestList();
    all.insert(all.end(), daily.begin(), daily.end());
    alertQuests.clear();
    bool mark = false;
    for (Quest::Data* q : all) {
        const Quest::CurrentData& c = *q->currentData;
        if (!c.complete || c.rewarded) continue;
        if (!c.alerted) alertQuests.push_back(q);
        if (!c.check) mark = true;
    }
    if (GameManager::HasInstance())
        if (GameUIManager* hud = GameManager::Instance()->gameUIManager.get()) hud->QuestNew(mark);
    if (!alertQuests.empty()) Alert();
}

void QuestManager::Alert() {
    if (TutorialManager::HasInstance() && TutorialManager::Instance()->isTutorial) return;
    MessageTooltip* tooltip = alert.get();
    if (alertQuests.empty()) {
        if (tooltip) tooltip->gameObject()->SetActive(false);
        return;
    }
    Quest::Data* q = alertQuests.front();
    alertQuests.erase(alertQuests.begin());
    q->currentData->alerted = true;
    if (!tooltip) return;
    std::string text =
        TextFormat::Format(TextManager::Get("quest_complete_alert"), GetQuestTitle(*q));
    tooltip->gameObject()->SetActive(true);
    tooltip->SetData(text, [this] { Alert(); });
}

ENGINE_COMPONENT(QuestManager, "QuestManager", ENGINE_FIELD(QuestManager, iconSprites),
                 ENGINE_FIELD(QuestManager, alert), ENGINE_FIELD(QuestManager, indicatorDuration));

}  // namespace vosk
