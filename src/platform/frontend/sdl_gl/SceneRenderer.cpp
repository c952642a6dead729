#include "platform/frontend/sdl_gl/SceneRenderer.h"

#include "platform/content/AssetTypes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/frontend/sdl_gl/Primitives.h"
#include "platform/physics/PipeTrack.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OutputLists.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/Log.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Fog and the light are shared by the lit meshes and the labels.
const char* kFogFunction = R"(
uniform int uFogMode;
uniform vec4 uFogColor;
uniform vec3 uFogParams;
uniform vec3 uCameraPos;
vec3 ApplyFog(vec3 color, vec3 worldPos) {
    if (uFogMode == 0) return color;
    float d = length(worldPos - uCameraPos);
    float f;
    if (uFogMode == 1) f = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFogParams.z * d);
    else f = exp(-(uFogParams.z * d) * (uFogParams.z * d));
    return mix(uFogColor.rgb, color, f);
}
)";

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform float uGlow;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    // Wrapped diffuse and a sky/ground ambient keep shadowed sides coloured, not black.
    float diffuse = max((dot(n, uToLight) + 0.35) / 1.35, 0.0);
    vec3 ambient = mix(vec3(0.42, 0.38, 0.36), vec3(0.62, 0.70, 0.82), n.y * 0.5 + 0.5);
    vec3 viewDir = normalize(uCameraPos - vWorld);
    float specular = pow(max(dot(n, normalize(uToLight + viewDir)), 0.0), 24.0) * 0.12;
    vec3 lit = uColor.rgb * (ambient * 0.75 + vec3(1.0, 0.97, 0.9) * diffuse * 0.55) + specular;
    vec3 color = mix(lit, uColor.rgb, uGlow);
    fragColor = vec4(ApplyFog(color, vWorld), uColor.a);
}
)";

const char* kSkyVertex = R"(#version 330 core
out float vHeight;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vHeight = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 0.999, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in float vHeight;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(uHorizon, uZenith, smoothstep(0.0, 1.0, vHeight)), 1.0);
}
)";

constexpr Rgba kZenith{0.36f, 0.64f, 0.93f, 1};
constexpr Rgba kHorizon{0.74f, 0.88f, 0.98f, 1};

std::string WithFog(const char* body) {
    return std::string("#version 330 core\n") + kFogFunction + body;
}

void Uniform(GLint location, Vec3 v) {
    glUniform3f(location, v.x, v.y, v.z);
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    for (auto& [track, entry] : tracks_) Release(entry.mesh);
    for (auto& [name, mesh] : meshes_) {
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ebo);
        glDeleteVertexArrays(1, &mesh.vao);
    }
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

Status SceneRenderer::Init() {
    if (Status built = lit_.Build(kLitVertex, WithFog(kLitFragment).c_str()); !built) return built;
    if (Status built = sky_.Build(kSkyVertex, kSkyFragment); !built) return built;
    glGenVertexArrays(1, &emptyVao_);
    return Ok();
}

SceneRenderer::GpuMesh SceneRenderer::Upload(const MeshData& data) {
    GpuMesh mesh;
    mesh.count = static_cast<GLsizei>(data.indices.size());
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ebo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    return mesh;
}

void SceneRenderer::Release(GpuMesh& mesh) {
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ebo);
    glDeleteVertexArrays(1, &mesh.vao);
    mesh = {};
}

const SceneRenderer::GpuMesh& SceneRenderer::Primitive(const std::string& name) {
    auto it = meshes_.find(name);
    if (it != meshes_.end()) return it->second;
    MeshData data;
    if (!BuildPrimitive(name, data)) {
        if (!warnedMeshes_[name]) Log::Warning("no built-in mesh '" + name + "'; drawing a cube");
        warnedMeshes_[name] = true;
        return Primitive("Cube");
    }
    return meshes_.emplace(name, Upload(data)).first->second;
}

