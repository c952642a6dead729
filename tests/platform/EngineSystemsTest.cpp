// A world gets its engine systems once, when it is set up; looking one up never makes it.

#include "platform/EngineSystems.h"
#include "platform/content/SceneManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OutputLists.h"
#include "platform/ui/EventSystem.h"

#include <gtest/gtest.h>

using namespace platform;

// A missing system ends the process instead of giving back null, so each look-up has to run as a
// death test.
TEST(EngineSystemsDeathTest, ABareWorldHasNoneToLookUp) {
    struct Case {
        const char* lookUp;
        void (*run)(World&);
        const char* message;
    };
    // The first four cases call the look-up themselves. The last two reach it through a component
    // that needs the system as it goes live, so they must fail with the same messages.
    const Case cases[] = {
        {"physics", [](World& w) { (void)PhysicsWorld::Of(w); }, "this world has no physics"},
        {"scenes", [](World& w) { (void)SceneManager::Of(w); }, "no scene manager"},
        {"pointer events", [](World&) { (void)EventSystem::Current(); }, "no event system"},
        {"output lists", [](World& w) { (void)OutputLists::Of(w); }, "no output lists"},
        {"a collider going live",
         [](World& w) { w.CreateObject("box").AddComponent<BoxCollider>(); },
         "this world has no physics"},
        {"a renderer going live",
         [](World& w) { w.CreateObject("mesh").AddComponent<MeshRenderer>(); }, "no output lists"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lookUp);
        // The world is made inside the statement, so it exists only in the process that dies and
        // each case starts with a bare one.
        EXPECT_DEATH(
            {
                World world;
                c.run(world);
            },
            c.message);
    }
}

TEST(EngineSystemsDeathTest, AWorldIsSetUpOnce) {
    // The message tells the two calls apart: a failure in the first install would end the process
    // too, but not with this text.
    EXPECT_DEATH(
        {
            World world;
            InstallEngineSystems(world);
            InstallEngineSystems(world);
        },
        "an engine system was made twice for one world");
}
