/*
 * Drives an on-screen stick through simulated pointer input on a small canvas and checks its
 * readings, its ring and handle, and its release at the level end. The fixture's helpers queue a
 * pointer event and step the world once, so a test reads the stick after the frame that handled
 * the event. The ring's centre at the press is the origin of the reading, and half the ring's size
 * is full deflection. A last test needs no canvas: it looks up the registered fields and checks
 * which numbers content may give them.
 */
#include "control/FloatingJoystick.h"
#include "flow/GameManager.h"
#include "game/GameTypes.h"
#include "platform/content/ContentError.h"
#include "platform/content/ProjectSettings.h"
#include "platform/content/ReadContext.h"
#include "platform/content/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace platform;
using game::FloatingJoystick;

namespace {

// A 540 x 960 screen, one canvas unit per pixel; the stick's area covers the screen and its
// ring is 200 across (half size 100), so an offset of 50 pixels reads 0.5.
class FloatingJoystickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        Canvas& canvas = tw.Create("Canvas").AddComponent<Canvas>();
        canvas.referenceResolution = {540, 960};
        EventSystem::Current();
        // The area stays inactive until the stick has its ring, handle and range, so activation
        // sees a fully wired component.
        GameObject& area = tw.world().CreateInactiveObject("Stick", &canvas.transform());
        auto& rt = area.AddComponent<RectTransform>();
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        rt.sizeDelta = {0, 0};
        area.AddComponent<Image>().color = {1, 1, 1, 0};
        ring = &Element("Ring", area.transform(), 200);
        handle = &Element("Handle", ring->transform(), 80);
        stick = &area.AddComponent<FloatingJoystick>();
        stick->background = ring;
        stick->handle = handle;
        stick->handleRange = 0.5f;
        area.SetActive(true);
        tw.Step();
    }
    // The screen size is static and outlives the fixture; without the reset, later tests in this
    // process would run at 540 x 960.
    void TearDown() override { Screen::SetSize(Screen::kDefaultWidth, Screen::kDefaultHeight); }

    RectTransform& Element(const char* name, Transform& parent, float size) {
        GameObject& obj = tw.Create(name, &parent);
        auto& rt = obj.AddComponent<RectTransform>();
        rt.sizeDelta = {size, size};
        // Ring and handle lie inside the area, so they are kept out of raycasts and the press
        // lands on the area that carries the stick.
        obj.AddComponent<Image>().raycastTarget = false;
        return rt;
    }
    // Leaves the pointer down, so a drag can follow; the test itself must call PointerUp and step
    // to end the touch.
    void Press(Vec2 at) {
        tw.PointerDown(at);
        tw.Step();
    }
    void DragTo(Vec2 to) {
        tw.PointerMove(to);
        tw.Step();
    }
    Vec2 RingCentre() const {
        Rect r;
        EXPECT_TRUE(ring->ScreenRect(r));
        return r.center();
    }
    bool RingShown() const { return ring->gameObject().activeSelf(); }

    testing_support::TestWorld tw;
    RectTransform* ring = nullptr;
    RectTransform* handle = nullptr;
    FloatingJoystick* stick = nullptr;
};

