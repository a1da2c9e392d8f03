/*
 * Checks how a placed field object picks its picture from its facing, what destroying it leaves
 * behind, and how a trigger patch slows the unit standing on it. The fixture wires a field object
 * by hand with a separate sprite for each picture, so comparing sprite pointers tells which one is
 * drawn. The patch test builds its own scene and runs the runtime after each move of the unit.
 */
#include <gtest/gtest.h>

#include "battle/FieldObject.h"
#include "battle/SurfaceObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "units/CharacterMove.h"

namespace vosk::test {
namespace {

CharacterSprite Frames(engine::SpritePtr s, bool flip = false) {
    CharacterSprite c;
    c.frames = {std::move(s)};
    c.flipX = flip;
    return c;
}

class FieldObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* go = engine::GameObject::Create("mechanic");
        field = go->AddComponent<FieldObject>();
        field->sprite = go->AddComponent<engine::SpriteRenderer>();
        // The sprites stay blank: only their addresses matter, since the tests compare pointers.
        for (auto* s : {&forward, &back, &side, &wreck}) *s = std::make_shared<engine::Sprite>();
        field->spriteInfo.forward = Frames(forward);
        field->spriteInfo.back = Frames(back);
        field->spriteInfo.right = Frames(side);
        // Left shares its picture with right, so only the flip tells the two facings apart.
        field->spriteInfo.left = Frames(side, true);
        field->deadSprite.forward = Frames(wreck);
        field->bodyCollider = go->AddComponent<engine::BoxCollider2D>();
    }
    engine::Runtime rt;
    FieldObject* field = nullptr;
    engine::SpritePtr forward, back, side, wreck;
};

TEST_F(FieldObjectTest, RotatingTurnsOneFacingAtATimeAndFourComeBack) {
    field->SetDirection(FaceDirection::FORWARD);
    struct Turn {
        FaceDirection facing;
        engine::SpritePtr* shows;
        bool flip;
    };
    // The entries stand in turning order. Starting from FORWARD, the fourth turn must land on
    // FORWARD again.
    for (Turn t : {Turn{FaceDirection::LEFT, &side, true}, Turn{FaceDirection::BACK, &back, false},
                   Turn{FaceDirection::RIGHT, &side, false},
                   Turn{FaceDirection::FORWARD, &forward, false}}) {
        field->Rotate();
        EXPECT_EQ(field->direction, t.facing);
        EXPECT_EQ(field->sprite->sprite(), *t.shows);
        EXPECT_EQ(field->sprite->flipX(), t.flip);
    }
    // NONE lies outside the cycle: turning keeps it, and the picture of the last real facing
    // stays.
    field->SetDirection(FaceDirection::NONE);
    field->Rotate();
    EXPECT_EQ(field->direction, FaceDirection::NONE);
    EXPECT_EQ(field->sprite->sprite(), forward) << "NONE shows nothing new";
    // A sprite set without frames must not blank the renderer either.
    field->SetSprite(CharacterSprite{});
    EXPECT_EQ(field->sprite->sprite(), forward);
}

TEST_F(FieldObjectTest, AWreckLiesLowWithoutItsBody) {
    DeployData cell("2_3");
    field->SetData(cell);
    EXPECT_EQ(field->data.id, "2_3");
    EXPECT_TRUE(field->bodyCollider->enabled());
    field->DestroyFieldObject();
    EXPECT_FALSE(field->bodyCollider->enabled());
    EXPECT_EQ(field->sprite->sprite(), wreck);
    EXPECT_EQ(field->sprite->sortingOrder(), 1);
}

TEST(SurfaceObjectTest, AUnitOnThePatchMovesAtItsSpeedAndAtItsOwnPaceOffIt) {
    engine::Runtime rt;
    auto* patch = engine::GameObject::Create("mud");
    auto* area = patch->AddComponent<engine::BoxCollider2D>();
    area->isTrigger = true;
    area->size = {2, 2};
    patch->AddComponent<SurfaceObject>()->speed = 0.4f;
    auto* unit = engine::GameObject::Create("unit");
    unit->AddComponent<engine::BoxCollider2D>()->size = {0.3f, 0.3f};
    auto* move = unit->AddComponent<CharacterMove>();
    // The patch is 2 wide and the unit 0.3, so x = 5 is well clear of it, while x = 0.5 puts the
    // unit (0.35 to 0.65) wholly inside.
    unit->transform().SetPosition({5, 0, 0});
    rt.Run(0.1f);
    EXPECT_FLOAT_EQ(move->speedResistance, 1);
    unit->transform().SetPosition({0.5f, 0, 0});
    rt.Run(0.1f);
    EXPECT_FLOAT_EQ(move->speedResistance, 0.4f);
    unit->transform().SetPosition({5, 0, 0});
    // Leaving must bring the resistance back to 1, not keep the patch's 0.4.
    rt.Run(0.1f);
    EXPECT_FLOAT_EQ(move->speedResistance, 1);
}

}  // namespace
}  // namespace vosk::test
