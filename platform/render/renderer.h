// The renderer: draws the engine's live scenes (3D objects, shadows, particles, world-space
// sprites) and their interface into a GL ES 2.0 context, then whatever the app overlays.
//
// It reads the scene generically through components: MeshRenderer (a mesh of the art catalogue,
// art.h, in its material colour), ParticleSystem (an effect of the catalogue), Animator (the
// catalogue's poses for the bools and triggers it sets), Camera::main() for the view, and the
// UI components (UIRect, Image with a sprite of the catalogue, Text, Button, InputField) laid
// out on the 1080 x 1920 reference screen. Nothing in the game knows it exists; the headless
// runner never creates one.
//
// Start: register the app's art in art(), then Init().
// A frame: Begin(target) -> DrawScene() -> overlay() drawing by the app -> End().
//
// A frame is made in two steps: Begin, DrawScene and the overlays only work out what the frame
// shows (every mesh with its pose and paint, every shadow, particle and interface vertex, with
// no GL call), and End hands it to GL. With Redraw::IfChanged, End draws nothing when that is
// exactly what the last drawn frame showed, so a still screen costs no drawing and anything
// that moves, fades, blinks or resizes draws because what it shows differs (docs/rendering.md).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/art.h"
#include "platform/render/font.h"
#include "platform/render/gl_api.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/render_math.h"
#include "platform/render/ui_painter.h"

namespace offramp {
class GameObject;
class MeshGroup;
}  // namespace offramp

namespace offramp::render {

// Where a frame goes: the drawable in device pixels, the reference screen the game lays out for
// it (Screen::ReferenceFor) and the viewport inside the drawable that shows it. Portrait shapes
// from 9:21 to 3:4 fill the drawable; beyond them the rest is letterbox.
struct FrameTarget {
    int drawableWidth = 540, drawableHeight = 960;
    int viewportX = 0, viewportY = 0, viewportWidth = 540, viewportHeight = 960;
    int referenceWidth = 1080, referenceHeight = 1920;
};

// The viewport of the largest rectangle of the reference screen's shape centred in a drawable.
FrameTarget FitPortrait(int drawableWidth, int drawableHeight);

struct RenderStats {
    bool drawn = false;     // the latest frame was drawn; when it was left out, the rest tell
                            // the frame still on screen
    int drawCalls = 0;      // every draw call of the frame: 3D, shadows, particles, interface
    int stateChanges = 0;   // GL calls that change state (gl::CallCounts)
    int triangles = 0;      // every triangle drawn
    int meshDraws = 0;      // of the draw calls, those of meshes
    int meshObjects = 0;    // mesh renderers drawn
    int batchRebuilds = 0;  // the still-object buffer was rebuilt this frame
    int shadowBlobs = 0;
    int particles = 0;
    int uiDrawCalls = 0;
    int uiElements = 0;
};

class Renderer {
   public:
    struct Options {
        bool es = true;  // the context is OpenGL ES / WebGL (else desktop GL)
        // The baked font file (Font::Save, made by the build). When it cannot be read and a
        // baker is given, the renderer bakes the atlas from `fontDir` (DejaVuSans.ttf,
        // DejaVuSans-Bold.ttf) with it, which costs most of a cold start, and logs why.
        std::string fontFile;
        std::string fontDir;
        FontBaker bake = nullptr;
    };

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // What the renderer draws by name; the app registers its art here before Init.
    ArtCatalogue& art() { return art_; }
    const ArtCatalogue& art() const { return art_; }

    // Loads GL entry points, compiles the shaders, builds every mesh of the catalogue and loads
    // the font.
    // False with the reason in `error`; the context must be current.
    bool Init(gl::ProcLoader loader, const Options& options, std::string& error);
    // Frees GL objects (the context must still be current).
    void Shutdown();

