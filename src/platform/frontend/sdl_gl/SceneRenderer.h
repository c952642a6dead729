#pragma once
// Draws the 3D world as the main camera sees it: a sky, the mesh renderers (built-in primitives and
// glTF models) and pipe tracks lit by one soft directional light that casts shadows, with linear
// (or exponential) fog, and the particles. See-through panels clear as the camera nears them, and
// what stands between the camera and the character is drawn faded (platform/render/SightLine.h).
// The world text labels are laid out on screen with the UI, from the view this leaves behind.

#include "platform/core/Object.h"
#include "platform/frontend/sdl_gl/GlMath.h"
#include "platform/frontend/sdl_gl/GlProgram.h"
#include "platform/frontend/sdl_gl/ParticleSimulator.h"
#include "platform/frontend/sdl_gl/Primitives.h"
#include "platform/frontend/sdl_gl/ShadowMap.h"
#include "platform/math/Rgba.h"

#include <map>
#include <string>
#include <vector>

namespace platform {

class Mesh;
struct ModelData;
class PipeTrack;
class World;
class OutputLists;

class SceneRenderer {
  public:
    ~SceneRenderer();
    Status Init();
    void Draw(World& world, const OutputLists& lists, const std::vector<Particle>& particles,
              int width, int height);

    // Readies a mesh ahead of the frame that first shows it: uploads it when it is not on the GPU
    // yet and draws it once where nothing shows (one pixel, wiped by the frame's clear), opaque,
    // see-through and into the shadow map, so that the GL compiles what those draws need now
    // rather than in the middle of a level. False when the mesh was ready already.
    bool Prewarm(const Mesh* mesh);

    // Shadows on (the default) or off, to compare what they cost.
    void SetShadows(bool on) { shadowsOn_ = on; }

    // On, each frame counts the pixels that see-through panels visibly tint (not in the
    // browser, whose WebGL cannot count them); panelShare() is then their share of the frame
    // drawn last, and -1 while off.
    void SetMeasurePanels(bool on);
    float panelShare() const { return panelShare_; }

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
        Vec3 boundsMin, boundsMax;  // in the mesh's own space
        // Its corners and triangles, for what hides the character (not kept for tracks).
        std::vector<Vec3> positions;
        std::vector<uint32_t> indices;
    };
    struct Camera {
        Vec3 position;
        Quat rotation;
        Mat4 viewProjection;
        Vec3 sunForward;
        Mat4 lightViewProjection;
        float aspect = 1;
    };
    // One mesh to draw this frame.
    struct Item {
        const GpuMesh* mesh;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        Rgba color;
        Mat4 model = Mat4();
        float glow = 0;
        float distance = 0;
        bool castShadows = true;
        bool receiveShadows = true;
        bool panel = false;  // a see-through panel, rather than a faded occluder
    };
    // A see-through panel this frame, before it fades by what it covers on screen.
    struct Panel {
        Item item;
        float nearness;  // from the camera to the panel's nearest point
        float share;     // of the screen, at most (SightLine.h's ScreenShare)
    };
    // A pipe track's surface, uploaded again whenever the track was rebuilt.
    struct TrackMesh {
        GpuMesh mesh;
        ObjectId owner;
        uint32_t version = 0;
        bool seen = false;
    };
    static GpuMesh Upload(const std::vector<float>& vertices, const std::vector<uint32_t>& indices,
                          int floatsPerVertex);
    static GpuMesh UploadShape(const std::vector<float>& vertices,
                               const std::vector<uint32_t>& indices, int floatsPerVertex);
    static void Release(GpuMesh& mesh);
    const GpuMesh& TrackMeshOf(const PipeTrack& track);
    void CollectTracks(const OutputLists& lists);
    const GpuMesh& MeshFor(const Mesh* mesh);
    bool Uploaded(const Mesh* mesh) const;
    const GpuMesh& Primitive(const std::string& name);
    void Collect(World& world, const OutputLists& lists, const Camera& camera);
    void DrawShadows(const Camera& camera, int width, int height);
    void SetSceneUniforms(const GlProgram& program, const Camera& camera);
    void DrawItem(const Item& item);
    void DrawSky(const Camera& camera, float aspect);
    void DrawTranslucent(const GLint frame[4]);

    GlProgram lit_, sky_;
    ShadowMap shadow_;
    bool shadowsOn_ = true;
    std::vector<Item> opaque_, translucent_;
    std::vector<Panel> panels_;
    GLuint emptyVao_ = 0;
    float panelShare_ = -1;
    bool measurePanels_ = false;
    View view_;
    std::map<std::string, GpuMesh> meshes_;
    // Models are kept by their loaded data, which the asset database holds for the run.
    std::map<const ModelData*, GpuMesh> models_;
    std::map<const PipeTrack*, TrackMesh> tracks_;
    std::map<std::string, bool> warnedMeshes_;
};

}  // namespace platform
