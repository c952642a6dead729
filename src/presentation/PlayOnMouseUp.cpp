/*
 * Polls pointer button 0 each frame and plays the effect in the frame of its release; with no
 * effect set, nothing happens.
 */
#include "presentation/PlayOnMouseUp.h"

#include "platform/content/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/ParticleEmitter.h"

namespace game {

void PlayOnMouseUp::onFrame() {
    if (platform::Input::GetMouseButtonUp(0) && ps) ps->Play();
}

SKIPPERHOP_COMPONENT(PlayOnMouseUp, "PlayOnMouseUp") {
    t.Field("ps", &PlayOnMouseUp::ps).Doc("the effect played each time the pointer is released");
}

}  // namespace game
