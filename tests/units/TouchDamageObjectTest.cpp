// The tap areas: the box follows the shown sprite's extent from its origin, and a press hurts
// the unit the area sits on.
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/input/PointerEventData.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "units/TouchDamageObject.h"
#include "units/UnitFixture.h"

namespace vosk::test {
namespace {

class TouchDamageObjectTest : public UnitTest {
protected:
    // Makes a sprite of w x h pixels. The rectangle may exceed the shared 4 x 4 texture, since
    // these tests need only its extent.
    static engine::SpritePtr Picture(float w, float h, engine::Vector2 pivot) {
        static const engine::TexturePtr texture = std::make_shared<engine::Texture2D>(4, 4);
        return engine::Sprite::Create(texture, {0, 0, w, h}, pivot);
    }
};

// The expected sides cover the sprite's range stretched to take in the origin. A pivot of -1 puts
// the sprite, 1 unit high, at y 1..2, so the height counted from 0 is 2; a centred pivot gives x
// -0.4..0.4 and the width stays 0.8.
struct BoxRow {
    const char* name;
    float pivotX, pivotY;  // normalised, of an 80 x 100 pixel sprite at 100 per unit
    float width, height;
};

TEST_F(TouchDamageObjectTest, TheBoxTakesTheSpritesExtentCountedFromItsOrigin) {
    const BoxRow rows[] = {
        {"origin_left_of_the_sprite", -0.25f, 0.5f, 1.0f, 1.0f},  // x 0.2..1.0, y -0.5..0.5
        {"centred", 0.5f, 0.5f, 0.8f, 1.0f},
        {"origin_at_the_feet", 0.5f, 0, 0.8f, 1.0f},
        {"origin_far_below", 0.5f, -1, 0.8f, 2.0f}};
    for (const BoxRow& r : rows) {
        SCOPED_TRACE(r.name);
        engine::SpritePtr s = Picture(80, 100, {r.pivotX, r.pivotY});
        ASSERT_TRUE(s);
        auto* box = engine::GameObject::Create("tap")->AddComponent<engine::BoxCollider2D>();
        TouchDamageObject::FitBox(*box, *s);
        EXPECT_NEAR(box->size.x, r.width, 1e-5f);
        EXPECT_NEAR(box->size.y, r.height, 1e-5f);
    }
}

TEST_F(TouchDamageObjectTest, APressHurtsItsOwnUnitAndTheBoxFollowsTheSprite) {
    Character* u = Field("Prefabs/Character/Zombie/zombie_normal", Record(100, 10), false);
    engine::GameObject* tap = engine::GameObject::Create("tap");
    // Inactive until sprite and boxCollider are set, so the component does not wake with them
    // empty.
    tap->SetActive(false);
    tap->transform().SetParent(&u->transform(), false);
    auto* box = tap->AddComponent<engine::BoxCollider2D>();
    auto* t = tap->AddComponent<TouchDamageObject>();
    t->sprite = u->GetSprite();
    t->boxCollider = box;
    tap->SetActive(true);
    Run(0.1f);
    ASSERT_TRUE(u->GetSprite()->sprite());
    const engine::Vector2 first = box->size;
    EXPECT_GT(first.x, 0);
    EXPECT_EQ(t->preSprite, u->GetSprite()->sprite());
    // 300 pixels at 100 per unit around a centred pivot make a box 3 units wide, and a single
    // frame has to be enough for the new fit.
    u->GetSprite()->SetSprite(Picture(300, 50, {0.5f, 0.5f}));
    Run(kDt);
    EXPECT_NEAR(box->size.x, 3, 1e-5f);
    engine::PointerEventData e;
    t->OnPointerDown(e);
    // One press takes 5 of the 100 hit points.
    EXPECT_EQ(u->GetHPObj()->currentHP, 95);
}

}  // namespace
}  // namespace vosk::test
