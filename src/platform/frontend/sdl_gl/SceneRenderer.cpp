/*
 * Draws the 3D scene of one frame with OpenGL: a depth pass from the sun, then the sky, opaque
 * meshes, particles and see-through items, in that order. Draw sets up the camera and has Collect
 * turn the world's renderers and pipe tracks into an opaque and a translucent list, which the
 * passes after it read. Meshes go to the GPU on first use and are cached by name, model or track.
 * The listed items point into those caches, so an entry must stay in place until the frame is
 * drawn. Init has to succeed first, and the GL context must be current throughout, for the
 * destructor too.
 */
#include "platform/frontend/sdl_gl/SceneRenderer.h"

#include "platform/content/AssetTypes.h"
#include "platform/content/ModelFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/frontend/sdl_gl/Primitives.h"
#include "platform/physics/PipeTrack.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OutputLists.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SightLine.h"
#include "platform/services/Log.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Fog and the light, shared by the lit meshes and the sky.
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

// Models carry a colour per vertex (location 2); the built-ins leave it at white.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec4 vLight;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vLight = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec4 vLight;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform float uGlow;
uniform int uShadows;
// The sampler's precision is spelled out: GLSL ES gives shadow samplers no default.
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowTexel;
out vec4 fragColor;
// The share of sunlight reaching this point: nine filtered taps around it in the sun's depth
// picture, faded out toward the picture's edge so the shadowed stretch has no visible border.
float Sunlight(vec3 n) {
    if (uShadows == 0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float reach = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    if (reach <= 0.0 || p.z >= 1.0) return 1.0;
    // Surfaces turned from the sun need a larger bias against their own depth.
    float slope = 1.0 - clamp(dot(n, uToLight), 0.0, 1.0);
    float reference = p.z - uShadowTexel * (1.5 + 4.0 * slope);
    float sum = 0.0;
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            vec2 offset = vec2(float(x), float(y)) * uShadowTexel * 1.5;
            sum += texture(uShadowMap, vec3(p.xy + offset, reference));
        }
    }
    return mix(1.0, sum / 9.0, reach);
}
void main() {
    vec3 n = normalize(vNormal);
    vec4 base = uColor * vColor;
    float sun = Sunlight(n);
    // Wrapped diffuse and a sky/ground ambient keep shadowed sides coloured, not black.
    float diffuse = max((dot(n, uToLight) + 0.35) / 1.35, 0.0) * mix(0.25, 1.0, sun);
    vec3 ambient = mix(vec3(0.42, 0.38, 0.36), vec3(0.62, 0.70, 0.82), n.y * 0.5 + 0.5);
    vec3 viewDir = normalize(uCameraPos - vWorld);
    float specular = pow(max(dot(n, normalize(uToLight + viewDir)), 0.0), 24.0) * 0.12 * sun;
    vec3 lit = base.rgb * (ambient * (0.62 + 0.13 * sun) + vec3(1.0, 0.97, 0.9) * diffuse * 0.6) +
               specular;
    vec3 color = mix(lit, base.rgb, uGlow);
    fragColor = vec4(ApplyFog(color, vWorld), base.a);
}
)";

// The sky by the direction each pixel looks in: the horizon colour at and below eye level, the
// zenith colour overhead, so the horizon stays where the ground plane meets it however the
// camera is pitched.
const char* kSkyVertex = R"(#version 330 core
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
out vec3 vDirection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vDirection = uForward + uRight * p.x + uUp * p.y;
    gl_Position = vec4(p, 0.999, 1.0);
}
)";

// The direction is normalized per pixel because interpolation between the corners does not keep
// its length. The blend ends at a height of 0.45, about 27 degrees up, and is half way at 0.225,
// about 13 degrees.
const char* kSkyFragment = R"(#version 330 core
in vec3 vDirection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 fragColor;
void main() {
    float elevation = normalize(vDirection).y;
    fragColor = vec4(mix(uHorizon, uZenith, smoothstep(0.0, 0.45, elevation)), 1.0);
}
)";