const SceneRenderer::GpuMesh& SceneRenderer::TrackMeshOf(const PipeTrack& track) {
    TrackMesh& entry = tracks_[&track];
    entry.seen = true;
    if (entry.mesh.vao && entry.owner == track.id() && entry.version == track.meshVersion())
        return entry.mesh;
    if (entry.mesh.vao) Release(entry.mesh);
    // Smooth normals: each vertex takes the sum of its faces' normals, which face the axis.
    const TrackMeshData& surface = track.mesh();
    std::vector<Vec3> normals(surface.vertices.size());
    for (size_t i = 0; i + 2 < surface.indices.size(); i += 3) {
        const uint32_t a = surface.indices[i], b = surface.indices[i + 1],
                       c = surface.indices[i + 2];
        const Vec3 n = Vec3::Cross(surface.vertices[b] - surface.vertices[a],
                                   surface.vertices[c] - surface.vertices[a]);
        for (uint32_t v : {a, b, c}) normals[v] += n;
    }
    MeshData data;
    for (size_t v = 0; v < surface.vertices.size(); ++v) {
        const Vec3 p = surface.vertices[v], n = normals[v].Normalized();
        data.vertices.insert(data.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    data.indices = surface.indices;
    entry.mesh = Upload(data);
    entry.owner = track.id();
    entry.version = track.meshVersion();
    return entry.mesh;
}

void SceneRenderer::DrawTracks(const OutputLists& lists) {
    for (auto& [track, entry] : tracks_) entry.seen = false;
    for (const PipeTrack* track : lists.tracks.members()) {
        const Transform& t = track->transform();
        const Vec3 scale = t.lossyScale();
        const Rgba color = track->material ? track->material->color : Rgba{0.8f, 0.8f, 0.8f, 1};
        DrawMesh(TrackMeshOf(*track), Mat4::FromTrs(t.position(), t.rotation(), scale), scale,
                 t.rotation(), color, 0);
    }
    // Tracks of levels that are gone give their buffers back.
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (!it->second.seen) {
            Release(it->second.mesh);
            it = tracks_.erase(it);
        } else {
            ++it;
        }
    }
}

const SceneRenderer::GpuMesh& SceneRenderer::MeshFor(const Mesh* mesh) {
    if (!mesh) return Primitive("Cube");
    if (!mesh->builtin()) {
        // Mesh files are not drawn yet; a stand-in keeps the object visible and placed.
        if (!warnedMeshes_[mesh->path()]) {
            Log::Warning("mesh file '" + mesh->path() + "' is drawn as a cube");
            warnedMeshes_[mesh->path()] = true;
        }
        return Primitive("Cube");
    }
    return Primitive(mesh->shortName());
}

void SceneRenderer::SetSceneUniforms(const GlProgram& program, World& world, const Camera& camera) {
    program.Use();
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE,
                       camera.viewProjection.data());
    Uniform(program.Uniform("uCameraPos"), camera.position);
    const FogSettings& fog = RenderSettings::fog();
    const int mode = !fog.enabled                       ? 0
                     : fog.mode == FogMode::Linear      ? 1
                     : fog.mode == FogMode::Exponential ? 2
                                                        : 3;
    glUniform1i(program.Uniform("uFogMode"), mode);
    glUniform4f(program.Uniform("uFogColor"), fog.color.r, fog.color.g, fog.color.b, fog.color.a);
    glUniform3f(program.Uniform("uFogParams"), fog.startDistance, fog.endDistance, fog.density);
    // The light shines along the forward of the object named so, as a scene's sun does.
    const GameObject* sun = world.Find("Directional Light");
    const Vec3 along = sun ? sun->transform().forward() : Quat::Euler(50, -30, 0) * Vec3::Forward();
    Uniform(program.Uniform("uToLight"), -along);
}

