#include "platform/desktop/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/desktop/SceneShaders.h"
#include "platform/desktop/SkyFloor.h"
#include "platform/render/RenderSettings.h"

namespace engine::desktop {
namespace {

constexpr int kSkyCols = 16, kSkyRows = 12;  // the sky grid's cells across and up the view

struct Vertex {
    float p[3];
    float n[3];
    std::uint8_t c[4];
};

std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}

Mat4 WorldMatrix(const Transform& t) {
    Mat4 local = Mat4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? WorldMatrix(*t.parent()) * local : local;
}

// Inverse transpose of the upper 3x3, for normals under non-uniform scale (column-major out).
void NormalMatrix(const Mat4& m, float out[9]) {
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    float s = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    // inverse = adj^T / det; its transpose is the cofactor matrix / det.
    float cof[3][3] = {{A, B, C}, {D, E, F}, {G, H, I}};
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            out[col * 3 + row] = cof[row][col] * s;
}

float MaxScale(const Mat4& m) {
    auto len = [&](int col) {
        return std::sqrt(m.at(0, col) * m.at(0, col) + m.at(1, col) * m.at(1, col) +
                         m.at(2, col) * m.at(2, col));
    };
    return std::max({len(0), len(1), len(2)});
}

// Half extents along the world axes of a box with half extents `e` under `m`.
Vector3 WorldExtent(const Mat4& m, Vector3 e) {
    auto row = [&](int r) {
        return std::fabs(m.at(r, 0)) * e.x + std::fabs(m.at(r, 1)) * e.y +
               std::fabs(m.at(r, 2)) * e.z;
    };
    return {row(0), row(1), row(2)};
}

struct Plane {
    float a, b, c, d;
};

// Whether a box (centre, half extents) or the sphere around it lies wholly outside a plane.
// The box is the tighter test for long, flat things (a road segment's roadside reaches far to
// either side, so its sphere reaches behind the camera); the sphere for boxes turned across
// the world axes.
bool Outside(const Plane& p, Vector3 center, Vector3 extent, float radius) {
    const float distance = p.a * center.x + p.b * center.y + p.c * center.z + p.d;
    const float reach =
        std::fabs(p.a) * extent.x + std::fabs(p.b) * extent.y + std::fabs(p.c) * extent.z;
    return distance < -std::min(reach, radius);
}

// Frustum planes of a view-projection matrix (Gribb-Hartmann), normalised.
void FrustumPlanes(const Mat4& vp, Plane out[6]) {
    for (int i = 0; i < 6; ++i) {
        int row = i / 2;
        float sign = (i % 2 == 0) ? 1.0f : -1.0f;
        Plane p{vp.at(3, 0) + sign * vp.at(row, 0), vp.at(3, 1) + sign * vp.at(row, 1),
                vp.at(3, 2) + sign * vp.at(row, 2), vp.at(3, 3) + sign * vp.at(row, 3)};
        float n = std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c);
        if (n > 0)
            p = {p.a / n, p.b / n, p.c / n, p.d / n};
        out[i] = p;
    }
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    Shutdown();
}

