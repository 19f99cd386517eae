#pragma once
// GLSL of the scene renderer. Lighting and fog are computed per vertex: with Mesa's software
// rasteriser (llvmpipe) the per-pixel work is what costs, so fragments only interpolate.

namespace engine::desktop::shaders {

inline constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform vec4 uDiffuse;
uniform vec3 uEmission;
uniform vec3 uSunDir;      // toward the sun
uniform vec3 uSunColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCamPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;    // start, 1 / (end - start); 0 range disables fog
uniform int uPointCount;
uniform vec4 uPointPos[4]; // xyz, range
uniform vec3 uPointColor[4];
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    gl_Position = uViewProj * world;
    vec3 n = uNormalMat * aNormal;
    float len = length(n);
    n = len > 1e-5 ? n / len : vec3(0.0, 1.0, 0.0);
    vec3 light = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    light += uSunColor * max(dot(n, uSunDir), 0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLight = uPointPos[i].xyz - world.xyz;
        float d = length(toLight);
        float att = clamp(1.0 - d / uPointPos[i].w, 0.0, 1.0);
        light += uPointColor[i] * att * att * max(dot(n, toLight / max(d, 1e-4)), 0.0);
    }
    vec4 base = uDiffuse * aColor;
    vec3 c = base.rgb * light + uEmission;
    float fog = clamp((distance(world.xyz, uCamPos) - uFogRange.x) * uFogRange.y, 0.0, 1.0);
    vColor = vec4(mix(c, uFogColor, fog * fog * (3.0 - 2.0 * fog)), base.a);
}
)";

inline constexpr const char* kMeshFragment = R"(#version 330 core
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

// The sky: a coarse screen-covering grid drawn first, in place of a colour clear, with the
// scene drawn over it. Colours are worked out per grid vertex from the view ray;
// fragments only interpolate (per-pixel powers are what cost on a software rasteriser).
inline constexpr const char* kSkyVertex = R"(#version 330 core
layout(location = 0) in vec2 aNdc;
uniform vec3 uRight;   // camera right * tan(half fov x)
uniform vec3 uUp;      // camera up * tan(half fov y)
uniform vec3 uForward;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSunDisc;
out vec3 vColor;
void main() {
    vec3 d = normalize(uForward + uRight * aNdc.x + uUp * aNdc.y);
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uZenith, sqrt(d.y))
                        : mix(uHorizon, uGround, min(-d.y * 6.0, 1.0));
    float s = max(dot(d, uSunDir), 0.0);
    c += uSunColor * uSunDisc * (pow(s, 48.0) * 0.6 + pow(s, 6.0) * 0.15);
    vColor = c;
    gl_Position = vec4(aNdc, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 330 core
in vec3 vColor;
out vec4 outColor;
void main() { outColor = vec4(vColor, 1.0); }
)";

}  // namespace engine::desktop::shaders
