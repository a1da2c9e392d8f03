/*
 * Checks a flag that pointer down sets and that either pointer up or pointer exit clears.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "foundation/CheckScrollDragging.h"
#include "platform/input/PointerEventData.h"

namespace vosk {
namespace {

using CheckScrollDraggingTest = PresentationFixture;

TEST_F(CheckScrollDraggingTest, DownUntilReleasedOrLeft) {
    auto* drag = SpawnWith<CheckScrollDragging>("scroll_area");
    engine::PointerEventData e;
    EXPECT_FALSE(drag->isDown);
    drag->OnPointerDown(e);
    EXPECT_TRUE(drag->isDown);
    drag->OnPointerUp(e);
    EXPECT_FALSE(drag->isDown);
    // Pressed again because the release has already cleared the flag; otherwise the exit check
    // would prove nothing.
    drag->OnPointerDown(e);
    drag->OnPointerExit(e);
    EXPECT_FALSE(drag->isDown);
    EXPECT_TRUE(drag->type()->HandlesPointer(engine::kPointerDown | engine::kPointerUp |
                                             engine::kPointerExit));
}

}  // namespace
}  // namespace vosk
