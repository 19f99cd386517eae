#pragma once
// Pictures of the race interface, drawn in code once per process: the icons of the controls
// (pedals, steering arrows, boost flame, horn, camera, pause, clock), the speedometer's face,
// needle and rim, and a soft round spot. Icons are white on clear so an image's colour tints
// them; the flame carries its own colours.

#include "platform/render/Texture.h"

namespace content::pictures {

engine::TexturePtr GasPedal();
engine::TexturePtr BrakePedal();
engine::TexturePtr Arrow(bool right);
engine::TexturePtr Flame();
engine::TexturePtr Horn();
engine::TexturePtr CameraIcon();
engine::TexturePtr PauseIcon();
engine::TexturePtr ClockIcon();
engine::TexturePtr GearIcon();
engine::TexturePtr CogIcon();
engine::TexturePtr CrossIcon();
// The on-screen steering wheel: rim, spokes and a mark at the top.
engine::TexturePtr WheelPicture();

// The speedometer's scale runs over the upper arc of its face, from `kDialZeroAngle` degrees
// counter-clockwise from straight up (0 km/h) to -kDialZeroAngle (kDialTopSpeed km/h).
inline constexpr float kDialZeroAngle = 77.5f;
inline constexpr float kDialTopSpeed = 150.0f;
// The face: a dark disc with the scale's ticks and its red zone.
engine::TexturePtr DialFace();
// The needle, drawn from the picture's centre pointing at `kNeedleArtAngle` degrees
// counter-clockwise from straight up when the image is not turned.
inline constexpr float kNeedleArtAngle = -87.5f;
engine::TexturePtr DialNeedle();
// A thin ring along the picture's edge (the boost gauge on the dial's rim).
engine::TexturePtr Ring();
// The game's icon (window, desktop entry), `size` pixels square.
engine::TexturePtr GameIcon(int size);
// A round spot, opaque in the middle and fading to clear at the edge.
engine::TexturePtr SoftDisc();

}  // namespace content::pictures
