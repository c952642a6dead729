#pragma once
// Draws the 3D world as the main camera sees it: a sky, the mesh renderers and pipe tracks lit
// by one soft directional light with linear (or exponential) fog and the particles. The world
// text labels are laid out on screen with the UI, from the view this leaves behind.

#include "platform/core/Object.h"
#include "platform/frontend/sdl_gl/GlMath.h"
#include "platform/frontend/sdl_gl/GlProgram.h"
#include "platform/frontend/sdl_gl/ParticleSimulator.h"
#include "platform/frontend/sdl_gl/Primitives.h"

#include <map>
#include <string>
#include <vector>

namespace platform {

class Mesh;
class PipeTrack;
class World;
class OutputLists;

class SceneRenderer {
  public:
    ~SceneRenderer();
    Status Init();
    void Draw(World& world, const OutputLists& lists, const std::vector<Particle>& particles,
              int width, int height);

    // The camera of the frame drawn last, for placing things on screen over it.
    struct View {
        Mat4 viewProjection;
        Vec3 position;
    };
    const View& view() const { return view_; }

    static constexpr float kFieldOfView = 60;
    static constexpr float kNear = 0.3f;
    static constexpr float kFar = 1000;

  private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;
    };
    struct Camera {
        Vec3 position;
        Quat rotation;
        Mat4 viewProjection;
    };
    // A pipe track's surface, uploaded again whenever the track was rebuilt.
    struct TrackMesh {
        GpuMesh mesh;
        ObjectId owner;
        uint32_t version = 0;
        bool seen = false;
    };
    static GpuMesh Upload(const MeshData& data);
    static void Release(GpuMesh& mesh);
    const GpuMesh& TrackMeshOf(const PipeTrack& track);
    void DrawTracks(const OutputLists& lists);
    const GpuMesh& MeshFor(const Mesh* mesh);
    const GpuMesh& Primitive(const std::string& name);
    void SetSceneUniforms(const GlProgram& program, World& world, const Camera& camera);
    void DrawMesh(const GpuMesh& mesh, const Mat4& model, Vec3 scale, Quat rotation, Rgba color,
                  float glow);
    void DrawSky(World& world);

    GlProgram lit_, sky_;
    GLuint emptyVao_ = 0;
    View view_;
    std::map<std::string, GpuMesh> meshes_;
    std::map<const PipeTrack*, TrackMesh> tracks_;
    std::map<std::string, bool> warnedMeshes_;
};

}  // namespace platform
