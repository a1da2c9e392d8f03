// Sections: showing / tabs and choices / building onto the cell / lists / blinking / fields.
#include "battle/DeployIndicator.h"

#include <cmath>

#include "battle/DeployManager.h"
#include "battle/DeployObstacleModelItem.h"
#include "battle/DeployObstalceListItem.h"
#include "battle/ObstacleManager.h"
#include "foundation/TextFormat.h"
#include "foundation/TextManager.h"
#include "game/CharacterManager.h"
#include "game/GameManager.h"
#include "game/QuestManager.h"
#include "platform/core/ComponentType.h"
#include "platform/core/Resources.h"
#include "platform/motion/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "town/BuildingManager.h"
#include "town/TownManager.h"
#include "ui/CharacterSelectList.h"
#include "ui/PopupDialogue.h"
#include "ui/PopupManager.h"
#include "ui/PopupShop.h"

namespace vosk {
namespace {

// A reference that is unset or whose object is gone is skipped, so a panel layout may leave out
// any of the objects that UpdateList switches.
void Show(const engine::Ref<engine::GameObject>& obj, bool show) {
    if (engine::GameObject* go = obj.get()) go->SetActive(show);
}

}  // namespace

// --- Showing ------------------------------------------------------------------------------------

void DeployIndicator::Awake() {
    // Each listener holds references and tests them when the click arrives, so a click after the
    // panel or the button has gone does nothing. The button's object is captured as well, because
    // ClickTab picks the tab from that object's name. A tab object that is unset or has no Button
    // simply gets no listener.
    engine::Ref<DeployIndicator> self(this);
    for (auto* tab : {&characterTab, &obstacleTab, &obstacleCurrentTab})
        if (engine::GameObject* go = tab->get())
            if (auto* button = go->GetComponent<engine::Button>()) {
                engine::Ref<engine::GameObject> named(go);
                button->onClick.AddListener([self, named] {
                    if (self && named) self->ClickTab(named.get());
                });
            }
}

// The list callbacks are set before UpdateList fills the lists, so no row can be tapped without a
// handler. The two mechanic model lists share one handler, since the model itself says what is to
// be built. The pan pause taken here is given back in OnDisable, and the two must stay paired or
// the town camera stays fixed.
void DeployIndicator::OnEnable() {
    Indicator::OnEnable();
    engine::Ref<DeployIndicator> self(this);
    if (CharacterSelectList* list = characterList.get())
        list->SetEvent([self](const Character::Data& d) {
            if (self) self->SelectCharacter(d);
        });
    for (auto* list : {obstacleListTurret.get(), obstacleListBarricade.get()})
        if (list)
            list->SetEvent([self](const Obstacle::ModelData& d) {
                if (self) self->SelectObstacleModel(d);
            });
    if (DeployObstacleList* list = obstacleCurrentList.get())
        list->SetEvent([self](Obstacle::CurrentData* const& d) {
            if (self) self->SelectObstacle(d);
        });
    UpdateList();
    if (TownManager::HasInstance()) TownManager::Instance()->PausePan(true);
}

// Blinking ends first: clearing isBling and killing the fade keeps BlingText from starting another
// one on a hidden panel.
void DeployIndicator::OnDisable() {
    Bling(false);
    if (TownManager::HasInstance()) TownManager::Instance()->PausePan(false);
    Indicator::OnDisable();
}

// --- Tabs and choices ---------------------------------------------------------------------------

void DeployIndicator::ClickTab(engine::GameObject* go) {
    // A null object gives an empty name, which falls through to OBSTACLE_CURRENT like any other
    // unknown name. Renaming a tab's object in the layout therefore changes the tab it opens.
    const std::string name = go ? go->name() : std::string();
    currentTab = name == "character"  ? Tab::CHARACTER
                 : name == "obstacle" ? Tab::OBSTACLE
                                      : Tab::OBSTACLE_CURRENT;
    UpdateList();
}

// Copying the data does not detach it from the roster: ClickDeployItem writes the cell's key
// through the currentData pointer, which the copy shares.
void DeployIndicator::SelectCharacter(const Character::Data& data) {
    Character::Data chosen = data;  // the list's row may be refilled by the close
    Close();
    DeployManager::Instance()->ClickDeployItem(chosen);
}

// The owned record itself is handed on, not a copy, because ClickDeployItem stores the cell's key
// in it. A null choice only closes the panel.
void DeployIndicator::SelectObstacle(Obstacle::CurrentData* data) {
    Close();
    if (data) DeployManager::Instance()->ClickDeployItem(*data);
}

// Every Select method closes the panel before it places anything, and placing reads the manager's
// currentFieldItem. Whatever is added here must leave that cell in place, or the choice would have
// nowhere to go.
void DeployIndicator::Close() {
    Indicator::Close();
    if (DeployManager::HasInstance()) DeployManager::Instance()->UnFocusField();
}

engine::Vector2 DeployIndicator::OffsetFor(engine::Vector2 logical) const {
    // Below the cell it fills while that leaves the bottom strip clear, else mirrored above it:
    // never over the cell, whichever line it is in.
    if (keepClearBelow <= 0 || offset.y >= 0) return offset;
    // The panel's lower edge: its centre plus the offset, less half its height. With a half screen
    // of 900, 200 kept clear, offset.y -300 and a height of 400, a cell at y 0 gives -500, above
    // the limit of -700, so the panel stays below. A cell at y -300 gives -800, so the offset
    // becomes +300.
    const float bottom = logical.y + offset.y - size.y * 0.5f;
    if (bottom >= -LogicalHalf().y + keepClearBelow) return offset;
    return {offset.x, -offset.y};
}

// --- Building onto the cell ---------------------------------------------------------------------

int DeployIndicator::WoodCost(const Obstacle::ModelData& model) {
    // The store's obstacleResourceCost scales the model's own amount, and the rounding comes after
    // the product: 25 wood at a factor of 1.5 is 37.5, so 38 is charged.
    return static_cast<int>(
        std::ceil(ObstacleManager::Instance()->obstacleResourceCost * model.resourceWood));
}

int DeployIndicator::IronCost(const Obstacle::ModelData& model) {
    return static_cast<int>(
        std::ceil(ObstacleManager::Instance()->obstacleResourceCost * model.resourceIron));
}

std::string DeployIndicator::ShortfallText(int wood, int iron) {
    GameManager* gm = GameManager::Instance();
    std::string text;
    // The break goes in front of a line only when text is already there, so a single shortage has
    // no stray break. Holding 5 wood of 8 and no iron of 3 gives two lines, wood first.
    auto line = [&text](const char* key) {
        if (!text.empty()) text += "\n";
        text += TextFormat::Format(TextManager::Get("not_enough_resource"), TextManager::Get(key));
    };
    if (gm->GetResource(Resource::Type::WOOD) < wood) line("wood");
    if (gm->GetResource(Resource::Type::IRON) < iron) line("iron");
    return text;
}

// The model is copied before Close for the same reason as in SelectCharacter. The checks then run
// from storage to cost, and nothing is spent until both have passed.
void DeployIndicator::SelectObstacleModel(const Obstacle::ModelData& data) {
    Obstacle::ModelData model = data;
    Close();
    GameManager* gm = GameManager::Instance();
    PopupManager* popups = PopupManager::Instance();
    // The new mechanic must fit beside the stored ones: its own space counts.
    if (gm->GetMechanicStorageCount() + model.storage_amount >
        BuildingManager::Instance()->MaxMechanic()) {
        popups->MessageDialogue(TextManager::Get("not_enough_warehouse"));
        return;
    }
    // Both costs are checked together before either is taken, so a lack of iron never costs the
    // player wood. The notice's button leads to the resource page of the shop.
    const int wood = WoodCost(model), iron = IronCost(model);
    const std::string shortfall = ShortfallText(wood, iron);
    if (!shortfall.empty()) {
        if (auto* notice = dynamic_cast<PopupDialogue*>(popups->Open("dialogue_bottom")))
            notice->SetData(shortfall,
                            [] { PopupShop::OpenAt("Shop", PopupShop::Category::RESOURCE); });
        return;
    }
    if (wood > 0) gm->UseResource(Resource::Type::WOOD, wood);
    if (iron > 0) gm->UseResource(Resource::Type::IRON, iron);
    // ChargeObstacle yields the owned record of the new mechanic, and from here it is placed
    // exactly like one picked from the owned list. A null result places nothing.
    if (Obstacle::CurrentData* owned = gm->ChargeObstacle(model.id))
        DeployManager::Instance()->ClickDeployItem(*owned);
    QuestManager::Instance()->CheckDailyQuest(Quest::Type::MECHANIC_DEPLOY, 0, 1);
}

// --- Lists --------------------------------------------------------------------------------------

void DeployIndicator::UpdateList() {
    // Each tab's disabled look is the opposite of its border, so exactly one border shows. Only
    // the chosen tab's list is filled below; the others are refilled when they are chosen.
    Show(characterTabDisable, currentTab != Tab::CHARACTER);
    Show(obstacleTabDisable, currentTab != Tab::OBSTACLE);
    Show(obstacleCurrentTabDisable, currentTab != Tab::OBSTACLE_CURRENT);
    Show(characterBorderObj, currentTab == Tab::CHARACTER);
    Show(obstacleBorderObj, currentTab == Tab::OBSTACLE);
    Show(obstacleCurrentBorderObj, currentTab == Tab::OBSTACLE_CURRENT);
    ObstacleManager* store = ObstacleManager::Instance();
    switch (currentTab) {
        case Tab::CHARACTER: {
            // The size follows the tab because OffsetFor measures the panel with it; a stale size
            // would put the panel on the wrong side of its cell.
            size = characterBorderSize;
            auto survivors = CharacterManager::Instance()->GetDeployAvailableCharacter();
            if (CharacterSelectList* list = characterList.get()) list->UpdateList(survivors);
            Show(characterNoItemObj, survivors.empty());
            break;
        }
        case Tab::OBSTACLE: {
            size = obstacleBorderSize;
            // The list rows keep their own copies of the models.
            auto researched = [store](Obstacle::Type type) {
                std::vector<Obstacle::ModelData> rows;
                for (const Obstacle::ModelData* m : store->GetResearchedDatas(type))
                    if (m) rows.push_back(*m);
                return rows;
            };
            if (MechanicObjectList* list = obstacleListTurret.get())
                list->UpdateList(researched(Obstacle::Type::TURRET));
            if (MechanicObjectList* list = obstacleListBarricade.get())
                list->UpdateList(researched(Obstacle::Type::OBSTACLE));
            break;
        }
        case Tab::OBSTACLE_CURRENT: {
            size = obstacleCurrentBorderSize;
            auto owned = store->GetDeployAvailableDatas();
            if (DeployObstacleList* list = obstacleCurrentList.get()) list->UpdateList(owned);
            Show(obstacleNoItemObj, owned.empty());
            break;
        }
    }
    // Asked again outside the switch because the text blinks on all three tabs while an owned
    // mechanic is waiting, not just on the tab that lists them.
    Bling(!store->GetDeployAvailableDatas().empty());
}

// --- Blinking -----------------------------------------------------------------------------------

void DeployIndicator::Bling(bool on) {
    // The running fade is killed before a new one starts, since UpdateList calls this at each tab
    // change and two chains would pull at the same alpha. The flag is set even without a text. The
    // text starts fully clear, so the first fade goes up to 1.
    engine::Text* text = blingText.get();
    if (text) engine::Tweens::Kill(text);
    isBling = on;
    if (!text) return;
    text->gameObject()->SetActive(on);
    if (!on) return;
    engine::Color c = text->color();
    c.a = 0;
    text->SetColor(c);
    BlingText(1);
}

// Each fade starts the next from its completion, swapping the target: 1, then 0, then 1 again,
// each lasting blingDuration. The chain ends once isBling is false or the panel is gone.
void DeployIndicator::BlingText(float to) {
    engine::Text* text = blingText.get();
    if (!text || !isBling) return;
    engine::Ref<DeployIndicator> self(this);
    engine::Tweens::Fade(text, to, blingDuration)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true)
        .OnComplete([self, to] {
            if (self && self->isBling) self->BlingText(to > 0.5f ? 0.f : 1.f);
        });
}

