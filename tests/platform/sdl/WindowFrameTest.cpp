// A window redraws only where its frame changed, and blends sprites drawn scaled or tinted from
// copies at that size and tint. Whatever changes from frame to frame (figures, the camera, an
// overlay, texts, clips), each frame must hold exactly the pixels of drawing it in full.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Texture2D.h"
#include "platform/sdl/SdlRenderBackend.h"

using namespace engine;

namespace {

constexpr int kW = 96, kH = 80;
const std::string kWindowFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::shared_ptr<Texture2D> Pattern(uint8_t r, uint8_t g, uint8_t b) {
    auto t = std::make_shared<Texture2D>(8, 8);
    for (int i = 0; i < 64; ++i) {
        uint8_t* p = t->pixels() + i * 4;
        const bool dark = ((i % 8) + (i / 8)) % 2 == 0;
        p[0] = dark ? r / 2 : r, p[1] = dark ? g / 2 : g, p[2] = dark ? b / 2 : b;
        p[3] = i % 5 == 0 ? 128 : 255;  // some see-through pixels: blending counts too
    }
    t->MarkChanged();
    return t;
}

void Quad(DrawList& l, const TexturePtr& tex, float x, float y, float w, float h, Color c,
          ClipRect clip = {}, bool flip = false) {
    const Vector2 pos[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (flip)
        for (Vector2& p : uv) p.x = 1 - p.x;
    l.AddQuad(tex, pos, uv, c, clip);
}

struct Figure {
    float x, y, size;  // size 8: drawn at its pixels, else scaled
    bool flip = false;
    Color tint = Color::white();
};

struct WindowScene {
    std::shared_ptr<Texture2D> ground = Pattern(40, 200, 60), house = Pattern(150, 120, 90),
                               figure = Pattern(220, 60, 60);
    float cameraX = 0, cameraY = 0;
    std::vector<Figure> figures = {{10, 20, 8},
                                   {30, 44, 12},
                                   {60, 10, 12, true},
                                   {70, 50, 6, false, {1, .6f, .6f, 1}},
                                   {20, 60, 8, true},
                                   {50, 30, 8, false, {1, 1, 1, .5f}},
                                   {24, 62, 8, false, {.5f, .5f, 1, 1}}};
    float skew = 0;        // a figure drawn as triangles: one corner lowered
    bool overlay = false;  // a see-through shade over everything, a panel on it
    float listScroll = 0;  // rows moving inside a clipped list
    int counter = 0;       // a text that changes
    float tileTint = 1;
    bool masked = false;  // a tinted figure seen only inside a mask

    void Build(DrawList& l) const {
        l.Reset(kW, kH);
        l.AddClear(Color::black());
        for (int y = -8; y < kH + 8; y += 8)
            for (int x = -8; x < kW + 8; x += 8)
                Quad(l, ground, x - cameraX, y - cameraY, 8, 8,
                     x == 16 && y == 24 ? Color{1, tileTint, tileTint, 1} : Color::white());
        Quad(l, house, 40 - cameraX, 16 - cameraY, 16, 16, Color::white());  // scaled up
        for (const Figure& f : figures)
            Quad(l, figure, f.x - cameraX, f.y - cameraY, f.size, f.size, f.tint, {}, f.flip);
        {
            const Vector2 pos[4] = {{5 - cameraX, 5 - cameraY},
                                    {17 - cameraX, 5 - cameraY},
                                    {17 - cameraX, 17 + skew - cameraY},
                                    {5 - cameraX, 17 - cameraY}};
            const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            l.AddQuad(figure, pos, uv, Color::white(), {});
        }
        if (masked) {
            l.AddMarker(DrawCommand::MaskReset);
            const Vector2 pos[4] = {{0, 0}, {40, 0}, {40, kH}, {0, kH}};
            const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            l.AddQuad(house, pos, uv, Color::white(), {}, DrawCommand::MaskShape);
            l.AddMarker(DrawCommand::MaskedBegin, MaskMode::Inside);
            Quad(l, figure, 20, 10, 40, 40, {0.5f, 1, 1, 1});
            Quad(l, house, 30, 40, 8, 8, Color::white());
            l.AddMarker(DrawCommand::MaskedEnd);
        }
        // A tile above the figures, drawn after them.
        Quad(l, ground, 30 - cameraX, 30 - cameraY, 10, 10, {1, 1, 1, 0.5f});
        // The interface: a clipped list, a counter, then maybe the overlay.
        const ClipRect list{60, 40, 30, 30, true};
        for (int row = 0; row < 6; ++row)
            Quad(l, nullptr, 60, 36 + row * 9 - listScroll, 30, 7,
                 {0.2f, 0.3f + row * 0.1f, 0.8f, 1}, list);
        l.AddText(std::to_string(counter), kWindowFont, 10, Color::white(), 4, 66, false, false,
                  {});
        if (overlay) {
            Quad(l, nullptr, 0, 0, kW, kH, {0, 0, 0, 0.6f});
            Quad(l, house, 20, 20, 40, 30, Color::white());
            l.AddText("Check-in", kWindowFont, 9, {1, 0.9f, 0.5f, 1}, 22, 24, true, false, {});
        }
    }
};

std::vector<uint8_t> ReadRgb(SDL_Renderer* r) {
    std::vector<uint8_t> px(kW * kH * 4);
    EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), kW * 4), 0);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 0;  // a window may hold no alpha
    return px;
}

