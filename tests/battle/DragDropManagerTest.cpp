// The kit drag played through the engine's touch input: a press on the kit button, the finger
// moved over a hurt survivor, the release.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/DeployManager.h"
#include "battle/DragDropButton.h"
#include "battle/DragDropManager.h"
#include "battle/DragItemEventListener.h"
#include "battle/MechanicFixture.h"
#include "foundation/ShownScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/present/TestInput.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "units/Character.h"
#include "units/HPObject.h"

namespace vosk::test {
namespace {

/// A grid whose placed survivors are the test's.
struct FieldDeploy : DeployManager {
    // Drop targets come from this list alone, so a survivor joins the field when Survivor() pushes
    // it here, with no grid placement behind it.
    std::vector<Character*> GetCharacters() const override { return survivors; }
    std::vector<Character*> survivors;
};

// Builds the smallest scene a kit drag needs: a tagged main camera, a canvas with the kit button
// and its drag icon, and a deploy grid. Tests add survivors with Survivor(), turn them into finger
// positions with ScreenOf(), and then drive the press, moves and release through `input`, stepping
// frames so that the engine sees each one.
class KitDragTest : public MechanicTest {
protected:
    void SetUp() override {
        MechanicTest::SetUp();
        engine::Resources::SetRoot(VOSK_RESOURCE_DIR);
        // SetSource hands back the source it replaces. It is kept for TearDown, because the source
        // outlives the fixture and later tests would otherwise still be told that TOWN is shown.
        previous_ = ShownScene::SetSource([] { return std::optional<SceneId>(SceneId::TOWN); });
        engine::Input::Reset();
        // The size comes before UpdateScreenSize() and before any conversion between world and
        // screen points, so that every finger position is worked out for the same screen.
        engine::Screen::SetSize(640, 1136);
        gm->UpdateScreenSize();
        camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->gameObject()->SetTag("MainCamera");
        camera->transform().SetPosition({0, 0, -10});
        deploy = engine::GameObject::Create("DeployManager")->AddComponent<FieldDeploy>();

        auto* canvas = engine::GameObject::Create("HUD");
        canvas->AddComponent<engine::Canvas>();
        auto* go = engine::GameObject::Create("HPKit", &canvas->transform());
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({96, 96});
        rect->SetAnchoredPosition({-200, -450});
        go->AddComponent<engine::Image>();
        button = go->AddComponent<DragDropButton>();
        button->resourceType = Resource::Type::HP_KIT;
        button->coolTime = 5;
        auto* cover = engine::GameObject::Create("Cover", &go->transform());
        cover->AddComponent<engine::RectTransform>();
        button->disableImage = cover->AddComponent<engine::Image>();
        cover->SetActive(false);
        auto* icon = engine::GameObject::Create("Icon", &canvas->transform());
        icon->AddComponent<engine::RectTransform>()->SetSizeDelta({60, 60});
        // The icon sits under the finger during a drag, so it must not take raycasts itself.
        icon->AddComponent<engine::Image>()->SetRaycastTarget(false);
        icon->SetActive(false);
        button->activeObj = icon;

        // The kit count lives in two places: the player's resources, which the tests read back
        // through gm, and the button's own data. Both have to be set to the same number, here 3.
        player().hasResources[Resource::Type::HP_KIT] = 3;
        button->SetData(3, 10);
        // One frame passes before the first press, so that the objects created above have been
        // through an update.
        rt.Step(1.f / 60);
    }
    void TearDown() override {
        engine::Input::Reset();
        ShownScene::SetSource(previous_);
        MechanicTest::TearDown();
    }

    /// A placed survivor at `at` with `hp` of its 100 hit points left.
    Character* Survivor(int id, engine::Vector3 at, int hp) {
        // `saved` is a reference into the player's data and its address goes into Character::Data
        // below. That link is what lets a heal on the field show up in
        // characterDatas[id].currentHp.
        auto& saved = player().characterDatas[id];
        saved.id = id;
        saved.level = 1;
        saved.currentHp = hp;
        Character::ModelData model;
        model.id = id;
        model.hp = 100;
        model.damage = 5;
        model.speed = 1;
        const engine::GameObject* tpl =
            engine::Resources::LoadTemplate("Prefabs/Character/Survivor/survivor_bat");
        EXPECT_NE(tpl, nullptr);
        Character* unit = engine::Instantiate(tpl)->GetComponent<Character>();
        unit->transform().SetPosition(at);
        // The data goes in before the unit is activated and initialised, so Init() already finds
        // the model's 100 hit points and the saved `hp`.
        unit->SetCharacterData(Character::Data(model, &saved));
        unit->SetLayer(true);
        unit->SetID(std::to_string(id));
        unit->gameObject()->SetActive(true);
        unit->Init();
        // About 12 frames let the unit settle before it is checked and offered as a drop target.
        rt.Run(0.2f, 1.f / 60);
        EXPECT_TRUE(unit->alive);
        deploy->survivors.push_back(unit);
        return unit;
    }
    engine::Vector2 ScreenOf(Character* unit) {
        // The point is taken from the sprite's transform and not from the unit's root, so the
        // finger lands on what is drawn.
        engine::Vector3 s = camera->WorldToScreenPoint(unit->GetSprite()->transform().position());
        return {s.x, s.y};
    }
    engine::Vector2 ButtonCentre() {
        return *engine::TestInput::ScreenCenterOf(button->gameObject());
    }
    /// Presses the kit button, moves the finger over each point in turn and releases there.
    void DragThrough(const std::vector<engine::Vector2>& points) {
        // `points` must not be empty, since the release reads its last element. Frames are stepped
        // after each action because input is handled per frame: without them the moves would
        // collapse into the last one and the points in between would never be hovered.
        input.PointerDown(ButtonCentre());
        input.Step(2);
        for (engine::Vector2 p : points) {
            input.PointerMove(p);
            input.Step(3);
        }
        input.PointerUp(points.back());
        input.Step(2);
    }

