#include "platform/frontend/sdl_gl/PortraitFrame.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(PortraitFrame, AnyWindowShowsThePhoneFrameAsLargeAsFitsCentred) {
    struct Case {
        int w, h;
        FrameRect frame;
    };
    for (const Case& c : {
             Case{540, 960, {0, 0, 540, 960}},     // the phone's own shape fills the window
             Case{540, 1170, {0, 105, 540, 960}},  // taller: bars above and below
             Case{960, 540, {328, 0, 303, 540}},   // landscape: bars at the sides
             Case{1920, 1080, {656, 0, 607, 1080}},
             Case{0, 0, {0, 0, 1, 1}},  // a minimised window still has a frame to lay out
         }) {
        const FrameRect f = PortraitFrame(c.w, c.h);
        EXPECT_EQ(f.x, c.frame.x) << c.w << "x" << c.h;
        EXPECT_EQ(f.y, c.frame.y) << c.w << "x" << c.h;
        EXPECT_EQ(f.width, c.frame.width) << c.w << "x" << c.h;
        EXPECT_EQ(f.height, c.frame.height) << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace platform
