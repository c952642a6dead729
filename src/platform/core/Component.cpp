/*
 * Forwards a component's calls to its game object and, through that, to the world and its routine
 * scheduler; gameObject_ is null until the component is attached, so a constructor cannot use
 * these.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

const std::string& Component::name() const {
    return gameObject_->name();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before creation the flag is just stored; GameObject calls UpdateLive itself after onCreate.
    if (created_) gameObject_->world().UpdateLive(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return gameObject_->world().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    gameObject_->world().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    gameObject_->world().routines().StopAll(*this);
}

}  // namespace platform
