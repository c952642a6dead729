/*
 * Fills a type registry with the engine's components, the game's own types and the shared utility
 * type, in that order. RegisterTypes is the single entry point, and it ends by calling a small
 * helper that lives in the utility library's namespace. Both the program and the describe-types
 * command call it before they use the registry. A timeline call also depends on it: the search for
 * its target skips any component whose type the registry does not know.
 */
#include "game/GameTypes.h"

// The utility library keeps its own namespace, so its registration line lives in it.
namespace ZarvGames::Utils {
// Internal to this source file; RegisterTypes reaches it by its qualified name as its last step. A
// further type from that library belongs in here, so that its name is looked up in the library's
// namespace and not in game.
static void RegisterUtilityTypes(platform::TypeRegistry& registry) {
    SKIPPERHOP_REGISTER(registry, ZarvGamesUtils);
}
}  // namespace ZarvGames::Utils

namespace game {

// One line per type; its table sits next to the class, in the class's .cpp.
void RegisterTypes(platform::TypeRegistry& registry) {
    // A new game type needs two things: its table in the class's own .cpp and a line in the list
    // below. The order within the list follows subject groups.
    platform::RegisterBuiltinComponents(registry);
    // Game flow.
    SKIPPERHOP_REGISTER(registry, GameManager);
    // Timeline calls find components by registered name: for "Player.Method" the search looks for
    // the first active component whose type is registered as "Player", so renaming a type also
    // affects existing timelines.
    SKIPPERHOP_REGISTER(registry, Player);
    SKIPPERHOP_REGISTER(registry, ConfigButton);
    // A separate type from ConfigButton above, despite the similar name; neither line stands in
    // for the other.
    SKIPPERHOP_REGISTER(registry, Configbtn);
    // A data asset and not a component: the level reloader fetches it from the asset database by
    // path.
    SKIPPERHOP_REGISTER(registry, ScriptableLevelPrefabs);
    SKIPPERHOP_REGISTER(registry, LevelTheme);
    // The first scene has to supply one of these for a --level-file run, which otherwise stops
    // with an error.
    SKIPPERHOP_REGISTER(registry, LevelPrefabs);
    SKIPPERHOP_REGISTER(registry, SoundManager);
    SKIPPERHOP_REGISTER(registry, LevelMusic);
    SKIPPERHOP_REGISTER(registry, ParticlePool);
    SKIPPERHOP_REGISTER(registry, ResetPositionOnPrepareLevel);
    SKIPPERHOP_REGISTER(registry, DisableOnLevelEnd);
    SKIPPERHOP_REGISTER(registry, DisableOnPrepareLevel);
    SKIPPERHOP_REGISTER(registry, ResetScene);
    SKIPPERHOP_REGISTER(registry, FrameRateLimiter);
    SKIPPERHOP_REGISTER(registry, SceneLoader);
    SKIPPERHOP_REGISTER(registry, SlowMotionEffect);
    SKIPPERHOP_REGISTER(registry, PauseMenu);
    // Player control.
    SKIPPERHOP_REGISTER(registry, PlimmyControl);
    SKIPPERHOP_REGISTER(registry, LeftRightCharacter);
    SKIPPERHOP_REGISTER(registry, TouchMovement);
    SKIPPERHOP_REGISTER(registry, RagdollActivator);
    // Distinct from RagdollActivator in the line before; both names are registered.
    SKIPPERHOP_REGISTER(registry, ActivateRagdoll);
    SKIPPERHOP_REGISTER(registry, RagdollBones);
    SKIPPERHOP_REGISTER(registry, FloatingJoystick);
    SKIPPERHOP_REGISTER(registry, RunnerMode);
    SKIPPERHOP_REGISTER(registry, CharacterMovement);
    SKIPPERHOP_REGISTER(registry, Character);
    SKIPPERHOP_REGISTER(registry, RigidbodyCharacter);
    SKIPPERHOP_REGISTER(registry, RigidbodyInteraction);
    SKIPPERHOP_REGISTER(registry, ControlScheme);
    SKIPPERHOP_REGISTER(registry, SlopeMovement);
    SKIPPERHOP_REGISTER(registry, StairClimb);
    SKIPPERHOP_REGISTER(registry, MovingPlatform);
    SKIPPERHOP_REGISTER(registry, MoveBetweenPoints);
    SKIPPERHOP_REGISTER(registry, MoveUp);
    SKIPPERHOP_REGISTER(registry, Rotate);
    SKIPPERHOP_REGISTER(registry, LerpMultipleWaypoints);
    SKIPPERHOP_REGISTER(registry, StartWaypointRun);
    SKIPPERHOP_REGISTER(registry, Waypoints);
    SKIPPERHOP_REGISTER(registry, Follower);
    SKIPPERHOP_REGISTER(registry, Movement);
    SKIPPERHOP_REGISTER(registry, LightBulbColor);
    SKIPPERHOP_REGISTER(registry, EnableOnTrigger);
    SKIPPERHOP_REGISTER(registry, RemoveOnTriggerEnter);
    SKIPPERHOP_REGISTER(registry, MoveOnTriggerEnter);
    SKIPPERHOP_REGISTER(registry, Dismount);
    SKIPPERHOP_REGISTER(registry, NotKinematicOnCollision);
    // Level mechanics.
    SKIPPERHOP_REGISTER(registry, StackManager);
    SKIPPERHOP_REGISTER(registry, RandomSpherePoint);
    SKIPPERHOP_REGISTER(registry, SnakeWithRandomSphere);
    SKIPPERHOP_REGISTER(registry, SnakeMovement);
    SKIPPERHOP_REGISTER(registry, SnakeParts);
    // This name and TindlMachine below are spelled differently, and each must match its class
    // exactly.
    SKIPPERHOP_REGISTER(registry, TindlePool);
    SKIPPERHOP_REGISTER(registry, TindlMachine);
    SKIPPERHOP_REGISTER(registry, ObstacleHandler);
    SKIPPERHOP_REGISTER(registry, MultiplyGate);
    SKIPPERHOP_REGISTER(registry, Hoop);
    SKIPPERHOP_REGISTER(registry, PlayerCollision);
    SKIPPERHOP_REGISTER(registry, LevelFailTrigger);
    SKIPPERHOP_REGISTER(registry, Meta);
    SKIPPERHOP_REGISTER(registry, LevelEnding);
    SKIPPERHOP_REGISTER(registry, LevelEndingMultiplier);
    SKIPPERHOP_REGISTER(registry, TreasureChest);
    SKIPPERHOP_REGISTER(registry, CoinPickup);
    SKIPPERHOP_REGISTER(registry, HiddenOnPurpose);
    // Presentation.
    SKIPPERHOP_REGISTER(registry, TapToPlay);
    SKIPPERHOP_REGISTER(registry, SoundButton);
    SKIPPERHOP_REGISTER(registry, PlayOnMouseUp);
    SKIPPERHOP_REGISTER(registry, Video);
    SKIPPERHOP_REGISTER(registry, BtnPulse);
    SKIPPERHOP_REGISTER(registry, ShineImage);
    SKIPPERHOP_REGISTER(registry, Fade);
    SKIPPERHOP_REGISTER(registry, ExpandByTime);
    SKIPPERHOP_REGISTER(registry, ScoreCounter);
    SKIPPERHOP_REGISTER(registry, RisingScoresPool);
    SKIPPERHOP_REGISTER(registry, RisingText);
    SKIPPERHOP_REGISTER(registry, UpdateProgressBar);
    SKIPPERHOP_REGISTER(registry, LevelWinPage);
    SKIPPERHOP_REGISTER(registry, AnimateToCorner);
    // Registered in its own right beside AnimateToCorner, so content using either one needs its
    // own line.
    SKIPPERHOP_REGISTER(registry, MoveToCorner);
    SKIPPERHOP_REGISTER(registry, CameraFollow);
    SKIPPERHOP_REGISTER(registry, ScaleUpOnCoinCollect);
    SKIPPERHOP_REGISTER(registry, ScaleUpOnEnable);
    SKIPPERHOP_REGISTER(registry, EndScreenSound);
    SKIPPERHOP_REGISTER(registry, GateBurst);
    SKIPPERHOP_REGISTER(registry, CrashShake);
    SKIPPERHOP_REGISTER(registry, FigurePose);
    SKIPPERHOP_REGISTER(registry, TintFadeIn);
    SKIPPERHOP_REGISTER(registry, TrailGrowth);
    SKIPPERHOP_REGISTER(registry, TriggerSlide);
    SKIPPERHOP_REGISTER(registry, Bobber);
    // Shared utilities.
    ZarvGames::Utils::RegisterUtilityTypes(registry);
}

}  // namespace game