// The largest difference of a colour channel.
int MaxDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return 256;
    int most = 0;
    for (size_t i = 0; i < a.size(); ++i) most = std::max(most, std::abs(int{a[i]} - int{b[i]}));
    return most;
}

// Two hidden windows on one frame list: one keeps its frames, the other draws each in full.
class WindowFrame : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        for (int i = 0; i < 2; ++i) {
            wins_[i] = SDL_CreateWindow("frame", 0, 0, kW, kH, SDL_WINDOW_HIDDEN);
            ASSERT_NE(wins_[i], nullptr) << SDL_GetError();
            rens_[i] = SDL_CreateRenderer(wins_[i], -1,
                                          SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
            ASSERT_NE(rens_[i], nullptr) << SDL_GetError();
        }
        kept = sdl::SdlRenderBackend::ForRenderer(rens_[0]);
        full = sdl::SdlRenderBackend::ForRenderer(rens_[1]);
        ASSERT_TRUE(kept && full);
        full->SetFrameCaching(false);
        picture = sdl::SdlRenderBackend::CreateOffscreen(kW, kH);
        ASSERT_TRUE(picture);
    }
    void TearDown() override {
        kept.reset();
        full.reset();
        for (int i = 0; i < 2; ++i) {
            if (rens_[i]) SDL_DestroyRenderer(rens_[i]);
            if (wins_[i]) SDL_DestroyWindow(wins_[i]);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Draws the scene in both windows; the kept one must show exactly the full one's pixels.
    void Frame(const WindowScene& scene) {
        scene.Build(list);
        kept->Render(list);
        full->Render(list);
        EXPECT_EQ(full->redrawnPixels(), int64_t{kW} * kH);
        const std::vector<uint8_t> got = ReadRgb(rens_[0]), want = ReadRgb(rens_[1]);
        ASSERT_EQ(got.size(), want.size());
        int wrong = 0, first = -1;
        for (size_t i = 0; i < got.size(); ++i)
            if (got[i] != want[i]) {
                if (first < 0) first = static_cast<int>(i / 4);
                ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "first at x " << first % kW << ", y " << first / kW;
        // And both close to an off-screen picture, which draws every item without copies
        // (blending from a copy at the drawn size rounds a little differently).
        ASSERT_TRUE(picture->RenderToPixels(list, shot));
        std::vector<uint8_t> drawn(shot.pixels(), shot.pixels() + shot.byteSize());
        for (size_t i = 3; i < drawn.size(); i += 4) drawn[i] = 0;
        EXPECT_LE(MaxDifference(got, drawn), 2);
    }

    DrawList list;
    Texture2D shot;
    std::unique_ptr<sdl::SdlRenderBackend> kept, full, picture;
    SDL_Window* wins_[2] = {};
    SDL_Renderer* rens_[2] = {};
};

}  // namespace

TEST_F(WindowFrame, EachChangeRedrawsItsPlaceOnlyAndShowsTheFullFrame) {
    WindowScene scene;
    const int64_t all = int64_t{kW} * kH;
    // What changes before each frame, and the most of the window it may redraw.
    struct Step {
        const char* what;
        void (*change)(WindowScene&);
        int64_t most;
    };
    const Step steps[] = {
        {"the first frame", [](WindowScene&) {}, all},
        {"the scaled copies come in", [](WindowScene&) {}, all},
        {"nothing changes", [](WindowScene&) {}, 0},
        {"a figure steps", [](WindowScene& s) { s.figures[0].x += 1; }, 14 * 14},
        {"it steps on", [](WindowScene& s) { s.figures[0].x += 1; }, 14 * 14},
        {"two figures that overlap swap their drawing order",
         [](WindowScene& s) { std::swap(s.figures[4], s.figures[6]); }, 14 * 14},
        {"a scaled figure steps", [](WindowScene& s) { s.figures[1].y -= 2; }, all / 8},
        {"a skewed figure", [](WindowScene& s) { s.skew = 3; }, all / 8},
        {"a ground tile is tinted", [](WindowScene& s) { s.tileTint = 0.5f; }, all / 8},
        {"the counter counts", [](WindowScene& s) { s.counter = 7; }, all / 6},
        {"the list scrolls inside its clip", [](WindowScene& s) { s.listScroll = 4; }, 32 * 32},
        {"the overlay opens", [](WindowScene& s) { s.overlay = true; }, all},
        {"its panel's copy comes in", [](WindowScene&) {}, 40 * 30},
        {"a figure steps under the overlay", [](WindowScene& s) { s.figures[3].x -= 3; }, all / 8},
        {"the overlay closes", [](WindowScene& s) { s.overlay = false; }, all},
        {"a masked figure shows", [](WindowScene& s) { s.masked = true; }, all},
        {"its copy is made inside the mask", [](WindowScene&) {}, all},
        {"the mask goes", [](WindowScene& s) { s.masked = false; }, all},
        {"the camera moves", [](WindowScene& s) { s.cameraX = 3, s.cameraY = -2; }, all},
        {"the ground's pixels change",
         [](WindowScene& s) {
             s.ground->pixels()[0] = 255;
             s.ground->MarkChanged();
         },
         all},
        {"the tinted tiles' copies come in", [](WindowScene&) {}, 10 * 10 + 8 * 8},
        {"nothing changes again", [](WindowScene&) {}, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(scene);
        Frame(scene);
        EXPECT_LE(kept->redrawnPixels(), step.most);
    }
}

TEST_F(WindowFrame, ARandomRunOfChangesShowsTheFullFrameEveryFrame) {
    WindowScene scene;
    std::mt19937 rng(45);
    auto roll = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int frame = 0; frame < 150; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        for (Figure& f : scene.figures)
            if (roll(3) == 0) {
                f.x += static_cast<float>(roll(5) - 2) * 0.75f;
                f.y += static_cast<float>(roll(3) - 1);
                if (roll(8) == 0) f.flip = !f.flip;
                if (roll(10) == 0) f.size = static_cast<float>(6 + roll(8));
            }
        if (roll(12) == 0) scene.cameraX += static_cast<float>(roll(7) - 3) * 0.5f;
        if (roll(15) == 0) scene.overlay = !scene.overlay;
        if (roll(6) == 0) scene.listScroll = static_cast<float>(roll(20));
        if (roll(4) == 0) scene.counter = roll(1000);
        if (roll(10) == 0) scene.skew = static_cast<float>(roll(5));
        if (roll(9) == 0) std::swap(scene.figures[roll(7)], scene.figures[roll(7)]);
        Frame(scene);
        if (HasFailure()) break;
    }
}

TEST_F(WindowFrame, AStaleFrameIsDrawnWhole) {
    WindowScene scene;
    for (int i = 0; i < 3; ++i) Frame(scene);  // the third keeps all of the second
    EXPECT_EQ(kept->redrawnPixels(), 0);
    kept->InvalidateFrame();
    Frame(scene);
    EXPECT_EQ(kept->redrawnPixels(), int64_t{kW} * kH);
}

TEST_F(WindowFrame, AWindowWhosePixelsWereLostIsShownWholeAgain) {
    WindowScene scene;
    for (int i = 0; i < 3; ++i) Frame(scene);
    // The window system drops the window's pixels (another window lay over it).
    SDL_SetRenderTarget(rens_[0], nullptr);
    SDL_SetRenderDrawColor(rens_[0], 255, 0, 255, 255);
    SDL_RenderFillRect(rens_[0], nullptr);
    kept->ShowWhole();
    scene.figures[0].x += 1;
    Frame(scene);
    EXPECT_LT(kept->redrawnPixels(), int64_t{kW} * kH / 8);  // drawn in part, shown whole
}

TEST_F(WindowFrame, AnEmptyClipDrawsNothing) {
    // A clip squeezed to nothing (a list scrolled shut, a camera of no width) hides all it
    // clips, in a window and in a picture alike.
    WindowScene scene;
    scene.Build(list);
    const size_t before = list.commands.size();
    Quad(list, nullptr, 0, 0, kW, kH, {1, 0, 1, 1}, {10, 10, 0, 5, true});
    Quad(list, nullptr, 0, 0, kW, kH, {1, 0, 1, 1}, {10, 10, 5, 0, true});
    ASSERT_EQ(list.commands.size(), before + 2);
    for (int frame = 0; frame < 2; ++frame) {
        kept->Render(list);
        ASSERT_TRUE(picture->RenderToPixels(list, shot));
        for (const std::vector<uint8_t>& px :
             {ReadRgb(rens_[0]),
              std::vector<uint8_t>(shot.pixels(), shot.pixels() + shot.byteSize())})
            for (size_t i = 0; i + 3 < px.size(); i += 4)
                ASSERT_FALSE(px[i] == 255 && px[i + 1] == 0 && px[i + 2] == 255)
                    << "magenta at pixel " << i / 4;
    }
}
