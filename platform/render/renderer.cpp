// [SECTION] Shaders
// [SECTION] Set-up
// [SECTION] Frame
// [SECTION] Scene collection and animator poses
// [SECTION] 3D passes: meshes, shadow blobs, particles
// [SECTION] Interface: world-space sprites and screen elements
#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/presentation.h"
#include "platform/render/art.h"
#include "platform/render/gl_util.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/particles.h"
#include "platform/render/sprite_draw.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_input.h"

namespace offramp::render {

using namespace gl;

// [SECTION] Shaders

namespace {
// The flags arrive as bytes scaled to 0 .. 1: x is how much of the paint applies, y the glow, z
// the swing tag. A z near the middle maps to about 0 and does not swing; the two ends map to -1
// and +1, so opposite limbs move in opposite directions. The shift grows with the distance below
// the pivot: for a leg with u_swing 0.5, a foot at y = 0 moves sin(0.5) * 0.17, about 0.08, while
// the hip stays put.
const char* kMeshVertex = R"(
attribute vec3 a_pos;
attribute vec3 a_normal;
attribute vec4 a_color;
attribute vec4 a_flags;
uniform mat4 u_viewProj;
uniform mat4 u_model;
uniform vec4 u_paint;
uniform float u_swing;
varying vec3 v_color;
varying vec3 v_normal;
varying float v_glow;
varying float v_alpha;
void main() {
    vec3 p = a_pos;
    // Walking: limbs tagged in the mesh swing about the hip (legs) or the shoulder (arms).
    float s = a_flags.z * 2.0 - 1.0;
    if (abs(s) > 0.5) {
        float pivot = p.y > 0.165 ? 0.3 : 0.17;
        p.z += sin(s * u_swing) * (pivot - p.y);
    }
    vec4 world = u_model * vec4(p, 1.0);
    v_normal = u_model[0].xyz * a_normal.x + u_model[1].xyz * a_normal.y + u_model[2].xyz * a_normal.z;
    v_color = mix(a_color.rgb, a_color.rgb * u_paint.rgb, a_flags.x);
    v_glow = a_flags.y;
    v_alpha = u_paint.a;
    gl_Position = u_viewProj * world;
}
)";

// u_light is the direction the light travels, hence the minus sign. The normal is normalised here
// because the model matrix may have scaled it. Ambient light blends from a darker tone for faces
// pointing down to a bluish one for faces pointing up, and a glow of 1 bypasses the lighting
// altogether.
const char* kMeshFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform vec3 u_light;
varying vec3 v_color;
varying vec3 v_normal;
varying float v_glow;
varying float v_alpha;
void main() {
    vec3 n = normalize(v_normal);
    float diffuse = max(dot(n, -u_light), 0.0);
    float hemi = 0.5 + 0.5 * n.y;
    vec3 ambient = mix(vec3(0.30, 0.29, 0.35), vec3(0.52, 0.57, 0.68), hemi);
    vec3 lit = v_color * (ambient + diffuse * vec3(0.74, 0.70, 0.62));
    gl_FragColor = vec4(mix(lit, v_color * 1.1, v_glow), v_alpha);
}
)";

// Blob corners reach the shader in world space already, so there is no model matrix. The first two
// parts of a_uva run from -1 to 1 across the quad and the third carries the blob's opacity.
const char* kBlobVertex = R"(
attribute vec3 a_pos;
attribute vec3 a_uva;
uniform mat4 u_viewProj;
varying vec3 v_uva;
void main() {
    v_uva = a_uva;
    gl_Position = u_viewProj * vec4(a_pos, 1.0);
}
)";

// The cubic distance gives a shape between a circle and a square, closer to a vehicle's outline:
// the point (0.7, 0.7) has d of about 0.88, where a circle would give 0.99. On the quad's border d
// is at least 1, so alpha has reached 0 and no hard edge shows.
const char* kBlobFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec3 v_uva;
void main() {
    vec2 q = abs(v_uva.xy);
    float d = pow(pow(q.x, 3.0) + pow(q.y, 3.0), 1.0 / 3.0);
    float a = 1.0 - smoothstep(0.2, 1.0, d);
    gl_FragColor = vec4(0.05, 0.06, 0.1, a * v_uva.z);
}
)";

// A particle's quad: corner (x, y) is +-1, or +-2 for a star; z is the half size, negative
// for a soft puff.
const char* kParticleVertex = R"(
attribute vec3 a_centre;
attribute vec3 a_corner;
attribute vec4 a_color;
uniform mat4 u_viewProj;
uniform vec3 u_right;
uniform vec3 u_up;
varying vec2 v_uv;
varying vec4 v_color;
varying float v_shape;
void main() {
    float star = step(1.5, abs(a_corner.x));
    v_uv = a_corner.xy / (1.0 + star);
    v_color = a_color;
    float size = abs(a_corner.z);
    v_shape = a_corner.z < 0.0 ? 0.0 : 1.0 + star;
    vec3 p = a_centre + (u_right * v_uv.x + u_up * v_uv.y) * size;
    gl_Position = u_viewProj * vec4(p, 1.0);
}
)";

// Shapes: 0 soft puff, 1 hard disc with a bright core (sparks, coin-like discs), 2 five-pointed
// star.
const char* kParticleFragment = R"(
#ifdef GL_ES
precision mediump float;
#endif
varying vec2 v_uv;
varying vec4 v_color;
varying float v_shape;
void main() {
    float r = length(v_uv);
    if (r > 1.0) discard;
    float a;
    vec3 c = v_color.rgb;
    if (v_shape < 0.5) {
        float k = 1.0 - r;
        a = k * k * (3.0 - 2.0 * k);
    } else if (v_shape < 1.5) {
        a = 1.0 - smoothstep(0.8, 1.0, r);
        c = mix(c, vec3(1.0), (1.0 - r) * 0.4);
    } else {
        float th = atan(v_uv.y, v_uv.x) + 1.5707963;
        float edge = 0.45 + 0.55 * pow(abs(cos(th * 2.5)), 4.0);
        a = 1.0 - smoothstep(edge - 0.1, edge, r);
    }
    gl_FragColor = vec4(c, v_color.a * a);
}
)";

// Packs the index into the upper 32 bits and the generation into the lower 32. Two objects that
// share an index but not a generation therefore get different keys, and per-object state such as
// stillness or a pose's start time is not passed from one to the other.
uint64_t KeyOf(const GameObject* g) {
    return (uint64_t(g->id().index) << 32) | g->id().generation;
}

// The weights add up to 1, so a grey keeps its own value. DrawElement uses this to grey out
// disabled controls and to decide which text needs a shadow and a rim.
float Luminance(Color c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

}  // namespace

// [SECTION] Set-up

FrameTarget FitPortrait(int dw, int dh) {
    FrameTarget t;
    // A minimised window can report a size of 0; at least one pixel keeps the aspect and later
    // divisions finite.
    t.drawableWidth = std::max(1, dw);
    t.drawableHeight = std::max(1, dh);
    const Screen::Size ref = Screen::ReferenceFor(t.drawableWidth, t.drawableHeight);
    t.referenceWidth = ref.width;
    t.referenceHeight = ref.height;
    const float aspect = float(ref.width) / float(ref.height);
    // Tries the full width first and falls back to the full height when the result is too tall. If
    // the reference were 1080 x 1920 and the drawable 1600 x 900, h would come out as 2844, so h
    // becomes 900 and w 506, centred with 547 pixels of bar on the left.
    int w = t.drawableWidth, h = int(std::lround(float(w) / aspect));
    if (h > t.drawableHeight) {
        h = t.drawableHeight;
        w = int(std::lround(float(h) * aspect));
    }
    t.viewportWidth = std::max(1, w);
    t.viewportHeight = std::max(1, h);
    t.viewportX = (t.drawableWidth - t.viewportWidth) / 2;
    t.viewportY = (t.drawableHeight - t.viewportHeight) / 2;
    return t;
}