// See-through panels are clear up to kPanelClear from the camera and fully there from kPanelFull.
constexpr float kPanelClear = 2.5f;
constexpr float kPanelFull = 12.0f;
// And fully there while they cover at most kPanelShareFull of the screen, clear from
// kPanelShareClear (a tint over most of the screen hides the way on).
constexpr float kPanelShareFull = 0.2f;
constexpr float kPanelShareClear = 0.4f;
// Below this opacity a panel's tint is too faint to count as tinting the screen.
[[maybe_unused]] constexpr float kVisibleTint = 0.05f;
// What stands between the camera and the character is drawn this opaque.
constexpr float kOccluderAlpha = 0.28f;
constexpr Rgba kZenith{0.36f, 0.64f, 0.93f, 1};
// Also the colour the frame is cleared to. With fog on, DrawSky puts the fog's colour in its
// place.
constexpr Rgba kHorizon{0.74f, 0.88f, 0.98f, 1};

// GLSL wants the version directive before anything else and a function declared before its use,
// hence the order: version, fog, body. A body passed in must not carry a version line of its own,
// nor declare the fog uniforms or uCameraPos again.
std::string WithFog(const char* body) {
    return std::string("#version 330 core\n") + kFogFunction + body;
}

void Uniform(GLint location, Vec3 v) {
    glUniform3f(location, v.x, v.y, v.z);
}

}  // namespace

// The three caches own their GL buffers, so each mesh is released by hand here.
SceneRenderer::~SceneRenderer() {
    for (auto& [track, entry] : tracks_) Release(entry.mesh);
    for (auto& [name, mesh] : meshes_) Release(mesh);
    for (auto& [model, mesh] : models_) Release(mesh);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

// Stops at the first step that fails and hands its status back, so the steps after it have not
// run.
Status SceneRenderer::Init() {
    // The string from WithFog lives only until this initialiser ends, so the pointer must not be
    // kept beyond the call.
    if (Status built = lit_.Build(kLitVertex, WithFog(kLitFragment).c_str()); !built) return built;
    if (Status built = sky_.Build(kSkyVertex, kSkyFragment); !built) return built;
    if (Status built = shadow_.Init(); !built) return built;
    // The core profile refuses to draw without a vertex array bound, even when a shader reads no
    // attributes. The sky makes its corners from gl_VertexID and binds this empty one.
    glGenVertexArrays(1, &emptyVao_);
    return Ok();
}

// Takes interleaved floats: position, normal and, from ten floats per vertex on, an RGBA colour.
// Indices are 32 bit and drawn as triangles. Only the bounds are kept on the CPU side; UploadShape
// adds the positions and indices.
SceneRenderer::GpuMesh SceneRenderer::Upload(const std::vector<float>& vertices,
                                             const std::vector<uint32_t>& indices,
                                             int floatsPerVertex) {
    GpuMesh mesh;
    mesh.count = static_cast<GLsizei>(indices.size());
    const size_t stride = static_cast<size_t>(floatsPerVertex);
    // The bounds start from the first vertex, not from zero, so a mesh that lies away from the
    // origin does not get a box stretched to reach it. Without a single whole vertex they keep
    // their initial values.
    if (vertices.size() >= stride) {
        mesh.boundsMin = mesh.boundsMax = {vertices[0], vertices[1], vertices[2]};
        for (size_t v = 0; v + stride <= vertices.size(); v += stride) {
            const Vec3 p{vertices[v], vertices[v + 1], vertices[v + 2]};
            mesh.boundsMin = {std::min(mesh.boundsMin.x, p.x), std::min(mesh.boundsMin.y, p.y),
                              std::min(mesh.boundsMin.z, p.z)};
            mesh.boundsMax = {std::max(mesh.boundsMax.x, p.x), std::max(mesh.boundsMax.y, p.y),
                              std::max(mesh.boundsMax.z, p.z)};
        }
    }
    // The distance in bytes from one vertex to the next: 24 for six floats, 40 for ten.
    const GLsizei bytes = static_cast<GLsizei>(stride * sizeof(float));
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ebo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
                 vertices.data(), GL_STATIC_DRAW);
    // The vertex array records the element buffer bound while it is bound itself, so this must
    // come after binding the array. The draw calls then need to bind only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, bytes, nullptr);
    glEnableVertexAttribArray(1);
    // GL takes the attributes' offsets into the bound buffer as pointers.
    // NOLINTNEXTLINE(performance-no-int-to-ptr): an offset, never dereferenced here
    const auto* normals = reinterpret_cast<const void*>(3 * sizeof(float));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, bytes, normals);
    if (floatsPerVertex >= 10) {
        glEnableVertexAttribArray(2);
        // NOLINTNEXTLINE(performance-no-int-to-ptr): an offset, as above
        const auto* colors = reinterpret_cast<const void*>(6 * sizeof(float));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, bytes, colors);
    } else {
        // Without colours the attribute reads its constant value, set to white before each draw.
        glDisableVertexAttribArray(2);
    }
    // Unbound so that a later element buffer binding cannot change what this mesh's vertex array
    // has recorded.
    glBindVertexArray(0);
    return mesh;
}

