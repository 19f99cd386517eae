#pragma once
// Forward renderer of the loaded scene: every active Camera (by depth) draws the sky and the
// active MeshRenderers into its viewport. GPU buffers are cached per Mesh and re-uploaded when
// the mesh's version changes; per-frame work reuses its arrays, so a warm frame allocates nothing.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/desktop/GlProgram.h"
#include "platform/desktop/Matrix.h"
#include "platform/render/Renderer.h"

namespace engine::desktop {

class SceneRenderer {
  public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init();  // needs a current GL context
    void Shutdown();
    // Draws every active camera into a framebuffer of width x height pixels.
    void Render(int width, int height);

    struct Stats {
        int cameras = 0;
        int drawCalls = 0;
        int culled = 0;
        int cachedMeshes = 0;
        int meshUploads = 0;  // meshes sent to the GL this frame (new, or changed since)
    };
    const Stats& stats() const { return stats_; }

  private:
    struct GpuMesh {
        std::weak_ptr<Mesh> owner;
        unsigned version = 0;
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        bool backFacesHidden = false;
        Vector3 center;  // bounding box (centre and half extents) in mesh space
        Vector3 extent;
        float radius = 0;  // of the sphere around that box
        long long lastUsedFrame = 0;
    };
    struct Item {
        const GpuMesh* mesh;
        Mat4 model;
        float normal[9];
        Vector3 center;  // world bounding box: centre, half extents along the world axes
        Vector3 extent;
        float radius;  // world bounding sphere around the same centre
        Color diffuse;
        Color emission;
        float sortKey;
    };
    struct PointLight {
        Vector3 position;
        float range;
        Color color;
    };

    const GpuMesh* Upload(const MeshPtr& mesh);
    void Collect();
    void DrawCamera(const Camera& camera, int width, int height);
    // Draws the sky's cells that show more than the plain ground colour the caller cleared to,
    // above the rows the scene's ground covers, into the viewport (x, y, w, h).
    void DrawSky(const Camera& camera, float aspect, const int viewport[4]);
    void DrawItem(const Item& item);
    void CullBackFaces(bool on);
    void SweepCache();

    GlProgram meshProgram_, skyProgram_;
    unsigned skyVao_ = 0, skyVbo_ = 0, skyIbo_ = 0;
    std::vector<std::uint32_t> skyCells_;  // the grid's triangles, two per cell, row by row
    std::vector<std::uint32_t> skyDrawn_;  // this view's cells that are not plain ground
    struct MeshUniforms {
        int model, normalMat, viewProj, diffuse, emission, sunDir, sunColor, ambientSky,
            ambientGround, camPos, fogColor, fogRange, pointCount, pointPos, pointColor;
    } mu_{};
    struct SkyUniforms {
        int right, up, forward, zenith, horizon, ground, sunDir, sunColor, sunDisc;
    } su_{};

    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    std::vector<Item> items_;
    std::vector<const Item*> opaque_, transparent_;
    std::vector<const Camera*> cameras_;
    std::vector<PointLight> points_;
    std::vector<float> vertexScratch_;
    Vector3 sunDir_{0.3f, 0.8f, -0.4f};
    Color sunColor_{1, 1, 1};
    long long frame_ = 0;
    bool cullingBackFaces_ = false;
    Stats stats_;
};

}  // namespace engine::desktop