// --- Fields -------------------------------------------------------------------------------------

ENGINE_COMPONENT_BASE(
    DeployIndicator, "DeployIndicator", "Indicator",
    ENGINE_FIELD(DeployIndicator, characterBorderObj),
    ENGINE_FIELD(DeployIndicator, obstacleBorderObj),
    ENGINE_FIELD(DeployIndicator, obstacleCurrentBorderObj),
    ENGINE_FIELD(DeployIndicator, characterBorderSize),
    ENGINE_FIELD(DeployIndicator, obstacleBorderSize),
    ENGINE_FIELD(DeployIndicator, obstacleCurrentBorderSize),
    ENGINE_FIELD(DeployIndicator, characterTabDisable),
    ENGINE_FIELD(DeployIndicator, obstacleTabDisable),
    ENGINE_FIELD(DeployIndicator, obstacleCurrentTabDisable),
    ENGINE_FIELD(DeployIndicator, characterTab), ENGINE_FIELD(DeployIndicator, obstacleTab),
    ENGINE_FIELD(DeployIndicator, obstacleCurrentTab), ENGINE_FIELD(DeployIndicator, characterList),
    ENGINE_FIELD(DeployIndicator, obstacleListTurret),
    ENGINE_FIELD(DeployIndicator, obstacleListBarricade),
    ENGINE_FIELD(DeployIndicator, obstacleCurrentList),
    ENGINE_FIELD(DeployIndicator, characterNoItemObj),
    ENGINE_FIELD(DeployIndicator, obstacleNoItemObj), ENGINE_FIELD(DeployIndicator, blingText),
    ENGINE_FIELD(DeployIndicator, blingDuration), ENGINE_FIELD(DeployIndicator, keepClearBelow));

}  // namespace vosk