namespace {
// Tries the baked file first and falls back to the bake callback, which needs both a callback and
// a font directory. The reason why the first attempt failed goes into the error or the warning, so
// the message still tells it after the fallback.
bool LoadFont(Font& font, const Renderer::Options& options, std::string& error) {
    std::string why = "no font file was given";
    if (!options.fontFile.empty() && font.LoadBaked(options.fontFile, why)) return true;
    if (!options.bake || options.fontDir.empty()) {
        error = why + " (the build bakes it; rebuild)";
        return false;
    }
    Log::Warning("Font: " + why + "; baking the atlas from the fonts in '" + options.fontDir +
                 "' instead, which slows the start (rebuild to bake it once)");
    return options.bake(font, options.fontDir, error);
}
}  // namespace

Renderer::Renderer() = default;
// The defaulted destructor does not call Shutdown. The owner has to do that itself, while the GL
// context is still current.
Renderer::~Renderer() = default;

// Needs a current GL context, and the art catalogue must be filled beforehand, because the meshes
// are built here once. The entry points are loaded first since the gl calls below depend on them.
// On failure it returns false with a text in error, and ready_ stays unset, so DrawScene draws
// nothing.
bool Renderer::Init(ProcLoader loader, const Options& options, std::string& error) {
    const char* missing = nullptr;
    if (!gl::Load(loader, missing)) {
        error = std::string("the GL context lacks ") + missing +
                " (an OpenGL ES 2.0 context is needed)";
        return false;
    }
    SetShaderDialectES(options.es);
    if (!LoadFont(font_, options, error)) return false;

    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // The atlas has one byte per pixel and tightly packed rows. With GL's default alignment of 4,
    // a width that is not a multiple of 4 would be read skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, font_.atlasWidth(), font_.atlasHeight(), 0, GL_ALPHA,
                 GL_UNSIGNED_BYTE, font_.atlas().data());
    // The default minifying filter expects mipmaps, which are not uploaded, and OpenGL ES 2.0
    // samples textures with sizes that are not powers of two only when they clamp. Without these
    // settings the glyphs could sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    if (!painter_.Init(error)) return false;
    painter_.SetFont(&font_, atlas_);

    // DrawMeshes feeds these attributes by the numbers 0 to 3, so the order of this list and the
    // pointer set-up there have to stay in step.
    const char* meshAttrs[] = {"a_pos", "a_normal", "a_color", "a_flags"};
    meshProgram_ = BuildProgram(kMeshVertex, kMeshFragment, meshAttrs, 4, "mesh", error);
    if (!meshProgram_) return false;
    uViewProj_ = glGetUniformLocation(meshProgram_, "u_viewProj");
    uModel_ = glGetUniformLocation(meshProgram_, "u_model");
    uPaint_ = glGetUniformLocation(meshProgram_, "u_paint");
    uLight_ = glGetUniformLocation(meshProgram_, "u_light");
    uSwing_ = glGetUniformLocation(meshProgram_, "u_swing");

    const char* blobAttrs[] = {"a_pos", "a_uva"};
    blobProgram_ = BuildProgram(kBlobVertex, kBlobFragment, blobAttrs, 2, "shadow", error);
    if (!blobProgram_) return false;
    uBlobViewProj_ = glGetUniformLocation(blobProgram_, "u_viewProj");

    const char* partAttrs[] = {"a_centre", "a_corner", "a_color"};
    particleProgram_ =
        BuildProgram(kParticleVertex, kParticleFragment, partAttrs, 3, "particle", error);
    if (!particleProgram_) return false;
    uPartViewProj_ = glGetUniformLocation(particleProgram_, "u_viewProj");
    uPartRight_ = glGetUniformLocation(particleProgram_, "u_right");
    uPartUp_ = glGetUniformLocation(particleProgram_, "u_up");

    // Fills a GpuMesh from a triangle list. The reduced vertices also stay in m.cpu after the
    // upload, because DrawMeshes reads them there when it bakes resting objects into its shared
    // buffers.
    auto upload = [](const MeshData& d, GpuMesh& m) {
        // Shared corners of a face (a quad's two triangles) become one vertex: a third less
        // vertex work, which is what a software rasteriser spends its time on.
        std::unordered_map<std::string, uint16_t> seen;
        for (const MeshVertex& v : d.vertices) {
            // Vertices merge only when all their bytes agree, so a corner whose faces have
            // different normals or colours stays split. A quad's 6 vertices become 4, with 6
            // indices. As indices have 16 bits, a mesh must stay within 65535 distinct vertices.
            std::string key(reinterpret_cast<const char*>(&v), sizeof v);
            auto [it, fresh] = seen.emplace(key, uint16_t(m.cpu.size()));
            if (fresh) m.cpu.push_back(v);
            m.indices.push_back(it->second);
        }
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.cpu.size() * sizeof(MeshVertex)), m.cpu.data(),
                     GL_STATIC_DRAW);
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(uint16_t)),
                     m.indices.data(), GL_STATIC_DRAW);
        m.count = GLsizei(m.indices.size());
    };
    // A rough size for choosing the far version, not an exact bounding sphere: the largest
    // distance from the origin along one axis, plus 20 percent. A mesh reaching 0.45 along z and
    // less elsewhere gets 0.54.
    auto radius = [](const MeshData& d) {
        float r = 0;
        for (int i = 0; i < 3; ++i)
            r = std::max({r, std::fabs(d.boundsMin[i]), std::fabs(d.boundsMax[i])});
        return r * 1.2f;
    };
    for (const MeshArt& info : art_.meshes()) {
        MeshData d;
        BuildMesh(info, d);
        GpuMesh& m = meshes_[info.name];
        upload(d, m);
        m.footprintX = info.footprintX;
        m.footprintZ = info.footprintZ;
        m.radius = radius(d);
        // A far version is optional. m.far points into farMeshes_, so entries there must outlive
        // the ones in meshes_; Shutdown clears meshes_ first.
        MeshData far;
        if (BuildFarMesh(info, far)) {
            GpuMesh& f = farMeshes_[info.name];
            upload(far, f);
            // Collect reads the footprint after it has switched to the far mesh, so the copy keeps
            // the shadow from changing size or vanishing at that moment.
            f.footprintX = info.footprintX;
            f.footprintZ = info.footprintZ;
            f.radius = m.radius;
            m.far = &f;
        }
    }
    {
        MeshData d;
        MeshBuilder b(d);
        b.Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, {{0.6f, 0.6f, 0.62f, 1}, false, false, 0});
        // The placeholder lives outside the two mesh maps, which lets MeshFor tell a missing name
        // from a registered one. Shutdown has to delete its buffers separately.
        upload(d, placeholder_);
    }
    // One buffer serves both shadow blobs and particles; each pass replaces its whole contents
    // before drawing.
    glGenBuffers(1, &dynamicVbo_);
    ready_ = true;
    return true;
}

