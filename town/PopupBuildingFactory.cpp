// Sections: the chain entry / opening and selection / the card / the job / selling and upgrade
// / registration.
#include "town/PopupBuildingFactory.h"

#include <algorithm>

#include "battle/DeployObstacleModelItem.h"
#include "battle/DeployObstalceListItem.h"
#include "battle/ObstacleManager.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "foundation/TimeText.h"
#include "foundation/UI2DSpriteAnimation.h"
#include "game/GameManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "town/BuildingManager.h"
#include "town/PopupBuilding.h"
#include "town/ResourceListItem.h"
#include "ui/PopupDialogue.h"
#include "ui/PopupManager.h"
#include "ui/hud/Widgets.h"

namespace vosk {
namespace {

using hud::SetText;
using hud::Show;
using hud::Shown;

using RT = Resource::Type;

/// The factory's level as stored (also while it is being upgraded).
int StoredFactoryLevel() {
    // A missing factory counts as level 0, which locks every entry whose unlock level is 1 or
    // higher.
    const Building::Data* f = BuildingManager::Instance()->GetData(Building::Type::FACTORY);
    return f && f->currentData ? f->currentData->level : 0;
}

// If the popup cannot be opened or has another class, the text is dropped without a failure.
void Notice(const std::string& text) {
    if (auto* notice =
            dynamic_cast<PopupDialogue*>(PopupManager::Instance()->Open("dialogue_bottom")))
        notice->SetData(text);
}

}  // namespace

// --- The chain entry ----------------------------------------------------------------------------

void MechanicObjectListItem::Awake() {
    // The button is optional: an entry without one still displays, and simply takes no taps. The
    // listener checks its reference, so a tap arriving after the entry is gone does nothing.
    if (auto* button = GetComponent<engine::Button>()) {
        engine::Ref<MechanicObjectListItem> self(this);
        button->onClick.AddListener([self] {
            if (self) self->ClickItem();
        });
    }
}

// Serves both the rows of the chain list and the large card of the popup, which UpdatePopup fills
// through this same method. The lock is set both ways, since one widget shows different entries in
// turn.
void MechanicObjectListItem::SetData(const Obstacle::ModelData& d) {
    ListItem::SetData(d);
    if (UI2DSpriteAnimation* a = ani.get()) {
        const auto* frames = ObstacleManager::Instance()->GetAnimationSprites(d.path);
        // A scene without the chain's animation shows its first frame.
        a->frames = frames ? *frames
                           : std::vector<engine::SpritePtr>{
                                 engine::Sprite::Load("Graphics/Mechanic/" + d.path + "_00")};
        // A failed load leaves one null frame in the fallback list. Emptying the list keeps the
        // animation from drawing it.
        if (!a->frames.front()) a->frames.clear();
        a->Play();  // a row made before its frames stopped itself
    }
    // Equal levels unlock: at factory level 3 an entry with unlock level 3 is open and one with 4
    // is locked.
    const bool locked = StoredFactoryLevel() < d.unlockLevel;
    Show(lockObj, locked);
    if (locked) SetText(unlockLevelText, "Lv." + std::to_string(d.unlockLevel));
    SetText(levelText, "Lv." + std::to_string(d.level));
    SetText(nameText, TextManager::Get(d.name));
}

void MechanicObjectListItem::ClickItem() {
    GameManager* gm = GameManager::Instance();
    // With this cheat on, a tap charges the obstacle and returns before the base class's tap, so
    // the selection in the popup does not change.
    if (gm->IsCheat(Cheat::Type::ALL_MECHANIC_CHARGE)) {
        gm->ChargeObstacle(data.id);
        return;
    }
    ListItem::ClickItem();
}

// --- Opening and selection
// ------------------------------------------------------------------------

void PopupBuildingFactory::Awake() {
    if (engine::Button* b = produceButton.get()) b->onClick.AddListener([this] { ClickProduce(); });
    if (engine::Button* b = upgradeButton.get()) b->onClick.AddListener([this] { ClickUpgrade(); });
    if (engine::Button* b = closeButton.get()) b->onClick.AddListener([this] { Close(); });
    if (MechanicObjectList* list = mechanicList.get()) {
        // The list holds this handler, so it goes through a checked reference to the popup.
        engine::Ref<PopupBuildingFactory> self(this);
        list->SetEvent([self](const Obstacle::ModelData& d) {
            if (self) self->SelectObstacle(d);
        });
    }
}

int PopupBuildingFactory::FactoryLevel() const {
    return StoredFactoryLevel();
}

// Orders the entries in three groups: unlocked and not yet researched, unlocked and researched,
// then locked. The first two run by id, the locked ones by unlock level, with ties left in their
// incoming order by the stable sort. At level 3, a researched entry (id 5, unlock 1), an open one
// (id 7, unlock 3) and a locked one (id 2, unlock 4) come out as 7, 5, 2.
void PopupBuildingFactory::Sort(std::vector<Obstacle::ModelData>& list, int level) {
    ObstacleManager* store = ObstacleManager::Instance();
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) {
        const bool ua = level >= a.unlockLevel, ub = level >= b.unlockLevel;
        if (ua != ub) return ua;
        // Both are locked here, so research and id play no part. Each test returns as soon as the
        // two differ, which keeps the comparison a consistent order, as the sort requires.
        if (!ua) return a.unlockLevel < b.unlockLevel;
        const bool ra = store->IsCompleteResearch(a), rb = store->IsCompleteResearch(b);
        if (ra != rb) return !ra;
        return a.id < b.id;
    });
}

