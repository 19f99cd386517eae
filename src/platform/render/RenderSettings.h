#pragma once
// The look of the loaded scene that is not an object: sky gradient, ambient light and distance
// fog. Scene builders set it (a day map, a dusk map, a night map); the desktop renderer reads it
// every frame. The directional Light in the scene is the sun.

#include "platform/math/Vector.h"

namespace engine {

struct RenderSettings {
    bool sky = true;  // false: cameras clear to their backgroundColor instead of the gradient
    Color skyZenith{0.24f, 0.46f, 0.80f};
    Color skyHorizon{0.70f, 0.82f, 0.93f};
    Color groundColor{0.36f, 0.40f, 0.33f};    // below the horizon, where no geometry is
    Color ambientSky{0.42f, 0.45f, 0.52f};     // ambient from above ...
    Color ambientGround{0.22f, 0.21f, 0.20f};  // ... and from below
    bool fog = true;
    Color fogColor{0.70f, 0.82f, 0.93f};
    float fogStart = 60.0f;  // distance where fog begins
    float fogEnd = 320.0f;   // distance where geometry is fully fogged
    bool sunDisc = true;     // a bright disc in the sky toward the sun
    // The scene's own flat ground, where it lies under every view: its lowest surface's height
    // and how far it reaches from any camera along the world's axes (back along -z, ahead along
    // +z, to either side along x). Below the row where every pixel's ray meets it the sky is
    // not drawn, as the ground covers it. No reach: no such ground.
    struct CoveringGround {
        float height = 0;
        float behind = 0, ahead = 0, side = 0;
        bool any() const { return behind > 0 && ahead > 0 && side > 0; }
    } coveringGround;

    static RenderSettings& Get();
    // Back to the defaults above (a clear day).
    static void Reset() { Get() = RenderSettings{}; }
};

}  // namespace engine
