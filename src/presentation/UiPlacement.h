#pragma once
// Positions of UI elements for the reward animations. An element's local position is its
// anchored position (z = 0); its world position is the centre of its rectangle in canvas
// units. Objects without a rectangle use their transform.

#include "platform/math/Vec3.h"

namespace platform {
class GameObject;
}

namespace game {

platform::Vec3 UiLocalPosition(const platform::GameObject& obj);
void SetUiLocalPosition(platform::GameObject& obj, platform::Vec3 p);
platform::Vec3 UiWorldPosition(const platform::GameObject& obj);
// Moves obj so that its world position becomes p (its parent's layout is unscaled).
void SetUiWorldPosition(platform::GameObject& obj, platform::Vec3 p);

}  // namespace game