// Must run with the GL context current. A second call returns at once because ready_ is cleared at
// the end.
void Renderer::Shutdown() {
    if (!ready_) return;
    for (auto* set : {&meshes_, &farMeshes_})
        for (auto& [name, m] : *set) {
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
    meshes_.clear();
    farMeshes_.clear();
    glDeleteBuffers(1, &placeholder_.vbo);
    glDeleteBuffers(1, &placeholder_.ibo);
    for (Chunk& c : chunks_) {
        glDeleteBuffers(1, &c.vbo);
        glDeleteBuffers(1, &c.ibo);
    }
    chunks_.clear();
    glDeleteBuffers(1, &dynamicVbo_);
    glDeleteTextures(1, &atlas_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(blobProgram_);
    glDeleteProgram(particleProgram_);
    painter_.Shutdown();
    ready_ = false;
}

// The insert succeeds only for a new key, so a fault that recurs in every frame is reported once
// per renderer. Callers prefix the key with the kind, such as \"mesh:\" or \"sprite:\", so that
// equal names of different kinds do not silence each other.
void Renderer::LogOnce(const std::string& key, const std::string& text) {
    if (logged_.insert(key).second) Log::Warning(text);
}

// Does not return null: an unknown name yields the placeholder. The address serves as the mesh's
// identity when DrawMeshes sorts objects and tests whether one has changed.
const Renderer::GpuMesh* Renderer::MeshFor(const std::string& name) {
    auto it = meshes_.find(name);
    if (it != meshes_.end()) return &it->second;
    LogOnce("mesh:" + name, "Renderer: no mesh named '" + name +
                                "'; drawing a placeholder box (the app registers its meshes in "
                                "the renderer's art catalogue before Init)");
    return &placeholder_;
}

// [SECTION] Frame

void Renderer::Begin(const FrameTarget& target, Redraw redraw) {
    target_ = target;
    redraw_ = redraw;
    // The time is read once per frame, so poses, particles and the text cursor all agree on it.
    now_ = Engine::Exists() ? Engine::Current().clock().realtimeSinceStartup : 0.0;
    frame_.target = target;
    frame_.screenWidth = Screen::width();
    frame_.screenHeight = Screen::height();
    frame_.camera = false;
    // Clearing a vector keeps its storage, so a steady scene stops allocating after the first
    // frames.
    frame_.items.clear();
    frame_.transparent.clear();
    frame_.blobs.clear();
    frame_.particles.clear();
    frame_.backgroundEnd = 0;
    frame_.uiElements = 0;
    // The first argument converts reference units to real pixels: a viewport 960 high with a
    // screen height of 1920 gives 0.5.
    painter_.Begin(float(target.viewportHeight) / float(Screen::height()), float(Screen::width()),
                   float(Screen::height()));
}

// Decides whether submitting frame_ would repeat the picture already shown. It covers the target,
// the camera, the objects, the effects and the queued interface. Whatever is added to FrameContent
// and affects the picture has to be compared here too, or End will leave out frames that did
// change.
bool Renderer::SameAsShown() const {
    const FrameContent& a = frame_;
    const FrameContent& b = shown_;
    auto sameItems = [](const std::vector<DrawItem>& x, const std::vector<DrawItem>& y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                          [](const DrawItem& p, const DrawItem& q) { return p.Looks(q); });
    };
    // Sizes are compared first so that memcmp reads no further than both buffers reach. The empty
    // test avoids passing it the null pointer that an empty vector may return.
    auto sameBytes = [](const auto& x, const auto& y) {
        return x.size() == y.size() &&
               (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(x[0])) == 0);
    };
    const FrameTarget &t = a.target, &u = b.target;
    // The chain stops at the first difference, so cheap numbers come first and the painter's bytes
    // last.
    return t.drawableWidth == u.drawableWidth && t.drawableHeight == u.drawableHeight &&
           t.viewportX == u.viewportX && t.viewportY == u.viewportY &&
           t.viewportWidth == u.viewportWidth && t.viewportHeight == u.viewportHeight &&
           a.screenWidth == b.screenWidth && a.screenHeight == b.screenHeight &&
           a.camera == b.camera && std::equal(a.viewProj.m, a.viewProj.m + 16, b.viewProj.m) &&
           a.right == b.right && a.up == b.up && sameItems(a.items, b.items) &&
           sameItems(a.transparent, b.transparent) && sameBytes(a.blobs, b.blobs) &&
           sameBytes(a.particles, b.particles) && a.backgroundEnd == b.backgroundEnd &&
           painter_.queuedByteCount() == b.painter.size() &&
           (b.painter.empty() ||
            std::memcmp(painter_.queuedBytes(), b.painter.data(), b.painter.size()) == 0);
}

// Called after the frame has been collected. It returns false when nothing was submitted because
// the previous picture still holds, and true when a new one was drawn. With a Redraw other than
// IfChanged, the comparison is skipped.
bool Renderer::End() {
    if (redraw_ == Redraw::IfChanged && shownValid_ && SameAsShown()) {
        painter_.Discard();
        stats_.drawn = false;  // the rest still tells the frame on screen
        ++framesLeftOut_;
        return false;
    }
    stats_ = {};
    // This has to be a copy: the counters keep running during Submit, and the statistics are the
    // difference between the two readings.
    const gl::CallCounts before = gl::Counts();
    Submit();
    const gl::CallCounts& after = gl::Counts();
    stats_.drawCalls = int(after.draws - before.draws);
    stats_.stateChanges = int(after.stateChanges - before.stateChanges);
    stats_.triangles = int(after.triangles - before.triangles);
    stats_.uiElements = frame_.uiElements;
    // Keep what this frame showed; swapping keeps both sets of buffers allocated.
    std::swap(frame_, shown_);
    // The queued bytes must be saved before Discard empties the queue, because the next
    // SameAsShown compares against them. They go into shown_ after the swap, which now holds this
    // frame.
    shown_.painter.assign(painter_.queuedBytes(),
                          painter_.queuedBytes() + painter_.queuedByteCount());
    painter_.Discard();
    shownValid_ = true;
    stats_.drawn = true;
    ++framesDrawn_;
    return true;
}

void Renderer::BlendForInterface() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up properly: half-transparent paint on an
    // empty target leaves alpha 0.5, where the colour factors would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Draws in three layers: the background from the painter's queue, the 3D scene, then the rest of
