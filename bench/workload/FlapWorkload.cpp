/*
 * Builds a level that plays itself without input and reads back what happened to the player. The
 * constructor sets up the collision matrix and the boxes, then the player, then one level object
 * whose components chase it. Each frame Flapper drives the player's body, Trail steers a chain of
 * bodies after it, Stack places items on that chain and Spiller drops boxes at the player. They
 * reach each other through raw pointers that onFrame uses unchecked, so all must be set before the
 * first frame runs.
 */
#include "FlapWorkload.h"

#include "platform/EngineSystems.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/services/Statics.h"

#include <array>
#include <cstdint>
#include <vector>

namespace workload {

using namespace platform;

namespace {

// The constructor clears collisions by looping from kGround to kSpill, so a new layer belongs
// between those two.
enum Layer : int { kGround = 8, kSolid, kPlayer, kGate, kTrail, kSpill };

constexpr int kTrailLength = 50;
constexpr int kItems = 100;

// The harness's generator (xorshift64*), so the stack offsets are the same points.
struct Rng {
    uint64_t s = 0x9E3779B97F4A7C15ull;
    // Keeps the top 53 bits and divides by 2^53, giving a value from 0 up to but not including 1.
    // The state must never be zero, or it would stay zero.
    double Next01() {
        s ^= s >> 12;
        s ^= s << 25;
        s ^= s >> 27;
        return static_cast<double>((s * 0x2545F4914F6CDD1Dull) >> 11) * (1.0 / 9007199254740992.0);
    }
    Vec3 InUnitSphere() {
        // Draws points in the cube until one falls inside the sphere. The braces fix the draw
        // order as x, y, z; another order would give other offsets.
        for (;;) {
            const Vec3 p{static_cast<float>(2 * Next01() - 1), static_cast<float>(2 * Next01() - 1),
                         static_cast<float>(2 * Next01() - 1)};
            if (p.SqrMagnitude() <= 1) return p;
        }
    }
};

GameObject& Solid(World& world, const char* name, Vec3 at, Vec3 size, int layer, bool trigger) {
    GameObject& o = world.CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition(at);
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return o;
}

}  // namespace

// The player: flaps every 30 frames, otherwise speeds up towards 10 m/s, and counts what it
// flies through and bumps into.
class Flapper final : public Component {
  public:
    void onFrame() override {
        Rigidbody& rb = *body;
        // Frame 0 flaps too. A flap also zeroes the forward speed: barring contacts, 20 frames of
        // 0.5 bring it back to 10 and the last 9 add nothing.
        if (frame++ % 30 == 0) {
            rb.SetVelocity({0, 2.55f, 0});
        } else if (rb.velocity().z < 10) {
            rb.AddVelocityChange({0, 0, 0.5f});
        }
    }
    void onOverlapBegin(Collider& other) override {
        if (other.gameObject().layer() == kGate) ++gates;
    }
    void onContactBegin(Collision&) override { ++contacts; }