// Upload plus a copy of the triangles in memory, which Collect needs to test the line of sight
// against the real surface and not just the box. Track meshes skip this copy, as they are never
// tested.
SceneRenderer::GpuMesh SceneRenderer::UploadShape(const std::vector<float>& vertices,
                                                  const std::vector<uint32_t>& indices,
                                                  int floatsPerVertex) {
    GpuMesh mesh = Upload(vertices, indices, floatsPerVertex);
    const size_t stride = static_cast<size_t>(floatsPerVertex);
    mesh.positions.reserve(vertices.size() / stride);
    for (size_t v = 0; v + stride <= vertices.size(); v += stride)
        mesh.positions.push_back({vertices[v], vertices[v + 1], vertices[v + 2]});
    mesh.indices = indices;
    return mesh;
}

// GL ignores the name 0 in these calls, so an empty mesh can be released too. Resetting the mesh
// clears its names, so a second release does nothing.
void SceneRenderer::Release(GpuMesh& mesh) {
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ebo);
    glDeleteVertexArrays(1, &mesh.vao);
    mesh = {};
}

// Builds and uploads a built-in mesh the first time its name is asked for. An unknown name is
// logged once and drawn as the cube; that fallback calls this method again, so BuildPrimitive must
// always know "Cube".
const SceneRenderer::GpuMesh& SceneRenderer::Primitive(const std::string& name) {
    auto it = meshes_.find(name);
    if (it != meshes_.end()) return it->second;
    MeshData data;
    if (!BuildPrimitive(name, data)) {
        if (!warnedMeshes_[name]) Log::Warning("no built-in mesh '" + name + "'; drawing a cube");
        warnedMeshes_[name] = true;
        return Primitive("Cube");
    }
    // Built-in meshes have six floats per vertex and no colours, so the constant white set in
    // DrawItem applies to them.
    return meshes_.emplace(name, UploadShape(data.vertices, data.indices, 6)).first->second;
}

// Returns the track's buffers, rebuilding them when its mesh version has changed. Marking the
// entry as seen is what keeps CollectTracks from releasing it at the end of its pass.
const SceneRenderer::GpuMesh& SceneRenderer::TrackMeshOf(const PipeTrack& track) {
    TrackMesh& entry = tracks_[&track];
    entry.seen = true;
    // The key is only an address, which a new track may get after an old one is destroyed.
    // Comparing the id as well keeps the new track from being drawn with the old one's mesh.
    if (entry.mesh.vao && entry.owner == track.id() && entry.version == track.meshVersion())
        return entry.mesh;
    if (entry.mesh.vao) Release(entry.mesh);
    // Smooth normals: each vertex takes the sum of its faces' normals, which face the axis.
    const TrackMeshData& surface = track.mesh();
    std::vector<Vec3> normals(surface.vertices.size());
    // The cross product is left at its own length, twice the triangle's area, so larger faces pull
    // a shared normal further their way. Legs of 1 and 2 at a right angle give length 2, legs of 1
    // and 1 give length 1.
    for (size_t i = 0; i + 2 < surface.indices.size(); i += 3) {
        const uint32_t a = surface.indices[i], b = surface.indices[i + 1],
                       c = surface.indices[i + 2];
        const Vec3 n = Vec3::Cross(surface.vertices[b] - surface.vertices[a],
                                   surface.vertices[c] - surface.vertices[a]);
        for (uint32_t v : {a, b, c}) normals[v] += n;
    }
    std::vector<float> vertices;
    for (size_t v = 0; v < surface.vertices.size(); ++v) {
        const Vec3 p = surface.vertices[v], n = normals[v].Normalized();
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    entry.mesh = Upload(vertices, surface.indices, 6);
    entry.owner = track.id();
    entry.version = track.meshVersion();
    return entry.mesh;
}

// Adds to the opaque list, so it must run after Collect has cleared it. Tracks land there whatever
// their material's alpha and are not tested for blocking the view. Entries no track claimed in
// this pass are then released.
void SceneRenderer::CollectTracks(const OutputLists& lists) {
    for (auto& [track, entry] : tracks_) entry.seen = false;
    for (const PipeTrack* track : lists.tracks.members()) {
        const Transform& t = track->transform();
        const Rgba color = track->material ? track->material->color : Rgba{0.8f, 0.8f, 0.8f, 1};
        Item item{&TrackMeshOf(*track), t.position(), t.rotation(), t.lossyScale(), color};
        item.model = Mat4::FromTrs(item.position, item.rotation, item.scale);
        opaque_.push_back(item);
    }
    // Tracks of levels that are gone give their buffers back.
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (!it->second.seen) {
            Release(it->second.mesh);
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns and
            // steps forward itself only when nothing was removed.
            it = tracks_.erase(it);
        } else {
            ++it;
        }
    }
}