bool SceneRenderer::Init() {
    if (!meshProgram_.Build(shaders::kMeshVertex, shaders::kMeshFragment, "mesh") ||
        !skyProgram_.Build(shaders::kSkyVertex, shaders::kSkyFragment, "sky"))
        return false;
    const GlProgram& m = meshProgram_;
    mu_ = {m.Uniform("uModel"),      m.Uniform("uNormalMat"),  m.Uniform("uViewProj"),
           m.Uniform("uDiffuse"),    m.Uniform("uEmission"),   m.Uniform("uSunDir"),
           m.Uniform("uSunColor"),   m.Uniform("uAmbientSky"), m.Uniform("uAmbientGround"),
           m.Uniform("uCamPos"),     m.Uniform("uFogColor"),   m.Uniform("uFogRange"),
           m.Uniform("uPointCount"), m.Uniform("uPointPos"),   m.Uniform("uPointColor")};
    const GlProgram& s = skyProgram_;
    su_ = {s.Uniform("uRight"),  s.Uniform("uUp"),       s.Uniform("uForward"),
           s.Uniform("uZenith"), s.Uniform("uHorizon"),  s.Uniform("uGround"),
           s.Uniform("uSunDir"), s.Uniform("uSunColor"), s.Uniform("uSunDisc")};
    // The sky grid: kSkyCols x kSkyRows cells over the whole viewport in device coordinates.
    std::vector<float> grid;
    std::vector<std::uint32_t>& idx = skyCells_;
    idx.clear();
    for (int y = 0; y <= kSkyRows; ++y)
        for (int x = 0; x <= kSkyCols; ++x) {
            grid.push_back(-1.0f + 2.0f * static_cast<float>(x) / kSkyCols);
            grid.push_back(-1.0f + 2.0f * static_cast<float>(y) / kSkyRows);
        }
    for (int y = 0; y < kSkyRows; ++y)
        for (int x = 0; x < kSkyCols; ++x) {
            std::uint32_t a = static_cast<std::uint32_t>(y * (kSkyCols + 1) + x);
            std::uint32_t b = a + 1, c = a + kSkyCols + 1, d = c + 1;
            idx.insert(idx.end(), {a, b, d, a, d, c});
        }
    skyDrawn_.reserve(idx.size());
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glGenBuffers(1, &skyIbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(grid.size() * sizeof(float)), grid.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
                 GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
    items_.reserve(1024);
    opaque_.reserve(1024);
    transparent_.reserve(256);
    cameras_.reserve(8);
    points_.reserve(64);
    return true;
}

void SceneRenderer::Shutdown() {
    meshProgram_.Release();
    skyProgram_.Release();
    for (auto& [key, gm] : meshes_) {
        glDeleteBuffers(1, &gm.vbo);
        glDeleteBuffers(1, &gm.ibo);
        glDeleteVertexArrays(1, &gm.vao);
    }
    meshes_.clear();
    if (skyVao_) {
        glDeleteVertexArrays(1, &skyVao_);
        glDeleteBuffers(1, &skyVbo_);
        glDeleteBuffers(1, &skyIbo_);
        skyVao_ = skyVbo_ = skyIbo_ = 0;
    }
}

const SceneRenderer::GpuMesh* SceneRenderer::Upload(const MeshPtr& mesh) {
    if (!mesh || mesh->positions.empty())
        return nullptr;
    GpuMesh& gm = meshes_[mesh.get()];
    gm.lastUsedFrame = frame_;
    // A cached entry is valid only for the very mesh object (an address can be reused after a
    // mesh dies) and its current version.
    if (gm.vao && gm.owner.lock() == mesh && gm.version == mesh->version)
        return gm.indexCount > 0 ? &gm : nullptr;
    ++stats_.meshUploads;

    const Mesh& m = *mesh;
    const size_t n = m.positions.size();
    std::vector<std::uint32_t> generated;
    const std::vector<std::uint32_t>* indices = &m.indices;
    if (m.indices.empty()) {
        generated.resize(n - n % 3);
        for (size_t i = 0; i < generated.size(); ++i)
            generated[i] = static_cast<std::uint32_t>(i);
        indices = &generated;
    }
    // Drop triangles that point outside the vertex array (bad content must not crash the GL).
    std::vector<std::uint32_t> safe;
    safe.reserve(indices->size());
    for (size_t t = 0; t + 2 < indices->size(); t += 3) {
        std::uint32_t a = (*indices)[t], b = (*indices)[t + 1], c = (*indices)[t + 2];
        if (a < n && b < n && c < n)
            safe.insert(safe.end(), {a, b, c});
    }

    std::vector<Vector3> normals;
    if (m.normals.size() == n) {
        normals = m.normals;
    } else {  // smooth normals from the triangles, area weighted
        normals.assign(n, Vector3{});
        for (size_t t = 0; t + 2 < safe.size(); t += 3) {
            Vector3 p0 = m.positions[safe[t]], p1 = m.positions[safe[t + 1]],
                    p2 = m.positions[safe[t + 2]];
            Vector3 fn = Vector3::Cross(p1 - p0, p2 - p0);
            for (int k = 0; k < 3; ++k)
                normals[safe[t + k]] += fn;
        }
        for (auto& v : normals)
            v = v.normalized();
    }

    std::vector<Vertex> verts(n);
    Vector3 lo, hi;
    m.Bounds(lo, hi);
    for (size_t i = 0; i < n; ++i) {
        Vertex& v = verts[i];
        v.p[0] = m.positions[i].x, v.p[1] = m.positions[i].y, v.p[2] = m.positions[i].z;
        v.n[0] = normals[i].x, v.n[1] = normals[i].y, v.n[2] = normals[i].z;
        Color c = m.colors.size() == n ? m.colors[i] : Color::white();
        v.c[0] = ToByte(c.r), v.c[1] = ToByte(c.g), v.c[2] = ToByte(c.b), v.c[3] = ToByte(c.a);
    }

    if (!gm.vao) {
        glGenVertexArrays(1, &gm.vao);
        glGenBuffers(1, &gm.vbo);
        glGenBuffers(1, &gm.ibo);
    }
    glBindVertexArray(gm.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gm.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)),
                 verts.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gm.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(safe.size() * sizeof(std::uint32_t)), safe.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, p)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, n)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, c)));
    glBindVertexArray(0);

    gm.owner = mesh;
    gm.version = m.version;
    gm.indexCount = static_cast<int>(safe.size());
    gm.backFacesHidden = m.backFacesHidden;
    gm.center = (lo + hi) * 0.5f;
    gm.extent = (hi - lo) * 0.5f;
    gm.radius = gm.extent.magnitude();
    return gm.indexCount > 0 ? &gm : nullptr;
}

