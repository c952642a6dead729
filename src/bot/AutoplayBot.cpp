/*
 * Turns the state of the game into pointer presses, one call of Feed at a time. While a game runs,
 * the first call opens a record and Play samples the character, then hands over to the walker, the
 * runner or the flight code here. Once the game is over the record is closed and Menus does the
 * pressing. current_ holds a value just while a level is being recorded, so BeginLevel must come
 * before Play and EndLevel. All chance comes from random_, so the order of draws is part of what
 * makes a run repeat.
 */
#include "bot/AutoplayBot.h"

#include "control/PlimmyControl.h"
#include "control/RunnerMode.h"
#include "flow/GameManager.h"
#include "flow/LevelPrefabs.h"
#include "flow/Player.h"
#include "mechanics/StackManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace game {

using namespace platform;

namespace {

constexpr float kGravity = 9.81f;
constexpr int kMenuPause = 40;     // frames a player looks at a page before pressing
constexpr int kReplanFrames = 20;  // how often the route is planned again from where it is
constexpr int kSampleFrames = 6;

bool Shown(const Ref<GameObject>& obj) {
    return obj && obj->activeInHierarchy();
}

// The first active button under a page.
const Button* FirstButton(const Transform& t) {
    // An inactive object hides everything under it, so its children aren't searched.
    if (!t.gameObject().activeInHierarchy()) return nullptr;
    if (const auto* b = t.gameObject().GetComponent<Button>()) return b;
    for (const Transform* child : t.children())
        if (const Button* found = FirstButton(*child)) return found;
    return nullptr;
}

}  // namespace

// The odd multiplier spreads neighbouring seeds far apart while keeping different seeds different,
// and the 1 gives seed 0 a state other than zero.
AutoplayBot::AutoplayBot(BotSettings settings)
    : settings_(settings), random_(settings.seed * 0x9E3779B97F4A7C15ull + 1) {}

// A chance of zero returns before drawing, so a flyer without noise takes no numbers from random_
// while flying.
bool AutoplayBot::Chance(double p) {
    return p > 0 && std::uniform_real_distribution<double>(0, 1)(random_) < p;
}

// Queues only the down half of a tap; the next Feed sends the up at the same point.
void AutoplayBot::Press(InputState& input, Vec2 where) {
    input.QueuePointerDown(where);
    pressedAt_ = where;
    released_ = false;
}

bool AutoplayBot::PressElement(InputState& input, const std::string& name) {
    Vec2 centre;
    if (!EventSystem::Current().ElementCenter(name, centre)) return false;
    Press(input, centre);
    return true;
}

void AutoplayBot::Feed(InputState& input, int64_t /*frame*/) {
    // The release takes a whole call of its own, so down and up never come in the same one.
    // Nothing is sampled or planned in that call, and framesInLevel_ doesn't count it.
    if (!released_) {
        input.QueuePointerUp(pressedAt_);
        released_ = true;
        return;
    }
    const GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    if (!gm->gameOver()) {
        // After giving up, current_ is empty though the game still runs. Without this test
        // BeginLevel would open a second record for the same level.
        if (stuck_) return;
        if (!current_) BeginLevel();
        Play(input);
        return;
    }
    stuck_ = false;
    if (current_) {
        runner_.LetGo(input);
        walker_.LetGo(input);
        EndLevel(true);
    }
    Menus(input);
}

void AutoplayBot::Menus(InputState& input) {
    const GameManager& gm = *GameManager::Instance;
    // The 40th call is the first to press. The count goes back to zero only after a press that
    // found its element, so a failed one is tried again on the next call.
    if (++menuWait_ < kMenuPause) return;
    bool pressed = false;
    if (Shown(gm.LevelwinCanvas)) {
        if (gm.NextLevelButton && gm.NextLevelButton->gameObject().activeInHierarchy())
            pressed = PressElement(input, gm.NextLevelButton->gameObject().name());
    } else if (Shown(gm.GameOverCanvas)) {
        // Like a player: try again, and take the skip button once the game offers it.
        if (Shown(gm.skipLevelButton)) {
            pressed = PressElement(input, gm.skipLevelButton->name());
        } else if (const Button* again = FirstButton(gm.GameOverCanvas->transform())) {
            pressed = PressElement(input, again->gameObject().name());
        }
    } else if (Shown(gm.TapToPlay)) {
        pressed = PressElement(input, gm.TapToPlay->name());
    }
    if (pressed) menuWait_ = 0;
}