// the queue on top. DrawScene must have filled frame_ and the queue before.
void Renderer::Submit() {
    const FrameTarget& target = target_;
    // glClear respects the scissor but not the viewport. It is switched off here so that the bars
    // around the picture are cleared too, and set to the viewport afterwards so that nothing draws
    // into them.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, target.drawableWidth, target.drawableHeight);
    glClearColor(0.04f, 0.05f, 0.08f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(target.viewportX, target.viewportY, target.viewportWidth, target.viewportHeight);
    glEnable(GL_SCISSOR_TEST);
    glScissor(target.viewportX, target.viewportY, target.viewportWidth, target.viewportHeight);

    BlendForInterface();
    painter_.DrawQueued(0, frame_.backgroundEnd);
    if (frame_.camera) {
        const Mat4& viewProj = frame_.viewProj;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // glClear leaves depth alone while the depth mask is off, so the mask is turned on before
        // the clear that follows.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        // The engine's world is left-handed: outward faces wind clockwise on screen.
        glFrontFace(GL_CW);
        DrawMeshes(viewProj);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Shadows and particles are still hidden by solid objects in front of them, but with depth
        // writes off their soft edges do not cut holes into one another.
        glDepthMask(GL_FALSE);
        DrawBlobs(viewProj);
        DrawParticles(viewProj, frame_.right, frame_.up);
        // Turned back on so that the clear at the start of the next frame reaches the depth
        // buffer.
        glDepthMask(GL_TRUE);
    }
    BlendForInterface();
    painter_.DrawQueued(frame_.backgroundEnd, painter_.queued());
    stats_.uiDrawCalls = painter_.drawCalls();
    glDisable(GL_SCISSOR_TEST);
}

// Queues a vertical gradient: the top goes 30 percent of the way to white and the bottom is 8
// percent darker, so a channel of 0.5 runs from 0.65 to 0.46. It must be queued before anything
// else, since backgroundEnd marks everything up to here as lying behind the 3D scene.
void Renderer::Background(Color c) {
    Color top{c.r + (1 - c.r) * 0.3f, c.g + (1 - c.g) * 0.3f, c.b + (1 - c.b) * 0.3f, 1};
    Color bottom{c.r * 0.92f, c.g * 0.92f, c.b * 0.92f, 1};
    painter_.RoundRect({0, 0, float(Screen::width()), float(Screen::height())}, 0, top, bottom);
    frame_.backgroundEnd = painter_.queued();
}

// Gathers the frame without drawing the scene yet: it walks the live scenes, fills frame_ and
// queues the interface, and End then compares or submits the result. Without a camera, the
// background and the screen interface still appear.
void Renderer::DrawScene() {
    if (!ready_ || !Engine::Exists()) return;
    Engine& engine = Engine::Current();
    Camera* cam = Camera::main();
    Background(cam ? cam->backgroundColor : Color{0.2f, 0.3f, 0.45f, 1});

    frame_.items.clear();
    frame_.transparent.clear();
    blobs_.clear();
    emitters_.clear();
    worldSprites_.clear();
    haveCamera_ = cam != nullptr;
    if (cam) {
        orthographic_ = cam->orthographic;
        // PixelsPerUnit divides by this value, so a size of zero is raised to a small positive
        // one.
        orthoSize_ = std::max(0.001f, cam->orthographicSize);
        tanHalfFov_ = std::tan(cam->fieldOfView * kDeg2Rad * 0.5f);
        cameraPos_ = cam->transform()->position();
        cameraForward_ = cam->transform()->rotation() * Vec3{0, 0, 1};
    }
    // Start times carry over from frame to frame in an encoded form: -v - 1 is negative even for a
    // start of 0, and applying it twice restores the value, so 2.5 becomes -3.5 and then 2.5
    // again. AnimatorPose restores those it still needs, and what stays negative after the walk is
    // erased.
    decltype(heldSince_) previousHeld;
    previousHeld.swap(heldSince_);
    heldSince_.reserve(previousHeld.size());
    // Poses that need a start time carry it across frames only while their flag stays set.
    for (auto& [k, v] : previousHeld) heldSince_[k] = -v - 1;  // marked unseen (negative)
    for (Scene* s : engine.liveScenes())
        for (GameObject* root : s->roots()) Collect(root, Mat4::Identity(), 0, 0);
    std::erase_if(heldSince_, [](const auto& kv) { return kv.second < 0; });

    if (cam) {
        const Transform* ct = cam->transform();
        // The aspect comes from the reference screen, not from the drawable, which matches the
        // viewport FitPortrait fits to that same shape.
        float aspect = float(Screen::width()) / float(Screen::height());
        Mat4 proj = cam->orthographic ? OrthographicMatrix(cam->orthographicSize, aspect,
                                                           cam->nearClipPlane, cam->farClipPlane)
                                      : PerspectiveMatrix(cam->fieldOfView, aspect,
                                                          cam->nearClipPlane, cam->farClipPlane);
        frame_.camera = true;
        // Matrices apply from right to left: the view first, then the projection.
        frame_.viewProj = proj * ViewMatrix(ct->position(), ct->rotation());
        frame_.right = ct->rotation() * Vec3{1, 0, 0};
        frame_.up = ct->rotation() * Vec3{0, 1, 0};
        // Blobs and particles become vertices now, before End, so that SameAsShown can compare
        // them. World sprites are queued before the interface and therefore lie under it, but
        // above the 3D objects, because the queue is drawn without a depth test.
        BuildBlobs();
        BuildParticles();
        DrawWorldSprites(frame_.viewProj, frame_.right);
    }
    DrawInterface();
}

// [SECTION] Scene collection and animator poses

float Renderer::PixelsPerUnit(Vec3 world) const {
    // Gives the size of one world unit at a point, in reference pixels. With a height of 1920, an
    // orthographic half height of 5 gives 192; a 60 degree perspective view gives about 166 at a
    // depth of 10. Without a camera it returns the full height, which keeps the detailed meshes.
    const float H = float(Screen::height());
    if (!haveCamera_) return H;
    if (orthographic_) return H / (2 * orthoSize_);
    // Depth is measured along the viewing direction, not as straight distance, because that is
    // what perspective divides by.
    float z = Vec3::Dot(world - cameraPos_, cameraForward_);
    if (z <= 0.01f) return H;  // behind or at the camera: never the distant version
    return H / (2 * tanHalfFov_ * z);
}

// Combines the active poses of the catalogue in their registered order, each one acting within the
// space of those before it. The pose functions may also change lift and swing, which Collect
// passes on to the mesh, its shadow and the children. A missing or disabled animator gives the
// identity.
Mat4 Renderer::AnimatorPose(GameObject* g, float& lift, float& swing) {
    auto* an = g->GetComponent<Animator>();
    if (!an || !an->enabled()) return Mat4::Identity();
    Mat4 pose = Mat4::Identity();
    uint64_t key = KeyOf(g);
    const auto& trig = an->triggers();
    const std::string* last = trig.empty() ? nullptr : &trig.back();
    // The animator's time belongs to its last trigger, so this value may only be used for the
    // trigger in last.
    float sinceLast = float(now_ - an->lastTriggerTime());
    const std::vector<PoseArt>& poses = art_.poses();
    for (size_t i = 0; i < poses.size(); ++i) {
        const PoseArt& p = poses[i];
        PoseTime time{0, now_, key};
        switch (p.when) {
            case PoseArt::When::WhileSet: {
                // Inside this switch, continue moves on to the next pose without applying this
                // one, while break goes on to the line that applies it.
                if (!an->GetBool(p.parameter)) continue;
                // A bool's pose runs from the frame it was first seen set.
                HeldKey held{key, i};
                auto it = heldSince_.find(held);
                double start =
                    it == heldSince_.end() ? now_ : (it->second < 0 ? -it->second - 1 : it->second);
                // Writing the plain, non-negative start marks the entry as seen. If the flag is
                // cleared for one collected frame, the entry is erased and the pose begins again
                // from 0 next time.
                heldSince_[held] = start;
                time.t = float(now_ - start);
                break;
            }
            case PoseArt::When::AfterTrigger:
                // The pose runs from the trigger up to, but not including, its duration, and a
                // newer trigger ends it early. The lower bound rejects a trigger time that lies
                // ahead of now_.
                if (!last || *last != p.parameter || !(sinceLast >= 0 && sinceLast < p.duration))
                    continue;
                time.t = sinceLast;
                break;
            case PoseArt::When::OnceFired:
                if (std::find(trig.begin(), trig.end(), p.parameter) == trig.end()) continue;
                // A trigger fired before the last one has no known time, so its pose is given
                // kLongAgo instead of sinceLast. Dereferencing last is valid here because the
                // search above has found an entry.
                time.t = *last == p.parameter ? sinceLast : kLongAgo;
                break;
        }
        pose = pose * p.pose(time, lift, swing);
        // A pose marked final shuts out those registered after it, so the order of registration is
        // also the priority.
        if (p.final) break;
    }
    return pose;
}

// Walks one object and its children, sorting what it finds into meshes, shadows, emitters and
// world sprites. An inactive object hides its whole subtree. lift and swing are passed by value,
// so a pose reaches the object's descendants but not its siblings.
void Renderer::Collect(GameObject* g, const Mat4& parent, float lift, float swing) {
    if (!g->activeSelf()) return;
    Transform* t = g->transform();
    Mat4 world = parent * Mat4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    // Multiplying on the right applies the pose in the object's own space, before its position,
    // rotation and scale.
    if (g->GetComponent<Animator>()) world = world * AnimatorPose(g, lift, swing);

    if (auto* mr = g->GetComponent<MeshRenderer>(); mr && mr->enabled() && !mr->mesh.empty()) {
        const GpuMesh* m = MeshFor(mr->mesh);
        // meshScale goes into the model matrix only; children continue from world and are not
        // scaled by it.
        Mat4 model = world * Mat4::Scale(mr->meshScale);
        if (m->far) {
            // A vehicle a few dozen pixels long shows no more than a few boxes can: drawing
            // its wheels' facets would only cost vertex work (a board holds hundreds).
            float scale = std::max({model.TransformDirection({1, 0, 0}).Magnitude(),
                                    model.TransformDirection({0, 1, 0}).Magnitude(),
                                    model.TransformDirection({0, 0, 1}).Magnitude()});
            constexpr float kFarPixels = 70;  // reference pixels across
            // With radius 0.54 and scale 1, the far mesh takes over below about 65 pixels per
            // unit, since 2 * 0.54 * 64.8 is 70.
            if (2 * m->radius * scale * PixelsPerUnit(model.Translation()) < kFarPixels) m = m->far;
        }
        // From an alpha of 0.99 up, the object counts as solid and is drawn with alpha 1. Below
        // that it goes to the see-through list, which is drawn one by one and stays out of the
        // batches.
        DrawItem item{m, model, mr->material.color, swing, KeyOf(g)};
        (mr->material.color.a < 0.99f ? frame_.transparent : frame_.items).push_back(item);
        if (mr->castsShadow && m->footprintX > 0) {
            Vec3 o = model.TransformPoint({0, 0, 0});
            Vec3 ax = model.TransformDirection({1, 0, 0}), az = model.TransformDirection({0, 0, 1});
            // Flattening the axes keeps the shadow level on the ground when the object tilts, and
            // narrows it to what is seen from above. If an axis points straight up, its flattened
            // length is about 0 and no shadow is drawn.
            ax.y = 0;
            az.y = 0;
            float sx = ax.Magnitude(), sz = az.Magnitude();
            if (sx > 1e-6f && sz > 1e-6f) {
                const float grow = 1.45f;
                // Elements not set below keep the identity's values, so the last row stays 0, 0,
                // 0, 1.
                Mat4 b;
                Vec3 bx = ax * (m->footprintX * grow), bz = az * (m->footprintZ * grow);
                b.m[0] = bx.x;
                b.m[1] = 0;
                b.m[2] = bx.z;
                b.m[4] = 0;
                b.m[5] = 1;
                b.m[6] = 0;
                b.m[8] = bz.x;
                b.m[9] = 0;
                b.m[10] = bz.z;
                b.m[12] = o.x;
                // Taking lift off puts the shadow back on the ground under a raised object. The
                // extra 0.006 keeps it from flickering against the surface it lies on.
                b.m[13] = o.y - lift + 0.006f;
                b.m[14] = o.z;
                // The shadow fades as the object rises: a lift of 1.5 halves it to 0.31, and from
                // 2.25 up it stays at about 0.155.
                blobs_.push_back({b, 0.62f * std::clamp(1 - lift / 3.0f, 0.25f, 1.0f)});
            }
        }
    }
    if (auto* ps = g->GetComponent<ParticleSystem>(); ps && ps->enabled()) {
        const EffectArt* e = art_.FindEffect(ps->effect);
        if (!e) {
            std::string known;
            for (const std::string& n : art_.EffectNames())
                known += (known.empty() ? "" : ", ") + n;
            LogOnce("fx:" + ps->effect, "Renderer: no particle effect named '" + ps->effect +
                                            "' (known: " + known + ")");
        } else {
            float age = float(now_ - ps->startTime());
            // A looping effect disappears as soon as it stops playing, while a burst is still
            // shown until its lifetime has passed, so stopping it does not cut it short.
            bool visible = ps->looping ? ps->isPlaying() : (ps->isPlaying() || age < e->lifetime);
            if (visible && age >= 0) {
                Vec3 sx = world.TransformDirection({1, 0, 0});
                emitters_.push_back({world.Translation(), world.TransformDirection({0, 0, 1}),
                                     sx.Magnitude(), e, age, ps->looping,
                                     uint32_t(KeyOf(g) * 2654435761u)});
            }
        }
    }
    // An image or text without a UIRect stands in the world. Its width is 100 times the object's x
    // scale, so a scale of 0.01 makes it one unit wide.
    if (!g->GetComponent<UIRect>() && (g->GetComponent<Image>() || g->GetComponent<Text>())) {
        float s = world.TransformDirection({1, 0, 0}).Magnitude();
        worldSprites_.push_back({g, world.Translation(), 100.0f * s});
    }
    // Interface subtrees draw in the interface pass; their children are not 3D objects.
    if (g->GetComponent<UIRect>()) return;
    for (GameObject* c : g->children()) Collect(c, world, lift, swing);
}

// [SECTION] 3D passes: meshes, shadow blobs, particles

void Renderer::DrawMeshes(const Mat4& viewProj) {
    glUseProgram(meshProgram_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m);
    // The light falls from above, so y is negative. It is normalised because the shader's diffuse
    // term assumes unit length.
    Vec3 light = Vec3{0.45f, -0.8f, 0.4f}.Normalized();
    glUniform3f(uLight_, light.x, light.y, light.z);
    for (GLuint i = 0; i < 4; ++i) glEnableVertexAttribArray(i);
    const GLsizei stride = sizeof(MeshVertex);
    // glVertexAttribPointer records the buffer bound at the time of the call, so this has to run
    // again after each change of the vertex buffer.
    auto pointers = [&] {
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, px));
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshVertex, nx));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              (void*)offsetof(MeshVertex, r));
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              (void*)offsetof(MeshVertex, paint));
    };

    // Most of a board stands still most of the time: objects that kept their pose for a
    // while go into one prebuilt world-space buffer (paint and pose baked in), drawn with a
    // single call; only what moves is drawn object by object. Per-object draw calls are what
    // a board of hundreds of cars would otherwise spend its frame on.
    ++frameNumber_;
    constexpr int kStillFrames = 20;
    std::vector<uint64_t> still;
    std::vector<const DrawItem*> moving;
    still.reserve(frame_.items.size());
    for (const DrawItem& it : frame_.items) {
        Stillness& st = stillness_[it.key];
        // An object continues its run only if it was also in the previous drawn frame with the
        // same matrix, paint and mesh. Switching between the near and far mesh therefore starts
        // the count again.
        bool same = st.seenFrame + 1 == frameNumber_ &&
                    std::equal(st.model.m, st.model.m + 16, it.model.m) && st.paint == it.paint &&
                    st.mesh == it.mesh;
        st.frames = same ? st.frames + 1 : 0;
        st.model = it.model;
        st.paint = it.paint;
        st.mesh = it.mesh;
        st.seenFrame = frameNumber_;
        // Swinging limbs are bent in the vertex shader, and a batch is drawn with a swing of 0, so
        // a walking figure has to stay out even when its matrix rests.
        if (st.frames >= kStillFrames && it.swing == 0)
            still.push_back(it.key);
        else
            moving.push_back(&it);
    }
    // Forgets objects that are gone or have become see-through. This keeps the map from growing,
    // and an object that returns starts counting from scratch.
    std::erase_if(stillness_, [&](const auto& kv) { return kv.second.seenFrame != frameNumber_; });
    // Comparing keys is enough to detect a stale batch: an object that changes drops out of the
    // list for at least 20 drawn frames, which alters the list both when it leaves and when it
    // comes back.
    if (still != batchedKeys_) {
        chunksUsed_ = 0;
        batch_.clear();
        batchIndices_.clear();
        // Uploads the collected vertices as one chunk. Chunks from earlier rebuilds are refilled
        // before new ones are created; chunksUsed_ tells how many hold current data, and the rest
        // wait unused.
        auto flush = [&] {
            if (batchIndices_.empty()) return;
            if (chunksUsed_ == chunks_.size()) {
                Chunk c;
                glGenBuffers(1, &c.vbo);
                glGenBuffers(1, &c.ibo);
                chunks_.push_back(c);
            }
            Chunk& c = chunks_[chunksUsed_++];
            glBindBuffer(GL_ARRAY_BUFFER, c.vbo);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch_.size() * sizeof(MeshVertex)),
                         batch_.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         GLsizeiptr(batchIndices_.size() * sizeof(uint16_t)), batchIndices_.data(),
                         GL_STATIC_DRAW);
            c.count = GLsizei(batchIndices_.size());
            batch_.clear();
            batchIndices_.clear();
        };
        size_t k = 0;
        for (const DrawItem& it : frame_.items) {
            // still was filled in the order of frame_.items, so a single cursor finds its members
            // without a lookup.
            if (k >= still.size() || still[k] != it.key) continue;
            ++k;
            // Indices have 16 bits, so a chunk is closed before it would grow past 65535 vertices:
            // 65000 collected plus a mesh of 600 starts a new one.
            if (batch_.size() + it.mesh->cpu.size() > 65535) flush();
            const uint16_t base = uint16_t(batch_.size());
            const Mat4& m = it.model;
            // v is a copy on purpose; the mesh's own vertices must stay in model space for the
            // next rebuild.
            for (MeshVertex v : it.mesh->cpu) {
                float px = v.px, py = v.py, pz = v.pz, nx = v.nx, ny = v.ny, nz = v.nz;
                v.px = m.m[0] * px + m.m[4] * py + m.m[8] * pz + m.m[12];
                v.py = m.m[1] * px + m.m[5] * py + m.m[9] * pz + m.m[13];
                v.pz = m.m[2] * px + m.m[6] * py + m.m[10] * pz + m.m[14];
                v.nx = m.m[0] * nx + m.m[4] * ny + m.m[8] * nz;
                v.ny = m.m[1] * nx + m.m[5] * ny + m.m[9] * nz;
                v.nz = m.m[2] * nx + m.m[6] * ny + m.m[10] * nz;
                if (v.paint) {
                    // The 0.5 rounds to the nearest byte: 201 at a paint of 0.5 gives 101.
                    // Clearing the paint flag then tells the shader that the colour is final.
                    v.r = uint8_t(float(v.r) * Clamp01(it.paint.r) + 0.5f);
                    v.g = uint8_t(float(v.g) * Clamp01(it.paint.g) + 0.5f);
                    v.b = uint8_t(float(v.b) * Clamp01(it.paint.b) + 0.5f);
                    v.paint = 0;
                }
                batch_.push_back(v);
            }
            for (uint16_t i : it.mesh->indices) batchIndices_.push_back(uint16_t(base + i));
        }
        flush();
        // still is moved from here and must not be read below this point.
        batchedKeys_ = std::move(still);
        ++stats_.batchRebuilds;
    }
    if (chunksUsed_ > 0) {
        // Pose and paint are already in the vertices, so the uniforms are set to values that
        // change nothing.
        Mat4 identity;
        glUniformMatrix4fv(uModel_, 1, GL_FALSE, identity.m);
        glUniform4f(uPaint_, 1, 1, 1, 1);
        glUniform1f(uSwing_, 0);
        for (size_t i = 0; i < chunksUsed_; ++i) {
            glBindBuffer(GL_ARRAY_BUFFER, chunks_[i].vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, chunks_[i].ibo);
            pointers();
            glDrawElements(GL_TRIANGLES, chunks_[i].count, GL_UNSIGNED_SHORT, nullptr);
            ++stats_.meshDraws;
        }
    }
    // Grouping by mesh keeps buffer changes down to one per distinct mesh. Depth testing makes the
    // order of solid objects irrelevant to the picture.
    std::stable_sort(moving.begin(), moving.end(),
                     [](const DrawItem* a, const DrawItem* b) { return a->mesh < b->mesh; });
    const GpuMesh* bound = nullptr;
    for (const DrawItem* it : moving) {
        if (it->mesh != bound) {
            bound = it->mesh;
            glBindBuffer(GL_ARRAY_BUFFER, bound->vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, bound->ibo);
            pointers();
        }
        glUniformMatrix4fv(uModel_, 1, GL_FALSE, it->model.m);
        glUniform4f(uPaint_, it->paint.r, it->paint.g, it->paint.b, 1);
        glUniform1f(uSwing_, it->swing);
        glDrawElements(GL_TRIANGLES, it->mesh->count, GL_UNSIGNED_SHORT, nullptr);
        ++stats_.meshDraws;
    }
    // Counts objects, whereas meshDraws counts draw calls; the gap between the two shows what
    // batching saves.
    stats_.meshObjects = int(frame_.items.size() + frame_.transparent.size());

    // See-through materials after the opaque world, one draw each, without depth writes.
    if (!frame_.transparent.empty()) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // These are drawn in the order Collect found them. They are hidden by nearer solid objects
        // but do not hide one another.
        for (const DrawItem& it : frame_.transparent) {
            glBindBuffer(GL_ARRAY_BUFFER, it.mesh->vbo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, it.mesh->ibo);
            pointers();
            glUniformMatrix4fv(uModel_, 1, GL_FALSE, it.model.m);
            glUniform4f(uPaint_, it.paint.r, it.paint.g, it.paint.b, it.paint.a);
            glUniform1f(uSwing_, it.swing);
            glDrawElements(GL_TRIANGLES, it.mesh->count, GL_UNSIGNED_SHORT, nullptr);
            ++stats_.meshDraws;
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // The enabled arrays are global state. The blob and particle passes use fewer of them, and one
    // left on would still refer to mesh data.
    for (GLuint i = 0; i < 4; ++i) glDisableVertexAttribArray(i);
}