void PopupBuildingFactory::SetData(const Building::Data& data) {
    BuildingManager* bm = BuildingManager::Instance();
    const Building::CurrentData* c = data.currentData;
    // While the factory is being built, its stored level is already the one under construction, so
    // the title shows one less: stored level 4 reads "Lv.3". The sorting and the locks go by the
    // stored level.
    int usable = c ? (c->state == Building::State::BUILDING ? c->level - 1 : c->level) : 0;
    SetText(titleText, bm->GetName(Building::Type::FACTORY) + " Lv." + std::to_string(usable));
    SetText(descText, bm->GetDesc(Building::Type::FACTORY));
    entries.clear();
    for (const Obstacle::ModelData* m : ObstacleManager::Instance()->GetFactoryList())
        if (m) entries.push_back(*m);
    // Sorted before the list is filled and before the first entry is selected, so the top row and
    // the card show the same obstacle.
    Sort(entries, FactoryLevel());
    if (MechanicObjectList* list = mechanicList.get()) {
        list->UpdateList(entries);
        list->Focus(0);
    }
    // An empty chain clears the selection. UpdatePopup then shows no costs and covers the job
    // button.
    if (entries.empty())
        currentObstacleData.reset();
    else
        currentObstacleData = entries.front();
    UpdatePopup();
}

// A full refill: it sorts again, scrolls to the top and moves the selection back to the first
// entry. UpdatePopup keeps the selection.
void PopupBuildingFactory::UpdateData() {
    if (Building::Data* d = BuildingManager::Instance()->GetData(Building::Type::FACTORY))
        SetData(*d);
}

void PopupBuildingFactory::SelectObstacle(const Obstacle::ModelData& data) {
    // A copy is kept, so the card does not depend on the row or on `entries`, which SetData
    // clears.
    currentObstacleData = data;
    UpdatePopup();
}

// --- The card -----------------------------------------------------------------------------------

