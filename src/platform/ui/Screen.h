#pragma once
// The size of the screen in pixels. Screen points have their origin at the bottom left, x to
// the right and y up; the front end converts window coordinates to these.

namespace platform {

class Screen {
  public:
    static int width();
    static int height();
    // The front end sets the window's size; headless runs keep the phone-shaped default.
    static void SetSize(int width, int height);

    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;
};

}  // namespace platform
