/*
 * Feeds a PointerTracker one InputState per frame and compares the events it collects with a
 * table. One tracker serves all frames, because a Down, Move or Up follows from how a frame
 * differs from the one before. The frames therefore have to run in order.
 */
#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "platform/render/PointerTracker.h"

namespace {

// A mouse click-drag and a two-finger touch sequence, frame by frame, as the UI sees it.
TEST(PointerTrackerTest, MouseAndEveryTouchBecomePointerEvents) {
    struct Frame {
        bool mouse;
        Vector2 mousePos;
        std::vector<Touch> touches;
        std::vector<PointerEvent> expected;
    };
    using E = PointerEvent;
    const long M = PointerTracker::kMouse;
    // Within a frame the expected order is Down, then Move, then Up, whichever pointer each
    // belongs to. A held button or a stationary touch that does not move yields nothing.
    const Frame frames[] = {
        {true, {10, 10}, {}, {{E::Down, M, {10, 10}}}},
        {true, {10, 10}, {}, {}},
        {true, {30, 12}, {{7, {100, 200}, Touch::Began}}, {{E::Down, 7, {100, 200}}, {E::Move, M, {30, 12}}}},
        {false, {30, 12}, {{7, {110, 200}, Touch::Moved}, {8, {5, 5}, Touch::Began}},
         {{E::Down, 8, {5, 5}}, {E::Move, 7, {110, 200}}, {E::Up, M, {30, 12}}}},
        {false, {30, 12}, {{7, {110, 200}, Touch::Ended}, {8, {5, 5}, Touch::Stationary}}, {{E::Up, 7, {110, 200}}}},
    };
    PointerTracker tracker;
    InputState input;
    std::vector<PointerEvent> events;
    for (size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        input.mouse[0] = frames[i].mouse;
        input.mousePosition = frames[i].mousePos;
        input.touches = frames[i].touches;
        // The vector is not cleared here, so the size check also requires Collect to drop the last
        // frame's events.
        tracker.Collect(input, events);
        ASSERT_EQ(events.size(), frames[i].expected.size());
        for (size_t k = 0; k < events.size(); ++k) {
            EXPECT_EQ(events[k].kind, frames[i].expected[k].kind);
            EXPECT_EQ(events[k].pointerId, frames[i].expected[k].pointerId);
            EXPECT_EQ(events[k].position, frames[i].expected[k].position);
        }
    }
}

}  // namespace