void PopupBuildingFactory::ShowCosts(const Obstacle::ModelData* row) {
    // A null row means there is no job to price: the cost block and the time are hidden, and their
    // old values stay unseen until the next row is shown.
    Show(obstacleResourceObj, row != nullptr);
    if (engine::Text* t = produceTimeText.get()) t->gameObject()->SetActive(row != nullptr);
    if (!row) return;
    if (ResourceListItem* r = woodResourceItem.get()) r->SetData(RT::WOOD, row->resourceWood);
    if (ResourceListItem* r = ironResourceItem.get()) r->SetData(RT::IRON, row->resourceIron);
    if (ResourceListItem* r = foodResourceItem.get()) r->SetData(RT::FOOD, row->resourceFood);
    if (ResourceListItem* r = workerResourceItem.get())
        r->SetData(RT::WORKER, row->productCharacter);
    SetText(produceTimeText, TimeText::GetTimeHourString(row->produceTime));
}

// ClickProduce reads this cover to decide between starting the job and explaining why it cannot
// start.
void PopupBuildingFactory::SetJobAvailable(bool available) {
    Show(disableProducingObj, !available);
}

// Redraws the card, the owned obstacles and the upgrade cover for the current selection. The card
// has four states, tested in this order: locked, open for research, ready for the next level, and
// at the end of its chain.
void PopupBuildingFactory::UpdatePopup() {
    GameManager* gm = GameManager::Instance();
    ObstacleManager* store = ObstacleManager::Instance();
    const int level = FactoryLevel();
    if (currentObstacleData) {
        const Obstacle::ModelData& e = *currentObstacleData;
        if (MechanicObjectListItem* card = currentSelectItem.get()) card->SetData(e);
        SetText(currentSelectAtk, std::to_string(e.damage));
        SetText(currentSelectHp, std::to_string(e.hp));
        SetText(currentSelectStorage, std::to_string(e.storage_amount));
        const Obstacle::ModelData* next = store->GetNextResearchData(e);
        // Tested first, because a locked entry may also be unresearched and would otherwise fall
        // into the research branch, where enough resources would free the button. Its costs are
        // still shown.
        if (level < e.unlockLevel) {
            SetText(currentSelectState,
                    TextFormat::Format(TextManager::Get("require_factory_level"), e.unlockLevel));
            SetText(buttonText, TextManager::Get("research"));
            SetJobAvailable(false);
            ShowCosts(&e);
        } else if (!store->IsCompleteResearch(e)) {
            SetText(currentSelectState, TextManager::Get("possible_research"));
            SetText(buttonText, TextManager::Get("research"));
            SetJobAvailable(CheckProduceAvailable());
            ShowCosts(&e);
        } else if (next) {
            // The next level has an unlock level of its own, which CheckProduceAvailable does not
            // look at. With the factory at 3 and the next level needing 4, the state text is empty
            // and the button covered, while the costs of that level stay visible.
            const bool blocked = level < next->unlockLevel;
            SetText(currentSelectState, blocked ? "" : TextManager::Get("possible_levelup"));
            SetText(buttonText, TextManager::Get("level_up"));
            SetJobAvailable(!blocked && CheckProduceAvailable());
            ShowCosts(next);
        } else {
            SetText(currentSelectState, TextManager::Get("max_level"));
            SetText(buttonText, TextManager::Get("level_up"));
            SetJobAvailable(false);
            ShowCosts(nullptr);
        }
    } else {
        SetJobAvailable(false);
        ShowCosts(nullptr);
    }

    // These pointers lead into the game manager's own records, so they are gathered afresh at each
    // refresh, including the one after a sale.
    std::vector<Obstacle::CurrentData*> owned;
    for (Obstacle::CurrentData& d : gm->GetCurrentObstacleDatas()) owned.push_back(&d);
    if (DeployObstacleList* list = mechanicSellList.get()) {
        engine::Ref<PopupBuildingFactory> self(this);
        list->SetEvent([self](Obstacle::CurrentData* const& d) {
            if (self) self->SellMechanic(d);
        });
        list->UpdateList(owned);
    }
    // The count stands against the limit: 3 owned of 10 allowed reads "(3/10)" after the label.
    SetText(currentHasObjstacleText,
            TextManager::Get("has_amount") + "(" + std::to_string(owned.size()) + "/" +
                std::to_string(BuildingManager::Instance()->MaxMechanic()) + ")");
    Show(upgradeDisable, !CheckUpgradeAvailable());
}

