/*
 * Builds object trees from JSON templates and checks that the fields arrive in the canvas, camera,
 * layout, UI and sprite components. One test takes a full template through BuildTemplate and
 * Instantiate and reads the values from the copy, so it covers both reading and copying. The other
 * feeds in bad values and checks that they are reported while the object is still built. Both need
 * a live Runtime before the template is built.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {
// Templates configure the presentation components by field name, enums by name or number.
TEST(PresentationTemplates, FieldsReadAndCopy) {
    Runtime rt;
    auto node = nlohmann::json::parse(R"({
      "name": "Popup",
      "components": [
        {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "Cam", "sortingOrder": 7},
        {"type": "VerticalLayoutGroup", "spacing": 4, "padding": [1, 2, 3, 4], "childAlignment": "UpperCenter"}
      ],
      "children": [
        {"name": "Cam", "components": [{"type": "Camera", "orthographicSize": 6.5, "depth": 3,
                                        "clearFlags": "Depth", "backgroundColor": "#FF000080"}]},
        {"name": "Title", "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
           "sizeDelta": [-20, 80], "anchoredPosition": [0, -10]},
          {"type": "Text", "text": "Hello", "font": "Font/CartoonShout", "fontSize": 30,
           "alignment": "MiddleCenter", "color": "#00FF00FF"}]},
        {"name": "Ok", "components": [
          {"type": "RectTransform", "sizeDelta": [200, 60]},
          {"type": "Image", "imageType": 3, "fillMethod": "Horizontal", "fillAmount": 0.25, "raycastTarget": false},
          {"type": "Button", "targetGraphic": "Ok", "interactable": false}]},
        {"name": "Unit", "components": [
          {"type": "SpriteRenderer", "color": [1, 0, 0, 0.5], "flipX": true, "sortingOrder": 2000,
           "drawMode": "Tiled", "size": [3, 1], "maskInteraction": "VisibleOutsideMask"}]}
      ]})");
    std::vector<std::string> errors;
    GameObject* asset = BuildTemplate(node, "test", &errors);
    ASSERT_NE(asset, nullptr);
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    GameObject* go = Instantiate(asset);
    auto* canvas = go->GetComponent<Canvas>();
    EXPECT_EQ(canvas->renderMode(), RenderMode::ScreenSpaceCamera);
    // The template names the camera as "Cam". Comparing with the copy's own child shows that the
    // reference was moved over to the copy and does not still point into the template.
    EXPECT_EQ(canvas->worldCamera(),
              go->Find("Cam")->GetComponent<Camera>());  // points into the copy
    EXPECT_EQ(canvas->sortingOrder(), 7);
    auto* v = go->GetComponent<VerticalLayoutGroup>();
    EXPECT_EQ(v->childAlignment, TextAnchor::UpperCenter);
    // The padding list is [1, 2, 3, 4], so bottom is its fourth entry.
    EXPECT_EQ(v->padding.bottom, 4);
    auto* cam = go->Find("Cam")->GetComponent<Camera>();
    EXPECT_EQ(cam->orthographicSize(), 6.5f);
    EXPECT_EQ(cam->clearFlags(), CameraClearFlags::Depth);
    // The last two hex digits are the alpha: 0x80 is 128, so 128 / 255 or about 0.502. That is no
    // exact float, hence the tolerance; values such as 6.5 and 0.25 are exact and compared
    // directly.
    EXPECT_NEAR(cam->backgroundColor().a, 128 / 255.f, 1e-4);
    auto* title = go->Find("Title");
    EXPECT_EQ(title->GetComponent<RectTransform>()->sizeDelta(), (Vector2{-20, 80}));
    EXPECT_EQ(title->GetComponent<RectTransform>()->anchoredPosition(), (Vector2{0, -10}));
    EXPECT_EQ(title->GetComponent<Text>()->text(), "Hello");
    EXPECT_EQ(title->GetComponent<Text>()->alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(title->GetComponent<Text>()->color(), Color::green());
    auto* ok = go->Find("Ok");
    // The template gives this enum as the number 3, while fillMethod beside it is given by name.
    EXPECT_EQ(ok->GetComponent<Image>()->type(), ImageType::Filled);
    EXPECT_EQ(ok->GetComponent<Image>()->fillAmount(), 0.25f);
    EXPECT_FALSE(ok->GetComponent<Image>()->raycastTarget());
    // The button names its own object "Ok" as the target, which must resolve to the Image on that
    // object in the copy.
    EXPECT_EQ(ok->GetComponent<Button>()->targetGraphic(), ok->GetComponent<Image>());
    EXPECT_FALSE(ok->GetComponent<Button>()->interactable());
    auto* sr = go->Find("Unit")->GetComponent<SpriteRenderer>();
    EXPECT_TRUE(sr->flipX());
    EXPECT_EQ(sr->sortingOrder(), 2000);
    EXPECT_EQ(sr->drawMode(), SpriteDrawMode::Tiled);
    EXPECT_EQ(sr->size(), (Vector2{3, 1}));
    EXPECT_EQ(sr->maskInteraction(), SpriteMaskInteraction::VisibleOutsideMask);
    // This colour is written as a list of four numbers instead of a hex string; both forms are
    // accepted.
    EXPECT_EQ(sr->color().a, 0.5f);
    DestroyImmediate(asset);
}

TEST(PresentationTemplates, BadValuesAreReported) {
    Runtime rt;
    auto node = nlohmann::json::parse(R"({"name": "X", "components": [
        {"type": "SpriteRenderer", "sprite": "Graphics/None/missing", "drawMode": "Wavy"}]})");
    std::vector<std::string> errors;
    GameObject* asset = BuildTemplate(node, "bad", &errors);
    // Bad fields do not stop the build: the object and its component exist, and the caller learns
    // of the trouble only through the error list.
    ASSERT_NE(asset, nullptr);
    // One error for the sprite that cannot be found and one for the unknown draw mode, so reading
    // goes on after the first.
    EXPECT_EQ(errors.size(), 2u);
    auto* sr = asset->GetComponent<SpriteRenderer>();
    EXPECT_EQ(sr->sprite(), nullptr);
    // A value that cannot be read leaves the field at Simple.
    EXPECT_EQ(sr->drawMode(), SpriteDrawMode::Simple);
    DestroyImmediate(asset);
}
}  // namespace