void Renderer::BuildBlobs() {
    std::vector<BlobVertex>& verts = frame_.blobs;
    verts.clear();
    verts.reserve(blobs_.size() * 6);
    for (const Blob& b : blobs_) {
        // The same pair of -1 or +1 gives both the corner's place, through the blob's matrix, and
        // its shader coordinate. Working out the corners here lets all shadows go out in one draw
        // call.
        auto at = [&](float u, float v) {
            Vec3 p = b.model.TransformPoint({u, 0, v});
            return BlobVertex{p.x, p.y, p.z, u, v, b.alpha};
        };
        BlobVertex a = at(-1, -1), c = at(1, -1), d = at(1, 1), e = at(-1, 1);
        verts.insert(verts.end(), {a, c, d, a, d, e});
    }
}

void Renderer::DrawBlobs(const Mat4& viewProj) {
    using V = BlobVertex;
    const std::vector<V>& verts = frame_.blobs;
    if (verts.empty()) return;
    // BuildBlobs writes two triangles for each shadow, hence the division by 6.
    stats_.shadowBlobs = int(verts.size() / 6);
    glUseProgram(blobProgram_);
    glUniformMatrix4fv(uBlobViewProj_, 1, GL_FALSE, viewProj.m);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    // Replaces the whole buffer, so nothing of the previous pass or frame survives in it.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(V)), verts.data(),
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), (void*)0);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), (void*)(3 * sizeof(float)));
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(verts.size()));
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
}