// --- The job ------------------------------------------------------------------------------------

bool PopupBuildingFactory::CheckUpgradeAvailable() {
    return BuildingManager::Instance()->UpgradeAvailable(FactoryLevel());
}

// Covers resources and free workers of the job that follows the selection, and is false when there
// is none. Unlock levels are left to the caller, which is why UpdatePopup tests them itself.
bool PopupBuildingFactory::CheckProduceAvailable() {
    if (!currentObstacleData) return false;
    const Obstacle::ModelData* job =
        ObstacleManager::Instance()->GetNextResearchData(*currentObstacleData);
    return job && Shortfalls(*job).empty();
}

// An empty result means the job can be paid, and CheckProduceAvailable relies on that. Having
// exactly the needed amount is enough: 100 wood against a cost of 100 adds no line.
std::vector<std::string> PopupBuildingFactory::Shortfalls(const Obstacle::ModelData& job) {
    GameManager* gm = GameManager::Instance();
    std::vector<std::string> lines;
    const std::string& format = TextManager::Get("not_enough_resource");
    if (gm->GetResource(RT::WOOD) < job.resourceWood)
        lines.push_back(TextFormat::Format(format, TextManager::Get("wood")));
    if (gm->GetResource(RT::IRON) < job.resourceIron)
        lines.push_back(TextFormat::Format(format, TextManager::Get("iron")));
    if (gm->GetResource(RT::FOOD) < job.resourceFood)
        lines.push_back(TextFormat::Format(format, TextManager::Get("food")));
    if (gm->GetRestWorkerCount() < job.productCharacter)
        lines.push_back(TextManager::Get("not_enough_worker"));
    return lines;
}

// Starts the job if the button is free, and otherwise works out the one reason to show. The
// reasons are tried in the order of the card's states, so the message agrees with the text on the
// card.
void PopupBuildingFactory::ClickProduce() {
    if (!currentObstacleData) return;
    const Obstacle::ModelData e = *currentObstacleData;
    ObstacleManager* store = ObstacleManager::Instance();
    const Obstacle::ModelData* job = store->GetNextResearchData(e);
    const int level = FactoryLevel();
    if (!Shown(disableProducingObj) && job) {
        Building::Data* factory = BuildingManager::Instance()->GetData(Building::Type::FACTORY);
        // The job's row is copied, so the start works on values that do not depend on the obstacle
        // manager's storage.
        const Obstacle::ModelData row = *job;
        // If the start is refused, the popup stays open with the selection as it was.
        if (factory && BuildingManager::Instance()->StartProduceObstacle(*factory, row)) Close();
        return;
    }
    if (level < e.unlockLevel) {
        PopupManager::Instance()->MessageDialogue(
            TextFormat::Format(TextManager::Get("require_factory_level"), e.unlockLevel));
        return;
    }
    if (!job) return;  // the chain's last level: the card already says so
    // Applies to a researched entry, whose next level can need a higher factory. An unresearched
    // one has already passed its own unlock test above.
    if (store->IsCompleteResearch(e) && level < job->unlockLevel) {
        PopupManager::Instance()->MessageDialogue(
            TextFormat::Format(TextManager::Get("require_factory_level"), job->unlockLevel));
        return;
    }
    std::vector<std::string> lines = Shortfalls(*job);
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    // The cover can be up with nothing short, for instance when resources arrived since the last
    // refresh. There is then nothing to report and no notice opens.
    if (!text.empty()) Notice(text);
}

// --- Selling and upgrade ------------------------------------------------------------------------

void PopupBuildingFactory::SellMechanic(Obstacle::CurrentData* data) {
    if (!data) return;
    ObstacleManager::Instance()->SellMechanicItem(*data);
    // The sale can change the owned records, so the row's pointer is not used again. The refresh
    // rebuilds the list and the count, and tests the costs of the selected job again.
    UpdatePopup();
}

