#pragma once
// The sky, sun, ambient light and fog of each map: the countryside by day, the desert at dusk,
// the city at night. Scene builders call it after creating their sun.

namespace engine {
class Light;
}

namespace content {

// Sets the renderer's scene look for a race map and turns and tints its sun (or moon).
void ApplyMapAtmosphere(int mapId, engine::Light& sun);
// The neutral daylight of the garage.
void ApplyGarageAtmosphere();

}  // namespace content