void AutoplayBot::BeginLevel() {
    LevelRecord record;
    const GameManager& gm = *GameManager::Instance;
    if (const Player* p = gm.player.get()) record.level = p->level;
    if (const LevelPrefabs* levels = LevelPrefabs::Instance.get())
        if (const GameObject* level = levels->currentLevel.get())
            record.levelTemplate = level->name();
    // Whatever is absent from the scene leaves its field of the record at the default.
    if (const StackManager* stack = StackManager::Instance.get())
        record.startStack = stack->currentStackAmount;
    const LevelSight sight = LookAtLevel(World::Current());
    record.features = sight.features;
    current_ = std::move(record);
    placed_.Gather(World::Current());
    playStart_ = Time::unscaledTime();
    framesInLevel_ = 0;
    // -1 means no tap is waiting; a late one left over from the last level would otherwise land in
    // this one.
    delayedFlap_ = -1;
    // Drawn once a level, so the player misjudges by the same amount throughout: noise 0.5 gives
    // at most 0.35 either way.
    heightError_ = static_cast<float>(std::uniform_real_distribution<double>(-0.7, 0.7)(random_) *
                                      settings_.noise);
    plan_ = {};
    runner_.Begin(settings_.noise, random_);
    walker_.Begin(settings_.noise, random_);
}

// Needs current_ to be set. The result is read from the win page, so this has to run while that
// page is still up.
void AutoplayBot::EndLevel(bool finished) {
    LevelRecord& record = *current_;
    const GameManager& gm = *GameManager::Instance;
    record.finished = finished;
    record.won = finished && Shown(gm.LevelwinCanvas);
    record.seconds = Time::unscaledTime() - playStart_;
    record.multiplier = record.won ? gm.lvlMultiplier : 0;
    record.coins = record.won ? gm.score() : 0;
    record.plannedMultiplier = plan_.targetMultiplier;
    if (const StackManager* stack = StackManager::Instance.get())
        record.finalStack = stack->currentStackAmount;
    record.systems = placed_.systems();
    if (finished && !record.won) {
        std::ostringstream why;
        why.precision(3);
        why << "lost after " << record.seconds << " s";
        if (!record.samples.empty()) why << " at z " << record.samples.back().z;
        const std::string hazard = placed_.LastHazard(record.seconds, 2.0);
        if (!hazard.empty())
            why << ", last touching the " << hazard;
        else
            why << " with nothing hazardous in touch";
        why << " (stack " << record.finalStack << ")";
        record.lossReason = why.str();
    }
    // The callback runs before the record is moved away, so it gets every level even when few or
    // no records are kept.
    if (done_) done_(record);
    records_.push_back(std::move(record));
    if (records_.size() > kept_) records_.erase(records_.begin());
    current_.reset();
    menuWait_ = 0;
}

