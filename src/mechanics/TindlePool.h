#pragma once
// The loose items that machines and crashes spill: a fixed set of bodies made once and reused
// oldest first, all hidden again whenever a level is prepared.

#include "platform/content/Asset.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/services/Statics.h"

#include <cstdint>
#include <vector>

namespace platform {
class Rigidbody;
class Template;
}  // namespace platform

namespace game {

class TindlePool final : public platform::Component {
  public:
    static inline platform::Ref<TindlePool> Instance;  // reads absent once destroyed

    platform::AssetRef<platform::Template> tindlePrefab;
    int32_t poolSize = 100;
    // Front first: the front item is the next one reused.
    std::vector<platform::Ref<platform::Rigidbody>> tindleQueue;

    void onCreate() override;
    // A destroyed instance is no instance: the next one of its kind can take the place.
    void onDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
    void onFirstFrame() override;
    void onActivate() override;
    void onDeactivate() override;

    void SpawnTindle(platform::Vec3 pos);

  private:
    void Prepare();

    static inline platform::StaticReset reset_{[] { Instance = nullptr; }};
};

}  // namespace game