    Rigidbody* body = nullptr;
    int64_t frame = 0;
    int gates = 0;
    int contacts = 0;
};

namespace {

// The trail: each point eases towards the body in front, each body is steered to its point.
class Trail final : public Component {
  public:
    void onFrame() override {
        // Tied to the fixed step of 0.02 set in the constructor; change them together.
        constexpr float t = 0.2f;  // clamp(10 * 0.02, 0, 1)
        const Vec3 ahead{0, 0, 0.6f};
        points[0] = Vec3::Lerp(points[0], player->position() + ahead, t);
        bodies[0]->SetVelocity((points[0] - bodies[0]->position()) * 10);
        for (size_t i = 1; i < kTrailLength; ++i) {
            // The body in front already has its velocity, so its point can now be replaced by
            // where the body really is. The next point then follows the body, not its target. The
            // last point is never replaced.
            points[i - 1] = bodies[i - 1]->position();
            points[i] = Vec3::Lerp(points[i], points[i - 1] + ahead, t);
            bodies[i]->SetVelocity((points[i] - bodies[i]->position()) * 10);
        }
    }
    Rigidbody* player = nullptr;
    std::array<Rigidbody*, kTrailLength> bodies{};
    std::array<Vec3, kTrailLength> points{};
};

// The stack: plain objects that ride on the trail.
class Stack final : public Component {
  public:
    void onFrame() override {
        // With 100 items on 50 bodies each body carries two: items 0 and 50 ride on body 1, items
        // 49 and 99 on body 0.
        for (size_t j = 0; j < items.size(); ++j)
            items[j]->SetPosition(trail->bodies[(j + 1) % kTrailLength]->position() + offsets[j]);
    }
    const Trail* trail = nullptr;
    std::array<Transform*, kItems> items{};
    std::array<Vec3, kItems> offsets{};
};

// The spill pool: every 10 frames the oldest box drops at the player.
class Spiller final : public Component {
  public:
    void onFrame() override {
        if (frame++ % 10 != 0) return;
        for (int k = 0; k < perDrop; ++k) {
            GameObject& box = *pool[next];
            // Wraps to the oldest box. The pool must not be empty, or this divides by zero.
            next = (next + 1) % pool.size();
            // A reused box would otherwise keep the speed of its last fall.
            box.GetComponent<Rigidbody>()->SetVelocity({});
            // Spaced 0.4 apart, boxes 0.3 wide leave a gap of 0.1 when unrotated.
            box.transform().SetPosition(player->position() +
                                        Vec3{0.4f * static_cast<float>(k), 0, 0});
            box.SetActive(true);
        }
    }
    Rigidbody* player = nullptr;
    std::vector<GameObject*> pool;
    int perDrop = 1;  // boxes dropped together, side by side
    size_t next = 0;
    int64_t frame = 0;
};

}  // namespace

FlapWorkload::FlapWorkload(Scale scale) {
    Statics::ResetAll();
    world_ = std::make_unique<World>();
    World& w = *world_;
    InstallEngineSystems(w);
    w.clock().fixedDeltaTime = 0.02f;
    PhysicsWorld& physics = PhysicsWorld::Of(w);
    PhysicsSettings settings = physics.settings();
    settings.solverIterations = 6;  // as the tuned raw harness runs it
    // Pairs not switched on below stay off. Trail bodies and spill boxes start at or drop onto the
    // player, so they must not collide with it.
    for (int a = kGround; a <= kSpill; ++a)
        for (int b = 0; b < kLayerCount; ++b) settings.SetLayersCollide(a, b, false);
    settings.SetLayersCollide(kGround, kPlayer, true);
    settings.SetLayersCollide(kGround, kTrail, true);
    settings.SetLayersCollide(kGround, kSpill, true);
    settings.SetLayersCollide(kSolid, kPlayer, true);
    settings.SetLayersCollide(kPlayer, kGate, true);
    settings.SetLayersCollide(kSpill, kSpill, true);
    physics.Configure(settings);

    const int n = scale.times;
    Solid(w, "ground", {0, -0.5f, 350}, {20, 1, 700}, kGround, false);
    // The position wraps at 60, so at a larger scale gates stack up in the same places: gate 60
    // sits exactly on gate 0. Either side still spans x = 0, the player's line.
    for (int i = 0; i < 60 * n; ++i) {
        Solid(w, "gate", {i % 2 == 0 ? 1.5f : -1.5f, 3, 10 + 8.0f * static_cast<float>(i % 60)},
              {4, 4, 0.5f}, kGate, true);
    }
    // These do not wrap: a larger scale extends the row, at scale 2 to z = 959, beyond the
    // ground's end at 700.
    for (int i = 0; i < 30 * n; ++i) {
        Solid(w, "obstacle", {i % 2 == 0 ? 6.0f : -6.0f, 1, 15 + 16.0f * static_cast<float>(i)},
              {2, 2, 2}, kSolid, false);
    }
    for (int i = 0; i < 10 * n; ++i)
        Solid(w, "machine", {9, 1.5f, 40 + 45.0f * static_cast<float>(i)}, {3, 3, 3}, kSolid,
              false);
    // A staircase of 51 steps across the path, each 0.5 higher and 2 further on, from z = 520 to
    // 620.
    for (int k = 0; k <= 50; ++k) {
        Solid(w, "step",
              {0, 0.25f + 0.5f * static_cast<float>(k), 520 + 2.0f * static_cast<float>(k)},
              {6, 0.5f, 2}, kSolid, false);
    }

    const Vec3 start{0, 3, 0};
    GameObject& player = w.CreateObject("player");
    player.SetLayer(kPlayer);
    player.transform().SetPosition(start);
    player.AddComponent<SphereCollider>().SetRadius(0.5f);
    auto& body = player.AddComponent<Rigidbody>();
    body.SetFreezeRotation(true);
    player_ = &player.AddComponent<Flapper>();
    player_->body = &body;

    GameObject& level = w.CreateObject("level");
    auto& trail = level.AddComponent<Trail>();
    trail.player = &body;
    for (size_t i = 0; i < kTrailLength; ++i) {
        GameObject& part = w.CreateObject("trail");
        part.SetLayer(kTrail);
        part.transform().SetPosition(start);
        part.AddComponent<SphereCollider>().SetRadius(0.3f);
        auto& rb = part.AddComponent<Rigidbody>();
        rb.SetMass(0.1f);
        rb.SetUseGravity(false);
        trail.bodies[i] = &rb;
        // Starting at the body keeps the first pull gentle: the point moves 0.2 of 0.6, or 0.12,
        // which asks for 1.2 m/s.
        trail.points[i] = start;
    }

    auto& stack = level.AddComponent<Stack>();
    stack.trail = &trail;
    Rng rng;
    for (size_t j = 0; j < kItems; ++j) {
        stack.items[j] = &w.CreateObject("item").transform();
        stack.offsets[j] = rng.InUnitSphere() * 0.4f;
    }

    auto& spiller = level.AddComponent<Spiller>();
    spiller.player = &body;
    spiller.perDrop = n;
    // Enough for 100 drops at any scale, so a box is reused after 1000 frames.
    for (int i = 0; i < 100 * n; ++i) {
        GameObject& box = w.CreateInactiveObject("spill");
        box.SetLayer(kSpill);
        box.transform().SetPosition({0, -100, 0});
        box.AddComponent<BoxCollider>().SetSize({0.3f, 0.3f, 0.3f});
        box.AddComponent<Rigidbody>().SetMass(0.2f);
        spiller.pool.push_back(&box);
    }
}

FlapWorkload::~FlapWorkload() {
    // The world goes first, so its objects are torn down before the statics are reset.
    world_.reset();
    Statics::ResetAll();
}

int64_t FlapWorkload::steps() const {
    return PhysicsWorld::Of(*world_).stepCount();
}
// Counts run from construction and are not reset between RunFrames calls, so warm-up frames are
// included.
int FlapWorkload::gateBegins() const {
    return player_->gates;
}
int FlapWorkload::contactBegins() const {
    return player_->contacts;
}
Vec3 FlapWorkload::playerPosition() const {
    return player_->body->position();
}

}  // namespace workload
