#pragma once
// The reference flap level, built and played through the engine the way game code would:
// components with onFrame and trigger and contact hooks, pooled boxes brought in with
// SetActive. The same level the raw-Bullet harness runs, so the two can be timed side by side.

#include "platform/core/World.h"
#include "platform/math/Vec3.h"

#include <cstdint>
#include <memory>

namespace workload {

struct Scale {
    // Multiplies the gates, obstacles, machines and spill boxes (the scaling benchmark).
    int times = 1;
};

class FlapWorkload {
  public:
    explicit FlapWorkload(Scale scale = {});
    ~FlapWorkload();

    void RunFrames(int64_t frames) { world_->RunFrames(frames); }

    platform::World& world() { return *world_; }
    int64_t steps() const;
    int gateBegins() const;
    int contactBegins() const;
    platform::Vec3 playerPosition() const;

  private:
    std::unique_ptr<platform::World> world_;
    class Flapper* player_ = nullptr;
};

}  // namespace workload