// Finds the GPU mesh, uploading it if need be. A null mesh, or one without model data, becomes the
// cube, so callers get something to draw in each case. Models are keyed by address, so meshes that
// share one also share its buffers.
const SceneRenderer::GpuMesh& SceneRenderer::MeshFor(const Mesh* mesh) {
    if (!mesh) return Primitive("Cube");
    if (mesh->builtin()) return Primitive(mesh->shortName());
    const ModelData* model = mesh->model().get();
    if (!model) return Primitive("Cube");
    auto it = models_.find(model);
    if (it != models_.end()) return it->second;
    return models_
        .emplace(model, UploadShape(model->vertices, model->indices, ModelData::kFloatsPerVertex))
        .first->second;
}

// Follows the same branches as MeshFor but uploads nothing. A null mesh or one without a model
// counts as uploaded, since it has no data of its own to send. Keep the two in step when adding a
// kind of mesh.
bool SceneRenderer::Uploaded(const Mesh* mesh) const {
    if (!mesh) return true;
    if (mesh->builtin()) return meshes_.count(mesh->shortName()) > 0;
    return !mesh->model() || models_.count(mesh->model().get()) > 0;
}

// Uploads a mesh ahead of its first appearance and draws it opaque, blended and into the shadow
// map, so that work a driver puts off until a first draw happens now. Returns false at once if the
// mesh was already there. It changes the viewport and the scissor box and leaves scissoring and
// blending off, so the caller must set up its frame afterwards.
bool SceneRenderer::Prewarm(const Mesh* mesh) {
    if (Uploaded(mesh)) return false;
    const GpuMesh& gpu = MeshFor(mesh);
    // The viewport alone does not bound what a clear touches; the scissor box holds all of this to
    // a single pixel.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 1, 1);
    glViewport(0, 0, 1, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    Item item{&gpu, Vec3::Zero(), Quat::Identity(), Vec3::One(), Rgba{1, 1, 1, 1}};
    lit_.Use();
    glDisable(GL_BLEND);
    DrawItem(item);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawItem(item);
    glDisable(GL_BLEND);
    // The shadow pass clears its map whole before it draws, so the pixel drawn here never shows.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    shadow_.Begin();
    // Set again after Begin, so the draw stays within one pixel whatever area the shadow pass has
    // chosen.
    glScissor(0, 0, 1, 1);
    glViewport(0, 0, 1, 1);
    shadow_.depthProgram().Use();
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUniformMatrix4fv(shadow_.depthProgram().Uniform("uModel"), 1, GL_FALSE, item.model.data());
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.count, GL_UNSIGNED_INT, nullptr);
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadow_.End(1, 1);
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
    return true;
}

