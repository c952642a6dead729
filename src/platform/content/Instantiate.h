#pragma once
// Copies of templates and of live objects. A copy gets every component with its current
// field values; references into the copied hierarchy point to the copies, references to
// anything outside stay as they are. The copies get onCreate and onActivate during the call,
// object by object in hierarchy order (a copy of an inactive original stays inactive).
// Without a parent the copy becomes a root of the active scene.

#include "platform/content/Asset.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace platform {

class GameObject;
class Template;
class Transform;

GameObject& Instantiate(const Template& original, Transform* parent = nullptr);
GameObject& Instantiate(const Template& original, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);
// An absent template gives null and a warning.
GameObject* Instantiate(const AssetRef<Template>& original, Transform* parent = nullptr);
GameObject* Instantiate(const AssetRef<Template>& original, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);

GameObject& Instantiate(GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(GameObject& original, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);

}  // namespace platform