    engine::TestInput input{rt};
    engine::Camera* camera = nullptr;
    FieldDeploy* deploy = nullptr;
    DragDropButton* button = nullptr;

private:
    ShownScene::Source previous_;
};

TEST_F(KitDragTest, DroppingTheKitOnAHurtSurvivorHealsItToFull) {
    Character* hurt = Survivor(7, {1, -1, 0}, 40);
    // GetHP() is a share of the maximum and not a count: 40 of 100 gives 0.4, and 1 means full
    // health.
    ASSERT_LT(hurt->GetHPObj()->GetHP(), 1);
    input.PointerDown(ButtonCentre());
    input.Step(2);
    EXPECT_TRUE(button->activeObj->activeSelf()) << "the kit's icon follows the finger";
    EXPECT_TRUE(DragDropManager::Instance()->isDrag);
    input.PointerMove(ScreenOf(hurt));
    input.Step(3);
    EXPECT_EQ(DragDropManager::Instance()->currentDragOverCharacter.get(), hurt);
    // An ASSERT, because the next line dereferences the listener.
    ASSERT_NE(hurt->dragItemListener.get(), nullptr);
    EXPECT_TRUE(hurt->dragItemListener->focused());
    input.PointerUp(ScreenOf(hurt));
    input.Step(2);

    EXPECT_FLOAT_EQ(hurt->GetHPObj()->GetHP(), 1);
    EXPECT_EQ(player().characterDatas[7].currentHp, 100) << "the saved survivor is healed too";
    // One drop costs one kit: 3 - 1 = 2. The same drop starts the cooldown checked below.
    EXPECT_EQ(gm->GetResource(Resource::Type::HP_KIT), 2);
    EXPECT_TRUE(button->IsCooling());
    EXPECT_FALSE(button->IsActive());
    EXPECT_FALSE(button->activeObj->activeSelf());
    EXPECT_FALSE(hurt->dragItemListener->isActiveAndEnabled()) << "targets are released";
    EXPECT_FALSE(DragDropManager::Instance()->isDrag);
}

TEST_F(KitDragTest, TheFocusStaysOnTheHurtSurvivorWhenTheFingerPassesOnToAHealthyOne) {
    Character* hurt = Survivor(7, {-1.5f, -1, 0}, 40);
    Character* healthy = Survivor(8, {1.5f, -1, 0}, 100);
    // The release happens over the healthy survivor, the last point of the path. The kit still
    // goes to the hurt one passed earlier, and exactly one is spent.
    DragThrough({ScreenOf(hurt), ScreenOf(healthy)});
    EXPECT_FLOAT_EQ(hurt->GetHPObj()->GetHP(), 1);
    EXPECT_EQ(gm->GetResource(Resource::Type::HP_KIT), 2);
}

TEST_F(KitDragTest, ReleasingOverEmptyGroundOrWithoutKitsSpendsNothing) {
    Character* hurt = Survivor(7, {1, -1, 0}, 40);
    // Over the survivor, then away: the focus goes with the finger.
    DragThrough({ScreenOf(hurt), {20, 600}});
    EXPECT_LT(hurt->GetHPObj()->GetHP(), 1);
    EXPECT_EQ(gm->GetResource(Resource::Type::HP_KIT), 3);
    // The cooldown belongs to a kit that was used, so a drag that spends nothing leaves the button
    // ready.
    EXPECT_FALSE(button->IsCooling());

    // The second half repeats the press with no kits. Both copies of the count go to 0, as in
    // SetUp.
    player().hasResources[Resource::Type::HP_KIT] = 0;
    button->SetData(0, 10);
    button->disableImage->gameObject()->SetActive(false);  // even with the cover off
    input.PointerDown(ButtonCentre());
    input.Step(2);
    EXPECT_FALSE(button->activeObj->activeSelf());
    // HasInstance() is asked first, so the check holds whether or not a manager exists at this
    // point.
    EXPECT_FALSE(DragDropManager::HasInstance() && DragDropManager::Instance()->isDrag);
    input.PointerUp(ButtonCentre());
    input.Step(2);
    EXPECT_LT(hurt->GetHPObj()->GetHP(), 1);
}

}  // namespace
}  // namespace vosk::test
