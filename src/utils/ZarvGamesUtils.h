#pragma once
// The maker's toolbox: ballistic aiming, trajectory sampling, curves, the pointer's movement
// in this frame and stored-setting helpers. A singleton that survives scene loads; nearly
// everything is static so any component can use it without an instance.

#include "platform/content/FieldCodec.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/services/Random.h"
#include "platform/services/Statics.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {
class Rigidbody;
class Transform;
struct LayerMask;
}  // namespace platform

namespace ZarvGames::Utils {

class ZarvGamesUtils final : public platform::Component {
  public:
    static inline platform::Ref<ZarvGamesUtils> Instance;

    // The single-precision degree-to-radian factor the maths is written with.
    static constexpr float kDeg2Rad = 0.017453292f;

    void onCreate() override;

    // The velocity that, fired at `angle` degrees of elevation, lands on Target under the
    // scene's gravity, also on a target above or below the start. The elevation must lie
    // strictly between 0 and 90 and clear the target (else the result is not finite).
    static platform::Vec3 BallisticVel(platform::Vec3 startPosition, platform::Vec3 Target,
                                       float angle);
    static platform::Vec3 BallisticVel(platform::Vec3 Target, float angle);
    static platform::Vec3 FutureRigidbodyPosition(float time, platform::Vec3 velocity,
                                                  platform::Vec3 startPosition);
    // `amount` runs of `steps` consecutive flight samples, each run after a random stretch of
    // 40 to 79 unrecorded substeps.
    std::vector<platform::Vec3> Plot(const platform::Rigidbody& rigidbody, platform::Vec3 pos,
                                     platform::Vec3 velocity, int steps, int amount);
    // The highest set layer of the mask; -1 for none or when bit 31 is set.
    static int32_t LayermaskToLayer(platform::LayerMask layerMask);
    // The first touch's movement this frame while the primary button is held, else (0, 0).
    static std::array<float, 2> GetMouseInput();
    static platform::Vec2 GetMouseInputVector2();
    static float DampedSineWave(float t, float decayRate, float swingMultiply, float omega);
    // Any defined value of E; E lists its values through DescribeEnum.
    template <class E>
    static E RandomEnumValue();
    // Pops the transform's scale up to _maxScale times its size and back; start it with the
    // caller's StartRoutine. The pop ends when the transform's object is destroyed mid-pop.
    static platform::Routine Bump(float _maxScale, platform::Ref<platform::Transform> transform,
                                  float scaleSpeed, float delayTimer);
    static platform::Vec3 Parabola(platform::Vec3 start, platform::Vec3 end, float height, float t);
    static platform::Vec3 Circle(float angle, platform::Vec3 _center, float radius);
    static int32_t GetIntPlayerPref(std::string_view key, int32_t value);
    static float GetFloatPlayerPref(std::string_view key, float value);

  private:
    static inline float xMovement = 0;
    static inline float yMovement = 0;
    static void ReadPointer();

    static inline platform::StaticReset reset_{[] {
        Instance = nullptr;
        xMovement = yMovement = 0;
    }};
};

template <class E>
E ZarvGamesUtils::RandomEnumValue() {
    const platform::EnumNames names = DescribeEnum(E{});
    std::vector<int64_t> values = names.Values();
    const int32_t index = platform::Random::Global().Range(0, static_cast<int32_t>(values.size()));
    return static_cast<E>(values[static_cast<size_t>(index)]);
}

}  // namespace ZarvGames::Utils