void PopupBuildingFactory::ClickUpgrade() {
    PopupManager* popups = PopupManager::Instance();
    BuildingManager* bm = BuildingManager::Instance();
    // The cover stands for a headquarters level that is too low, and the notice asks for one level
    // above the present one: headquarters at 4 asks for 5, and a missing headquarters asks for 1.
    if (Shown(upgradeDisable)) {
        Building::Data* hq = bm->GetData(Building::Type::HQ);
        int next = (hq && hq->currentData ? hq->currentData->level : 0) + 1;
        Notice(TextFormat::Format(TextManager::Get("not_enough_hq_level"), next));
        return;
    }
    Building::Data* data = bm->GetData(Building::Type::FACTORY);
    if (!data) return;
    // The upgrade itself happens in the shared building popup, which is filled from the factory's
    // data before this popup closes.
    if (auto* popup = dynamic_cast<PopupBuilding*>(popups->Open("building"))) popup->SetData(*data);
    Close();
}

// --- Registration -------------------------------------------------------------------------------

ENGINE_COMPONENT_BASE(PopupBuildingFactory, "PopupBuildingFactory", "Popup",
                      ENGINE_FIELD(PopupBuildingFactory, titleText),
                      ENGINE_FIELD(PopupBuildingFactory, descText),
                      ENGINE_FIELD(PopupBuildingFactory, currentSelectAtk),
                      ENGINE_FIELD(PopupBuildingFactory, currentSelectHp),
                      ENGINE_FIELD(PopupBuildingFactory, currentSelectStorage),
                      ENGINE_FIELD(PopupBuildingFactory, currentSelectState),
                      ENGINE_FIELD(PopupBuildingFactory, buttonText),
                      ENGINE_FIELD(PopupBuildingFactory, produceTimeText),
                      ENGINE_FIELD(PopupBuildingFactory, currentHasObjstacleText),
                      ENGINE_FIELD(PopupBuildingFactory, mechanicList),
                      ENGINE_FIELD(PopupBuildingFactory, currentSelectItem),
                      ENGINE_FIELD(PopupBuildingFactory, disableProducingObj),
                      ENGINE_FIELD(PopupBuildingFactory, obstacleResourceObj),
                      ENGINE_FIELD(PopupBuildingFactory, upgradeDisable),
                      ENGINE_FIELD(PopupBuildingFactory, woodResourceItem),
                      ENGINE_FIELD(PopupBuildingFactory, ironResourceItem),
                      ENGINE_FIELD(PopupBuildingFactory, foodResourceItem),
                      ENGINE_FIELD(PopupBuildingFactory, workerResourceItem),
                      ENGINE_FIELD(PopupBuildingFactory, mechanicSellList),
                      ENGINE_FIELD(PopupBuildingFactory, produceButton),
                      ENGINE_FIELD(PopupBuildingFactory, upgradeButton),
                      ENGINE_FIELD(PopupBuildingFactory, closeButton));

// Registered by hand because the row's fields have to be joined with those of its list item
// template, which Fields adds. The constant exists for the side effect of its initialiser and is
// not read, hence the attribute.
[[maybe_unused]] static const bool kMechanicObjectListItemRegistered =
    engine::RegisterComponent<MechanicObjectListItem>(
        "MechanicObjectListItem",
        ListItem<Obstacle::ModelData>::Fields(
            {engine::MakeField("ani", &MechanicObjectListItem::ani),
             engine::MakeField("lockObj", &MechanicObjectListItem::lockObj),
             engine::MakeField("unlockLevelText", &MechanicObjectListItem::unlockLevelText),
             engine::MakeField("levelText", &MechanicObjectListItem::levelText),
             engine::MakeField("nameText", &MechanicObjectListItem::nameText)}));

}  // namespace vosk