void Renderer::BuildParticles() {
    std::vector<ParticleVertex>& verts = frame_.particles;
    verts.clear();
    // Reduced motion: a third of each effect's particles, kept closer to where it starts.
    const float spread = Presentation::BurstSpread();
    for (const Emitter& em : emitters_) {
        const EffectArt& e = *em.effect;
        for (int i = 0; i < e.count; ++i) {
            // The test uses the particle's index alone, so the same ones are kept in every frame
            // and reduced effects do not flicker.
            if (!Presentation::BurstKeeps(i)) continue;
            Particle p;
            // Particles that are not born yet or have died add no vertices, so the count changes
            // from frame to frame.
            if (!SampleParticle(e, i, em.age, em.looping, em.seed, em.forward, p)) continue;
            Vec3 c = em.position + p.offset * (em.scale * spread);
            // The shader reads the sign as the shape, negative for a puff. The lower limit of
            // 0.001 keeps the size from reaching 0, where the sign would be lost and a puff would
            // turn into a hard disc.
            float size = std::max(0.001f, p.size * em.scale) *
                         (p.shape == ParticleShape::Puff ? -1.0f : 1.0f);
            auto u8 = [](float v) { return uint8_t(Clamp01(v) * 255.0f + 0.5f); };
            uint8_t r = u8(p.color.r), g = u8(p.color.g), b = u8(p.color.b), a = u8(p.color.a);
            // Corners of 2 mark a star, and the shader divides them back to 1, so a star is not
            // drawn larger. Sparks and coins both use 1 and share the disc shape.
            float k = p.shape == ParticleShape::Star ? 2.0f : 1.0f;
            ParticleVertex q[4] = {{c.x, c.y, c.z, -k, -k, size, r, g, b, a},
                                   {c.x, c.y, c.z, k, -k, size, r, g, b, a},
                                   {c.x, c.y, c.z, k, k, size, r, g, b, a},
                                   {c.x, c.y, c.z, -k, k, size, r, g, b, a}};
            verts.insert(verts.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
        }
    }
}

void Renderer::DrawParticles(const Mat4& viewProj, Vec3 right, Vec3 up) {
    using V = ParticleVertex;
    const std::vector<V>& verts = frame_.particles;
    if (verts.empty()) return;
    stats_.particles = int(verts.size() / 6);
    glUseProgram(particleProgram_);
    glUniformMatrix4fv(uPartViewProj_, 1, GL_FALSE, viewProj.m);
    // The shader spreads each quad along the camera's right and up axes, so it faces the viewer
    // from every angle.
    glUniform3f(uPartRight_, right.x, right.y, right.z);
    glUniform3f(uPartUp_, up.x, up.y, up.z);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(V)), verts.data(),
                 GL_STREAM_DRAW);
    for (GLuint i = 0; i < 3; ++i) glEnableVertexAttribArray(i);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), (void*)offsetof(V, x));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), (void*)offsetof(V, cx));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), (void*)offsetof(V, r));
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(verts.size()));
    for (GLuint i = 0; i < 3; ++i) glDisableVertexAttribArray(i);
}

