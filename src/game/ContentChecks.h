#pragma once
// Checks of the game's own rules on a content folder, made at start after the engine checked
// every file: the level catalogue is not empty, each entry names a level template, and each
// level has a way to end (a staircase, a treasure chest, a finish line or a kill zone). Errors
// name the file, the object path and the field.

#include "platform/content/ContentError.h"
#include "platform/core/Result.h"

namespace platform {
class ContentProject;
}

namespace game {

platform::Result<void, platform::ContentError> CheckGameContent(platform::ContentProject& project);

}  // namespace game
