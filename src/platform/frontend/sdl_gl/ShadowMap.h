#pragma once
// The sun's shadows: a depth picture of the level seen along the sun, fitted each frame to the
// stretch of the level the camera sees, which the lit shader compares against with soft edges
// (a 3x3 filter of hardware-compared taps). The same calls and shaders run on GL 3.3 and on
// WebGL 2.

#include "platform/frontend/sdl_gl/GlMath.h"
#include "platform/frontend/sdl_gl/GlProgram.h"

namespace platform {

class ShadowMap {
  public:
    static constexpr int kSize = 2048;
    // How far ahead of the camera shadows reach; beyond, fog has already softened the level.
    static constexpr float kReach = 48;
    // How far behind the seen stretch (toward the sun) a caster may stand and still cast into it.
    static constexpr float kCasterDepth = 80;

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    Status Init();

    // The sun's view and projection for a camera: a square box around the sphere that holds
    // the visible stretch from the near plane to kReach, moved in whole texels so that edges
    // stay still while the camera glides.
    static Mat4 Fit(Vec3 cameraPosition, Quat cameraRotation, float verticalFovDegrees,
                    float aspect, float nearPlane, Vec3 sunForward);

    // Binds the depth picture as the target and clears it; End gives the window back.
    void Begin();
    void End(int width, int height);
    GLuint texture() const { return texture_; }
    const GlProgram& depthProgram() const { return depth_; }

  private:
    GLuint texture_ = 0, framebuffer_ = 0;
    GlProgram depth_;
};

}  // namespace platform
