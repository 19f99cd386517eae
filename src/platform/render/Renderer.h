#pragma once
// Scene components the renderer draws: meshes with shared materials, cameras and lights.
// Game code only places and switches these objects; the desktop renderer reads them.

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr m, MaterialPtr mat) : mesh(std::move(m)) {
        materials.push_back(std::move(mat));
    }
    MeshPtr mesh;
    std::vector<MaterialPtr> materials;  // one per mesh; the first is the main one
    bool castShadows = true;
    MaterialPtr sharedMaterial() const { return materials.empty() ? nullptr : materials.front(); }
};

class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    // The narrowest screen shape (width / height) the field of view is meant for: on a
    // narrower screen (4:3, portrait) the vertical field widens so the horizontal view stays
    // what it is at this shape. 0 keeps the vertical field on every shape.
    float minAspect = 0;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    int depth = 0;  // higher draws later (on top)
    // Where on screen the camera draws, in 0..1 of the window; the rear-view mirror uses a
    // strip at the top.
    float viewportX = 0, viewportY = 0, viewportW = 1, viewportH = 1;
    bool mirrorImage = false;  // flip horizontally (rear-view mirror)
    Color backgroundColor{0.5f, 0.7f, 0.9f, 1.0f};
    bool clearColor = true;  // false: keep what earlier cameras drew, clear depth only

    // The vertical field of view, in degrees, drawn at `aspect` (width / height).
    float VerticalFieldOfView(float aspect) const {
        if (!(aspect > 0) || aspect >= minAspect)
            return fieldOfView;
        const float half = fieldOfView * 0.5f * Mathf::Deg2Rad;
        return 2.0f * std::atan(std::tan(half) * minAspect / aspect) * Mathf::Rad2Deg;
    }

    static Camera* main();  // the active camera tagged "MainCamera", or the first active
};

class Light : public Component {
  public:
    enum class Type { Directional, Point };
    Type type = Type::Directional;
    Color color = Color::white();
    float intensity = 1.0f;
    float range = 10.0f;  // point lights
};

}  // namespace engine
