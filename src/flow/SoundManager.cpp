/*
 * Turns gameplay calls and level events into sound and vibration. Activation subscribes the
 * handlers for level win, failure and end and for obstacle hits, and deactivation removes the same
 * four; the other effects are called directly. A throttled effect compares the game clock with a
 * stored time stamp and, when called too soon, returns before any sound, vibration or index
 * change. Gains and losses of the stack share one stamp and one index, which picks the next gain
 * sound and returns to zero when a level ends.
 */
#include "flow/SoundManager.h"

#include "flow/GameManager.h"
#include "mechanics/ObstacleHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/TypeRegistry.h"
#include "platform/core/Time.h"
#include "platform/services/Haptics.h"
#include "platform/services/Random.h"

namespace game {

using namespace platform;

namespace {

// A reference that resolves to null is skipped, so an effect without a source stays silent.
void PlaySource(const Ref<AudioSource>& source) {
    if (AudioSource* s = source.get()) s->Play();
}

// The entry at index in rotation; an empty set has nothing to play.
const Ref<AudioSource>* InRotation(const std::vector<Ref<AudioSource>>& sources, int32_t index) {
    // Returning here also keeps the modulo below from dividing by zero.
    if (sources.empty()) return nullptr;
    const auto count = static_cast<int64_t>(sources.size());
    // Adding count before the second modulo keeps negative indices in range: with 3 sources, index
    // 4 gives 1 and index -1 gives 2.
    return &sources[static_cast<size_t>(((int64_t{index} % count) + count) % count)];
}

}  // namespace

void SoundManager::onCreate() {
    // The first instance keeps the place; a later one does not displace it while it lives.
    if (!Instance) Instance = this;
}

void SoundManager::onActivate() {
    GameManager::OnLevelWin.Add<&SoundManager::LevelClear>(this);
    GameManager::OnLevelFail.Add<&SoundManager::LevelFail>(this);
    GameManager::OnLevelEnd.Add<&SoundManager::LevelEnd>(this);
    ObstacleHandler::OnHitObstacle.Add<&SoundManager::HitObsta>(this);
}

void SoundManager::onDeactivate() {
    // Each removal must mirror an Add in onActivate, or an inactive manager would go on reacting
    // to that event.
    GameManager::OnLevelWin.Remove<&SoundManager::LevelClear>(this);
    GameManager::OnLevelFail.Remove<&SoundManager::LevelFail>(this);
    GameManager::OnLevelEnd.Remove<&SoundManager::LevelEnd>(this);
    ObstacleHandler::OnHitObstacle.Remove<&SoundManager::HitObsta>(this);
}

void SoundManager::Flap() {
    const float t = Time::time();
    // A refused call leaves the stamp alone: after a flap at 5.00 s, one at 5.05 s is silent and
    // one at 5.11 s plays.
    if (!(t - flapTimer > 0.1f)) return;
    if (AudioSource* s = flapSound.get()) s->pitch = Random::Global().Range(0.9f, 1.1f);
    flapTimer = t;
    PlaySource(flapSound);
}

void SoundManager::StackUp() {
    const float t = Time::time();
    // The stamp is shared with StackDown, so a gain within 0.1 s of a loss is dropped, and the
    // reverse.
    if (!(t - timer > 0.1f)) return;
    Haptics::Play(HapticPreset::SoftImpact);
    timer = t;
    if (const Ref<AudioSource>* s = InRotation(stackUpSounds, stackUpIndex)) PlaySource(*s);
    ++stackUpIndex;
}

void SoundManager::StackDown() {
    const float t = Time::time();
    if (!(t - timer > 0.1f)) return;
    // A loss steps the climb back one: after gains that played entries 0, 1 and 2, it lowers the
    // index from 3 to 2, so the next gain plays entry 2 again. The index stops at 0.
    stackUpIndex = stackUpIndex > 0 ? stackUpIndex - 1 : 0;
    timer = t;
    PlaySource(stackDownSound);
}

void SoundManager::HitObsta() {
    const float t = Time::time();
    if (!(t - obstaTimer > 0.5f)) return;
    Haptics::Play(HapticPreset::RigidImpact);
    PlaySource(hitObstaSound);
    obstaTimer = t;
}

void SoundManager::LevelEndScreen() {
    if (const Ref<AudioSource>* s = InRotation(levelEndScreenSound, lvlEndIndex)) PlaySource(*s);
    // LevelEnd does not reset this index, so the next call carries on through the set, wrapping in
    // InRotation.
    ++lvlEndIndex;
    Haptics::Play(HapticPreset::RigidImpact);
}

void SoundManager::ButtonSound() {
    Haptics::Play(HapticPreset::SoftImpact);
    PlaySource(buttonClick);
}

void SoundManager::CoinPickup() {
    const float t = Time::time();
    // The stamp starts at -1, so a coin picked up at time 0 is already far enough from it to be
    // heard.
    if (!(t - coinTimer > 0.05f)) return;
    coinTimer = t;
    if (AudioSource* s = coinPickupSound.get()) s->pitch = Random::Global().Range(0.95f, 1.05f);
    PlaySource(coinPickupSound);
}

void SoundManager::CoinArrive() {
    const float t = Time::time();
    // Arrivals have their own stamp, so a pickup at the same moment does not silence them.
    if (!(t - arriveTimer > 0.05f)) return;
    arriveTimer = t;
    PlaySource(coinArriveSound);
}

void SoundManager::LevelClear() {
    StopSounds();
    PlaySource(levelWin);
}

void SoundManager::LevelFail() {
    StopSounds();
    PlaySource(failSound);
}

void SoundManager::LevelEnd() {
    StopSounds();
    // The next level's first gain starts again from the first sound of the set.
    stackUpIndex = 0;
}

SKIPPERHOP_COMPONENT(SoundManager, "SoundManager") {
    t.Field("stackDownSound", &SoundManager::stackDownSound)
        .Doc("played when the stack loses items");
    t.Field("flapSound", &SoundManager::flapSound)
        .Doc("played at each flap, at a slightly random pitch");
    t.Field("levelWin", &SoundManager::levelWin).Doc("played when a level is won");
    t.Field("failSound", &SoundManager::failSound).Doc("played when a level is lost");
    t.Field("buttonClick", &SoundManager::buttonClick).Doc("played when a button is pressed");
    t.Field("hitObstaSound", &SoundManager::hitObstaSound)
        .Doc("played when the character hits an obstacle");
    t.Field("stackUpSounds", &SoundManager::stackUpSounds)
        .Doc("played in turn as the stack gains items; must not be empty")
        .NotEmpty();
    t.Field("levelEndScreenSound", &SoundManager::levelEndScreenSound)
        .Doc("played in turn as the win page counts up; must not be empty")
        .NotEmpty();
    t.Field("coinPickupSound", &SoundManager::coinPickupSound)
        .Doc("played when a coin is picked up, at a slightly random pitch");
    t.Field("coinArriveSound", &SoundManager::coinArriveSound)
        .Doc("played when a flying coin reaches the counter");
    t.Callable("LevelEndScreen", &SoundManager::LevelEndScreen);
    t.Callable("ButtonSound", &SoundManager::ButtonSound);
    t.Callable("StopSounds", &SoundManager::StopSounds);
    t.Callable("PlayFootSteps", &SoundManager::PlayFootSteps);
    t.Callable("StopFootSteps", &SoundManager::StopFootSteps);
}

}  // namespace game
