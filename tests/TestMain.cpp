// The main of every test suite: the engine's backends installed as the game installs them, then
// the suite's tests. A test that needs a backend missing takes it away itself and puts it back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/sdl/Backends.h"

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    engine::sdl::InstallBackends();
    return RUN_ALL_TESTS();
}
