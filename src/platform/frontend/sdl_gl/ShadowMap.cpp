/*
 * Renders the level's depth as the sun sees it into a texture that can be sampled with a hardware
 * comparison. Init must succeed first; then, for each frame, Fit gives the light's matrix, and the
 * casters are drawn with the depth program between Begin and End. Fit is static and touches no GL
 * state, so the same matrix can serve both the depth pass and the later lookup.
 */
#include "platform/frontend/sdl_gl/ShadowMap.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// Empty on purpose: the depth test writes the depth by itself, and there is no colour target.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

}  // namespace

// A name of 0 means Init never got that far. The GL context must still be current here.
ShadowMap::~ShadowMap() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
}

Status ShadowMap::Init() {
    if (Status built = depth_.Build(kDepthVertex, kDepthFragment); !built) return built;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Compared in hardware, filtered: each tap is already a blend of four comparisons.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // A tap counts as lit when the compared depth is no greater than the stored one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);

    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    // With no colour attachment, colour drawing and reading are switched off, or desktop GL may
    // call the framebuffer incomplete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Unbound before the status is checked, so a failure also leaves the window as the target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        return Fail("the shadow map's framebuffer is incomplete (" + std::to_string(status) + ")");
    return Ok();
}

Mat4 ShadowMap::Fit(Vec3 cameraPosition, Quat cameraRotation, float verticalFovDegrees,
                    float aspect, float nearPlane, Vec3 sunForward) {
    // The visible stretch's corners, near plane to kReach.
    const float tanHalf = std::tan(verticalFovDegrees * Mathf::kDeg2Rad * 0.5f);
    const Vec3 right = cameraRotation * Vec3::Right(), up = cameraRotation * Vec3::Up(),
               forward = cameraRotation * Vec3::Forward();
    Vec3 corners[8];
    int n = 0;
    for (float depth : {nearPlane, kReach}) {
        const float h = depth * tanHalf, w = h * aspect;
        for (float sx : {-1.0f, 1.0f}) {
            for (float sy : {-1.0f, 1.0f})
                corners[n++] = cameraPosition + forward * depth + right * (sx * w) + up * (sy * h);
        }
    }
    Vec3 centre = Vec3::Zero();
    for (const Vec3& c : corners) centre += c / 8.0f;
    float radius = 0;
    // With a 60 degree view, aspect 0.5 and a near plane of 0.3, the far corners lie about 39.1
    // from the centre. The radius becomes 40 and a texel 80 / 2048, about 0.04 metres.
    for (const Vec3& c : corners) radius = std::max(radius, Vec3::Distance(c, centre));
    // A radius in whole metres keeps the texel size fixed while the camera moves.
    radius = std::ceil(radius);

    const Vec3 along = sunForward.Normalized();
    // With the sun almost straight up or down, the cross product with Up would shrink to nothing,
    // so Forward takes its place.
    const Vec3 helper = std::abs(along.y) > 0.99f ? Vec3::Forward() : Vec3::Up();
    const Vec3 lightRight = Vec3::Cross(helper, along).Normalized();
    const Vec3 lightUp = Vec3::Cross(along, lightRight);
    // The centre in the sun's axes, moved to a whole texel.
    const float texel = 2 * radius / static_cast<float>(kSize);
    const float cx = std::floor(Vec3::Dot(centre, lightRight) / texel) * texel;
    const float cy = std::floor(Vec3::Dot(centre, lightUp) / texel) * texel;
    // Not snapped: a shift along the sun moves no shadow edge sideways.
    const float cz = Vec3::Dot(centre, along);

    // Only the rotation is filled in; the box limits below carry the centre instead. The near side
    // reaches kCasterDepth further toward the sun, so a radius of 40 spans cz - 120 to cz + 40.
    Mat4 view;
    const Vec3 axes[3] = {lightRight, lightUp, along};
    for (int row = 0; row < 3; ++row) {
        view.At(row, 0) = axes[row].x;
        view.At(row, 1) = axes[row].y;
        view.At(row, 2) = axes[row].z;
    }
    return Mat4::OrthoBox(cx - radius, cx + radius, cy - radius, cy + radius,
                          cz - radius - kCasterDepth, cz + radius) *
           view;
}

void ShadowMap::Begin() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, kSize, kSize);
    // The clear obeys the depth mask, so depth writes must be on when Begin is called.
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::End(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
}

}  // namespace platform