void SceneRenderer::DrawMesh(const GpuMesh& mesh, const Mat4& model, Vec3 scale, Quat rotation,
                             Rgba color, float glow) {
    // Normals go through the inverse transpose: the rotation with the scale divided out.
    const Vec3 columns[3] = {rotation * Vec3::Right() / scale.x, rotation * Vec3::Up() / scale.y,
                             rotation * Vec3::Forward() / scale.z};
    const float normal[9] = {columns[0].x, columns[0].y, columns[0].z, columns[1].x, columns[1].y,
                             columns[1].z, columns[2].x, columns[2].y, columns[2].z};
    glUniformMatrix4fv(lit_.Uniform("uModel"), 1, GL_FALSE, model.data());
    glUniformMatrix3fv(lit_.Uniform("uNormalMatrix"), 1, GL_FALSE, normal);
    glUniform4f(lit_.Uniform("uColor"), color.r, color.g, color.b, color.a);
    glUniform1f(lit_.Uniform("uGlow"), glow);
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
}

void SceneRenderer::DrawSky(World&) {
    const FogSettings& fog = RenderSettings::fog();
    // With fog on, the horizon takes the fog's colour so distant things fade into the sky.
    const Rgba horizon = fog.enabled ? Rgba::Lerp(kHorizon, fog.color, 0.7f) : kHorizon;
    glDisable(GL_DEPTH_TEST);
    sky_.Use();
    glUniform3f(sky_.Uniform("uHorizon"), horizon.r, horizon.g, horizon.b);
    glUniform3f(sky_.Uniform("uZenith"), kZenith.r, kZenith.g, kZenith.b);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void SceneRenderer::Draw(World& world, const OutputLists& lists,
                         const std::vector<Particle>& particles, int width, int height) {
    // The viewport is the frame's, set by the caller.
    glClearColor(kHorizon.r, kHorizon.g, kHorizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawSky(world);

    Camera camera;
    if (const GameObject* cam = world.FindWithTag("MainCamera")) {
        camera.position = cam->transform().position();
        camera.rotation = cam->transform().rotation();
    } else {
        camera.position = {0, 6, -10};
        camera.rotation = Quat::Euler(20, 0, 0);
    }
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    camera.viewProjection = Mat4::Perspective(kFieldOfView, aspect, kNear, kFar) *
                            Mat4::View(camera.position, camera.rotation);
    view_ = {camera.viewProjection, camera.position};

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(
        GL_CULL_FACE);  // the primitives' winding is not the same everywhere; depth sorts it out
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    SetSceneUniforms(lit_, world, camera);

    struct Translucent {
        const MeshRenderer* renderer;
        float distance;
    };
    std::vector<Translucent> translucent;
    const auto draw = [&](const MeshRenderer& r) {
        const Transform& t = r.transform();
        const Vec3 scale = t.lossyScale();
        const Rgba color = r.sharedMaterial ? r.sharedMaterial->color : Rgba{0.8f, 0.8f, 0.8f, 1};
        DrawMesh(MeshFor(r.mesh.get()), Mat4::FromTrs(t.position(), t.rotation(), scale), scale,
                 t.rotation(), color, 0);
    };
    for (const MeshRenderer* r : lists.meshes.members()) {
        const Vec3 s = r->transform().lossyScale();
        if (s.x == 0 || s.y == 0 || s.z == 0) continue;
        if (r->sharedMaterial && r->sharedMaterial->color.a < 1) {
            translucent.push_back({r, Vec3::Distance(r->transform().position(), camera.position)});
        } else {
            draw(*r);
        }
    }

    DrawTracks(lists);

    const GpuMesh& cube = Primitive("Cube");
    for (const Particle& p : particles) {
        // Particles shrink over their last half of life rather than pop out.
        const float life = p.age / p.lifetime;
        const float size = p.size * std::min(1.0f, 2.0f * (1.0f - life));
        if (size <= 0) continue;
        const Vec3 scale{size, size, size};
        const Quat spin = Quat::Euler(p.age * 240, p.age * 180, 0);
        DrawMesh(cube, Mat4::FromTrs(p.position, spin, scale), scale, spin, p.color, 0.35f);
    }

    std::sort(translucent.begin(), translucent.end(),
              [](const Translucent& a, const Translucent& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Far to near, each writing depth.
    for (const Translucent& t : translucent) draw(*t.renderer);
    glBindVertexArray(0);
}

}  // namespace platform
