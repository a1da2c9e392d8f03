// A window's frame whose start stays the same is drawn from a copy of that start, and sprites
// drawn scaled or tinted from copies at that size and tint: the pixels must be those of drawing
// every command (but for the rounding of the renderer's faster blend), whatever changes from
// frame to frame.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Texture2D.h"
#include "platform/sdl/SdlRenderBackend.h"

using namespace engine;

namespace {

constexpr int kSize = 64;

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

void Quad(DrawList& l, const TexturePtr& tex, float x, float y, float w, float h, Color c) {
    const Vector2 pos[4] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    l.AddQuad(tex, pos, uv, c, {});
}

struct Scene {
    std::shared_ptr<Texture2D> ground = Pattern(40, 200, 60), figure = Pattern(220, 60, 60);
    Color tint = Color::white();
    float figureX = 0;
    bool skewed = false;  // the figure drawn as triangles, not as a rectangle copy

    void Build(DrawList& l) const {
        l.Reset(kSize, kSize);
        l.AddClear(Color::black());
        for (int y = 0; y < kSize; y += 8)
            for (int x = 0; x < kSize; x += 8)
                Quad(l, ground, static_cast<float>(x), static_cast<float>(y), 8, 8,
                     x == 16 && y == 24 ? tint : Color::white());
        Quad(l, figure, figureX, 20, 12, 12, Color::white());
        // A tile above the figure, drawn after it.
        Quad(l, ground, 30, 30, 10, 10, {1, 1, 1, 0.5f});
    }
};

std::vector<uint8_t> ReadRgb(SDL_Renderer* r) {
    std::vector<uint8_t> px(kSize * kSize * 4);
    EXPECT_EQ(SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), kSize * 4), 0);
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

}  // namespace

TEST(StillFrame, EveryFrameShowsWhatDrawingItInFullShows) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* win = SDL_CreateWindow("still", 0, 0, kSize, kSize, SDL_WINDOW_HIDDEN);
    ASSERT_NE(win, nullptr) << SDL_GetError();
    SDL_Renderer* renderer =
        SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        auto window = sdl::SdlRenderBackend::ForRenderer(renderer);
        auto reference = sdl::SdlRenderBackend::CreateOffscreen(kSize, kSize);
        ASSERT_TRUE(window && reference);
        Scene scene;
        DrawList list;
        Texture2D expected;

        // What changes before each frame, and the commands the frame should take from the copy:
        // the clear and the ground once the ground has stayed the same from one frame to the
        // next, none when the ground changed.
        struct Step {
            const char* what;
            void (*change)(Scene&);
            size_t still;
        };
        const Step steps[] = {
            {"the first frame", [](Scene&) {}, 0},
            {"the figure moves", [](Scene& s) { s.figureX = 10; }, 2},
            {"it moves on", [](Scene& s) { s.figureX = 20; }, 2},
            {"it is skewed", [](Scene& s) { s.skewed = true; }, 2},
            {"a ground tile is tinted",
             [](Scene& s) {
                 s.tint = {1, 0.5f, 0.5f, 1};
             },
             0},
            {"nothing changes: all of it is kept", [](Scene&) {}, 4},
            {"the ground's pixels change",
             [](Scene& s) {
                 s.ground->pixels()[0] = 255;
                 s.ground->MarkChanged();
             },
             0},
            {"the figure moves again", [](Scene& s) { s.figureX = 40; }, 2},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.change(scene);
            scene.Build(list);
            if (scene.skewed) {
                // One corner of the figure's quad lowered (the commands stay as they are).
                const DrawCommand& fig = list.commands[2];
                list.vertices[static_cast<size_t>(list.indices[fig.first]) + 1].y += 3;
            }
            window->Render(list);
            EXPECT_EQ(window->stillCommands(), step.still);
            ASSERT_TRUE(reference->RenderToPixels(list, expected));
            std::vector<uint8_t> want(expected.pixels(), expected.pixels() + expected.byteSize());
            for (size_t i = 3; i < want.size(); i += 4) want[i] = 0;
            EXPECT_LE(MaxDifference(ReadRgb(renderer), want), 2);
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