// [SECTION] Interface: world-space sprites and screen elements

void Renderer::DrawWorldSprites(const Mat4& viewProj, Vec3 right) {
    const float W = float(Screen::width()), H = float(Screen::height());
    for (const WorldSprite& ws : worldSprites_) {
        float w0, w1;
        Vec3 c = viewProj.Project(ws.position, w0);
        // Projects a second point half a width to the camera's right; its distance from the centre
        // on screen gives half the size in pixels. A difference of 0.1 in clip space on a screen
        // 1080 wide makes 54.
        Vec3 e = viewProj.Project(ws.position + right * (ws.size * 0.5f), w1);
        // A w of zero or less means the point is at or behind the camera, where projecting would
        // mirror it onto the screen.
        if (w0 <= 0 || w1 <= 0) continue;
        float cx = (c.x + 1) * 0.5f * W, cy = (c.y + 1) * 0.5f * H;
        float half = std::fabs((e.x - c.x) * 0.5f * W);
        Rect r{cx - half, cy - half, 2 * half, 2 * half};
        if (auto* img = ws.object->GetComponent<Image>(); img && img->enabled()) {
            if (img->sprite.empty() || !DrawSprite(img->sprite, r, img->color))
                painter_.RoundRect(r, img->cornerRadius, img->color);
        }
        if (auto* t = ws.object->GetComponent<Text>(); t && t->enabled() && !t->text.empty()) {
            TextOptions o;
            // The font size is relative to a sprite 100 pixels wide: size 50 on one 80 pixels wide
            // draws at 40.
            o.size = t->fontSize * half * 2 / 100.0f;
            o.color = t->color;
            o.bold = t->bold;
            o.shadow = true;
            painter_.Text(t->text, r, o);
        }
    }
}

// Returns false for an unregistered name and draws nothing, leaving the caller to choose a
// fallback.
bool Renderer::DrawSprite(const std::string& name, const Rect& r, Color tint) {
    const SpritePainter* painter = art_.FindSprite(name);
    if (!painter) return false;
    (*painter)(painter_, r, tint);
    return true;
}

void Renderer::DrawInterface() {
    // Elements are painted in this order with later ones on top, and the focus ring comes last so
    // that no element covers it.
    std::vector<GameObject*> order = UIInput::DrawOrder();
    frame_.uiElements = int(order.size());
    for (GameObject* g : order) DrawElement(g);
    // The keyboard's focus: a bright ring on a dark rim, so it shows on light cards and dark
    // buttons alike.
    if (GameObject* focus = UIInput::KeyFocus())
        if (auto* ur = focus->GetComponent<UIRect>()) {
            UIRect::Box b = ur->ScreenBox();
            Rect r{b.x - 12, b.y - 12, b.w + 24, b.h + 24};
            float corner = std::min(r.h * 0.3f, 40.0f);
            // The 12 wide dark ring goes first and the 6 wide bright one over it, which leaves a
            // dark rim showing.
            painter_.RoundRectOutline(r, corner, 12, {0.08f, 0.1f, 0.16f, 0.9f});
            painter_.RoundRectOutline(r, corner, 6, {1.0f, 0.85f, 0.1f, 1});
        }
}

