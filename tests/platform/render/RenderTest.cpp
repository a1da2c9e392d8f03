/*
 * These tests draw small scenes through the SDL backend into an offscreen frame of 400 x 800 and
 * check single pixels of the capture. Others skip the pixels and ask the presentation for its draw
 * list, to see which sprites were culled. The rest cover rich text parsing and layout, and sprites
 * loaded from files, where a replaced image decoder records when and how often each picture is
 * decoded. Screen size, current backend, resource root and decoder are all static state, so each
 * fixture or test that changes one sets it again at its end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Runtime.h"
#include "platform/core/Template.h"
#include "platform/present/Presentation.h"
#include "platform/present/ScreenQueries.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/Material.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/SdlImageCodec.h"
#include "platform/sdl/SdlRenderBackend.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/RichTextInto.h"
#include "platform/ui/Text.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// Each call makes a new texture, which lets the culling tests recognise a sprite's draw command by
// its texture pointer.
TexturePtr Solid(int w, int h, Color c) {
    auto t = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
    return t;
}

// Pixel at screen point (x, y up) of a captured frame.
Color At(const Texture2D& f, int x, int yUp) {
    // Rows of the captured frame run from the top down, so y 600 in a frame 800 high is row 800 -
    // 1 - 600 = 199.
    return f.GetPixel(x, f.height() - 1 - yUp);
}

// The default tolerance is about 7 steps of an 8-bit channel, enough for rounding. Alpha is not
// compared.
bool Near(Color a, Color b, float tol = 0.03f) {
    return std::fabs(a.r - b.r) < tol && std::fabs(a.g - b.g) < tol && std::fabs(a.b - b.b) < tol;
}

// Fixture with a 400 x 800 screen and a camera at the origin. World point (x, y) lands on pixel
// (200 + 100x, 400 + 100y), which is how the expected pixels in the tests are worked out.
class Render : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(400, 800);
        backend = sdl::SdlRenderBackend::CreateOffscreen(400, 800);
        ASSERT_NE(backend, nullptr);
        RenderBackend::SetCurrent(backend.get());
        auto* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform().SetPosition({0, 0, -10});
        cam = camGo->AddComponent<Camera>();
        cam->SetOrthographicSize(4);  // 100 pixels per unit
        // Opaque blue is what a pixel shows where nothing was drawn, so the tests read blue as
        // "not covered".
        cam->SetBackgroundColor({0, 0, 1, 1});
    }
    void TearDown() override {
        // The current backend is set from a raw pointer, so it is cleared while the fixture's
        // unique_ptr still keeps the backend alive.
        RenderBackend::SetCurrent(nullptr);
        Screen::SetSize(450, 800);
    }
    // Makes a square sprite centred on pos, with its side given in texture pixels. At 100 pixels
    // per unit the default is one world unit, or 100 screen pixels. The texture is white, so the
    // colour seen comes from the renderer's tint.
    SpriteRenderer* Box(Vector3 pos, Color c, int order = 0, float size = 100) {
        auto* go = GameObject::Create("Box");
        go->transform().SetPosition(pos);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->SetSprite(
            Sprite::Create(Solid(static_cast<int>(size), static_cast<int>(size), Color::white()),
                           {0, 0, size, size}));
        sr->SetColor(c);
        sr->SetSortingOrder(order);
        return sr;
    }
    // A member, so it is built with the fixture and is there before SetUp creates the camera
    // object.
    Runtime rt;
    std::unique_ptr<sdl::SdlRenderBackend> backend;
    Camera* cam = nullptr;
};

TEST_F(Render, SpritesTextAndGaugeInAFrame) {
    Box({1, 2, 0}, Color::red());  // pixels 250..350 x 550..650
    // Covers pixels 50..150 x 150..250, and the red box after it starts at x 70, so x 60 belongs
    // to the green one alone.
    Box({-1, -2, 0}, Color::green(), 0);
    Box({-0.8f, -2, 0}, Color::red(), 3);  // above the green one where they overlap
    auto* cgo = GameObject::Create("Canvas");
    cgo->AddComponent<Canvas>();
    // 400 x 800 is narrower than 640 x 1136, so the logical width is 640 and k is 640 / 400 = 1.6.
    // Sizes in pixels times k are what the rect transforms take.
    float k = Screen::logicalPerPixel().x;  // logical units per pixel
    // A gauge 200 x 40 px, half full from the left, at pixels (100..300, 80..120).
    auto* gauge = GameObject::Create("Gauge", &cgo->transform());
    auto* grt = gauge->AddComponent<RectTransform>();
    // With both anchors and the pivot at the lower left corner, the anchored position is the
    // distance from the canvas corner to the gauge's own corner.
    grt->SetAnchorMin({0, 0});
    grt->SetAnchorMax({0, 0});
    grt->SetPivot({0, 0});
    grt->SetSizeDelta({200 * k, 40 * k});
    grt->SetAnchoredPosition({100 * k, 80 * k});
    auto* img = gauge->AddComponent<Image>();
    img->SetColor({1, 1, 0, 1});
    img->SetType(ImageType::Filled);
    img->SetFillMethod(FillMethod::Horizontal);
    img->SetFillAmount(0.5f);
    // A white label at pixels (20..380, 700..780).
    auto* label = GameObject::Create("Label", &cgo->transform());
    auto* lrt = label->AddComponent<RectTransform>();
    lrt->SetAnchorMin({0, 0});
    lrt->SetAnchorMax({0, 0});
    lrt->SetPivot({0, 0});
    lrt->SetSizeDelta({360 * k, 80 * k});
    lrt->SetAnchoredPosition({20 * k, 700 * k});
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(60);
    text->SetText("HELLO <color=#00FF00FF>GREEN</color>");
    rt.Step(1.f / 60);
    Texture2D f = ScreenQueries::Capture();
    ASSERT_EQ(f.width(), 400);
    EXPECT_TRUE(Near(At(f, 300, 600), Color::red()));
    EXPECT_TRUE(Near(At(f, 240, 600), Color::blue()));  // just left of it: background
    EXPECT_TRUE(Near(At(f, 360, 600), Color::blue()));
    EXPECT_TRUE(Near(At(f, 60, 200), Color::green()));
    EXPECT_TRUE(Near(At(f, 150, 200), Color::red()));  // the higher order draws on top
    EXPECT_TRUE(Near(At(f, 150, 100), {1, 1, 0, 1}));  // filled part
    // Half of 100..300 ends at x 200, so 190 is still filled and 250 is not.
    EXPECT_TRUE(Near(At(f, 190, 100), {1, 1, 0, 1}));
    EXPECT_TRUE(Near(At(f, 250, 100), Color::blue()));  // beyond the fill
    // The text drew white and green pixels inside its box and nothing outside it.
    int white = 0, green = 0;
    for (int y = 700; y < 780; ++y)
        for (int x = 20; x < 380; ++x) {
            Color c = At(f, x, y);
            white += Near(c, Color::white(), 0.1f);
            green += Near(c, Color::green(), 0.1f);
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(green, 100);
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePNG(f, png));
    // A PNG file starts with the byte 0x89 followed by the letters PNG.
    EXPECT_EQ(png[1], 'P');
}

TEST_F(Render, RadialFillCoversItsShare) {
    auto* cgo = GameObject::Create("Canvas");
    cgo->AddComponent<Canvas>();
    float k = Screen::logicalPerPixel().x;
    auto* go = GameObject::Create("Timer", &cgo->transform());
    auto* r = go->AddComponent<RectTransform>();
    // The anchors and position are left at their defaults, which put the square in the middle of
    // the screen. Its centre is pixel (200, 400), and the pixels read below lie one in each
    // quadrant.
    r->SetSizeDelta({200 * k, 200 * k});  // centred: pixels 100..300, 300..500
    auto* img = go->AddComponent<Image>();
    img->SetType(ImageType::Filled);
    img->SetFillMethod(FillMethod::Radial360);
    img->SetFillOrigin(2);  // from the top, clockwise: a quarter is the top-right quadrant
    img->SetFillAmount(0.25f);
    img->SetColor(Color::red());
    rt.Step(1.f / 60);
    Texture2D f = ScreenQueries::Capture();
    EXPECT_TRUE(Near(At(f, 250, 450), Color::red()));
    EXPECT_TRUE(Near(At(f, 150, 450), Color::blue()));
    EXPECT_TRUE(Near(At(f, 250, 350), Color::blue()));
    // Three quarters clockwise from the top cover the top right, bottom right and bottom left,
    // which leaves only the top left as background.
    img->SetFillAmount(0.75f);
    rt.Step(1.f / 60);
    f = ScreenQueries::Capture();
    EXPECT_TRUE(Near(At(f, 250, 350), Color::red()));
    EXPECT_TRUE(Near(At(f, 150, 350), Color::red()));
    EXPECT_TRUE(Near(At(f, 150, 450), Color::blue()));
}

TEST_F(Render, GreyscaleMaterialAndMaskInteraction) {
    auto* sr = Box({0, 0, 0}, Color::white());
    // The red is now in the texture and the tint stays white, so the grey has to be worked out
    // from the texture's colour.
    sr->SetSprite(Sprite::Create(Solid(100, 100, Color::red()), {0, 0, 100, 100}));
    sr->material()->SetFloat("_EffectAmount", 1);
    // Inside a mask on the right half only.
    auto* inside = Box({0, 2, 0}, Color::red(), 1, 200);
    inside->SetMaskInteraction(SpriteMaskInteraction::VisibleInsideMask);
    auto* mgo = GameObject::Create("Light");
    mgo->transform().SetPosition({0.5f, 2, 0});
    auto* mask = mgo->AddComponent<SpriteMask>();
    mask->SetSprite(Sprite::Create(Solid(100, 200, Color::white()), {0, 0, 100, 200}));
    rt.Step(1.f / 60);
    Texture2D f = ScreenQueries::Capture();
    Color grey = At(f, 200, 400);
    EXPECT_NEAR(grey.r, grey.g, 0.02);
    // Pure red turns into its luma weight, 0.299, in every channel. A plain average would give
    // 0.333 and fail.
    EXPECT_NEAR(grey.r, 0.299f, 0.03);
    EXPECT_TRUE(Near(At(f, 250, 600), Color::red()));   // inside the mask
    EXPECT_TRUE(Near(At(f, 150, 600), Color::blue()));  // outside: hidden
    // The same scene with the opposite setting must swap the two pixels, so neither result can
    // come from the mask being ignored.
    inside->SetMaskInteraction(SpriteMaskInteraction::VisibleOutsideMask);
    rt.Step(1.f / 60);
    f = ScreenQueries::Capture();
    EXPECT_TRUE(Near(At(f, 250, 600), Color::blue()));
    EXPECT_TRUE(Near(At(f, 150, 600), Color::red()));
}

TEST_F(Render, RectMaskClipsAndInvertedImageFillsAround) {
    auto* cgo = GameObject::Create("Canvas");
    cgo->AddComponent<Canvas>();
    float k = Screen::logicalPerPixel().x;
    auto* clip = GameObject::Create("Clip", &cgo->transform());
    clip->AddComponent<RectTransform>()->SetSizeDelta(
        {100 * k, 100 * k});  // pixels 150..250, 350..450
    clip->AddComponent<RectMask2D>();
    // Unclipped, this would cover pixels 50..350 x 250..550. The parent's mask cuts it to 150..250
    // x 350..450.
    auto* big = GameObject::Create("Big", &clip->transform());
    big->AddComponent<RectTransform>()->SetSizeDelta({300 * k, 300 * k});
    big->AddComponent<Image>()->SetColor(Color::red());
    // Also a child of the clip, and larger than Big: pixels 0..400 x 200..600. Its material makes
    // it show where the clip is not, so the two children share the area without overlapping.
    auto* dim = GameObject::Create("Dim", &clip->transform());
    dim->AddComponent<RectTransform>()->SetSizeDelta({400 * k, 400 * k});
    auto* dimImg = dim->AddComponent<Image>();
    dimImg->SetColor(Color::green());
    auto m = std::make_shared<Material>("Inverted");
    m->SetInt("_StencilComp", 6);
    dimImg->SetMaterial(m);
    rt.Step(1.f / 60);
    Texture2D f = ScreenQueries::Capture();
    EXPECT_TRUE(Near(At(f, 200, 400), Color::red()));    // inside the mask: the clipped picture
    // Big would reach this pixel if it were not clipped, so green here checks both the clipping
    // and the inverted fill.
    EXPECT_TRUE(Near(At(f, 120, 400), Color::green()));  // outside: only the inverted one
    // y 470 is above the clip's top edge at 450, which checks the vertical direction as well.
    EXPECT_TRUE(Near(At(f, 200, 470), Color::green()));
}

// Sizes a scene may hold that no int can (4.29e9 units, hundreds of pixels each): a tiled
// sprite that large draws as one stretched quad, and a clipping rectangle that large holds the
// whole screen; neither count is cast out of range (the sanitizer build checks the casts).
TEST_F(Render, SizesPastWhatAPixelCountHoldsStillDraw) {
    auto* tiled = Box({0, 0, 0}, Color::red());
    tiled->SetDrawMode(SpriteDrawMode::Tiled);
    // The sprite is one unit wide, so plain tiling would need 4.29e9 tiles along each axis, about
    // twice the 2147483647 that a 32-bit int can hold.
    tiled->SetSize({4.29e9f, 4.29e9f});
    auto* cgo = GameObject::Create("Canvas");
    cgo->AddComponent<Canvas>();
    auto* clip = GameObject::Create("Clip", &cgo->transform());
    clip->AddComponent<RectTransform>()->SetSizeDelta({4.29e9f, 4.29e9f});
    clip->AddComponent<RectMask2D>();
    auto* inside = GameObject::Create("Inside", &clip->transform());
    float k = Screen::logicalPerPixel().x;
    // Lies in the middle of the screen over the red sprite, so a green centre pixel means the huge
    // clip rectangle let its child through.
    inside->AddComponent<RectTransform>()->SetSizeDelta({100 * k, 100 * k});
    inside->AddComponent<Image>()->SetColor(Color::green());
    rt.Step(1.f / 60);
    Texture2D f = ScreenQueries::Capture();
    EXPECT_TRUE(Near(At(f, 200, 400), Color::green())) << "the clipped image shows";
}

// Culling keeps each sprite's bounds until something they come from changes: a sprite just
// right of the view (x 2.2..3.2; the view ends at 2) comes into it after each of these.
struct CullCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture. All they need comes in
    // as arguments, and each changes just one thing.
    void (*change)(SpriteRenderer* sr, Transform* parent, Transform* grandparent);
};

TEST_F(Render, CulledSpritesComeBackWhenAnythingTheirBoundsHangOnChanges) {
    const CullCase cases[] = {
        {"GrandparentMoved",
         [](SpriteRenderer*, Transform*, Transform* g) {
             // The centre goes from 2.7 to 1.7, so the sprite spans 1.2..2.2 and crosses the
             // view's edge at 2.
             g->SetPosition({-1, 0, 0});
         }},
        {"ParentMoved",
         [](SpriteRenderer*, Transform* p, Transform*) {
             p->SetLocalPosition({-1, 0, 0});
         }},
        {"GrandparentScaled",
         [](SpriteRenderer*, Transform*, Transform* g) {
             // The scale halves the width too, so the sprite spans 1.1..1.6.
             g->SetLocalScale({0.5f, 1, 1});  // the parent comes to x 1.35
         }},
        {"LargerSprite",
         [](SpriteRenderer* sr, Transform*, Transform*) {
             // 300 pixels are 3 units, so the span becomes 1.2..4.2 although no transform changed.
             sr->SetSprite(Sprite::Create(Solid(300, 100, Color::white()), {0, 0, 300, 100}));
         }},
        {"TiledWider",
         [](SpriteRenderer* sr, Transform*, Transform*) {
             // Gives the same 1.2..4.2 as the larger sprite, but through the renderer's own size,
             // with the sprite left as it was.
             sr->SetDrawMode(SpriteDrawMode::Tiled);
             sr->SetSize({3, 1});
         }},
    };
    Presentation* p = Presentation::Ensure();
    ASSERT_NE(p, nullptr);
    for (const CullCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* grandparent = GameObject::Create("G");
        auto* parent = GameObject::Create("P", &grandparent->transform());
        parent->transform().SetLocalPosition({2.7f, 0, 0});
        SpriteRenderer* sr = Box({0, 0, 0}, Color::red());
        // Passing false keeps the local position of 0, so the sprite moves to its parent's x of
        // 2.7. Keeping the world position instead would leave it at 0, in view from the start.
        sr->transform().SetParent(&parent->transform(), false);
        // Builds the list for a 400 x 800 view without drawing it, and looks for the sprite's
        // texture. The texture is read on each call because one of the changes replaces the
        // sprite.
        auto drawn = [&] {
            DrawList list;
            p->BuildDrawList(list, 400, 800);
            const Texture2D* tex = sr->sprite()->texture().get();
            return std::any_of(list.commands.begin(), list.commands.end(),
                               [&](const DrawCommand& d) { return d.texture.get() == tex; });
        };
        // This call matters for more than its result: it makes the presentation work out and keep
        // the bounds which the change must then invalidate.
        EXPECT_FALSE(drawn()) << "out of view at first";
        c.change(sr, &parent->transform(), &grandparent->transform());
        EXPECT_TRUE(drawn());
        // And out again once the grandparent takes it far to the right.
        grandparent->transform().SetPosition({20, 0, 0});
        EXPECT_FALSE(drawn());
        // Takes the parent and the sprite with it, so the next case starts with none of these
        // objects.
        DestroyImmediate(grandparent);
    }
}

// The kept bounds stay with their renderers as renderers leave and rejoin the list (the last
// takes a leaver's place): a change to a moved one still brings it into view.
TEST_F(Render, KeptBoundsFollowRenderersThatChangePlaceInTheList) {
    Presentation* p = Presentation::Ensure();
    ASSERT_NE(p, nullptr);
    // All three start at the same place out of view, spanning 2.2..3.2, and each has a texture of
    // its own, so drawn() can tell them apart.
    SpriteRenderer* a = Box({2.7f, 0, 0}, Color::red());
    SpriteRenderer* b = Box({2.7f, 0, 0}, Color::green());
    SpriteRenderer* c = Box({2.7f, 0, 0}, Color::blue());
    auto drawn = [&](SpriteRenderer* sr) {
        DrawList list;
        p->BuildDrawList(list, 400, 800);
        const Texture2D* tex = sr->sprite()->texture().get();
        return std::any_of(list.commands.begin(), list.commands.end(),
                           [&](const DrawCommand& d) { return d.texture.get() == tex; });
    };
    // The culling records run parallel to the list of renderers: entry i of one must describe
    // entry i of the other. If they slipped apart, a change to one renderer would refresh the
    // bounds of another.
    auto aligned = [] {
        const auto& culls = Renderer::FreshCulls();
        const auto& all = Renderer::all();
        if (culls.size() != all.size()) return false;
        for (size_t i = 0; i < all.size(); ++i)
            if (culls[i].renderer != all[i] || culls[i].transform != &all[i]->transform())
                return false;
        return true;
    };
    EXPECT_FALSE(drawn(c)) << "out of view at first";
    // The first of the three leaves, so c, the last, moves into its place and its culling record
    // has to move with it.
    a->SetEnabled(false);
    EXPECT_TRUE(aligned());
    c->SetSprite(Sprite::Create(Solid(300, 100, Color::white()), {0, 0, 300, 100}));
    EXPECT_TRUE(drawn(c)) << "widened after taking the leaver's place";
    a->SetEnabled(true);
    EXPECT_TRUE(aligned());
    // Rejoining must not bring either into view: both still span 2.2..3.2.
    EXPECT_FALSE(drawn(a));
    EXPECT_FALSE(drawn(b));
    // Deactivating the object is the second way to leave the list, beside disabling the renderer.
    b->gameObject()->SetActive(false);
    a->SetDrawMode(SpriteDrawMode::Tiled);
    a->SetSize({3, 1});
    EXPECT_TRUE(aligned());
    EXPECT_TRUE(drawn(a)) << "widened after rejoining";
    b->gameObject()->SetActive(true);
    // This time the transform changes and not the size, so a rejoined renderer must follow its
    // transform again too.
    b->transform().SetPosition({0, 0, 0});
    EXPECT_TRUE(drawn(b)) << "moved into view after rejoining";
}

TEST(RichText, ColourSpans) {
    struct Case {
        const char* markup;
        // The expected spans in order. The flag is true where a colour tag applies, whatever the
        // colour is.
        std::vector<std::pair<std::string, bool>> spans;  // text, coloured
    };
    // A tag of another kind also splits the text, so x and y come out as two spans that share the
    // colour. A colour tag that is never closed runs to the end of the text.
    const Case cases[] = {
        {"plain", {{"plain", false}}},
        {"a <color=#FF0000FF>red</color> b", {{"a ", false}, {"red", true}, {" b", false}}},
        {"<color=#00ff00>x<b>y</b></color>", {{"x", true}, {"y", true}}},
        {"<color=bogus>x</color>", {{"<color=bogus>x</color>", false}}},  // a bad tag stays text
        {"stray </color> tag", {{"stray </color> tag", false}}},
        {"<color=#FF0000FF>open", {{"open", true}}},
    };
    for (const Case& c : cases) {
        auto spans = RichText::Parse(c.markup, Color::white());
        // Stops here if the counts differ, since the loop below indexes both lists by the same i.
        ASSERT_EQ(spans.size(), c.spans.size()) << c.markup;
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].text, c.spans[i].first) << c.markup;
            EXPECT_EQ(spans[i].colorSet, c.spans[i].second) << c.markup;
        }
    }
    // The digits are read as red, green, blue and alpha, so red is 17 / 255 and alpha is 68 / 255.
    auto s = RichText::Parse("<color=#11223344>q</color>", Color::white());
    EXPECT_NEAR(s[0].color.r, 0x11 / 255.f, 1e-4);
    EXPECT_NEAR(s[0].color.a, 0x44 / 255.f, 1e-4);
    EXPECT_TRUE(RichText::Parse("<b>x</b>", Color::white())[0].bold);
    EXPECT_EQ(RichText::Strip("<color=#FF0000FF>a</color>b"), "ab");
    // With the last argument false the markup is not interpreted, and the tags come through as
    // ordinary text.
    EXPECT_EQ(RichText::Parse("<color=#FF0000FF>a</color>", Color::white(), false)[0].text,
              "<color=#FF0000FF>a</color>");
}

// Layouts share their scratch lists: one text laid out between two layouts of another must
// not leak its spans or lines into them, and a list kept by the caller starts over each time.
TEST(RichText, LayoutsKeepNothingOfEachOther) {
    // Starts with an old entry, so a parse that only appended would give three spans and not two.
    std::vector<TextSpan> kept{{"stale", Color::white()}};
    RichText::ParseInto("a<b>b</b>", Color::white(), true, kept);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].text, "a");
    EXPECT_TRUE(kept[1].bold);
    // Empty markup yields no spans at all, not one empty span, and must still clear the list.
    RichText::ParseInto("", Color::white(), true, kept);
    EXPECT_TRUE(kept.empty());

    Runtime rt;
    // Wrapping happens at the given width, so the caller chooses it to get many lines (60) or a
    // single one (400).
    auto text = [](const char* name, const char* markup, float width) {
        auto* go = GameObject::Create(name);
        go->AddComponent<RectTransform>()->SetSizeDelta({width, 400});
        auto* t = go->AddComponent<Text>();
        t->SetFontSize(20);
        t->SetHorizontalOverflow(HorizontalWrapMode::Wrap);
        t->SetText(markup);
        return t;
    };
    Text* many = text("many", "one two three four five six <color=#FF0000FF>seven</color>", 60);
    Text* one = text("one", "x", 400);
    // Copies text and position out by value, so the first result stays comparable after later
    // layouts have reused the shared lists.
    auto copy = [](const std::vector<TextRun>& runs) {
        std::vector<std::pair<std::string, Vector2>> out;
        for (const TextRun& r : runs) out.push_back({r.text, r.position});
        return out;
    };
    const auto first = copy(many->Layout());
    ASSERT_GT(first.size(), 2u);  // wrapped over several lines, in two colours
    ASSERT_EQ(one->Layout().size(), 1u);
    EXPECT_EQ(one->Layout()[0].text, "x");
    // The trailing space makes this a different text, and the next call sets the original again.
    // The layout below therefore follows two real changes of text, with the other text laid out in
    // between.
    many->SetText("one two three four five six <color=#FF0000FF>seven</color> ");
    many->SetText("one two three four five six <color=#FF0000FF>seven</color>");
    EXPECT_EQ(copy(many->Layout()), first);
}

// Fixture with a temporary resource root holding three numbered PNG frames, a description for the
// first of them, a placeholder that has no picture, and a malformed placeholder.
class SpriteFiles : public ::testing::Test {
protected:
    void SetUp() override {
        oldRoot = Resources::Root();
        dir = fs::temp_directory_path() / ("vosk_sprites_" + std::to_string(::getpid()));
        fs::create_directories(dir / "Graphics" / "Town");
        // Only pixel (0, 0) is set to red, and the tests read it back to tell a decoded picture
        // from a clear one.
        Texture2D t(4, 2);
        t.SetPixel(0, 0, Color::red());
        std::vector<uint8_t> png;
        ASSERT_TRUE(EncodePNG(t, png));
        for (const char* n : {"WORKER_00", "WORKER_01", "WORKER_02"}) {
            std::ofstream((dir / "Graphics" / "Town" / (std::string(n) + ".png")).string(),
                          std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()),
                       static_cast<std::streamsize>(png.size()));
        }
        // Only the first frame gets a description. The other two show the defaults, such as 100
        // pixels per unit.
        std::ofstream(dir / "Graphics" / "Town" / "WORKER_00.json")
            << R"({"pivot": [0.5, 0], "pixelsPerUnit": 2})";
        std::ofstream(dir / "Graphics" / "Town" / "FOOD.json")
            << R"({"placeholder": {"size": [40, 20], "color": "#00FF00", "shape": "circle", "label": "FOOD"}})";
        std::ofstream(dir / "Graphics" / "Town" / "BAD.json")
            << R"({"placeholder": {"size": "wide"}})";
        // Comes after all the files are written, because setting the root is what indexes them.
        Resources::SetRoot(dir.string());
    }
    void TearDown() override {
        Resources::SetRoot(oldRoot);
        fs::remove_all(dir);
    }
    std::string oldRoot;
    fs::path dir;
};

TEST_F(SpriteFiles, PngFramesPlaceholdersAndMisses) {
    // The name is given without its number, and the frames _00, _01 and _02 come back in that
    // order.
    auto frames = Sprite::LoadFrames("Graphics/Town/WORKER");
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0]->rect(), (Rect{0, 0, 4, 2}));
    EXPECT_EQ(frames[0]->texture()->GetPixel(0, 0), Color::red());
    EXPECT_EQ(frames[0]->normalizedPivot(), (Vector2{0.5f, 0}));
    // 4 x 2 pixels at 2 pixels per unit make 2 x 1 units.
    EXPECT_EQ(frames[0]->size(), (Vector2{2, 1}));
    EXPECT_EQ(frames[1]->pixelsPerUnit(), 100);
    // Lookups fold case.
    EXPECT_NE(Sprite::Load("graphics/town/worker_01"), nullptr);
    auto food = Sprite::Load("Graphics/Town/FOOD");
    ASSERT_NE(food, nullptr);
    ASSERT_TRUE(food->placeholder().has_value());
    EXPECT_EQ(food->placeholder()->label, "FOOD");
    EXPECT_EQ(food->rect().size(), (Vector2{40, 20}));
    // (20, 10) is the middle of the 40 x 20 placeholder, so it shows the fill colour.
    EXPECT_EQ(food->texture()->GetPixel(20, 10), Color::green());
    EXPECT_EQ(food->texture()->GetPixel(0, 0).a, 0);  // outside the circle
    EXPECT_EQ(Sprite::Load("Graphics/Town/NOTHING"), nullptr);
    EXPECT_TRUE(Sprite::LoadFrames("Graphics/Town/NOTHING").empty());
    EXPECT_EQ(Sprite::Load("Graphics/Town/BAD"),
              nullptr);  // a broken description is a miss, not a crash
}

// Loading reads a PNG's size from its header; the picture is decoded when its texture is first
// asked for. One that no longer decodes then is a clear picture of its size, not a crash.
TEST_F(SpriteFiles, APictureIsDecodedWhenItsTextureIsFirstAskedFor) {
    int decoded = 0;
    // Counts the calls and then hands over to the real decoder, so the pictures still come out
    // right.
    ImageCodec::SetDecoder([&](const std::string& file) {
        ++decoded;
        return sdl::DecodeImage(file);
    });
    const fs::path town = dir / "Graphics" / "Town";
    fs::copy_file(town / "WORKER_01.png", town / "LAZY.png");
    std::ifstream whole(town / "WORKER_01.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(whole)), {});
    // A PNG's signature and header chunk take 8 + 25 = 33 bytes, so 40 bytes keep the size
    // readable but lose the picture data.
    std::ofstream(town / "CUT.png", std::ios::binary) << bytes.substr(0, 40);
    std::ofstream(town / "NOTPNG.png", std::ios::binary) << "GIF89a, not what it says";
    Resources::SetRoot(dir.string());  // indexes the new files

    auto lazy = Sprite::Load("Graphics/Town/LAZY");
    ASSERT_NE(lazy, nullptr);
    EXPECT_EQ(lazy->rect(), (Rect{0, 0, 4, 2}));
    EXPECT_EQ(lazy->size(), (Vector2{0.04f, 0.02f}));
    EXPECT_EQ(decoded, 0) << "loading reads the header only";
    // The first call for the texture decodes it. The width is asked for next to show that a second
    // call does not decode again.
    EXPECT_EQ(lazy->texture()->GetPixel(0, 0), Color::red());
    EXPECT_EQ(lazy->texture()->width(), 4);
    EXPECT_EQ(decoded, 1) << "decoded once";

    auto cut = Sprite::Load("Graphics/Town/CUT");
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->rect(), (Rect{0, 0, 4, 2}));
    ASSERT_NE(cut->texture(), nullptr);
    EXPECT_EQ(cut->texture()->height(), 2);
    EXPECT_EQ(cut->texture()->GetPixel(0, 0).a, 0);

    EXPECT_EQ(Sprite::Load("Graphics/Town/NOTPNG"), nullptr) << "no readable header: decoded now";
    // The counting decoder refers to a local variable of this test, so the plain one goes back
    // before that variable is gone.
    ImageCodec::SetDecoder(sdl::DecodeImage);
}

// A template keeps its pictures undecoded (the title reads every unit's); an object made in the
// scene from it, or read from a scene file or placed there as a nested template, has them
// decoded then, so its first frame on screen decodes nothing.
TEST_F(SpriteFiles, PicturesAreDecodedWhenTheirObjectIsMadeInTheScene) {
    Runtime rt;
    std::vector<std::string> decoded;
    ImageCodec::SetDecoder([&](const std::string& file) {
        decoded.push_back(fs::path(file).stem().string());
        return sdl::DecodeImage(file);
    });
    fs::create_directories(dir / "Prefabs");
    // Each template names a different picture, so the recorded file names tell which object caused
    // a decode.
    std::ofstream(dir / "Prefabs" / "worker.json")
        << R"({"name": "Worker", "components": [{"type": "SpriteRenderer",
              "sprite": "Graphics/Town/WORKER_00"}]})";
    std::ofstream(dir / "Prefabs" / "cart.json")
        << R"({"name": "Cart", "components": [{"type": "SpriteRenderer",
              "sprite": "Graphics/Town/WORKER_02"}]})";
    Resources::SetRoot(dir.string());
    const GameObject* proto = Resources::LoadTemplate("Prefabs/worker");
    ASSERT_NE(proto, nullptr);
    EXPECT_TRUE(decoded.empty()) << "a template decodes nothing";

    GameObject* inScene = Instantiate(proto);
    ASSERT_NE(inScene, nullptr);
    EXPECT_EQ(decoded, (std::vector<std::string>{"WORKER_00"})) << "made in the scene";
    EXPECT_EQ(inScene->GetComponent<SpriteRenderer>()->sprite()->texture()->GetPixel(0, 0),
              Color::red());
    // Reading the pixel above asked for the texture again, and the count must not have grown.
    EXPECT_EQ(decoded.size(), 1u) << "decoded once";

    // One root holds its sprite directly and the other gets it from a nested template, so both
    // ways into a scene are covered.
    const auto scene = nlohmann::json::parse(R"([
        {"name": "Shed", "components": [{"type": "SpriteRenderer",
          "sprite": "Graphics/Town/WORKER_01"}]},
        {"template": "Prefabs/cart", "name": "Placed"}])");
    decoded.clear();
    std::vector<GameObject*> roots = BuildSceneRoots(scene, "Scenes/inline");
    ASSERT_EQ(roots.size(), 2u);
    // Sorted before comparing, so the test does not depend on the order in which the pictures were
    // decoded.
    std::sort(decoded.begin(), decoded.end());
    EXPECT_EQ(decoded, (std::vector<std::string>{"WORKER_01", "WORKER_02"}));
    for (GameObject* r : roots) DestroyImmediate(r);
    ImageCodec::SetDecoder(sdl::DecodeImage);
}

// A scene of many pictures (decoded on several threads as its read ends): each picture once,
// a sprite named twice once, and every one right when the read returns.
TEST_F(SpriteFiles, AScenesManyPicturesAreEachDecodedOnceWhenItsReadEnds) {
    Runtime rt;
    // The decoder can be called from several threads at once, and a std::map must not be changed
    // by two of them together.
    std::mutex lock;
    std::map<std::string, int> decoded;
    ImageCodec::SetDecoder([&](const std::string& file) {
        {
            // Held only while counting. The decoding itself runs outside the lock, so the threads
            // do not wait for each other's pictures.
            std::lock_guard<std::mutex> hold(lock);
            ++decoded[fs::path(file).stem().string()];
        }
        return sdl::DecodeImage(file);
    });
    const fs::path town = dir / "Graphics" / "Town";
    const int n = 80;
    auto scene = nlohmann::json::array();
    for (int i = 0; i < n; ++i) {
        const std::string name = "MANY_" + std::to_string(i);
        fs::copy_file(town / "WORKER_01.png", town / (name + ".png"));
        // Every tenth name is used by two objects: 0, 10, up to 70 make 8 extra, so 80 pictures
        // give 88 roots.
        for (int twice = 0; twice < (i % 10 == 0 ? 2 : 1); ++twice)
            scene.push_back(
                {{"name", name},
                 {"components",
                  {{{"type", "SpriteRenderer"}, {"sprite", "Graphics/Town/" + name}}}}});
    }
    Resources::SetRoot(dir.string());
    std::vector<GameObject*> roots = BuildSceneRoots(scene, "Scenes/many");
    ASSERT_EQ(roots.size(), static_cast<size_t>(n + n / 10));
    // Read without the lock, since the decoding has ended by the time the scene has been read.
    EXPECT_EQ(decoded.size(), static_cast<size_t>(n));
    for (const auto& [name, times] : decoded) EXPECT_EQ(times, 1) << name;
    for (GameObject* r : roots) {
        const SpritePtr& sp = r->GetComponent<SpriteRenderer>()->sprite();
        ASSERT_NE(sp, nullptr) << r->name();
        EXPECT_EQ(sp->texture()->GetPixel(0, 0), Color::red()) << r->name();
    }
    // The loop above asked each sprite for its texture, so an entry for any other file would show
    // here as a larger count.
    EXPECT_EQ(decoded.size(), static_cast<size_t>(n)) << "nothing decoded again on first use";
    for (GameObject* r : roots) DestroyImmediate(r);
    ImageCodec::SetDecoder(sdl::DecodeImage);
}
}  // namespace
