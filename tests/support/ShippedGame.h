#pragma once
// The shipped game in a test world: the game's types registered, the content folder of the
// source tree opened and its first scene loaded, as the program starts.

#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace testing_support {

::testing::AssertionResult LoadShippedGame(TestWorld& tw);

}  // namespace testing_support