    // Whether End draws a frame that shows the same as the last one drawn: Always for a
    // picture that must be in the drawable (screenshots, benchmarks), IfChanged for a front
    // end's loop, which then presents only the frames that were drawn.
    enum class Redraw { Always, IfChanged };
    void Begin(const FrameTarget& target, Redraw redraw = Redraw::Always);
    // The live scenes of the current engine: 3D, then world-space sprites, then the interface.
    void DrawScene();
    // The painter for the app's overlays (test ads, the inspector), in reference pixels;
    // drawn by End().
    UiPainter& overlay() { return painter_; }
    // Draws the frame; false when it was left out, being the same as the last one drawn.
    bool End();
    // The next frame draws even if it is the same: what was drawn is gone (a window uncovered,
    // a lost context, a picture drawn in between).
    void Invalidate() { shownValid_ = false; }
    // Frames drawn and frames left out as unchanged since Init.
    uint64_t framesDrawn() const { return framesDrawn_; }
    uint64_t framesLeftOut() const { return framesLeftOut_; }

    // RGB pixels of the drawable, top row first (for PNG screenshots). Call after End().
    std::vector<uint8_t> ReadPixels(int& width, int& height);
    // Paints a width x height picture with the interface painter (units are the picture's
    // pixels, origin bottom left) at the drawable's bottom left, outside any frame, and returns
    // its RGBA pixels, top row first: pictures made by the build, such as the app's icons. The
    // drawable must be at least that large.
    std::vector<uint8_t> DrawPicture(int width, int height,
                                     const std::function<void(UiPainter&)>& paint);

    const RenderStats& stats() const { return stats_; }
    const Font& font() const { return font_; }

   private:
    struct GpuMesh {
        GLuint vbo = 0, ibo = 0;
        GLsizei count = 0;  // indices
        float footprintX = 0, footprintZ = 0;
        std::vector<MeshVertex> cpu;    // unique vertices, kept for batching
        std::vector<uint16_t> indices;  // triangles over `cpu`
        float radius = 0;               // bounding radius about the origin
        const GpuMesh* far = nullptr;   // the distant version, when the mesh has one
        Vec3 boundsMin, boundsMax;      // of a baked group's piece, in the group's space
    };
    struct DrawItem {
        const GpuMesh* mesh;
        Mat4 model;
        Color paint;
        float swing;
        uint64_t key;  // the renderer's object, for the still-object batch
        // The same on screen (the key only tells the batch which object it is).
        bool Looks(const DrawItem& o) const {
            return mesh == o.mesh && std::equal(model.m, model.m + 16, o.model.m) &&
                   paint == o.paint && swing == o.swing;
        }
    };
    // How long an object has kept its pose, for the still-object batch.
    struct Stillness {
        Mat4 model;
        Color paint;
        const GpuMesh* mesh = nullptr;
        int frames = 0;
        uint64_t seenFrame = 0;
    };
    struct Blob {
        Mat4 model;  // unit quad to the ground footprint
        float alpha;
    };
    struct BlobVertex {
        float x, y, z, u, v, a;
    };
    struct ParticleVertex {
        float x, y, z;
        float cx, cy, size;  // corner and signed size: negative = soft puff
        uint8_t r, g, b, a;
    };
    // What a frame shows, as End hands it to GL: compared with the last frame drawn.
    struct FrameContent {
        FrameTarget target;
        int screenWidth = 0, screenHeight = 0;
        bool camera = false;
        Mat4 viewProj;
        Vec3 right, up;
        std::vector<DrawItem> items, transparent;
        std::vector<DrawItem> pieces;  // baked MeshGroups' pieces in view, drawn apart from the
                                       // still batch
        std::vector<BlobVertex> blobs;
        std::vector<ParticleVertex> particles;
        size_t backgroundEnd = 0;  // the painter's queue: the background, then the rest
        std::vector<uint8_t> painter;
        int uiElements = 0;  // for the stats, not compared: the painter's queue shows them
        int groups = 0;      // MeshGroups collected, for the stats (their pieces are compared)
    };
    struct Emitter {
        Vec3 position, forward;
        float scale;
        const EffectArt* effect;
        float age;
        bool looping;
        uint32_t seed;
    };
    struct WorldSprite {
        GameObject* object;
        Vec3 position;
        float size;  // world units of the 100-pixel square
    };