void AutoplayBot::Play(InputState& input) {
    const StackManager* stack = StackManager::Instance.get();
    const GameObject* walker = WalkDriver::Walker();
    // A walker comes first; otherwise the stack's object is the character, for flyer and runner
    // alike.
    const GameObject* character = walker ? walker : stack ? &stack->gameObject() : nullptr;
    if (!character) return;
    const Rigidbody* body = walker ? nullptr : character->GetComponent<Rigidbody>();
    const Vec3 p = body ? body->position() : character->transform().position();
    const double now = Time::unscaledTime() - playStart_;
    const SightBox box = CharacterBounds(*character);
    placed_.Watch(box, now);
    // Tested before framesInLevel_ goes up, so a level's first frame is both sampled and planned.
    if (framesInLevel_ % kSampleFrames == 0) {
        // Within reach: a second or so ahead of a flyer or runner, a few steps around a walker.
        const SightBox reach = walker
                                   ? SightBox{box.min - Vec3{4, 3, 4}, box.max + Vec3{4, 3, 4}}
                                   : SightBox{box.min - Vec3{4, 8, 0.5f}, box.max + Vec3{4, 8, 6}};
        const GameManager* gm = GameManager::Instance.get();
        current_->samples.push_back({p.z, p.y, stack ? stack->currentStackAmount : 0,
                                     static_cast<float>(now), gm ? gm->currentLevelCoins() : 0,
                                     placed_.AnyWithin(reach)});
    }
    const bool replan = framesInLevel_ % kReplanFrames == 0;
    ++framesInLevel_;
    // EndLevel empties current_, so nothing after it here may touch the record.
    if (Time::unscaledTime() - playStart_ > settings_.giveUpSeconds) {
        runner_.LetGo(input);
        walker_.LetGo(input);
        EndLevel(false);
        stuck_ = true;
        return;
    }
    // Idle leaves only now, so its levels are still sampled and can still time out.
    if (settings_.goal == BotGoal::Idle) return;
    if (walker) {
        walker_.Steer(input, settings_.goal);
    } else if (RunnerMode::Current()) {
        // Only the expected stack is copied over, so a runner's record keeps a planned multiplier
        // of 0.
        runner_.Steer(input, settings_.goal);
        plan_.expectedStack = runner_.plan().expectedStack;
    } else if (body) {
        if (replan && stack)
            plan_ = PlanFlight(LookAtLevel(World::Current()), stack->currentStackAmount, p.z,
                               settings_.goal);
        Fly(input, p, body->velocity());
    }
}

void AutoplayBot::Fly(InputState& input, Vec3 p, Vec3 v) {
    const PlimmyControl* control =
        StackManager::Instance->gameObject().GetComponent<PlimmyControl>();
    if (!control) return;
    const float speed = std::max(control->forwaradVelocity, 1.0f);
    // How high one flap carries, v²/2g: an upForce of 5 gives about 1.27.
    const float rise = control->upForce * control->upForce / (2 * kGravity);
    // The floor is looked up slightly ahead, further when moving fast, so the climb starts before
    // it is needed.
    const float lo =
        FloorAt(plan_, p.z + 0.25f + std::max(v.z, 0.0f) * 0.05f, 0.45f) + heightError_;
    const float hi = CeilingAt(plan_, p.z + 1.5f, speed) + heightError_;
    bool flap = false;
    // With no floor asked for, lo is about minus a million. The test is loose because heightError_
    // has been added to it.
    if (lo > -1000) {
        // The further below the floor, the sooner it flaps again.
        const float hurry = std::clamp(1.5f * (lo - p.y), -0.5f, 4.0f);
        // Two below the floor gives a hurry of 3, so it flaps even while rising at up to 3. At 0.1
        // above the floor it must be falling faster than 0.15.
        flap = p.y < lo + 0.15f && v.y < hurry;
    }
    // Drops a flap that would peak over the ceiling, unless the character is 0.3 or more under the
    // floor, where climbing matters more. When losing on purpose the ceiling holds regardless.
    if (flap && p.y + rise > hi + 0.2f && (settings_.goal == BotGoal::Lose || p.y > lo - 0.3f))
        flap = false;

    const double noise = settings_.noise;
    // A delay of 2 lands on the third call after it was set, without another look at the ceiling.
    // Until then new flaps are still weighed, and one of them may set the delay afresh.
    if (delayedFlap_ >= 0 && --delayedFlap_ < 0) {
        flap = true;
    } else if (flap) {
        if (Chance(noise * 0.3)) {  // a late tap: held back for a few frames
            delayedFlap_ =
                2 + static_cast<int>(std::uniform_int_distribution<int>(0, 14)(random_) * noise);
            flap = false;
        }
    } else {
        flap = Chance(noise * 0.004);  // a stray tap
    }
    if (flap) Press(input, {Screen::width() * 0.5f, Screen::height() * 0.5f});
}

}  // namespace game
