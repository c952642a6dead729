/*
 * Tests layout, raycasts and the pointer controls on a canvas built for each test. Element creates
 * a named object with a rectangle and an Image, under the canvas unless a parent is given.
 * Expected rectangles are in screen pixels with the origin at the bottom left, and they follow
 * from the anchors, the pivot, the scale and the ratio of screen to reference size. Clicks pass
 * through the test world as pointer events followed by frame steps, so they take the route of real
 * input.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toggle.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using testing_support::TestWorld;

namespace {

// A 540 x 960 screen with a canvas of the same reference size: one canvas unit per pixel.
class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        canvas = &tw.Create("Canvas").AddComponent<Canvas>();
        canvas->referenceResolution = {540, 960};
        // Nothing asks for the event system first: a world set up for play routes the
        // pointer from its first frame.
    }
    // The screen size is shared by the whole process, so it is put back for the tests that run
    // next.
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    GameObject& Element(const char* name, Vec2 position, Vec2 size, Transform* parent = nullptr) {
        GameObject& obj = tw.Create(name, parent ? parent : &canvas->transform());
        auto& rt = obj.AddComponent<RectTransform>();
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        obj.AddComponent<Image>();
        return obj;
    }

    TestWorld tw;
    Canvas* canvas = nullptr;
};

void ExpectRect(const GameObject& obj, Rect expected) {
    Rect r;
    // An ASSERT in a helper returns from the helper only; the calling test goes on after a failure
    // here.
    ASSERT_TRUE(obj.GetComponent<RectTransform>()->ScreenRect(r));
    EXPECT_NEAR(r.min.x, expected.min.x, 1e-3);
    EXPECT_NEAR(r.min.y, expected.min.y, 1e-3);
    EXPECT_NEAR(r.max.x, expected.max.x, 1e-3);
    EXPECT_NEAR(r.max.y, expected.max.y, 1e-3);
}

}  // namespace

TEST_F(UiTest, LayoutFollowsAnchorsPivotAndScale) {
    // Elements start anchored at the centre with a central pivot, so the rectangle is 270 ± 50 by
    // 480 ± 25.
    GameObject& centred = Element("centred", {0, 0}, {100, 50});
    ExpectRect(centred, {{220, 455}, {320, 505}});

    GameObject& bar = Element("bar", {0, 10}, {-40, 20});
    auto* rt = bar.GetComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0};
    // With the anchors apart, sizeDelta is added to the distance between them: 540 - 40 = 500
    // wide, centred. The pivot at the bottom puts the lower edge at y = 10 and the upper at 30.
    rt->pivot = {0.5f, 0};
    ExpectRect(bar, {{20, 10}, {520, 30}});  // stretched across, inset 20 each side

    // Scaling works about the pivot, so the centre stays at 270, 480 while the half sizes shrink
    // to 25 and 12.5.
    centred.transform().SetLocalScale({0.5f, 0.5f, 1});
    ExpectRect(centred, {{245, 467.5f}, {295, 492.5f}});
    // The offset of 50 becomes 25 and the half size of 5 becomes 2.5, so x runs from 295 - 2.5 to
    // 295 + 2.5.
    GameObject& child = Element("child", {50, 0}, {10, 10}, &centred.transform());
    ExpectRect(child,
               {{292.5f, 477.5f}, {297.5f, 482.5f}});  // offset and size halved by the parent

    // A screen twice the reference size doubles everything.
    Screen::SetSize(1080, 1920);
    ExpectRect(bar, {{40, 20}, {1040, 60}});
}

TEST_F(UiTest, RaycastFindsFrontmostFirst) {
    GameObject& back = Element("back", {0, 0}, {200, 200});
    GameObject& front = Element("front", {0, 0}, {50, 50});
    GameObject& inner = Element("inner", {0, 0}, {20, 20}, &back.transform());
    // Being the last sibling and the largest, this would be hit first if inactive objects counted.
    GameObject& hidden = Element("hidden", {0, 0}, {300, 300});
    hidden.SetActive(false);
    std::vector<GameObject*> hits;
    EventSystem::Current().RaycastAll({270, 480}, hits);
    // Later siblings lie in front, and a child lies in front of its parent but behind the parent's
    // later siblings. So front precedes inner although inner was created after it.
    EXPECT_EQ(hits, (std::vector<GameObject*>{&front, &inner, &back}));
    // 90 pixels right of the centre is inside back, which reaches 100, but outside front at 25 and
    // inner at 10.
    EventSystem::Current().RaycastAll({360, 480}, hits);
    EXPECT_EQ(hits, (std::vector<GameObject*>{&back}));
    // hits still holds the previous result, so RaycastAll has to clear the vector itself.
    EventSystem::Current().RaycastAll({0, 0}, hits);
    EXPECT_TRUE(hits.empty());
}

TEST_F(UiTest, ButtonClicksOnlyWhenPressedAndReleasedOnIt) {
    GameObject& obj = Element("button", {0, 0}, {100, 100});
    auto& button = obj.AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    struct Case {
        Vec2 down, up;
        int clicks;
    };
    const Case cases[] = {
        {{270, 480}, {270, 480}, 1}, {{270, 480}, {10, 10}, 0}, {{10, 10}, {270, 480}, 0}};
    for (const Case& c : cases) {
        clicks = 0;
        tw.PointerDown(c.down);
        // A frame runs between press and release, so the two are handled as separate events.
        tw.Step();
        tw.PointerUp(c.up);
        tw.Step();
        EXPECT_EQ(clicks, c.clicks) << c.down.x << " -> " << c.up.x;
    }
    // An element in front takes the press.
    Element("cover", {0, 0}, {100, 100});
    clicks = 0;
    // The cover has no Button, yet the press must not fall through to the one behind it.
    tw.Tap({270, 480});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, ToggleFlipsAndShowsItsGraphic) {
    GameObject& obj = Element("toggle", {0, 0}, {100, 100});
    GameObject& check = Element("check", {0, 0}, {10, 10}, &obj.transform());
    // The check mark covers the tapped point, so it is taken out of raycasts and the toggle's own
    // image receives the tap.
    check.GetComponent<Image>()->raycastTarget = false;
    auto& toggle = obj.AddComponent<Toggle>();
    toggle.graphic = check;
    int changes = 0;
    toggle.onValueChanged.AddListener([&] { ++changes; });
    // Sets a known off state without calling the listener, so the single tap both turns the toggle
    // on and accounts for the only change.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_FALSE(check.activeSelf());
    tw.Tap({270, 480});
    EXPECT_TRUE(toggle.isOn);
    EXPECT_TRUE(check.activeSelf());
    EXPECT_EQ(changes, 1);
}

TEST_F(UiTest, ElementCentreForScriptedClicks) {
    Element("TapToPlay", {100, -200}, {200, 100});
    Vec2 centre;
    ASSERT_TRUE(EventSystem::Current().ElementCenter("TapToPlay", centre));
    // The screen centre 270, 480 plus the offset 100, -200.
    EXPECT_EQ(centre, (Vec2{370, 280}));
    EXPECT_FALSE(EventSystem::Current().ElementCenter("Nothing", centre));
}
