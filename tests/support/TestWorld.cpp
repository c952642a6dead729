#include "support/TestWorld.h"

#include "platform/EngineSystems.h"
#include "platform/services/Random.h"
#include "platform/services/Statics.h"

namespace testing_support {

TestWorld::TestWorld(uint64_t seed) {
    platform::Statics::ResetAll();
    platform::Random::Global().Seed(seed);
    world_ = std::make_unique<platform::World>();
    platform::InstallEngineSystems(*world_);
    // One physics step per frame keeps component tests easy to read; clock tests set their own.
    world_->clock().fixedDeltaTime = static_cast<float>(world_->HeadlessDelta());
}

TestWorld::~TestWorld() {
    world_.reset();
    platform::Statics::ResetAll();
}

void TestWorld::Tap(platform::Vec2 at) {
    PointerDown(at);
    Step();
    PointerUp(at);
    Step();
}

}  // namespace testing_support