// Offsets are divided by 100: a drag of 15 reads 0.15, under the dead zone of 0.2, and gives 0,
// while 50 still reads 0.5, so the dead zone is not subtracted. A drag of (300, 400) is 500 long
// and is cut to length 1, giving (0.6, 0.8). Snapping turns an axis into -1, 0 or 1 by the drag's
// angle: (10, 50) is close to the vertical, so x becomes 0.
TEST_F(FloatingJoystickTest, ReadingsFollowDeadZoneAxisRestrictionSnappingAndLength) {
    using Axis = FloatingJoystick::AxisOptions;
    struct Case {
        const char* name;
        Vec2 drag;
        float deadZone;
        Axis axis;
        bool snapX, snapY;
        Vec2 reading;
    } cases[] = {
        {"inside the dead zone", {15, 0}, 0.2f, Axis::Both, false, false, {0, 0}},
        {"half way", {50, 0}, 0.2f, Axis::Both, false, false, {0.5f, 0}},
        {"beyond the ring", {300, 400}, 0, Axis::Both, false, false, {0.6f, 0.8f}},
        {"horizontal only", {50, 50}, 0, Axis::Horizontal, false, false, {0.5f, 0}},
        {"vertical only", {50, -50}, 0, Axis::Vertical, false, false, {0, -0.5f}},
        {"x snapped, mostly sideways", {50, 10}, 0, Axis::Both, true, false, {1, 0.1f}},
        {"x snapped, near the vertical", {10, 50}, 0, Axis::Both, true, false, {0, 0.5f}},
        {"y snapped down", {-50, -50}, 0, Axis::Both, false, true, {-0.5f, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stick->deadZone = c.deadZone;
        stick->axisOptions = c.axis;
        stick->snapX = c.snapX;
        stick->snapY = c.snapY;
        Press({270, 300});
        DragTo(Vec2{270, 300} + c.drag);
        EXPECT_NEAR(stick->Horizontal(), c.reading.x, 1e-4f);
        EXPECT_NEAR(stick->Vertical(), c.reading.y, 1e-4f);
        // All cases share one stick, so each ends its touch and must read zero before the next
        // begins.
        tw.PointerUp();
        tw.Step();
        EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
    }
}

TEST_F(FloatingJoystickTest, TheRingAppearsUnderTheFingerAndHidesOnRelease) {
    EXPECT_FALSE(RingShown()) << "hidden until touched";
    Press({120, 700});
    EXPECT_TRUE(RingShown());
    EXPECT_NEAR(RingCentre().x, 120, 1e-3f);
    EXPECT_NEAR(RingCentre().y, 700, 1e-3f);
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0})) << "no movement yet";
    DragTo({180, 700});
    EXPECT_NEAR(stick->Horizontal(), 0.6f, 1e-4f);
    // The handle moves by reading times half size times range: 0.6 * 100 * 0.5 = 30 units for a
    // drag of 60.
    EXPECT_NEAR(handle->anchoredPosition.x, 0.6f * 100 * 0.5f, 1e-3f) << "range 0.5";
    EXPECT_NEAR(RingCentre().x, 120, 1e-3f) << "the ring stays where it landed";
    tw.PointerUp();
    tw.Step();
    EXPECT_FALSE(RingShown());
    EXPECT_EQ(handle->anchoredPosition, (Vec2{0, 0}));
}

TEST_F(FloatingJoystickTest, TheLevelEndReleasesTheStick) {
    game::GameManager::OnLevelEnd.Raise();
    EXPECT_FALSE(RingShown()) << "idle stays idle";
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));

    Press({270, 480});
    DragTo({270, 560});
    // Stops here if the stick was never deflected, since the zero checks below would then prove
    // nothing.
    ASSERT_NEAR(stick->Vertical(), 0.8f, 1e-4f);
    // No step follows before the checks, so the release has to happen inside the event itself.
    game::GameManager::OnLevelEnd.Raise();
    EXPECT_FALSE(RingShown());
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
    EXPECT_EQ(handle->anchoredPosition, (Vec2{0, 0}));

    // The finger is still down and drags on: the stick stays released until a new press.
    DragTo({300, 620});
    EXPECT_FALSE(RingShown());
    EXPECT_EQ(stick->Direction(), (Vec2{0, 0}));
    EXPECT_EQ(handle->anchoredPosition, (Vec2{0, 0}));
}

// Numbers need no lookups.
class NumbersOnly final : public ReadContext {
  public:
    using ReadContext::ReadContext;
    GameObject* ResolveObject(const std::string&) override { return nullptr; }
    ResolvedComponent ResolveComponent(const std::string&, const ComponentFilter&) override {
        return {};
    }
    std::shared_ptr<Asset> ResolveAsset(const std::string&, AssetLoadFn) override {
        return nullptr;
    }
};

TEST(FloatingJoystickContent, RangeAndDeadZoneOutside0To1AreContentErrors) {
    // Registration comes first, as the lookup below finds only registered types.
    game::RegisterTypes();
    const ComponentType* type = TypeRegistry::Global().FindComponent("FloatingJoystick");
    ASSERT_NE(type, nullptr);
    ProjectSettings project;
    NumbersOnly ctx(project);
    for (const char* field : {"handleRange", "deadZone"}) {
        const Field* f = type->table().Find(field);
        ASSERT_NE(f, nullptr) << field;
        for (double bad : {-0.1, 1.5}) {
            try {
                f->Check(bad, ctx);
                // Reached only when Check accepts the bad value; a rejection leaves through the
                // exception.
                ADD_FAILURE() << field << " took " << bad;
            } catch (const FieldValueError& e) {
                EXPECT_NE(std::string(e.what()).find("is not in 0..1"), std::string::npos)
                    << e.what();
            }
        }
        // Both ends of the range are allowed.
        EXPECT_NO_THROW(f->Check(0.0, ctx));
        EXPECT_NO_THROW(f->Check(1.0, ctx));
    }
}

}  // namespace
