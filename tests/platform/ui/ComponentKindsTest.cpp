// The frame's lookups of the engine's UI and sprite classes go by a bit per component type in
// place of a cast: every class derived from one answers as it, nothing else does, and a
// component destroyed this frame is passed over as GetComponent passes it over.
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ComponentKinds.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {
// A game's image: two steps below the class looked for.
class BadgeImage : public Image {};
}  // namespace

TEST(ComponentKinds, AnswerAsTheCastsDoForEveryComponent) {
    Runtime rt;
    GameObject* go = GameObject::Create("Panel");
    auto* rect = go->AddComponent<RectTransform>();
    auto* group = go->AddComponent<CanvasGroup>();
    auto* image = go->AddComponent<BadgeImage>();
    auto* layout = go->AddComponent<VerticalLayoutGroup>();
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<Canvas>();
    other->AddComponent<RectMask2D>();
    other->AddComponent<Button>();
    other->AddComponent<ContentSizeFitter>();
    other->AddComponent<SpriteRenderer>();
    other->AddComponent<Text>();

    // Twice: the first answer comes from the casts, the second from the kept bits.
    for (int pass = 0; pass < 2; ++pass) {
        for (GameObject* o : {go, other}) {
            EXPECT_EQ(kinds::Find<RectTransform>(o), o->GetComponent<RectTransform>());
            EXPECT_EQ(kinds::Find<Canvas>(o), o->GetComponent<Canvas>());
            EXPECT_EQ(kinds::Find<CanvasGroup>(o), o->GetComponent<CanvasGroup>());
            EXPECT_EQ(kinds::Find<RectMask2D>(o), o->GetComponent<RectMask2D>());
            EXPECT_EQ(kinds::Find<Graphic>(o), o->GetComponent<Graphic>());
            EXPECT_EQ(kinds::Find<Button>(o), o->GetComponent<Button>());
            EXPECT_EQ(kinds::Find<LayoutGroup>(o), o->GetComponent<LayoutGroup>());
            EXPECT_EQ(kinds::Find<ContentSizeFitter>(o), o->GetComponent<ContentSizeFitter>());
            EXPECT_EQ(kinds::Find<SpriteRenderer>(o), o->GetComponent<SpriteRenderer>());
            for (Component* c : o->components()) {
                EXPECT_EQ(kinds::As<Graphic>(c), dynamic_cast<Graphic*>(c)) << c->typeName();
                EXPECT_EQ(kinds::As<SpriteRenderer>(c), dynamic_cast<SpriteRenderer*>(c))
                    << c->typeName();
            }
        }
    }
    EXPECT_EQ(kinds::Find<RectTransform>(go), rect);
    EXPECT_EQ(kinds::Find<CanvasGroup>(go), group);
    EXPECT_EQ(kinds::Find<Graphic>(go), image);
    EXPECT_EQ(kinds::Find<LayoutGroup>(go), layout);
    EXPECT_EQ(kinds::Find<Canvas>(go), nullptr);
    EXPECT_TRUE(kinds::Any(go, kinds::kGraphic | kinds::kButton));
    EXPECT_FALSE(kinds::Any(go, kinds::kButton | kinds::kSpriteRenderer));

    // A copy's components are of the same types.
    GameObject* copy = Instantiate(go);
    EXPECT_NE(kinds::Find<Graphic>(copy), nullptr);
    EXPECT_EQ(kinds::Find<Graphic>(copy), copy->GetComponent<BadgeImage>());

    // Destroyed this frame: no longer found, the next one of the kind is; still drawn until the
    // frame ends.
    auto* text = go->AddComponent<Text>();
    Destroy(image);
    EXPECT_EQ(kinds::Find<Graphic>(go), text);
    Destroy(text);
    EXPECT_EQ(kinds::Find<Graphic>(go), nullptr);
    EXPECT_TRUE(kinds::Any(go, kinds::kGraphic));
}

// The bits of an object's components are kept, and follow its list as components come and go
// (a copy keeps none of its original's).
TEST(ComponentKinds, KeptBitsFollowTheListAsComponentsComeAndGo) {
    Runtime rt;
    GameObject* go = GameObject::Create("Panel");
    go->AddComponent<RectTransform>();
    EXPECT_EQ(kinds::AllOf(go), kinds::kRectTransform);
    auto* image = go->AddComponent<Image>();
    EXPECT_EQ(kinds::AllOf(go), kinds::kRectTransform | kinds::kGraphic);
    GameObject* copy = Instantiate(go);
    copy->AddComponent<Button>();
    EXPECT_EQ(kinds::AllOf(copy), kinds::kRectTransform | kinds::kGraphic | kinds::kButton);
    EXPECT_EQ(kinds::AllOf(go), kinds::kRectTransform | kinds::kGraphic);
    Destroy(image);
    EXPECT_EQ(kinds::AllOf(go), kinds::kRectTransform | kinds::kGraphic) << "until the frame ends";
    rt.Step(1.f / 60);
    EXPECT_EQ(kinds::AllOf(go), kinds::kRectTransform);
    Destroy(copy->GetComponent<Image>());
    rt.Step(1.f / 60);
    EXPECT_EQ(kinds::AllOf(copy), kinds::kRectTransform | kinds::kButton);
}