// Sets what stays the same for a whole pass: view, fog and light direction. What differs per
// object is left to DrawItem.
void SceneRenderer::SetSceneUniforms(const GlProgram& program, const Camera& camera) {
    // glUniform calls write to the program in use, so this has to come first.
    program.Use();
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE,
                       camera.viewProjection.data());
    Uniform(program.Uniform("uCameraPos"), camera.position);
    const FogSettings& fog = RenderSettings::fog();
    // The numbers must match the branches on uFogMode in ApplyFog: 0 none, 1 linear, 2
    // exponential, and 3 the squared exponential for the remaining mode.
    const int mode = !fog.enabled                       ? 0
                     : fog.mode == FogMode::Linear      ? 1
                     : fog.mode == FogMode::Exponential ? 2
                                                        : 3;
    glUniform1i(program.Uniform("uFogMode"), mode);
    glUniform4f(program.Uniform("uFogColor"), fog.color.r, fog.color.g, fog.color.b, fog.color.a);
    glUniform3f(program.Uniform("uFogParams"), fog.startDistance, fog.endDistance, fog.density);
    // The shader wants the direction toward the light, while sunForward points the way the light
    // travels.
    Uniform(program.Uniform("uToLight"), -camera.sunForward);
}

// Expects lit_ to be in use with its scene uniforms set, and no zero in the item's scale, since
// the normals are divided by it. Blending and depth state are the caller's business.
void SceneRenderer::DrawItem(const Item& item) {
    // Normals go through the inverse transpose: the rotation with the scale divided out.
    const Vec3 columns[3] = {item.rotation * Vec3::Right() / item.scale.x,
                             item.rotation * Vec3::Up() / item.scale.y,
                             item.rotation * Vec3::Forward() / item.scale.z};
    const float normal[9] = {columns[0].x, columns[0].y, columns[0].z, columns[1].x, columns[1].y,
                             columns[1].z, columns[2].x, columns[2].y, columns[2].z};
    glUniformMatrix4fv(lit_.Uniform("uModel"), 1, GL_FALSE, item.model.data());
    glUniformMatrix3fv(lit_.Uniform("uNormalMatrix"), 1, GL_FALSE, normal);
    glUniform4f(lit_.Uniform("uColor"), item.color.r, item.color.g, item.color.b, item.color.a);
    glUniform1f(lit_.Uniform("uGlow"), item.glow);
    glUniform1i(lit_.Uniform("uShadows"), shadowsOn_ && item.receiveShadows ? 1 : 0);
    glBindVertexArray(item.mesh->vao);
    // This value belongs to the context, not to the vertex array, and is read only where attribute
    // 2 is disabled. Models with colours of their own are not affected.
    glVertexAttrib4f(2, 1, 1, 1, 1);
    glDrawElements(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr);
}

