#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/present/Presentation.h"
#include "platform/render/Camera.h"
#include "platform/render/FontBackend.h"
#include "platform/render/ImageCodec.h"
#include "platform/sdl/Backends.h"
#include "platform/sdl/SdlFontBackend.h"
#include "platform/sdl/Window.h"

using namespace engine;

namespace {

const std::string kPng = std::string(VOSK_SOURCE_DIR) + "/resources/Graphics/Icon/arena.png";
const std::string kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// The suites' main installs the backends; these tests take them away and always put them back.
class BackendsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEchoToStderr(false);
        listener_ =
            Debug::AddLogListener([this](const std::string& m, const std::string&, LogType t) {
                if (t != LogType::Log) errors_.push_back(m);
            });
    }
    void TearDown() override {
        Debug::RemoveLogListener(listener_);
        sdl::InstallBackends();
    }
    static void Uninstall() {
        ImageCodec::SetDecoder({});
        ImageCodec::SetEncoder({});
        FontBackend::SetCurrent(nullptr);
        Runtime::SetSystemFactory(SystemSlot::Presentation, nullptr);
    }
    bool Logged(const std::string& part) const {
        for (const auto& e : errors_)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> errors_;

private:
    int listener_ = -1;
};

// A program that never installs them still runs: images fail with a logged reason, text is
// measured by estimate and nothing is presented.
TEST_F(BackendsTest, WithoutTheInstallEachMissingBackendIsReportedOrDoneWithout) {
    Uninstall();

    EXPECT_EQ(ImageCodec::Decode(kPng), nullptr);
    EXPECT_TRUE(Logged("no image decoder installed")) << testing::PrintToString(errors_);
    std::vector<uint8_t> png{1, 2, 3};
    EXPECT_FALSE(EncodePNG(Texture2D(2, 2), png));
    EXPECT_TRUE(png.empty());
    EXPECT_TRUE(Logged("no image encoder installed")) << testing::PrintToString(errors_);

    EXPECT_EQ(FontBackend::current(), nullptr);
    EXPECT_FLOAT_EQ(FontBackend::MeasureText(kFont, 20, "abcd", false), 0.55f * 20 * 4);

    Runtime rt;
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    EXPECT_EQ(Runtime::EnsureSystem(SystemSlot::Presentation), nullptr);
    EXPECT_EQ(rt.FindSystem<Presentation>(), nullptr);
    rt.Run(0.1f);  // frames without a presentation
}

// Every owner of a runtime calls the install; a second call (a test suite, a tool that calls it
// again) leaves the same working backends and the fonts already opened.
TEST_F(BackendsTest, InstallingTwiceLeavesTheSameWorkingBackends) {
    Uninstall();
    sdl::InstallBackends();
    TTF_Font* opened = sdl::Fonts().Get(kFont, 20, false, false);
    ASSERT_NE(opened, nullptr);
    sdl::InstallBackends();

    EXPECT_EQ(FontBackend::current(), &sdl::Fonts());
    EXPECT_EQ(sdl::Fonts().Get(kFont, 20, false, false), opened);
    EXPECT_GT(FontBackend::MeasureText(kFont, 20, "abcd", false), 0.f);

    auto tex = ImageCodec::Decode(kPng);
    ASSERT_NE(tex, nullptr);
    EXPECT_GT(tex->width(), 0);
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodePNG(*tex, png));
    ASSERT_GE(png.size(), 8u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");

    Runtime rt;
    GameObject::Create("Main Camera")->AddComponent<Camera>();
    Presentation* p = rt.FindSystem<Presentation>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Runtime::EnsureSystem(SystemSlot::Presentation), p);
    EXPECT_TRUE(errors_.empty()) << testing::PrintToString(errors_);
}

}  // namespace

namespace {
// The window draws with SDL's software renderer where OpenGL itself runs on the CPU; real GPUs
// keep OpenGL.
TEST(WindowRenderer, OnlyRasterisersOnTheCpuCountAsSoftware) {
    struct Case {
        const char* renderer;
        bool software;
    };
    for (const Case c :
         {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
          Case{"Mesa X11 swrast", true}, Case{"Software Rasterizer", true},
          Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
          Case{"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
          Case{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false}, Case{"", false}}) {
        SCOPED_TRACE(c.renderer);
        EXPECT_EQ(engine::sdl::IsSoftwareRasterizer(c.renderer), c.software);
    }
}
}  // namespace
