/*
 * Holds one fog state shared by all callers, who change it through the reference until Reset
 * restores defaults.
 */
#include "platform/render/RenderSettings.h"

#include "platform/services/Statics.h"

namespace platform {

namespace {
FogSettings g_fog;
StaticReset g_reset{[] { RenderSettings::Reset(); }};
}  // namespace

FogSettings& RenderSettings::fog() {
    return g_fog;
}
void RenderSettings::Reset() {
    g_fog = FogSettings{};
}

}  // namespace platform
