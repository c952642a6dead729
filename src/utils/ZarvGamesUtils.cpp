/*
 * Gathers mostly stateless helpers for throws, curves, pointer movement and saved settings, plus a
 * scale animation run as a routine. The pointer getters share two static fields that are refreshed
 * on every call. One instance registers itself at creation and stays across scene loads; the
 * static helpers don't need it.
 */
#include "utils/ZarvGamesUtils.h"

#include "platform/content/LayerMask.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/StoredSettings.h"

#include <cmath>

namespace ZarvGames::Utils {

using namespace platform;

// The first instance wins: a later one, such as a copy in a reloaded scene, destroys its own
// object and leaves Instance alone.
void ZarvGamesUtils::onCreate() {
    if (Instance) {
        World::Current().Destroy(gameObject());
        return;
    }
    World::Current().DontDestroyOnLoad(gameObject());
    Instance = this;
}

Vec3 ZarvGamesUtils::BallisticVel(Vec3 startPosition, Vec3 Target, float angle) {
    Vec3 d = Target - startPosition;
    const float h = d.y;
    d.y = 0;
    const float dist = d.Magnitude();
    const float a = angle * kDeg2Rad;
    d.y = dist * std::tan(a);
    // The launch speed of the exact parabola through the target: with the target h above the
    // start, v^2 = g dist^2 / (2 cos^2(a) (dist tan(a) - h)). (Stretching the distance by
    // h / tan(a) instead is right only on level ground and misses raised or lowered targets.)
    const float c = std::cos(a);
    const float v =
        std::sqrt(Physics::gravity().Magnitude() * dist * dist / (2 * c * c * (d.y - h)));
    // d now holds the flat distance and dist * tan(a) as its height, so it points along the launch
    // elevation and only needs scaling. At 45 degrees over 10 level units with gravity 9.81, v^2 =
    // 981 / (2 * 0.5 * 10) = 98.1, a speed of about 9.9.
    return d.Normalized() * v;
}

Vec3 ZarvGamesUtils::BallisticVel(Vec3 Target, float angle) {
    return BallisticVel(Vec3::Zero(), Target, angle);
}

Vec3 ZarvGamesUtils::FutureRigidbodyPosition(float time, Vec3 velocity, Vec3 startPosition) {
    return startPosition + velocity * time;
}

std::vector<Vec3> ZarvGamesUtils::Plot(const Rigidbody& rigidbody, Vec3 pos, Vec3 velocity,
                                       int steps, int amount) {
    // A zero or negative argument gives an empty result, and the loops below then write nothing.
    const size_t count = steps > 0 && amount > 0 ? static_cast<size_t>(steps) * amount : 0;
    std::vector<Vec3> result(count);
    const float ts = Time::fixedDeltaTime() /
                     static_cast<float>(PhysicsWorld::Current().settings().solverIterations);
    // m is the displacement per substep, not a velocity, so gravity is scaled by ts twice and the
    // velocity once.
    const Vec3 gA = Physics::gravity() * ts * ts;
    const float k = 1 - ts * rigidbody.drag();
    Vec3 m = velocity * ts;
    Random& random = Random::Global();
    for (int i = 0; i < amount; ++i) {
        for (int j = 0; j < random.Range(40, 80); ++j) {
            m = (m + gA) * k;
            pos += m;
        }
        for (int s = 0; s < steps; ++s) {
            m = (m + gA) * k;
            pos += m;
            // Runs lie one after another: with steps 10, sample 3 of run 2 goes to index 23.
            result[static_cast<size_t>(i) * steps + s] = pos;
        }
    }
    return result;
}

// Counts shifts until the mask is empty: 10 (binary 1010) goes 5, 2, 1, 0, four shifts, so r ends
// at 3. With bit 31 set the signed value is negative and the loop never starts.
int32_t ZarvGamesUtils::LayermaskToLayer(LayerMask layerMask) {
    auto v = static_cast<int32_t>(layerMask.value);
    int32_t r = -1;
    while (v > 0) {
        ++r;
        v >>= 1;
    }
    return r;
}

void ZarvGamesUtils::ReadPointer() {
    if (Input::GetMouseButton(0)) {
        const Vec2 delta = Input::GetTouch(0).deltaPosition;
        xMovement = delta.x;
        yMovement = delta.y;
    } else {
        // Clears the shared fields, or the last drag would still be reported after release.
        xMovement = yMovement = 0;
    }
}

std::array<float, 2> ZarvGamesUtils::GetMouseInput() {
    ReadPointer();
    return {xMovement, yMovement};
}

Vec2 ZarvGamesUtils::GetMouseInputVector2() {
    ReadPointer();
    return {xMovement, yMovement};
}

// A cosine under exponential decay: swingMultiply sets how fast it swings and omega is the phase,
// so at t = 0 the value is cos(omega).
float ZarvGamesUtils::DampedSineWave(float t, float decayRate, float swingMultiply, float omega) {
    return std::exp(-t * decayRate) * std::cos(t * swingMultiply + omega);
}

Routine ZarvGamesUtils::Bump(float _maxScale, Ref<Transform> transform, float scaleSpeed,
                             float delayTimer) {
    if (!transform) co_return;
    // Taken before the delay; both loops step by this size, which keeps the proportions. With base
    // 2, _maxScale 1.5 and scaleSpeed 1, x climbs to 3 at 2 per second, about half a second each
    // way.
    const Vec3 base = transform->localScale();
    co_await WaitForSeconds(delayTimer);
    // The object may be destroyed between any two frames of the pop: then the pop is over.
    while (transform && transform->localScale().x < _maxScale * base.x) {
        transform->SetLocalScale(transform->localScale() + base * Time::deltaTime() * scaleSpeed);
        co_await WaitForEndOfFrame();
    }
    while (transform && transform->localScale().x > base.x) {
        transform->SetLocalScale(transform->localScale() - base * Time::deltaTime() * scaleSpeed);
        co_await WaitForEndOfFrame();
    }
    // The last shrinking step can overshoot, so the exact starting scale is put back.
    if (transform) transform->SetLocalScale(base);
}

// The arc term is 4 * height * t * (1 - t): zero at both ends and height at the middle; height 2
// at t = 0.25 adds 1.5. It is added to the straight line between the points.
Vec3 ZarvGamesUtils::Parabola(Vec3 start, Vec3 end, float height, float t) {
    const float f = height * 4 * t + (height * -4) * t * t;
    const Vec3 mid = start + (end - start) * Mathf::Clamp01(t);
    return {mid.x, mid.y + f, mid.z};
}

// Angle 0 lies straight above the centre and 90 at its +x side, because sine drives x and cosine
// y.
Vec3 ZarvGamesUtils::Circle(float angle, Vec3 _center, float radius) {
    const float a = angle * kDeg2Rad;
    return {_center.x + std::sin(a) * radius, _center.y + std::cos(a) * radius, _center.z};
}

// A missing key is stored with the given value first, so a later call with another default still
// returns the stored one.
int32_t ZarvGamesUtils::GetIntPlayerPref(std::string_view key, int32_t value) {
    StoredSettings& settings = StoredSettings::Global();
    if (!settings.HasKey(key)) settings.SetInt(key, value);
    return settings.GetInt(key);
}

// Stores a missing key in the same way as GetIntPlayerPref.
float ZarvGamesUtils::GetFloatPlayerPref(std::string_view key, float value) {
    StoredSettings& settings = StoredSettings::Global();
    if (!settings.HasKey(key)) settings.SetFloat(key, value);
    return settings.GetFloat(key);
}

SKIPPERHOP_COMPONENT(ZarvGamesUtils, "ZarvGamesUtils") {}

}  // namespace ZarvGames::Utils