// Expects an object with a UIRect. Its image, input field and text are drawn in that order, so the
// label lies on top of its background.
void Renderer::DrawElement(GameObject* g) {
    UIRect* ur = g->GetComponent<UIRect>();
    UIRect::Box b = ur->ScreenBox();
    Rect r{b.x, b.y, b.w, b.h};
    // The nearest button up the hierarchy gives its pressed and disabled looks to everything
    // on it (its image, its label, its icon).
    bool disabled = false;
    // The search starts at the element itself and stops at the first enabled button, so buttons
    // further up have no influence.
    for (GameObject* p = g; p; p = p->parent()) {
        if (auto* btn = p->GetComponent<Button>(); btn && btn->enabled()) {
            if (btn->pressed) {
                UIRect::Box bb =
                    p->GetComponent<UIRect>() ? p->GetComponent<UIRect>()->ScreenBox() : b;
                float cx = bb.x + bb.w * 0.5f, cy = bb.y + bb.h * 0.5f, k = 0.93f;
                // Shrinks around the button's centre, not the element's own, so the label and icon
                // move with the button. With the centre at x = 500, a label starting at 400 moves
                // to 407.
                r = {cx + (r.x - cx) * k, cy + (r.y - cy) * k, r.w * k, r.h * k};
            }
            disabled = !btn->interactable;
            break;
        }
    }
    auto grey = [&](Color c) {
        if (!disabled) return c;
        // Squeezes brightness into 0.1 .. 0.9, so a disabled black or white still differs from
        // pure black or white.
        float l = Luminance(c) * 0.8f + 0.1f;
        return Color{l, l, l, c.a * 0.8f};
    };

    if (auto* img = g->GetComponent<Image>(); img && img->enabled()) {
        Color c = grey(img->color);
        float fill = Clamp01(img->fillAmount);
        bool drawIt = img->kind == ImageKind::Simple || fill > 0;
        // A full radial image takes the ordinary path below, which draws its real sprite instead
        // of a plain fill.
        if (drawIt && img->kind == ImageKind::FilledRadial && fill < 1) {
            Rect s = (img->sprite == primitive::kCircle || img->sprite == primitive::kRing ||
                      img->sprite.empty())
                         ? r
                         : r.Square();
            painter_.RadialFill(s, img->sprite.empty() ? img->cornerRadius : s.w * 0.5f, fill, c);
        } else if (drawIt) {
            // The image is drawn at full size and cut off by the clip, so a half-filled bar keeps
            // its shape instead of being squashed. Screen coordinates start at the bottom left, so
            // a vertical fill grows upwards.
            if (img->kind == ImageKind::FilledHorizontal)
                painter_.Clip({r.x, r.y, r.w * fill, r.h});
            if (img->kind == ImageKind::FilledVertical) painter_.Clip({r.x, r.y, r.w, r.h * fill});
            bool known = !img->sprite.empty() && DrawSprite(img->sprite, r, c);
            if (!known) {
                if (!img->sprite.empty())
                    LogOnce("sprite:" + img->sprite,
                            "Renderer: no sprite named '" + img->sprite +
                                "'; drawing a plain rectangle (the app registers its sprites "
                                "in the renderer's art catalogue)");
                if (g->GetComponent<Button>())
                    DrawPlainButton(painter_, r, img->cornerRadius, c);
                else
                    painter_.RoundRect(r, img->cornerRadius, c);
            }
            painter_.Unclip();
        }
    }
    if (auto* f = g->GetComponent<InputField>(); f && f->enabled()) {
        // A field with its own Image has been given a background above; the others get this
        // default box with a stronger outline while focused.
        if (!g->GetComponent<Image>()) {
            painter_.RoundRect(r, std::min(r.h * 0.25f, 28.0f), {1, 1, 1, 1},
                               {0.94f, 0.95f, 0.97f, 1});
            painter_.RoundRectOutline(
                r, std::min(r.h * 0.25f, 28.0f), f->focused ? 6.0f : 4.0f,
                f->focused ? Color{0.25f, 0.55f, 0.95f, 1} : Color{0.7f, 0.72f, 0.78f, 1});
        }
        // The text scale may enlarge the text, but not beyond 70 percent of the field's height. At
        // a height of 100 and a scale of 1.5, 50 becomes 75 and is then limited to 70.
        float size = std::min(std::min(r.h * 0.5f, 56.0f) * Presentation::textScale(), r.h * 0.7f);
        float pad = size * 0.5f;
        Rect inner{r.x + pad, r.y, r.w - 2 * pad, r.h};
        TextOptions o;
        o.size = size;
        o.align = HAlign::Left;
        o.wrap = false;
        o.rich = false;
        bool placeholder = f->text.empty();
        o.color = placeholder ? Color{0.55f, 0.57f, 0.62f, 1} : Color{0.12f, 0.14f, 0.2f, 1};
        const std::string& shown = placeholder ? f->placeholder : f->text;
        if (!(placeholder && f->focused)) painter_.Text(shown, inner, o);
        // The cursor shows for 0.55 of each second. Since it is either queued or not, an otherwise
        // still screen changes only when it appears or disappears, and the frames between can be
        // left out.
        if (f->focused && std::fmod(now_, 1.0) < 0.55) {
            // Stops the cursor at the field's right edge when the text is wider than the field.
            float x =
                inner.x +
                (placeholder ? 0 : std::min(painter_.MeasureText(f->text, size, false), inner.w));
            painter_.RoundRect({x + 3, r.cy() - size * 0.55f, 4, size * 1.1f}, 2,
                               {0.2f, 0.45f, 0.95f, 1});
        }
    }
    if (auto* t = g->GetComponent<Text>(); t && t->enabled() && !t->text.empty()) {
        TextOptions o;
        // The ratio of r to b is 0.93 on a pressed button and 1 otherwise, so the label shrinks
        // with the button. The lower limit of 1 guards against a box without width.
        o.size = t->fontSize * Presentation::textScale() * (r.w / std::max(1.0f, b.w));
        o.color = grey(t->color);
        o.bold = t->bold;
        o.align = t->alignment == TextAlign::Left    ? HAlign::Left
                  : t->alignment == TextAlign::Right ? HAlign::Right
                                                     : HAlign::Center;
        // Light text gets a soft shadow and a thin dark rim, so it reads on the bright board,
        // on buttons and on light cards alike.
        o.shadow = Luminance(t->color) > 0.6f;
        // Judges the text's own colour, not the greyed one, so a label keeps its rim when its
        // button is disabled.
        if (Luminance(t->color) > 0.75f) {
            o.outline = 0.045f;
            o.outlineColor = {0.1f, 0.12f, 0.2f, 0.55f};
        }
        painter_.Text(t->text, r, o);
    }
}

// Pixels ----------------------------------------------------------------------------------------

std::vector<uint8_t> Renderer::DrawPicture(int width, int height,
                                           const std::function<void(UiPainter&)>& paint) {
    // Paints through the callback into the drawable and returns it as RGBA, top row first. Without
    // Invalidate, the next unchanged frame would be left out and the picture would stay on screen.
    Invalidate();  // the picture overwrites the drawable
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    painter_.Begin(1.0f, float(width), float(height));
    paint(painter_);
    // The queued shapes must reach GL before glReadPixels, or the result would lack them.
    painter_.Flush();
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL delivers the bottom row first, so rows are copied in reverse: with a height of 3, output
    // row 0 comes from row 2.
    std::vector<uint8_t> flipped(rgba.size());
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&rgba[size_t(height - 1 - y) * row], row, &flipped[size_t(y) * row]);
    return flipped;
}

// Returns the whole drawable of the last target given to Begin, bars included, as RGB with the top
// row first.
std::vector<uint8_t> Renderer::ReadPixels(int& width, int& height) {
    width = target_.drawableWidth;
    height = target_.drawableHeight;
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Read as RGBA, the format OpenGL ES 2.0 guarantees for byte pixels; the loop below drops the
    // alpha and flips the rows.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = &rgba[size_t(height - 1 - y) * size_t(width) * 4];
        uint8_t* dst = &rgb[size_t(y) * size_t(width) * 3];
        for (int x = 0; x < width; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return rgb;
}

}  // namespace offramp::render