// One triangle with corners (-1, -1), (3, -1) and (-1, 3) covers the whole viewport. The view rays
// come from the camera's axes: up is scaled by the tangent of half the field of view, right by
// that times the aspect. At 60 degrees and an aspect of 0.5 these are about 0.577 and 0.289.
void SceneRenderer::DrawSky(const Camera& camera, float aspect) {
    const FogSettings& fog = RenderSettings::fog();
    // With fog on, the horizon is the fog's colour, so the far ground fades into the sky.
    const Rgba horizon = fog.enabled ? fog.color : kHorizon;
    const float tanHalf = std::tan(kFieldOfView * 0.5f * 3.14159265f / 180.0f);
    // With the depth test off GL writes no depth either, so the sky cannot hide anything drawn
    // later. Draw turns the test back on.
    glDisable(GL_DEPTH_TEST);
    sky_.Use();
    glUniform3f(sky_.Uniform("uHorizon"), horizon.r, horizon.g, horizon.b);
    glUniform3f(sky_.Uniform("uZenith"), kZenith.r, kZenith.g, kZenith.b);
    Uniform(sky_.Uniform("uRight"), camera.rotation * Vec3::Right() * (tanHalf * aspect));
    Uniform(sky_.Uniform("uUp"), camera.rotation * Vec3::Up() * tanHalf);
    Uniform(sky_.Uniform("uForward"), camera.rotation * Vec3::Forward());
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Sorts the frame's renderers into opaque and translucent items. See-through panels wait in a list
// of their own, because how far each one fades depends on the nearer ones and so can only be
// settled once all are known.
void SceneRenderer::Collect(World& world, const OutputLists& lists, const Camera& camera) {
    opaque_.clear();
    translucent_.clear();
    panels_.clear();
    // What the camera must keep in sight: the character, a little above its pivot.
    const GameObject* character = world.FindWithTag("Player");
    const Vec3 sightTarget =
        character ? character->transform().position() + Vec3::Up() * 0.5f : Vec3::Zero();
    for (const MeshRenderer* r : lists.meshes.members()) {
        const Transform& t = r->transform();
        const Vec3 scale = t.lossyScale();
        // A shape flattened to nothing has no surface to show, and its normals would need a
        // division by zero.
        if (scale.x == 0 || scale.y == 0 || scale.z == 0) continue;
        const Rgba color = r->sharedMaterial ? r->sharedMaterial->color : Rgba{0.8f, 0.8f, 0.8f, 1};
        // The item keeps a pointer into the mesh cache while later renderers may still add to it,
        // so the cache's container must not move its elements as it grows.
        Item item{&MeshFor(r->mesh.get()), t.position(), t.rotation(), scale, color};
        item.castShadows = r->castShadows;
        item.receiveShadows = r->receiveShadows;
        const WorldBox box = WorldBox::Of(item.mesh->boundsMin, item.mesh->boundsMax, item.position,
                                          item.rotation, item.scale);
        if (color.a < 1) {
            // A see-through panel clears as the camera nears its plane (from above a lower gate
            // too, looking down through it), and as it fills the view (with the panels nearer
            // to the camera; see below).
            const float nearness = DistanceAcross(box, camera.position);
            item.color.a *= NearFade(nearness, kPanelClear, kPanelFull);
            // Nearly clear panels are dropped before their share is measured, so they do not use
            // up any of the screen allowance below.
            if (item.color.a < 0.01f) continue;
            item.castShadows = false;
            item.panel = true;
            item.model = Mat4::FromTrs(item.position, item.rotation, item.scale);
            item.distance = Vec3::Distance(item.position, camera.position);
            const ViewCone cone{camera.position, camera.rotation, kFieldOfView, camera.aspect,
                                kNear};
            panels_.push_back({item, nearness, ScreenShare(box, cone)});
            continue;
        } else if (character && !t.IsChildOf(character->transform()) &&
                   BlocksSight(box, camera.position, sightTarget) &&
                   CrossesSurface(item.mesh->positions, item.mesh->indices, item.position,
                                  item.rotation, item.scale, camera.position, sightTarget)) {
            // Only a surface that really crosses the line from camera to character gets here. The
            // cheaper box test runs first, so most of the triangle work is avoided, and the
            // character's own child objects are exempt. The lowered alpha sends the item to the
            // translucent list below.
            item.color.a = kOccluderAlpha;
            item.castShadows = false;
        }
        item.model = Mat4::FromTrs(item.position, item.rotation, item.scale);
        item.distance = Vec3::Distance(item.position, camera.position);
        (item.color.a < 1 ? translucent_ : opaque_).push_back(item);
    }
    // Nearest first, each panel fades by the share of the screen it covers together with the
    // nearer panels still drawn: the camera following the character through a gate (or an upper
    // and lower pair of them) sees the panels grow to fill the view well before they are near,
    // and what they draw together stays under kPanelShareClear of the screen.
    std::sort(panels_.begin(), panels_.end(),
              [](const Panel& a, const Panel& b) { return a.nearness < b.nearness; });
    // Take three panels covering 0.15 each. The first stays under 0.2 and keeps its tint, the
    // second brings the sum to 0.3 and is partly faded, the third would reach 0.45 and is dropped.
    float covered = 0;
    for (Panel& p : panels_) {
        p.item.color.a *= ShareFade(covered + p.share, kPanelShareFull, kPanelShareClear);
        if (p.item.color.a < 0.01f) continue;
        // Only panels that are drawn add their share, and they add all of it even when partly
        // faded. After a large panel is dropped, a smaller one farther away may therefore still
        // fit.
        covered += p.share;
        translucent_.push_back(p.item);
    }
    CollectTracks(lists);
}

// Draws the depth of the opaque items as the sun sees them. Panels and faded occluders are in the
// translucent list and so throw no shadow. It needs the lists from Collect and scissoring turned
// off.
void SceneRenderer::DrawShadows(const Camera& camera, int width, int height) {
    shadow_.Begin();
    const GlProgram& depth = shadow_.depthProgram();
    depth.Use();
    glUniformMatrix4fv(depth.Uniform("uLightViewProjection"), 1, GL_FALSE,
                       camera.lightViewProjection.data());
    // Back faces are not culled (the built-ins' winding differs); a slope-scaled offset keeps
    // lit surfaces from shadowing themselves.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The first number scales with the polygon's depth slope, the second is a constant in the
    // smallest depth steps, so steep surfaces are pushed back further than those facing the sun.
    glPolygonOffset(1.5f, 2.0f);
    const GLint model = depth.Uniform("uModel");
    for (const Item& item : opaque_) {
        if (!item.castShadows) continue;
        glUniformMatrix4fv(model, 1, GL_FALSE, item.model.data());
        glBindVertexArray(item.mesh->vao);
        glDrawElements(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    shadow_.End(width, height);
}

// Renders the scene into the viewport the caller has set, reading that viewport back rather than
// taking it from width and height, which give the aspect. On return blending is still on and
// texture unit 0 is active.
void SceneRenderer::Draw(World& world, const OutputLists& lists,
                         const std::vector<Particle>& particles, int width, int height) {
    Camera camera;
    if (const GameObject* cam = world.FindWithTag("MainCamera")) {
        camera.position = cam->transform().position();
        camera.rotation = cam->transform().rotation();
    } else {
        camera.position = {0, 6, -10};
        camera.rotation = Quat::Euler(20, 0, 0);
    }
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    // Must be set before Collect, which uses it to measure how much of the screen each panel
    // covers.
    camera.aspect = aspect;
    camera.viewProjection = Mat4::Perspective(kFieldOfView, aspect, kNear, kFar) *
                            Mat4::View(camera.position, camera.rotation);
    // The light shines along the forward of the object named so, as a scene's sun does.
    const GameObject* sun = world.Find("Directional Light");
    // The shader uses this direction in dot products without normalizing it again, so it has to be
    // of unit length here.
    camera.sunForward =
        (sun ? sun->transform().forward() : Quat::Euler(50, -30, 0) * Vec3::Forward()).Normalized();
    camera.lightViewProjection = ShadowMap::Fit(camera.position, camera.rotation, kFieldOfView,
                                                aspect, kNear, camera.sunForward);

    view_ = {camera.viewProjection, camera.position};
    Collect(world, lists, camera);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(
        GL_CULL_FACE);  // the primitives' winding is not the same everywhere; depth sorts it out
    glDisable(GL_BLEND);
    // A depth clear obeys the depth mask, so writing must be on before the clear below or the last
    // frame's depth would remain.
    glDepthMask(GL_TRUE);
    // The caller sets the frame's viewport and scissor; the shadow pass draws its own map whole.
    GLint frame[4];
    // Read before the shadow pass, which changes the viewport. DrawTranslucent uses the same four
    // numbers to read back the frame's pixels.
    glGetIntegerv(GL_VIEWPORT, frame);
    if (shadowsOn_) {
        // The caller's scissor would cut into the shadow map, so it is lifted for that pass only.
        // It must be back before the clear below, which ignores the viewport and would otherwise
        // wipe the area outside the frame too.
        const GLboolean scissored = glIsEnabled(GL_SCISSOR_TEST);
        glDisable(GL_SCISSOR_TEST);
        DrawShadows(camera, width, height);
        if (scissored) glEnable(GL_SCISSOR_TEST);
    }
    glViewport(frame[0], frame[1], frame[2], frame[3]);
    glClearColor(kHorizon.r, kHorizon.g, kHorizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawSky(camera, aspect);
    glEnable(GL_DEPTH_TEST);

    SetSceneUniforms(lit_, camera);
    glUniformMatrix4fv(lit_.Uniform("uLightViewProjection"), 1, GL_FALSE,
                       camera.lightViewProjection.data());
    // The size of one shadow map pixel in texture coordinates; the shader uses it both to space
    // its nine taps and to scale its depth bias.
    glUniform1f(lit_.Uniform("uShadowTexel"), 1.0f / static_cast<float>(ShadowMap::kSize));
    // The 1 is a texture unit and has to agree with the unit the shadow picture is bound to just
    // below.
    glUniform1i(lit_.Uniform("uShadowMap"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_.texture());
    glActiveTexture(GL_TEXTURE0);

    // No sorting is needed here, as the depth test settles which surface is in front.
    for (const Item& item : opaque_) DrawItem(item);

    const GpuMesh& cube = Primitive("Cube");
    for (const Particle& p : particles) {
        // Particles shrink over their last half of life rather than pop out.
        const float life = p.age / p.lifetime;
        const float size = p.size * std::min(1.0f, 2.0f * (1.0f - life));
        if (size <= 0) continue;
        Item item{&cube,
                  p.position,
                  Quat::Euler(p.age * 240, p.age * 180, 0),
                  {size, size, size},
                  p.color};
        item.model = Mat4::FromTrs(item.position, item.rotation, item.scale);
        // Moves the shaded colour 35 percent of the way to the plain particle colour. Blending is
        // off at this point, so a particle's alpha does not make it see-through.
        item.glow = 0.35f;
        item.receiveShadows = false;
        DrawItem(item);
    }

    // Comes last because blending mixes with what is already in the frame: sky, opaque items and
    // particles must be there first.
    DrawTranslucent(frame);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE1);
    // Unbound so that the shadow picture is not still attached for reading when the next shadow
    // pass draws into it.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

// Switching off resets the share to -1, which no measurement can give, so an old figure is not
// mistaken for a current one.
void SceneRenderer::SetMeasurePanels(bool on) {
    measurePanels_ = on;
    if (!on) panelShare_ = -1;
}

// Blends the see-through items over the finished opaque scene and, when asked, measures how much
// of the frame the panels tint. The frame argument is the viewport as x, y, width and height.
void SceneRenderer::DrawTranslucent(const GLint frame[4]) {
    // Farthest first, so each item blends over those behind it. As each also writes depth, a
    // nearer one drawn too early would hide the farther ones altogether.
    std::sort(translucent_.begin(), translucent_.end(),
              [](const Item& a, const Item& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
#ifndef __EMSCRIPTEN__
    // Measured, each visibly tinted pixel a panel reaches (in front of what stands behind it)
    // is marked in the stencil once, however many panels cover it, and the marks are counted.
    const bool measuring = measurePanels_;
    if (measuring) {
        glClearStencil(0);
        glClear(GL_STENCIL_BUFFER_BIT);
        glEnable(GL_STENCIL_TEST);
        // The stencil test itself passes everywhere; only the operation chosen per item decides
        // whether a 1 is written.
        glStencilFunc(GL_ALWAYS, 1, 0xff);
    }
#endif
    // Far to near, each writing depth.
    for (const Item& item : translucent_) {
#ifndef __EMSCRIPTEN__
        // The first two KEEPs cover a failed stencil or depth test, so panel pixels hidden behind
        // something leave no mark. Faded occluders are not panels and leave none either.
        if (measuring)
            glStencilOp(GL_KEEP, GL_KEEP,
                        item.panel && item.color.a >= kVisibleTint ? GL_REPLACE : GL_KEEP);
#endif
        DrawItem(item);
    }
#ifndef __EMSCRIPTEN__
    if (measuring) {
        glDisable(GL_STENCIL_TEST);
        const int width = std::max(frame[2], 1), height = std::max(frame[3], 1);
        std::vector<unsigned char> marks(static_cast<size_t>(width) * static_cast<size_t>(height));
        // Rows are padded to four bytes by default: a width of 405 would take 408 bytes a row and
        // run past the buffer, which has one byte per pixel.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Reading back makes the CPU wait until the GPU has finished the drawing so far, so
        // measuring costs frame time.
        glReadPixels(frame[0], frame[1], width, height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE,
                     marks.data());
        const auto tinted =
            std::count_if(marks.begin(), marks.end(), [](unsigned char m) { return m != 0; });
        // A fraction of the frame's pixels, from 0 to 1: 84000 marks in a frame of 400 by 700 give
        // 0.3.
        panelShare_ = static_cast<float>(tinted) / static_cast<float>(marks.size());
    }
#else
    (void)frame;
#endif
}

}  // namespace platform