void SceneRenderer::Collect() {
    items_.clear();
    cameras_.clear();
    points_.clear();
    bool haveSun = false;
    for (GameObject* go : Engine::Get().sceneObjects()) {
        if (!go->alive() || go->state().destroyRequested || !go->activeInHierarchy())
            continue;
        for (const auto& component : go->components()) {
            Component* c = component.get();
            if (!c->enabled())
                continue;
            if (auto* mr = dynamic_cast<MeshRenderer*>(c)) {
                const GpuMesh* gm = Upload(mr->mesh);
                if (!gm)
                    continue;
                Item item{};
                item.mesh = gm;
                item.model = WorldMatrix(go->transform());
                NormalMatrix(item.model, item.normal);
                item.center = item.model.TransformPoint(gm->center);
                item.extent = WorldExtent(item.model, gm->extent);
                item.radius = gm->radius * MaxScale(item.model);
                MaterialPtr mat = mr->sharedMaterial();
                item.diffuse = mat ? mat->color() : Color::white();
                item.emission = mat ? mat->emission() : Color::black();
                items_.push_back(item);
            } else if (auto* cam = dynamic_cast<Camera*>(c)) {
                cameras_.push_back(cam);
            } else if (auto* light = dynamic_cast<Light*>(c)) {
                Color col{light->color.r * light->intensity, light->color.g * light->intensity,
                          light->color.b * light->intensity};
                if (light->type == Light::Type::Directional) {
                    if (!haveSun) {
                        sunDir_ = -(go->transform().forward().normalized());
                        sunColor_ = col;
                        haveSun = true;
                    }
                } else {
                    points_.push_back({go->transform().position(), light->range, col});
                }
            }
        }
    }
    if (!haveSun) {  // no sun in the scene: a soft light from above so shapes still read
        sunDir_ = Vector3{0.3f, 0.9f, -0.3f}.normalized();
        sunColor_ = {0.55f, 0.55f, 0.55f};
    }
    std::stable_sort(cameras_.begin(), cameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

void SceneRenderer::Render(int width, int height) {
    ++frame_;
    stats_ = {};
    Collect();
    glDisable(GL_CULL_FACE);
    cullingBackFaces_ = false;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    if (cameras_.empty()) {  // nothing looks at the scene: a plain background
        glViewport(0, 0, width, height);
        glClearColor(0.05f, 0.05f, 0.07f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const Camera* cam : cameras_)
        DrawCamera(*cam, width, height);
    CullBackFaces(false);
    glFrontFace(GL_CCW);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    stats_.cameras = static_cast<int>(cameras_.size());
    stats_.cachedMeshes = static_cast<int>(meshes_.size());
    if (frame_ % 300 == 0)
        SweepCache();
}

void SceneRenderer::SweepCache() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        GpuMesh& gm = it->second;
        if (gm.owner.expired() || frame_ - gm.lastUsedFrame > 600) {
            glDeleteBuffers(1, &gm.vbo);
            glDeleteBuffers(1, &gm.ibo);
            glDeleteVertexArrays(1, &gm.vao);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void SceneRenderer::DrawSky(const Camera& camera, float aspect, const int viewport[4]) {
    const RenderSettings& rs = RenderSettings::Get();
    const Transform& t = camera.transform();
    Quaternion q = t.rotation();
    float tanY = std::tan(camera.VerticalFieldOfView(aspect) * Mathf::Deg2Rad * 0.5f);
    float tanX = tanY * aspect * (camera.mirrorImage ? -1.0f : 1.0f);
    Vector3 r = q * Vector3::right() * tanX, u = q * Vector3::up() * tanY,
            f = q * Vector3::forward();
    skyProgram_.Use();
    glUniform3f(su_.right, r.x, r.y, r.z);
    glUniform3f(su_.up, u.x, u.y, u.z);
    glUniform3f(su_.forward, f.x, f.y, f.z);
    glUniform3f(su_.zenith, rs.skyZenith.r, rs.skyZenith.g, rs.skyZenith.b);
    glUniform3f(su_.horizon, rs.skyHorizon.r, rs.skyHorizon.g, rs.skyHorizon.b);
    glUniform3f(su_.ground, rs.groundColor.r, rs.groundColor.g, rs.groundColor.b);
    glUniform3f(su_.sunDir, sunDir_.x, sunDir_.y, sunDir_.z);
    glUniform3f(su_.sunColor, sunColor_.r, sunColor_.g, sunColor_.b);
    glUniform1f(su_.sunDisc, rs.sunDisc ? 1.0f : 0.0f);
    // A ray far enough below the horizon gets the plain ground colour (the shader's ground
    // blend is full from -1/6 down), and with it no sun glow once it points well away from the
    // sun (pow(s, 6) * 0.15 is under half a colour step for s < 0.48). Cells whose four corners
    // all see that are left to the clear; the margins cover the shader's own rounding.
    const bool sun = rs.sunDisc;
    auto plainGround = [&](std::uint32_t v) {
        const int x = static_cast<int>(v) % (kSkyCols + 1),
                  y = static_cast<int>(v) / (kSkyCols + 1);
        const float nx = -1.0f + 2.0f * static_cast<float>(x) / kSkyCols;
        const float ny = -1.0f + 2.0f * static_cast<float>(y) / kSkyRows;
        const Vector3 d = (f + r * nx + u * ny).normalized();
        return d.y < -1.0f / 6.0f - 0.01f && (!sun || Vector3::Dot(d, sunDir_) < 0.45f);
    };
    // The rows at the bottom where the scene's own ground covers every pixel: the sky stops
    // above them (a scissor, so the rows it still fills keep their colours to the bit).
    ViewRays view{t.position(), f, r, u, std::max(camera.nearClip, 0.01f), camera.farClip};
    const int vh = viewport[3];
    const int covered = RowsOnTheGround(view, rs.coveringGround, vh);
    if (covered >= vh)
        return;
    skyDrawn_.clear();
    for (size_t c = 0; c + 5 < skyCells_.size(); c += 6) {
        // a, b, d, a, d, c: corners a, b, d and c of the cell
        const std::uint32_t* cell = &skyCells_[c];
        const int row = static_cast<int>(cell[5]) / (kSkyCols + 1);  // of the cell's top edge
        const bool underGround = row * vh <= covered * kSkyRows;
        if (!underGround && !(plainGround(cell[0]) && plainGround(cell[1]) &&
                              plainGround(cell[2]) && plainGround(cell[5])))
            skyDrawn_.insert(skyDrawn_.end(), cell, cell + 6);
    }
    if (skyDrawn_.empty())
        return;
    if (covered > 0)
        glScissor(viewport[0], viewport[1] + covered, viewport[2], vh - covered);
    // Before the scene, which is drawn over it. Without a depth test the software rasteriser
    // fills whole tiles without reading the depth buffer, which costs less than testing every
    // pixel of the screen against the scene afterwards.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    // New storage each time: a second camera in the frame must not wait for the first's draw.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(skyDrawn_.size() * sizeof(std::uint32_t)),
                 skyDrawn_.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(skyDrawn_.size()), GL_UNSIGNED_INT, nullptr);
    glDepthMask(GL_TRUE);
    if (covered > 0)
        glScissor(viewport[0], viewport[1], viewport[2], vh);
}

void SceneRenderer::DrawCamera(const Camera& camera, int width, int height) {
    int vx = static_cast<int>(std::lround(Mathf::Clamp01(camera.viewportX) * width));
    int vy = static_cast<int>(std::lround(Mathf::Clamp01(camera.viewportY) * height));
    int vw = static_cast<int>(std::lround(Mathf::Clamp01(camera.viewportW) * width));
    int vh = static_cast<int>(std::lround(Mathf::Clamp01(camera.viewportH) * height));
    vw = std::min(vw, width - vx);
    vh = std::min(vh, height - vy);
    if (vw <= 0 || vh <= 0)
        return;
    glViewport(vx, vy, vw, vh);
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    const RenderSettings& rs = RenderSettings::Get();
    float aspect = static_cast<float>(vw) / static_cast<float>(vh);

    if (camera.clearColor) {
        // With the sky, to the ground colour it has far below the horizon (it draws the rest).
        const Color& bg = rs.sky ? rs.groundColor : camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    const bool sky = camera.clearColor && rs.sky;

    const Transform& t = camera.transform();
    Vector3 camPos = t.position();
    float zNear = std::max(camera.nearClip, 0.01f);
    float zFar = std::max(camera.farClip, zNear + 0.1f);
    Mat4 proj = Mat4::Perspective(camera.VerticalFieldOfView(aspect), aspect, zNear, zFar);
    if (camera.mirrorImage)
        proj.m[0] = -proj.m[0];
    Mat4 view = Mat4::View(camPos, t.rotation());
    Mat4 viewProj = proj * view;
    Plane planes[6];
    FrustumPlanes(viewProj, planes);
    Vector3 camFwd = t.forward();

    opaque_.clear();
    transparent_.clear();
    for (Item& item : items_) {
        bool visible = true;
        for (const Plane& p : planes)
            if (Outside(p, item.center, item.extent, item.radius)) {
                visible = false;
                break;
            }
        if (!visible) {
            ++stats_.culled;
            continue;
        }
        item.sortKey = Vector3::Dot(item.center - camPos, camFwd);
        (item.diffuse.a < 0.995f ? transparent_ : opaque_).push_back(&item);
    }
    // Near to far for opaque (early depth rejection), far to near for blended surfaces.
    std::sort(opaque_.begin(), opaque_.end(),
              [](const Item* a, const Item* b) { return a->sortKey < b->sortKey; });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Item* a, const Item* b) { return a->sortKey > b->sortKey; });

    meshProgram_.Use();
    glUniformMatrix4fv(mu_.viewProj, 1, GL_FALSE, viewProj.m);
    glUniform3f(mu_.sunDir, sunDir_.x, sunDir_.y, sunDir_.z);
    glUniform3f(mu_.sunColor, sunColor_.r, sunColor_.g, sunColor_.b);
    glUniform3f(mu_.ambientSky, rs.ambientSky.r, rs.ambientSky.g, rs.ambientSky.b);
    glUniform3f(mu_.ambientGround, rs.ambientGround.r, rs.ambientGround.g, rs.ambientGround.b);
    glUniform3f(mu_.camPos, camPos.x, camPos.y, camPos.z);
    glUniform3f(mu_.fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    float fogSpan = rs.fogEnd - rs.fogStart;
    glUniform2f(mu_.fogRange, rs.fogStart, rs.fog && fogSpan > 0 ? 1.0f / fogSpan : 0.0f);

    // The four point lights nearest the camera light the vertices around them.
    std::partial_sort(points_.begin(), points_.begin() + std::min<size_t>(4, points_.size()),
                      points_.end(), [&](const PointLight& a, const PointLight& b) {
                          return (a.position - camPos).sqrMagnitude() <
                                 (b.position - camPos).sqrMagnitude();
                      });
    int pointCount = static_cast<int>(std::min<size_t>(4, points_.size()));
    float pp[16] = {}, pc[12] = {};
    for (int i = 0; i < pointCount; ++i) {
        const PointLight& p = points_[static_cast<size_t>(i)];
        pp[i * 4] = p.position.x, pp[i * 4 + 1] = p.position.y, pp[i * 4 + 2] = p.position.z;
        pp[i * 4 + 3] = std::max(p.range, 0.01f);
        pc[i * 3] = p.color.r, pc[i * 3 + 1] = p.color.g, pc[i * 3 + 2] = p.color.b;
    }
    glUniform1i(mu_.pointCount, pointCount);
    glUniform4fv(mu_.pointPos, 4, pp);
    glUniform3fv(mu_.pointColor, 4, pc);

    if (sky) {
        const int viewport[4] = {vx, vy, vw, vh};
        DrawSky(camera, aspect, viewport);
        meshProgram_.Use();
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // In this left-handed world a triangle whose (b - a) x (c - a) faces the camera runs
    // clockwise on the screen; a mirror image turns it round.
    glFrontFace(camera.mirrorImage ? GL_CCW : GL_CW);
    for (const Item* item : opaque_) {
        CullBackFaces(item->mesh->backFacesHidden);
        DrawItem(*item);
    }
    CullBackFaces(false);
    if (!transparent_.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Item* item : transparent_)
            DrawItem(*item);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

void SceneRenderer::CullBackFaces(bool on) {
    if (on == cullingBackFaces_)
        return;
    if (on)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    cullingBackFaces_ = on;
}

void SceneRenderer::DrawItem(const Item& item) {
    glUniformMatrix4fv(mu_.model, 1, GL_FALSE, item.model.m);
    glUniformMatrix3fv(mu_.normalMat, 1, GL_FALSE, item.normal);
    glUniform4f(mu_.diffuse, item.diffuse.r, item.diffuse.g, item.diffuse.b, item.diffuse.a);
    glUniform3f(mu_.emission, item.emission.r, item.emission.g, item.emission.b);
    glBindVertexArray(item.mesh->vao);
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
}

}  // namespace engine::desktop
