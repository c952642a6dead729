/*
 * Turns horizontal mouse input into sideways movement in one of two modes. onFrame moves the
 * character and sets _xConstraint for the current mode, then onLateFrame clamps the local x to it,
 * so the clamp has to come after the move. In pipe mode the speed _x carries over from frame to
 * frame, and the character is also turned and placed on the surface that a ray finds.
 * GameManager's level events are heard only while the component is active.
 */
#include "control/LeftRightCharacter.h"

#include "flow/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/physics/Physics.h"
#include "utils/ZarvGamesUtils.h"

namespace game {

using namespace platform;
using ZarvGames::Utils::ZarvGamesUtils;

namespace {
constexpr const char* kRunning = "Running";
}  // namespace

void LeftRightCharacter::onActivate() {
    GameManager::OnLevelWin.Add<&LeftRightCharacter::LevelWin>(this);
    GameManager::OnPrepareLevel.Add<&LeftRightCharacter::Prepare>(this);
}

void LeftRightCharacter::onDeactivate() {
    GameManager::OnLevelWin.Remove<&LeftRightCharacter::LevelWin>(this);
    GameManager::OnPrepareLevel.Remove<&LeftRightCharacter::Prepare>(this);
    // onFrame no longer runs after this, so without this line the animator would stay in its
    // running pose.
    if (Animator* a = anim.get()) a->SetBool(kRunning, false);
}

void LeftRightCharacter::onFirstFrame() {
    // A missing manager counts as a level being played, so the figure then runs.
    game_ = GameManager::Instance;
}

void LeftRightCharacter::onFrame() {
    // It runs only while a level is played: on the menu and the end pages the figure stands.
    if (Animator* a = anim.get()) a->SetBool(kRunning, !(game_ && game_->gameOver()));
    const float input = ZarvGamesUtils::GetMouseInput()[0] * force;
    switch (currentMovement) {
        case Movement::SlidePipe:
            SlidePipe(input);
            break;
        case Movement::TranslateSwipe: {
            // Set on each frame, because onLateFrame clamps to this copy and pipe mode writes a
            // different width into it.
            _xConstraint = xConstraint;
            Transform& t = transform();
            t.SetPosition(t.position() +
                          t.TransformDirection(Vec3::Right() * (input * Time::deltaTime())));
            break;
        }
    }
}

void LeftRightCharacter::SlidePipe(float input) {
    Transform& t = transform();
    const float dt = Time::deltaTime();
    // Input adds to the speed, which is held within 100 either way and then decays towards 0. At
    // dt 0.02 the decay takes 6 %, so 100 becomes 94. Clamp01 keeps a frame longer than a third of
    // a second from pushing the speed past 0 to the other side.
    _x = Mathf::Clamp(_x + input * dampingForce, -100.0f, 100.0f);
    _x += (0 - _x) * Mathf::Clamp01(dt * 3);
    _xConstraint = kPipeHalfWidth;

    // No track under the next position: no side step this frame.
    const Vec3 step = t.TransformDirection(Vec3::Right() * (_x * dt));
    // The ray leaves from the next position along the character's own down, so the test also works
    // on a side wall. A refused step leaves _x as it is.
    if (Physics::RaycastAny(t.position() + step, t.TransformDirection(Vec3::Down()), 5,
                            pipeLayer.value))
        t.SetPosition(t.position() + step);

    RaycastHit hit;
    // Starting 5 units above the character lets the ray meet the surface even when the character
    // has sunk a little into it. With no hit, the turn, the placing and the wall push are all
    // skipped.
    const Vec3 probe = t.position() + t.TransformDirection(Vec3::Up() * 5);
    if (!Physics::Raycast(probe, t.TransformDirection(Vec3::Down()), 100, pipeLayer.value, hit))
        return;

    const Vec3 up = t.up();
    // Moves part of the way to the surface normal, 14 % at dt 0.02, so the character rolls
    // smoothly over the edges between faces.
    t.SetUp(up + (hit.normal - up) * Mathf::Clamp01(dt * 7));
    // Keeps only the roll, so a sloping normal can't pitch or yaw the runner. This comes before
    // the placing below, which uses the resulting up.
    t.SetLocalEulerAngles({0, 0, t.localEulerAngles().z});
    t.SetPosition(hit.point + t.up() * offset.y);

    // On a steep side wall the slide gets a push down the wall, from the next frame on.
    const Vec3 surfaceUp = t.up();
    // For unit vectors the squared distance is 2 - 2cos, so below 1 means within 60 degrees of
    // left. Up pointing left is the right-hand wall, where a negative _x leads down. The push
    // equals a mouse input of 2.
    if (Vec3::SqrDistance(surfaceUp, Vec3::Left()) < 1) {
        _x += -2 * dampingForce * force;
    } else if (Vec3::SqrDistance(surfaceUp, Vec3::Right()) < 1) {
        _x += 2 * dampingForce * force;
    }
}

void LeftRightCharacter::onLateFrame() {
    Transform& t = transform();
    const Vec3 p = t.localPosition();
    // The limit is in the parent's space, so it travels with whatever carries the character. In
    // pipe mode a local x of 16.3 becomes 16.
    if (p.x < -_xConstraint) {
        t.SetLocalPosition({-_xConstraint, p.y, p.z});
    } else if (p.x > _xConstraint) {
        t.SetLocalPosition({_xConstraint, p.y, p.z});
    }
}

void LeftRightCharacter::Prepare() {
    Transform& t = transform();
    // The initial (1, 1, 1) means that no start is stored yet. The first call records the position
    // and later calls reuse it.
    if (Vec3::SqrDistance(startPos, Vec3::One()) < 9.99999944e-11f) startPos = t.position();
    t.SetLocalPosition(startPos);
    t.SetRotation(Quat::Identity());
    m_levelEnding = false;
}

SKIPPERHOP_COMPONENT(LeftRightCharacter, "LeftRightCharacter") {
    t.Field("m_levelEnding", &LeftRightCharacter::m_levelEnding)
        .Doc("whether the level's end has been reached; cleared at each new level");
    t.Field("xConstraint", &LeftRightCharacter::xConstraint)
        .Doc("how far from the middle the character may steer, in units");
    t.Field("obstacleLayer", &LeftRightCharacter::obstacleLayer)
        .Doc("not used in play; kept so older content loads");
    t.Field("levelEndLayer", &LeftRightCharacter::levelEndLayer)
        .Doc("not used in play; kept so older content loads");
    t.Field("pipeLayer", &LeftRightCharacter::pipeLayer)
        .Doc("the layers of the pipe the character rides and sticks to");
    t.Field("offset", &LeftRightCharacter::offset)
        .Doc("height above the pipe's surface the character rides at (y), in units");
    t.Field("force", &LeftRightCharacter::force)
        .Doc("gain from mouse or swipe movement to steering");
    t.Field("dampingForce", &LeftRightCharacter::dampingForce)
        .Doc("how much of the steering input reaches the position each frame");
    t.Field("currentMovement", &LeftRightCharacter::currentMovement,
            {"SlidePipe", "TranslateSwipe"})
        .Doc("ride a pipe track, or move sideways on a lane");
    t.Field("anim", &LeftRightCharacter::anim)
        .Doc("the animator told Running while it rides (the figure's pose); empty: none");
}

}  // namespace game