    bool SameAsShown() const;
    void Submit();
    void Collect(GameObject* g, const Mat4& parent, float lift, float swing);
    Mat4 AnimatorPose(GameObject* g, float& lift, float& swing);
    // Draws a sprite of the catalogue; false for a name it lacks.
    bool DrawSprite(const std::string& name, const Rect& r, Color tint);
    const GpuMesh* MeshFor(const std::string& name);
    void DrawMeshes(const Mat4& viewProj);
    void BuildBlobs();
    void DrawBlobs(const Mat4& viewProj);
    void BuildParticles();
    void DrawParticles(const Mat4& viewProj, Vec3 camRight, Vec3 camUp);
    void DrawWorldSprites(const Mat4& viewProj, Vec3 camRight);
    void DrawInterface();
    void DrawElement(GameObject* g);
    void Background(Color c);
    void BlendForInterface();
    void LogOnce(const std::string& key, const std::string& text);

    ArtCatalogue art_;
    bool ready_ = false;
    FrameTarget target_;
    Font font_;
    GLuint atlas_ = 0;
    UiPainter painter_;
    GLuint meshProgram_ = 0, blobProgram_ = 0, particleProgram_ = 0;
    GLint uViewProj_ = -1, uModel_ = -1, uPaint_ = -1, uLight_ = -1, uSwing_ = -1;
    GLint uBlobViewProj_ = -1, uPartViewProj_ = -1, uPartRight_ = -1, uPartUp_ = -1;
    GLuint dynamicVbo_ = 0;
    std::unordered_map<std::string, GpuMesh> meshes_;
    std::unordered_map<std::string, GpuMesh> farMeshes_;
    // The view of this frame, for picking distant meshes: reference pixels per world unit at a
    // point (orthographic: everywhere the same).
    float PixelsPerUnit(Vec3 world) const;
    bool haveCamera_ = false, orthographic_ = false;
    float orthoSize_ = 5, tanHalfFov_ = 0.5f;
    Vec3 cameraPos_, cameraForward_{0, 0, 1};
    GpuMesh placeholder_;
    // This frame's content, and what the last drawn frame showed.
    Redraw redraw_ = Redraw::Always;
    FrameContent frame_, shown_;
    bool shownValid_ = false;
    uint64_t framesDrawn_ = 0, framesLeftOut_ = 0;
    std::vector<MeshVertex> batch_;
    // Objects that stood still for a while are drawn from one prebuilt buffer; the buffer is
    // rebuilt only when that set changes (an object sets off, stops, or goes).
    std::unordered_map<uint64_t, Stillness> stillness_;
    std::vector<uint64_t> batchedKeys_;
    // The still-object buffer in pieces of at most 65536 vertices (16-bit indices are all
    // ES 2.0 and WebGL 1 promise).
    struct Chunk {
        GLuint vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    std::vector<Chunk> chunks_;
    size_t chunksUsed_ = 0;
    std::vector<uint16_t> batchIndices_;
    uint64_t frameNumber_ = 0;
    // Each MeshGroup baked in its object's space, in pieces of at most 65536 vertices; built
    // when its revision changes, uploaded by the next frame drawn, freed once it is gone.
    struct BakedGroup {
        uint64_t revision = 0;
        std::vector<GpuMesh> pieces;
        size_t used = 0;  // pieces of the latest bake; those after it await being freed
        bool uploaded = false;
        bool seen = false;
    };
    const BakedGroup& Bake(GameObject* g, const MeshGroup& group);
    void UploadGroups();
    std::unordered_map<uint64_t, BakedGroup> groups_;
    std::vector<Blob> blobs_;
    std::vector<Emitter> emitters_;
    std::vector<WorldSprite> worldSprites_;
    // When each (object, pose) of a held bool was first seen set, for the pose's own clock.
    struct HeldKey {
        uint64_t object;
        size_t pose;
        bool operator==(const HeldKey&) const = default;
    };
    struct HeldHash {
        size_t operator()(const HeldKey& k) const {
            return std::hash<uint64_t>()(k.object * 31 + k.pose);
        }
    };
    std::unordered_map<HeldKey, double, HeldHash> heldSince_;
    std::unordered_set<std::string> logged_;
    double now_ = 0;
    RenderStats stats_;
};

}  // namespace offramp::render
